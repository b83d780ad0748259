// The mascot's choice among the habitat beasts, the mascot buttons, and the founding form's own rules, on the packed
// content without a server.

#include <gmock/gmock.h>

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/alliances/AllianceDialog.h"
#include "game/hud/dialog/alliances/BrowseMascotsDialog.h"
#include "game/hud/dialog/alliances/CreateAlliancePanel.h"
#include "game/hud/dialog/alliances/MascotButton.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using BM = BuildingManager;

// The tests start with the alliance manager initialised and a comm tower at upgrade 1, because the
// alliance screen does not open while the tower is broken, as the last test here shows.
class AllianceMascots : public test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        AllianceManager::init();
        addBuilding(BM::kBuildingTypeCommTower, 1);
    }

    // Takes a species by its place in the loaded tags, so that the tests need no ids of the game
    // data; `at` throws for a place past the end.
    static int species(std::size_t index) { return MonsterManager::tagsArray.at(index)->id; }

    // A `skin` of 0 sets none and leaves the beast with the skin that `addPet` gave it.
    Ref<Pet> beast(std::size_t speciesIndex, int stage, int skin = 0) {
        const auto pet = addPet(1, species(speciesIndex));
        pet->setEvolutionStage(stage);
        if (skin != 0) pet->setSkinId(skin);
        return pet;
    }

    /// Houses every beast, in as many habitats as it takes.
    void house() {
        // Homes are looked for after each new habitat, so that beasts left over from one can go
        // into the next. Seven rounds give a habitat to each beast of the largest test here.
        for (int habitats = 0; habitats < 7; ++habitats) {
            addBuilding(BM::kBuildingTypeHabitat, 1);
            BM::findHomesForWaywardPets();
        }
    }

    // Null when the alliance screen did not open; otherwise the form within that screen, switched
    // to founding by `editAlliance`.
    Ref<CreateAlliancePanel> newAllianceForm() {
        const auto dialog = refCast<AllianceDialog>(HudCreationManager::allianceDialog());
        frames();
        if (!dialog) return nullptr;
        dialog->editAlliance();
        frames();
        return &dialog->createPanel();
    }
};

// `a` and `c` are both the first species at stage 1 and differ just in skin, so `c` stands for the
// two and keeps its own place after `b`. `a` and `d` differ in stage (1 and 0), so both stay.
TEST_F(AllianceMascots, OneBeastOfEachSpeciesAndStageIsOfferedTheLaterOneOfTwo) {
    const auto a = beast(0, 1, 0);
    const auto b = beast(1, 0);
    const auto c = beast(0, 1, 2);
    const auto d = beast(0, 0);
    EXPECT_THAT(BrowseMascotsDialog::mascotCandidates({a, b, c}), testing::ElementsAre(b, c)) << "skins do not count";
    EXPECT_THAT(BrowseMascotsDialog::mascotCandidates({a, d}), testing::ElementsAre(a, d)) << "stages do";
}

TEST_F(AllianceMascots, SevenMascotsFillThreeLinesAndATapHandsTheBeastToTheForm) {
    std::vector<Ref<Pet>> beasts;
    // Three species that live in habitats, at their stages: seven pairs.
    for (const int stage : {0, 1, 2})
        for (const std::size_t each : {0, 1}) beasts.push_back(beast(each, stage));
    // Two species at three stages make six pairs, and this beast the seventh.
    beasts.push_back(beast(6, 0));
    house();
    // Mascots are chosen among the beasts in habitats, so a beast left without a home would make
    // the list too short.
    ASSERT_EQ(player().getHabitatPets().size(), 7U);
    const auto form = newAllianceForm();
    ASSERT_TRUE(form);

    tap(*form, CreateAlliancePanel::kBrowseButton);
    const auto dialog = queued<BrowseMascotsDialog>();
    ASSERT_TRUE(dialog);
    const auto& cells = dialog->child<MascotListVerticalSelect>(MascotListVerticalSelect::kSymbol).cells();
    ASSERT_EQ(cells.size(), 7U);
    // Collects the distinct heights: seven cells at three to a line fill lines of 3, 3 and 1.
    std::set<double> lines;
    for (const auto& cell : cells) lines.insert(cell->y());
    EXPECT_EQ(lines.size(), 3U);
    EXPECT_EQ(cells[3]->x(), cells[0]->x()) << "three to a line";
    EXPECT_GT(cells[1]->x(), cells[0]->x());
    savePicture("alliance-mascots");

    // The cell at place 4 stands for the habitat beast at place 4. Its stage is set after the list
    // was built, so the 1 expected below is the stage that the beast has at the tap.
    const Ref<Pet> chosen = player().getHabitatPets().at(4);
    chosen->setEvolutionStage(1);
    const Rect box = cells[4]->getBounds(stage);
    tap({box.x + box.width / 2, box.y + box.height / 2});
    frames();
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(form->pendingAlliance().iconId, chosen->tag->id);
    EXPECT_EQ(form->pendingAlliance().m_IconEvoId, 1);
    EXPECT_EQ(form->pendingAlliance().m_IconSkinId, chosen->getSkinId());
}

TEST_F(AllianceMascots, ClosingWithoutAChoiceLeavesTheMascotAsItWas) {
    beast(2, 0);
    house();
    const auto form = newAllianceForm();
    // Set by hand and chosen by nobody, so finding 77 again shows that closing the list wrote
    // nothing into the form.
    form->pendingAlliance().iconId = 77;
    tap(*form, CreateAlliancePanel::kBrowseButton);
    const auto dialog = queued<BrowseMascotsDialog>();
    ASSERT_TRUE(dialog);
    dialog->onAndroidBackButton();
    frames();
    EXPECT_TRUE(dialog->isClosed());
    // The form heard the announcement, or its listener would be reported as left behind on the dialog.
    EXPECT_EQ(form->pendingAlliance().iconId, 77);
}

TEST_F(AllianceMascots, TheFormStepsMedalsByFiftyNeverBelowNothingAndRefusesAnEmptyName) {
    const auto form = newAllianceForm();
    ASSERT_TRUE(form);
    // Starting from 0, this step must stay at 0; had it gone to -50, the two steps up that follow
    // would end at 50 instead of 100.
    tap(*form, CreateAlliancePanel::kFewerMedalsButton);
    EXPECT_EQ(form->pendingAlliance().memberMinMedals(), 0);
    tap(*form, CreateAlliancePanel::kMoreMedalsButton);
    tap(*form, CreateAlliancePanel::kMoreMedalsButton);
    EXPECT_EQ(form->pendingAlliance().memberMinMedals(), 100);

    form->child<HudText>(CreateAlliancePanel::kNameInput).setText("    ");
    tap(*form, CreateAlliancePanel::kSaveButton);
    EXPECT_FALSE(queued<ConfirmationDialog>()) << "a name of spaces is no name";

    form->child<HudText>(CreateAlliancePanel::kNameInput).setText(std::string(16, 'n'));
    form->child<HudText>(CreateAlliancePanel::kDescriptionInput).setText(std::string(26, 'd'));
    tap(*form, CreateAlliancePanel::kSaveButton);
    const auto question = queued<ConfirmationDialog>();
    ASSERT_TRUE(question) << "16 and 26 characters are allowed";
    EXPECT_EQ(question->infoText(), "Founding an alliance costs 5,000 lunar. Go ahead?");
}

TEST_F(AllianceMascots, AMascotButtonLeadsOnlyToAnAllianceThatThePlayerIsIn) {
    const auto info = make<PlayerInfoVO>(42);
    // Makes a new widget for each case, while the one record is rewritten with the alliance and
    // rank to try. A player who has merely asked gets 0 although the record names alliance 12.
    const auto button = [&](int allianceId, int rank) {
        info->m_AllianceId = allianceId;
        info->m_AllianceRank = rank;
        const auto symbol = display::createSymbol(PlayerMascotButton::kSymbol);
        const auto widget = make<PlayerMascotButton>(*symbol);
        widget->addVariable(info, HudValueNames::kValueFriend);
        return widget->getAllianceId();
    };
    EXPECT_EQ(button(12, AllianceManager::kAllianceRankCadet), 12);
    EXPECT_EQ(button(12, AllianceManager::kAllianceRankRequested), 0);
    EXPECT_EQ(button(-1, AllianceManager::kAllianceRankRejected), 0);
}

TEST_F(AllianceMascots, TheAllianceScreenWaitsForTheCommTowersRepair) {
    // The fixture's tower is already repaired, so the player is loaded again before a broken one
    // is put up.
    loadPlayer();
    addBuilding(BM::kBuildingTypeCommTower, 0);
    EXPECT_FALSE(HudCreationManager::allianceDialog());
    frames();
    const auto notice = queued<InfoDialog>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->infoText(), LocalizationManager::msg("alliances_locked"));
}

}  // namespace
}  // namespace driftkin
