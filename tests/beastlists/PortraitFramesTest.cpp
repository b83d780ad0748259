// Every beast's portrait in every frame that shows one: the top of the head stays clear of the frame's outline.

#include "beastlists/BeastListTest.h"
#include "game/hud/common/HudImage.h"
#include "platform/codec/Image.h"
#include "platform/display/DisplayObjectContainer.h"

namespace driftkin::test {
namespace {

/// The frames that show a beast's portrait, each with what it binds: a beast, or a species and a stage.
struct PortraitFrame {
    const char* symbol;
    bool bindsSpecies = false;
};
constexpr PortraitFrame kFrames[] = {
    {"PetProfileIconMC"},  // party, raid and trial slots, the beast lists' rows, breeding and talisman lists
    {"BattleRecordPetMC"}, {"MascotSelectorMC"}, {"GiftPetIconMC"}, {"BeastJournalIconMC", true},
};

/// The thickest outline of a frame, and the air that a head needs below it so as not to look cut off.
constexpr double kOutline = 3.5;
constexpr double kAir = 2.5;
/// How opaque a pixel must be to count as the beast's.
constexpr std::uint32_t kOpaque = 40;

/// The first row of the picture, from the top, that holds the beast, or -1.
int topRowOf(const Image& image) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if ((image.at(x, y) >> 24) > kOpaque) return y;
        }
    }
    return -1;
}

class PortraitFrames : public BeastListTest {
protected:
    Image packedPicture(const std::string& path) {
        const auto folder = packedContentFolder();
        const auto contents = AssetStash::decodeContents(Files::read((folder / AssetStash::kContentsFile).string()));
        const auto entry = contents.at(path);
        const Bytes stored = Files::readRange((folder / AssetStash::kStashFile).string(), entry.offset, entry.length);
        return decodeImage(entry.deflated ? inflateRaw(stored) : stored);
    }

    /// How far below the frame's top edge the beast's head begins, in pixels of the frame's own design, as the
    /// picture is placed (a frame may flatten itself into one bitmap right after); -1 when no picture came.
    double headClearance(const PortraitFrame& frame, const Ref<Pet>& pet, double topShare) {
        double clearance = -1;
        const auto measure = [&](const Event& event) {
            const auto* shown = dynamic_cast<display::DisplayObjectContainer*>(event.target());
            if (!shown || shown->numChildren() == 0) return;
            // Measured in the symbol that the owner holds, whatever lies in between.
            Ref<display::DisplayObject> symbol(const_cast<display::DisplayObjectContainer*>(shown));
            while (symbol->parent() && symbol->parent()->name() != "owner") symbol = symbol->parent();
            const Rect outer = symbol->getBounds(symbol);
            const Rect picture = shown->getChildAt(0)->getBounds(symbol);
            clearance = picture.y + picture.height * topShare - outer.y;
        };
        const auto owner = openOwner({{frame.symbol, "frame"}}, [&](TestOwner& self) {
            self.getDisplay()->setName("owner");
            self.getDisplay()->addEventListener(HudImage::kHudImageFinishedLoading, measure, {.useCapture = true});
            if (frame.bindsSpecies) {
                self.addVariable(pet->tag, kValueMonsterTag);
                self.addVariable(pet->getEvolutionStage(), kValueIndex);
            } else {
                self.addVariable(pet, kValuePet);
            }
        });
        loadPictures();
        owner->close();
        frames();
        return clearance;
    }
};

TEST_F(PortraitFrames, EveryBeastAtEveryStageKeepsTheTopOfItsHeadClearOfEveryFrame) {
    std::vector<std::string> faults;
    for (const auto& species : MonsterManager::tagsArray) {
        for (int skin = 0; skin < std::ssize(species->m_Skins); ++skin) {
            for (int stage = 0; stage < std::ssize(species->m_Evos); ++stage) {
                const Ref<Pet> pet = addPet(1, species->id);
                pet->m_SkinIndex = skin;
                pet->setEvolutionStage(stage);
                preloadPictures({pet});
                const std::string path = pet->getHudFilenamePortrait();
                const Image picture = packedPicture(path);
                const int topRow = topRowOf(picture);
                if (topRow <= 0) {
                    faults.push_back(path + " is cut off at the top of the picture itself");
                    continue;
                }
                for (const PortraitFrame& frame : kFrames) {
                    const double clearance = headClearance(frame, pet, static_cast<double>(topRow) / picture.height);
                    if (clearance < kOutline + kAir) {
                        faults.push_back(fmt::format("{} in {}: the head begins {:.1f} px below the frame's top", path,
                                                     frame.symbol, clearance));
                    }
                }
            }
        }
    }
    EXPECT_THAT(faults, testing::IsEmpty());
}

}  // namespace
}  // namespace driftkin::test
