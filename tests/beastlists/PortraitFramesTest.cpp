// Every beast's portrait in every frame that shows one: the top of the head stays clear of the frame's outline, and
// the face stands above whatever the frame lays over the picture's foot, such as a party slot's Power band.

#include <optional>
#include <set>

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
    {"PetProfileIconMC"},          // raid and trial slots, the beast lists' rows, breeding and talisman lists
    {"PetProfileIconDragableMC"},  // the party editor's slots, which are larger
    {"BattleRecordPetMC"},         // the battle log's parties
    {"MascotSelectorMC"},          // the mascot's choice
    {"GiftPetIconMC"},             // gifts
    {"BeastJournalIconMC", true},  // the bestiary
};

/// The thickest outline of a frame, and the air that a head needs below it so as not to look cut off.
constexpr double kOutline = 3.5;
constexpr double kAir = 2.5;
/// The lowest that a close-up puts the face's chin, as a share of the picture's height from its top: a face that a
/// tall crest pushes down is drawn smaller instead of lower than this.
constexpr double kLowestChin = 0.85;
/// The part of a frame that lies over the foot of the picture.
constexpr char kPowerBand[] = "powBg";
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

/// The display object of that name anywhere under the root, or null.
Ref<display::DisplayObject> descendant(const display::DisplayObjectContainer& root, const std::string& name) {
    for (int i = 0; i < root.numChildren(); ++i) {
        const auto child = root.getChildAt(i);
        if (child->name() == name) return child;
        if (const auto* inner = dynamic_cast<const display::DisplayObjectContainer*>(child.get())) {
            if (auto found = descendant(*inner, name)) return found;
        }
    }
    return nullptr;
}

/// Where a frame places its picture, in pixels of the frame's own design.
struct Placement {
    Rect outer;
    Rect picture;
    /// Where the frame lays a band over the picture's foot; empty when it has none.
    Rect band;
};

class PortraitFrames : public BeastListTest {
protected:
    Image packedPicture(const std::string& path) {
        const auto folder = packedContentFolder();
        const auto contents = AssetStash::decodeContents(Files::read((folder / AssetStash::kContentsFile).string()));
        const auto entry = contents.at(path);
        const Bytes stored = Files::readRange((folder / AssetStash::kStashFile).string(), entry.offset, entry.length);
        return decodeImage(entry.deflated ? inflateRaw(stored) : stored);
    }

    /// Where the frame places the beast's picture, measured as the picture is placed (a frame may flatten itself
    /// into one bitmap right after); nothing when no picture came.
    std::optional<Placement> placementIn(const PortraitFrame& frame, const Ref<Pet>& pet) {
        std::optional<Placement> placement;
        const auto measure = [&](const Event& event) {
            const auto* shown = dynamic_cast<display::DisplayObjectContainer*>(event.target());
            if (!shown || shown->numChildren() == 0) return;
            // Measured in the symbol that the owner holds, whatever lies in between.
            Ref<display::DisplayObject> symbol(const_cast<display::DisplayObjectContainer*>(shown));
            while (symbol->parent() && symbol->parent()->name() != "owner") symbol = symbol->parent();
            placement = Placement{symbol->getBounds(symbol), shown->getChildAt(0)->getBounds(symbol), {}};
            const auto* frameParts = dynamic_cast<const display::DisplayObjectContainer*>(symbol.get());
            if (const auto band = frameParts ? descendant(*frameParts, kPowerBand) : nullptr)
                placement->band = band->getBounds(symbol);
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
        return placement;
    }
};

TEST_F(PortraitFrames, EveryBeastAtEveryStageKeepsItsHeadClearOfEveryFrameAndItsFaceAboveThePowerBand) {
    std::vector<std::string> faults;
    std::set<std::string> framesWithTheFaceUnderTheBand;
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
                    const auto placed = placementIn(frame, pet);
                    if (!placed) {
                        faults.push_back(fmt::format("{} in {}: no picture came", path, frame.symbol));
                        continue;
                    }
                    const Rect& shown = placed->picture;
                    const double clearance = shown.y + shown.height * topRow / picture.height - placed->outer.y;
                    if (clearance < kOutline + kAir) {
                        faults.push_back(fmt::format("{} in {}: the head begins {:.1f} px below the frame's top", path,
                                                     frame.symbol, clearance));
                    }
                    const double chin = shown.y + shown.height * kLowestChin;
                    if (placed->band.height > 0 && chin + kAir > placed->band.y &&
                        framesWithTheFaceUnderTheBand.insert(frame.symbol).second) {
                        faults.push_back(
                            fmt::format("{} in {}: the face may reach {:.1f} px, the band begins at {:.1f}", path,
                                        frame.symbol, chin, placed->band.y));
                    }
                }
            }
        }
    }
    EXPECT_THAT(faults, testing::IsEmpty());
}

}  // namespace
}  // namespace driftkin::test
