// The building upgrade, sale and info dialogs, on the packed content and a fresh main player.

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/TileTag.h"
#include "engine/util/Utils.h"
#include "engine/vo/CostVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/DialogCodes.h"
#include "game/hud/dialog/DialogOptions.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/buildings/BuildingInfoDialogs.h"
#include "game/hud/dialog/buildings/ConfirmationDialogQuantumLunarBoost.h"
#include "generated/io2/EggSaveData.h"
#include "managers/DialogManager.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingItemVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingManagerState.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/BuildingUpgradeVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "managers/network/TimeManager.h"
#include "managers/store/StoreManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using namespace std::chrono_literals;
using BM = BuildingManager;

// What the first upgrade of a habitat costs in lunar. Tests add this sum to the player's purse,
// and the paid upgrade must take exactly as much.
constexpr int kHabitatUpgradePrice = 500;

// The tests put buildings straight into the player's world at a chosen level, counted from 0, open
// the dialogs through HudCreationManager and read their parts by name. Frames must run after a
// dialog is opened or closed before its state is read.
class BuildingDialogs : public test::RulesTest {
protected:
    // Dialogs hold buildings and beasts of the test, so they are closed, and a frame run, before
    // the base class takes the game down.
    void TearDown() override {
        DialogManager::closeAll();
        frames();
        RulesTest::TearDown();
    }

    // Looks only at the dialog's own children. Callers use the result without a check, so the name
    // must exist in the dialog's drawing.
    static Ref<display::DisplayObject> part(Dialog& dialog, const std::string& name) {
        return dialog.getDisplayAsContainer()->getChildByName(name);
    }

    // Gives the label of the frame on which a clip stands, which is how these dialogs choose an
    // icon. A part that is no movie clip gives an empty string, so the comparison fails instead of
    // the test crashing.
    static std::string frameOf(Dialog& dialog, const std::string& name) {
        const auto clip = refCast<display::MovieClip>(part(dialog, name));
        return clip ? clip->currentLabel() : std::string();
    }

    int lunar() const { return player().getCurrencyByType(Player::GAME_VAR_CURRENCY); }

    /// Houses beasts in the habitat, or stores them in the vault, until it has no room left.
    static void fill(Tile& building) {
        // The vault takes beasts as frozen ones and any other building as farming ones; the rest
        // of the work is the same for both.
        const auto type = buildings::isBuildingType(building, BM::kBuildingTypeCryo) ? BM::kAppointmentTypeFreeze
                                                                                     : BM::kAppointmentTypeFarm;
        // Each pass fills one idle slot with a new beast, so the list of idle slots shrinks until
        // the loop ends.
        while (!BM::getAppointmentDatas(building, type, BM::kAppointmentSlotIdle).empty()) {
            // When a beast is refused, the ASSERT leaves this function, which also keeps the loop
            // from running on without end. The calling test itself goes on.
            ASSERT_EQ(
                BM::scheduleAppointment(building, type, BM::kAppointmentSlotIdle, {.petIndex = addPet()->getIndex()}),
                BM::kAppointmentErrorNone);
        }
    }

    /// What the habitat says when it is chosen for the beast and refuses it.
    std::string refusal(Tile& habitat, Pet& beast) {
        // The notice is opened by the game, not returned, so a frame has to pass before it can be
        // looked up by type.
        BM::invalidPetLocation(habitat, beast);
        frames();
        const auto notice = DialogManager::getDialogByType<InfoDialog>();
        const std::string said = notice ? notice->infoText() : "no notice";
        // Closing everything lets one test ask for several refusals in a row, each reading its own
        // notice.
        DialogManager::closeAll();
        frames();
        return said;
    }
};

// The store sells eggs of every rarity, so a habitat that houses elite beasts rises on to epic and then legendary ones.
TEST_F(BuildingDialogs, AHabitatForEliteBeastsRisesOnToEpicAndLegendaryOnes) {
    // Levels count from 0 and equal the place of the rarity that the habitat houses: 3 is elite, 4
    // is epic. The dialog shows the next level counted from 1, hence level + 2: a habitat at 3 is
    // offered "5".
    for (const int level : {3, 4}) {
        const auto habitat = addBuilding(BM::kBuildingTypeHabitat, level);
        const auto dialog = HudCreationManager::confirmationDialogUpgradeBuilding({}, {.tile = habitat});
        frames();
        ASSERT_TRUE(dialog) << "level " << level;
        EXPECT_EQ(frameOf(*dialog, "icon1"), "rarity");
        EXPECT_EQ(textOf(*dialog, "unlockCur1"), MonsterRarityManager::getRarityByOrder(level)->m_Name);
        EXPECT_EQ(textOf(*dialog, "unlockNext1"), MonsterRarityManager::getRarityByOrder(level + 1)->m_Name);
        EXPECT_EQ(textOf(*dialog, "info$upgradeLevel"), std::to_string(level + 2));
        // The rules are asked as well as the dialog. Costs are ignored, so the answer depends on
        // whether a further level exists and not on the player's purse.
        EXPECT_EQ(BM::canScheduleAppointment(*habitat, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle,
                                             {.flags = BM::kSchedulingFlagIgnoreCosts}),
                  BM::kAppointmentErrorNone)
            << "level " << level << " has a level after it";
        if (level == 3) savePicture("building-upgrade-habitat-epic");
        dialog->close();
        frames();
    }
}

// Opened without a callback, the dialog does the work itself: the buy button pays, schedules the
// upgrade and closes the dialog.
TEST_F(BuildingDialogs, AHabitatsUpgradeShowsWhatItsNextLevelBringsAndStartsWhenPaidFor) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    player().adjustGameVar(Player::GAME_VAR_CURRENCY, kHabitatUpgradePrice, "test");
    // Read after the price was added, so that the difference at the end is the payment alone.
    const int before = lunar();
    const auto dialog = HudCreationManager::confirmationDialogUpgradeBuilding({}, {.tile = habitat});
    frames();
    const auto common = MonsterRarityManager::getRarityByOrder(0);
    const auto uncommon = MonsterRarityManager::getRarityByOrder(1);
    EXPECT_EQ(frameOf(*dialog, "icon0"), "lunar");
    // The lunar capacity comes from the rarity that belongs to each level, so the row compares the
    // common figure with the uncommon one, commas included.
    EXPECT_EQ(textOf(*dialog, "unlockCur0"), Utils::numberWithCommas(common->m_HabitatLunarCapacity));
    EXPECT_EQ(textOf(*dialog, "unlockNext0"), Utils::numberWithCommas(uncommon->m_HabitatLunarCapacity));
    EXPECT_EQ(frameOf(*dialog, "icon1"), "rarity");
    EXPECT_EQ(textOf(*dialog, "unlockCur1"), common->m_Name);
    EXPECT_EQ(textOf(*dialog, "unlockNext1"), uncommon->m_Name);
    // A habitat has two gains to show, lunar and rarity, so the third row stays hidden.
    EXPECT_FALSE(part(*dialog, "icon2")->visible());
    EXPECT_FALSE(part(*dialog, "arrow2")->visible());
    // The unused row goes whole, its background with it; the rows in use keep theirs.
    EXPECT_FALSE(part(*dialog, "unlockBg2")->visible());
    EXPECT_TRUE(part(*dialog, "unlockBg1")->visible());
    EXPECT_EQ(textOf(*dialog, "info$upgradeLevel"), "2");
    // The cover is what blocks a purchase; with the price in the purse it must not be seen.
    EXPECT_FALSE(part(*dialog, "cantBuyCover")->visible());
    // The title belongs to repairs and stays hidden for an ordinary upgrade.
    EXPECT_FALSE(part(*dialog, "title")->visible());
    EXPECT_EQ(textOf(*dialog, "upgradeText"), LocalizationManager::msg("tilebar_upgrade"));
    EXPECT_EQ(textOf(*dialog, "unlocksText"), LocalizationManager::msg("building_upgrade_unlocks"));
    savePicture("building-upgrade-habitat");

    tap(*dialog, "BuyBuildingUpgradeButtonMC");
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_TRUE(BM::isAppointmentScheduled(*habitat, BM::kAppointmentTypeUpgrade));
    EXPECT_EQ(lunar(), before - kHabitatUpgradePrice);
}

// Upgrades priced beyond what the space ship holds can never be paid in lunar by saving up: the dialog says which
// capacity stands in the way, and the purchase of the missing lunar is not offered.
TEST_F(BuildingDialogs, AnUpgradePricedBeyondTheLunarCapacityNamesTheCapacityNotMissingLunar) {
    // Level 2 is chosen because its upgrade is the first of these tests whose price lies above
    // what the player's ship can hold.
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat, 2);
    const auto price = habitat->getUpgradeCost();
    ASSERT_TRUE(price);
    const int cap = player().getMaxCurrency();
    // Checks the assumption first: if prices or capacities change, the test stops here and doesn't
    // report a wrong text.
    ASSERT_GT(price->value, cap) << "the third upgrade costs more than the first ship's capacity";
    const auto dialog = HudCreationManager::confirmationDialogUpgradeBuilding({}, {.tile = habitat});
    frames();
    EXPECT_TRUE(part(*dialog, "cantBuyCover")->visible());
    EXPECT_EQ(textOf(*dialog, "reasonForFailure"),
              LocalizationManager::msg("buildingupgrade_over_cap_info", {Utils::numberWithCommas(cap)}));
    savePicture("building-upgrade-over-cap");

    tap(*dialog, "BuyBuildingUpgradeButtonMC");
    // The active dialog must be the notice itself; the cast gives nothing if the offer to buy
    // lunar had come up instead.
    const auto notice = refCast<InfoDialog>(DialogManager::getActive());
    ASSERT_TRUE(notice) << "the storage's notice, not the purchase of the missing lunar";
    EXPECT_EQ(notice->infoText(), LocalizationManager::msg("infodialog_61_info"));
    // A refused purchase leaves the upgrade dialog open and the building without an upgrade.
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_FALSE(BM::isAppointmentScheduled(*habitat, BM::kAppointmentTypeUpgrade));

    // One that fits in the ship only asks for more lunar.
    DialogManager::closeAll();
    frames();
    // Takes away exactly what the player owns, so the purse is empty and even an affordable price
    // falls short.
    player().adjustGameVar(Player::GAME_VAR_CURRENCY, -lunar(), "test");
    const auto first = addBuilding(BM::kBuildingTypeHabitat);
    const auto fits = HudCreationManager::confirmationDialogUpgradeBuilding({}, {.tile = first});
    frames();
    // The first upgrade fits within the capacity, so the cover gives the ordinary reason for lack
    // of lunar.
    EXPECT_EQ(textOf(*fits, "reasonForFailure"), LocalizationManager::msg("buildingupgrade_0_info"));
}

// The same for dust: a forge priced beyond the dust that the player's forge holds names that capacity, where a forge
// priced within it only asks for more dust. The store sells one forge; the second here stands for any price beyond.
TEST_F(BuildingDialogs, AForgeUpgradePricedBeyondTheDustCapacityNamesTheCapacityNotMissingDust) {
    // This forge must be added before the second: the player's dust capacity follows the forge
    // that getCosmicForge() returns, and the test relies on that being the first.
    const auto holding = addBuilding(BM::kBuildingTypeCosmicForge);
    const int cap = player().getMaxDust();
    const auto beyond = addBuilding(BM::kBuildingTypeCosmicForge, 2);
    ASSERT_EQ(player().getCosmicForge(), holding) << "the first forge sets the capacity";
    const auto price = beyond->getUpgradeCost();
    // The price must be in dust, or comparing it with the dust capacity would mean nothing.
    ASSERT_TRUE(price && price->m_Type == CostVO::kCostTypeDust);
    ASSERT_GT(price->value, cap);

    const auto over = HudCreationManager::confirmationDialogUpgradeBuilding({}, {.tile = beyond});
    frames();
    EXPECT_TRUE(part(*over, "cantBuyCover")->visible());
    EXPECT_EQ(textOf(*over, "reasonForFailure"),
              LocalizationManager::msg("buildingupgrade_over_dust_cap_info", {Utils::numberWithCommas(cap)}));

    DialogManager::closeAll();
    frames();
    // The opposite case needs a price within the capacity, so that only the missing dust can be
    // the reason.
    ASSERT_LE(holding->getUpgradeCost()->value, cap);
    const auto within = HudCreationManager::confirmationDialogUpgradeBuilding({}, {.tile = holding});
    frames();
    EXPECT_EQ(textOf(*within, "reasonForFailure"), LocalizationManager::msg("buildingupgrade_18_info"));
}

// An arena goes through the same dialog as a habitat, but as a repair: title, button and time
// speak of repairing, the level texts vanish, and the gains are plain names without arrows or
// figures.
TEST_F(BuildingDialogs, AnArenaIsRepairedAndShowsItsGainsWithoutValues) {
    const auto arena = addBuilding(BM::kBuildingTypeArena);
    const auto dialog = HudCreationManager::confirmationDialogUpgradeBuilding({}, {.tile = arena});
    frames();
    EXPECT_TRUE(part(*dialog, "title")->visible());
    EXPECT_EQ(textOf(*dialog, "title"), LocalizationManager::msg("comm_tower_repair"));
    // A repair leads to no numbered level, so both the label and the number are hidden.
    EXPECT_FALSE(part(*dialog, "upgradeToLevel")->visible());
    EXPECT_FALSE(part(*dialog, "info$upgradeLevel")->visible());
    EXPECT_EQ(textOf(*dialog, "timeToUpgrade"), LocalizationManager::msg("TIME TO REPAIR"));
    // Nothing calls the repair an upgrade.
    EXPECT_EQ(textOf(*dialog, "unlocksText"), LocalizationManager::msg("building_repair_unlocks"));
    EXPECT_EQ(textOf(*dialog, "upgradeText"), LocalizationManager::msg("comm_tower_repair"));
    EXPECT_EQ(frameOf(*dialog, "icon0"), "tournaments_challenge");
    EXPECT_EQ(frameOf(*dialog, "icon1"), "tournament_pvp_name");
    EXPECT_FALSE(part(*dialog, "arrow0")->visible());
    EXPECT_FALSE(part(*dialog, "arrow1")->visible());
    // A gain without figures is written as large as the other texts of the dialog, not squeezed beside empty figures.
    const auto fontSize = [&](const std::string& name) {
        const auto field = refCast<display::TextField>(part(*dialog, name));
        return field ? field->getTextFormat().size.value_or(0) : 0.0;
    };
    // The size is compared with another text of the same dialog, so the check survives a change of
    // the dialog's font size.
    EXPECT_EQ(fontSize("unlock0"), fontSize("timeToUpgrade"));
    EXPECT_EQ(fontSize("unlock1"), fontSize("timeToUpgrade"));
    savePicture("building-upgrade-arena");
}

// At level 1 the next level is 2, and items is indexed by level, so items.at(2) is the one to be
// named. The capacity row counts from 1 and therefore goes from "2" to "3".
TEST_F(BuildingDialogs, TheLaboratorysNextLevelNamesTheItemThatItBrings) {
    const auto laboratory = addBuilding(BM::kBuildingTypeLaboratory, 1);
    const auto dialog = HudCreationManager::confirmationDialogUpgradeBuilding({}, {.tile = laboratory});
    frames();
    const auto item = laboratory->getBuildingTag()->items.at(2);
    EXPECT_EQ(frameOf(*dialog, "icon1"), "tonic");
    EXPECT_EQ(textOf(*dialog, "unlock1"), item->getName());
    // An item has a name but no figures to compare, so its row has no arrow.
    EXPECT_FALSE(part(*dialog, "arrow1")->visible());
    EXPECT_EQ(textOf(*dialog, "unlockCur0"), "2");
    EXPECT_EQ(textOf(*dialog, "unlockNext0"), "3");
}

TEST_F(BuildingDialogs, TheLaboratorysItemsStandInTheOrderOfTheFramesThatShowThem) {
    // The upgrade dialog shows the item of each new level by a frame of its own; the items must follow that order.
    const auto laboratory = addBuilding(BM::kBuildingTypeLaboratory, 1);
    const auto& items = laboratory->getBuildingTag()->items;
    // Entry n belongs to the item of level n + 1: level 2 gives "tonic", the frame that the test
    // above expects. Within this test the name hides the function frames().
    const std::vector<std::string> frames = {"energypotion", "tonic", "revivepotion"};
    // Level 0 has an item too, so the table must be longer than the list of frames for
    // items.at(level) to stay in range.
    ASSERT_GT(items.size(), frames.size());
    for (std::size_t level = 1; level <= frames.size(); ++level) {
        const auto loot = LootManager::getLootTag(items.at(level)->getItemId());
        ASSERT_TRUE(loot) << level;
        // The item's name tag holds the frame's name between "skill_" and "_1", for example
        // "skill_tonic_1", which ties the table to the drawings.
        EXPECT_EQ(loot->nameTag, "skill_" + frames.at(level - 1) + "_1") << level;
    }
}

TEST_F(BuildingDialogs, AnIncubatorHoldsOneEggMoreThanItsLevel) {
    // The incubator's card and its upgrade rows count eggs as the level plus one.
    const auto incubator = addBuilding(BM::kBuildingTypeIncubation);
    const auto& upgrades = incubator->getBuildingTag()->upgrades;
    // A single level would fit many formulas, so at least two are wanted to prove the count.
    ASSERT_GT(upgrades.size(), 1U);
    // std::ssize gives a signed length, which can be compared with the int level without a mix of
    // signs.
    for (int level = 0; level < std::ssize(upgrades); ++level) {
        EXPECT_EQ(incubator->getCapacity(level), level + 1) << "level " << level;
    }
}

// For a building type without rows of its own, the three icons show the wood frame and the first
// row's text is empty.
TEST_F(BuildingDialogs, ABuildingOutsideTheTableShowsWoodAndKeepsItsTexts) {
    const auto breeding = addBuilding(BM::kBuildingTypeBreeding);
    const auto dialog = HudCreationManager::confirmationDialogUpgradeBuilding({}, {.tile = breeding});
    frames();
    for (const char* icon : {"icon0", "icon1", "icon2"}) EXPECT_EQ(frameOf(*dialog, icon), "wood") << icon;
    EXPECT_EQ(textOf(*dialog, "unlock0"), "");
}

// A tap on a collector whose dust cannot be stored tells the player what raises the store: building the forge while
// there is none, upgrading it once there is one.
TEST_F(BuildingDialogs, AFullDustStoreNamesTheForgeToBuildOrToUpgrade) {
    const auto collector = addBuilding(BM::kBuildingTypeCosmicDustCollector);
    // The collector has to be built before it gathers anything. The first hour lets the
    // construction end, checkTileUpdates() settles it, and the second hour gathers the dust.
    ASSERT_EQ(BM::scheduleAppointment(*collector, BM::kAppointmentTypeConstruction), BM::kAppointmentErrorNone);
    wait(std::chrono::hours(1));
    BM::checkTileUpdates();
    wait(std::chrono::hours(1));
    // A tap leads to the notice only when there is dust to collect, so this is made sure before
    // the store is filled.
    ASSERT_TRUE(BM::isCosmicDustCollectorThresholdMet(*collector));
    // With the store at its maximum, no gathered dust can be taken in.
    player().setDust(player().getMaxDust());
    // The case without a forge has to come first, because the forge added in the second pass
    // stays.
    for (const auto& [forge, advice] :
         {std::pair{false, "collect_max_dust_noforge_info"}, {true, "collect_max_dust_info"}}) {
        if (forge) addBuilding(BM::kBuildingTypeCosmicForge);
        buildings::state().m_maxDustDialogShown = false;  // the notice comes once a session
        // Goes through the same entry as a tap by the player, so the choice between collecting and
        // the notice is tested too.
        BM::handleBuildingClick(*collector);
        frames();
        const auto notice = DialogManager::getDialogByType<InfoDialog>();
        ASSERT_TRUE(notice) << "forge " << forge;
        EXPECT_EQ(notice->infoText(), LocalizationManager::msg(advice)) << "forge " << forge;
        DialogManager::closeAll();
        frames();
    }
}

// A full habitat offered to a new beast says so. Its upgrade dialog lists no room for beasts, so the notice says
// whether an upgrade makes room: the first levels each house one more beast, the later ones none.
TEST_F(BuildingDialogs, AFullHabitatSaysWhetherAnUpgradeMakesRoom) {
    // During the tutorial, upgrades can be barred, and the notice would then give other advice
    // than the one tested here.
    TutorialManager::debugCompleteTutorial();
    // Level 0 is the one case here where the next level houses more beasts; at 1, 2 and 5 the
    // capacity stays the same.
    for (const auto& [level, upgradeMakesRoom] : {std::pair{0, true}, {1, false}, {2, false}, {5, false}}) {
        const auto habitat = addBuilding(BM::kBuildingTypeHabitat, level);
        // Holds the expected answer against the capacity table, so a changed table is noticed here
        // and not in the wording of the notice.
        ASSERT_EQ(habitat->getBeastCapacity(level + 1) > habitat->getBeastCapacity(level), upgradeMakesRoom) << level;
        fill(*habitat);
        // One beast more than the habitat can hold; it needs only to be offered, not housed.
        const std::string said = refusal(*habitat, *addPet());
        EXPECT_THAT(said, testing::StartsWith("This habitat is full")) << level;
        // The advice must be there when it helps and absent when it doesn't, so its presence is
        // compared with the flag in both directions.
        EXPECT_EQ(said.find("Upgrade it to house one more beast") != std::string::npos, upgradeMakesRoom)
            << level << ": " << said;
    }
}

// What a refusing habitat tells the player to do holds for the buildings and the store as they stand: no upgrade
// while the tutorial greys it, no habitat to buy once the store's are all bought, the vault that the player owns
// rather than one to buy, and for a beast just hatched, the incubator that it keeps busy.
TEST_F(BuildingDialogs, ARefusingHabitatNamesWhatThePlayerCanDoAsThingsStand) {
    // Copies each message into a std::string, so that the sentences can be joined with +.
    const auto msg = [](const char* key) { return std::string(LocalizationManager::msg(key)); };
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    fill(*habitat);
    // Brings the store's items up to date with this player before any advice on buying is asked
    // for.
    StoreManager::updateStoreItems(player());
    ASSERT_FALSE(TutorialManager::showShopButton()) << "a fresh save plays the tutorial, the store not shown yet";
    // With no store in sight, nothing may be said about buying; only the upgrade is mentioned, and
    // that as something for later.
    EXPECT_EQ(refusal(*habitat, *addPet()), msg("infodialog_3_info") + " " + msg("room_advice_upgrade_later"));

    // On to the first place of the tutorial at which the store is shown.
    for (int place = 1; place < 100 && !TutorialManager::showShopButton(); ++place) save().setTutorialIndex(place);
    // The loop stops after 99 places at the latest, so a tutorial that never shows the store fails
    // here and does not hang.
    ASSERT_TRUE(TutorialManager::showShopButton());
    // This place is useful because the store is open while upgrades are still barred, so the two
    // kinds of advice can be told apart.
    ASSERT_FALSE(TutorialManager::canUpgradeBuilding());
    EXPECT_EQ(refusal(*habitat, *addPet()), msg("infodialog_3_info") + " " + msg("room_advice_upgrade_later") + " " +
                                                msg("room_advice_build_habitat") + " " + msg("room_advice_buy_cryo"));

    TutorialManager::debugCompleteTutorial();
    while (player().getBuildingTiles(BM::kBuildingTypeHabitat).size() < 3) fill(*addBuilding(BM::kBuildingTypeHabitat));
    // Once the player owns a vault with room, the advice is to use it and no longer to buy one.
    const auto cryo = addBuilding(BM::kBuildingTypeCryo);
    // The tutorial is over, so the upgrade can be advised at once. With three habitats owned, the
    // sentence about building another has gone.
    EXPECT_EQ(refusal(*habitat, *addPet()),
              msg("infodialog_3_info") + " " + msg("room_advice_upgrade") + " " + msg("room_advice_cryo"))
        << "the store's three habitats are bought";

    // The hatched beast still sits in the incubator, so its wait has a price that other beasts
    // don't cause: it blocks the place for the next egg.
    const auto hatched = addPet();
    hatched->setInIncubation(true);
    // A full vault is no way out, so its sentence disappears and only the incubator is left to
    // speak of.
    fill(*cryo);
    addBuilding(BM::kBuildingTypeIncubation);
    EXPECT_EQ(refusal(*habitat, *hatched),
              msg("infodialog_3_info") + " " + msg("room_advice_upgrade") + " " + msg("room_advice_second_incubator"))
        << "a full vault, and the only incubator";
    // With a second incubator owned, the advice to get one no longer applies, and the notice ends
    // with the sentence on waiting.
    addBuilding(BM::kBuildingTypeIncubation);
    EXPECT_THAT(refusal(*habitat, *hatched), testing::EndsWith(msg("room_advice_incubator_waits")));
}

// A habitat with room that refuses a beast for its rarity says from which level a habitat houses it: the level at
// which the habitat would take the beast, and not the one below.
TEST_F(BuildingDialogs, ATooRareBeastIsToldFromWhichHabitatLevelItIsHoused) {
    // Rarities by their place in the order, from common at 0.
    const struct {
        // The level is the one the player reads, counted from 1. A beast of rarity 4 needs level
        // 5, which is a building at index 4.
        int rarity;
        int level;
    } cases[] = {{1, 2}, {2, 3}, {4, 5}, {5, 6}};
    for (const auto& [rarity, level] : cases) {
        // Takes the first species of the wanted rarity from the packed content, so the test
        // depends on no particular beast.
        const auto species = std::ranges::find_if(MonsterManager::tagsArray, [&](const auto& tag) {
            return MonsterRarityManager::getRarityOrder(tag->rarityId) == rarity;
        });
        // Each rarity in the table needs a species; without one the iterator would point past the
        // end.
        ASSERT_NE(species, MonsterManager::tagsArray.end()) << rarity;
        const auto beast = addPet(1, (*species)->id);
        // The two habitats stand on either side of the limit: for rarity 4, index 4 takes the
        // beast and index 3 refuses it.
        const auto housing = addBuilding(BM::kBuildingTypeHabitat, level - 1);
        const auto below = addBuilding(BM::kBuildingTypeHabitat, level - 2);
        const AppointmentOptions options{.petIndex = beast->getIndex()};
        // This only asks and schedules nothing, so the beast is still free when the lower habitat
        // is asked next.
        ASSERT_EQ(BM::canScheduleAppointment(*housing, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, options),
                  BM::kAppointmentErrorNone)
            << rarity;
        ASSERT_NE(BM::canScheduleAppointment(*below, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, options),
                  BM::kAppointmentErrorNone)
            << rarity;
        // The lower habitat is empty, so the refusal can only be about rarity and not about room.
        BM::invalidPetLocation(*below, *beast);
        frames();
        const auto notice = DialogManager::getDialogByType<InfoDialog>();
        ASSERT_TRUE(notice) << rarity;
        EXPECT_EQ(notice->infoTitle(), "Too Rare");
        // The number in the notice must be the level just proved to work, in the player's
        // counting.
        EXPECT_THAT(notice->infoText(), testing::HasSubstr("level " + std::to_string(level))) << notice->infoText();
        DialogManager::closeAll();
        frames();
    }
}

// A broken arena or comm tower is repaired: when the lunar falls short, the cover speaks of the repair as the rest of
// the dialog does.
TEST_F(BuildingDialogs, WithoutTheLunarARepairsCoverSpeaksOfTheRepair) {
    // Both types are checked with the same texts, because the wording for repairs is shared and
    // not bound to the arena.
    for (const auto& [type, name] :
         {std::pair{BM::kBuildingTypeArena, "arena"}, {BM::kBuildingTypeCommTower, "commtower"}}) {
        const auto broken = addBuilding(type);
        // A price above the capacity would bring the message about the capacity, and the text for
        // a repair would not be reached.
        ASSERT_LE(broken->getUpgradeCost()->value, player().getMaxCurrency()) << "a repair that the ship can hold";
        // An empty purse makes the repair fall short whatever it costs.
        player().adjustGameVar(Player::GAME_VAR_CURRENCY, -lunar(), "test");
        for (const auto& [language, code] : {std::pair{LocalizationManager::kLanguageEnglish, "en"},
                                             {LocalizationManager::kLanguageGerman, "de"},
                                             {LocalizationManager::kLanguageRussian, "ru"}}) {
            // The language is set before the dialog is opened, since texts are filled in then; the
            // expected messages below are looked up in the same language.
            LocalizationManager::setLanguage(language);
            const auto dialog = HudCreationManager::confirmationDialogUpgradeBuilding({}, {.tile = broken});
            frames();
            EXPECT_TRUE(part(*dialog, "cantBuyCover")->visible()) << type;
            EXPECT_EQ(textOf(*dialog, "reasonForFailure"), LocalizationManager::msg("building_repair_lunar_info"))
                << type << " " << code;
            // Guards against a translation that copies the upgrade's sentence, which the
            // comparison above could not notice.
            EXPECT_NE(textOf(*dialog, "reasonForFailure"), LocalizationManager::msg("buildingupgrade_0_info"))
                << type << " " << code;
            savePicture(fmt::format("building-repair-short-{}-{}", name, code));
            DialogManager::closeAll();
            frames();
        }
    }
    // The language is a global setting and outlasts the dialogs, so it is put back for whatever
    // runs next.
    LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
}

// The counterpart of the paid upgrade: the same building and button, but an empty purse.
TEST_F(BuildingDialogs, WithoutTheLunarTheCoverSaysWhyAndNothingIsTaken) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    player().adjustGameVar(Player::GAME_VAR_CURRENCY, -lunar(), "test");
    const auto dialog = HudCreationManager::confirmationDialogUpgradeBuilding({}, {.tile = habitat});
    frames();
    EXPECT_TRUE(part(*dialog, "cantBuyCover")->visible());
    EXPECT_EQ(textOf(*dialog, "reasonForFailure"), LocalizationManager::msg("buildingupgrade_0_info"));
    savePicture("building-upgrade-short");

    tap(*dialog, "BuyBuildingUpgradeButtonMC");
    takeProblems();
    // The tap must change nothing: the dialog stays, and no upgrade is scheduled on the habitat.
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_FALSE(BM::isAppointmentScheduled(*habitat, BM::kAppointmentTypeUpgrade));
}

TEST_F(BuildingDialogs, AForgeShortOfDustSaysSoAndItsPriceShowsOnlyTheDustIcon) {
    const auto forge = addBuilding(BM::kBuildingTypeCosmicForge);
    const auto dialog = HudCreationManager::confirmationDialogUpgradeBuilding({}, {.tile = forge});
    frames();
    // A fresh player has too little dust for the first forge upgrade, though its price fits the
    // capacity, so the plain reason appears.
    EXPECT_EQ(textOf(*dialog, "reasonForFailure"), LocalizationManager::msg("buildingupgrade_18_info"));
    // The price icons lie inside the button and not directly in the dialog, so the button's own
    // container has to be searched.
    const auto button = dialog->child("BuyBuildingUpgradeButtonMC").getDisplayAsContainer();
    // One button is drawn for all currencies with every icon in it; the price's type decides which
    // of them stays visible.
    EXPECT_TRUE(button->getChildByName("dust")->visible());
    EXPECT_FALSE(button->getChildByName("lunar")->visible());
    EXPECT_FALSE(button->getChildByName("gem")->visible());
    EXPECT_EQ(frameOf(*dialog, "icon0"), "dust");
    EXPECT_EQ(frameOf(*dialog, "icon1"), "rarity");
}

// With a callback, the same buttons no longer pay or schedule: the dialog reports yes or no and
// leaves the rest to its opener.
TEST_F(BuildingDialogs, WithACallbackTheUpgradeDialogOnlyAnswers) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    // The price is in the purse, so a missing upgrade can only be due to the callback and not to
    // lack of lunar.
    player().adjustGameVar(Player::GAME_VAR_CURRENCY, kHabitatUpgradePrice, "test");
    for (const auto& [control, expected] :
         {std::pair{"BuyBuildingUpgradeButtonMC", kReturnTypeTrue}, std::pair{"CancelButtonMC", kReturnTypeFalse}}) {
        // A fresh list for each control, filled through the reference that the callback captures;
        // it has to outlive the dialog's answer.
        std::vector<int> answers;
        const auto dialog = HudCreationManager::confirmationDialogUpgradeBuilding(
            [&](DialogResult result) { answers.push_back(result); }, {.tile = habitat});
        frames();
        tap(*dialog, control);
        // Comparing the whole list also proves that the callback ran once, not twice.
        EXPECT_EQ(answers, std::vector<int>{expected}) << control;
        EXPECT_FALSE(BM::isAppointmentScheduled(*habitat, BM::kAppointmentTypeUpgrade));
    }
}

// Both questions share one recorder. The sale is declined and the cancelling accepted, so the
// order in the list, no and then yes, shows which dialog gave which answer.
TEST_F(BuildingDialogs, TheSaleAndTheCancelAnswerEveryClose) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    std::vector<int> answers;
    const auto record = [&](DialogResult result) { answers.push_back(result); };
    auto sale =
        HudCreationManager::confirmationDialogSellTile(record, {.title = "Sell?", .info = "For 5", .tile = habitat});
    frames();
    // The opener supplies the text, and the dialog shows it as it is.
    EXPECT_EQ(textOf(*sale, "info$infoText"), "For 5");
    tap(*sale, "CancelButtonMC");
    auto cancel = HudCreationManager::confirmationDialogCancelUpgrade(record, {.title = "Stop?", .tile = habitat});
    frames();
    tap(*cancel, "OkButtonMC");
    EXPECT_EQ(answers, (std::vector<int>{kReturnTypeFalse, kReturnTypeTrue}));
}

// Six types have a card of their own; the laboratory, the vault and the booster fall back on the
// general one. The symbol's linkage name shows which card was built, without a cast to its class.
TEST_F(BuildingDialogs, TheInfoButtonOpensTheCardOfTheBuildingsType) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {BM::kBuildingTypeHabitat, HabitatInfoDialog::kSymbol},
        {BM::kBuildingTypeBreeding, BreedingInfoDialog::kSymbol},
        {BM::kBuildingTypeIncubation, IncubatorInfoDialog::kSymbol},
        {BM::kBuildingTypeFusion, FusionInfoDialog::kSymbol},
        {BM::kBuildingTypeArena, ArenaInfoDialog::kSymbol},
        {BM::kBuildingTypeCosmicDustCollector, CDCInfoDialog::kSymbol},
        {BM::kBuildingTypeLaboratory, TileInfoDialog::kSymbol},
        {BM::kBuildingTypeCryo, TileInfoDialog::kSymbol},
        {BM::kBuildingTypeQuantum, TileInfoDialog::kSymbol},
    };
    for (const auto& [type, symbol] : cases) {
        // The dialog is chosen by the type of the building passed in, so a fresh building of each
        // type is enough.
        const auto dialog = HudCreationManager::tileInfoDialog(*addBuilding(type));
        frames();
        EXPECT_EQ(dialog->getDisplay()->linkageName(), symbol) << type;
        savePicture("building-info-" + std::string(symbol));
        tap(*dialog, "CancelButtonMC");
        EXPECT_TRUE(dialog->isClosed()) << type;
    }
}

TEST_F(BuildingDialogs, TheGeneralCardSaysWhatTheBuildingIsFor) {
    for (const char* type :
         {BM::kBuildingTypeSpaceShip, BM::kBuildingTypeCommTower, BM::kBuildingTypeLaboratory, BM::kBuildingTypeCryo}) {
        SCOPED_TRACE(type);
        const auto building = addBuilding(type);
        const auto dialog = HudCreationManager::tileInfoDialog(*building);
        frames();
        EXPECT_EQ(dialog->getDisplay()->linkageName(), TileInfoDialog::kSymbol);
        const std::string shown = textOf(*dialog, "tile$tileDescription");
        // The catalogue's description, which loading has put into the player's language.
        EXPECT_FALSE(shown.empty());
        // Compared in full as well as for emptiness: with a missing description, two empty texts
        // would agree here.
        EXPECT_EQ(shown, building->tag()->description);
        savePicture(fmt::format("building-info-{}", type));
        tap(*dialog, "CancelButtonMC");
    }
}

TEST_F(BuildingDialogs, AnIncubatorCardBindsItsIncubationsSoonestFirstAndItsUpgradeCountsItsEggs) {
    // Level 1 gives room for two eggs, so one slot is taken and one is free, which lets the card
    // show both kinds.
    const auto incubator = addBuilding(BM::kBuildingTypeIncubation, 1);
    EXPECT_EQ(BM::getAppointmentCapacity(*incubator, BM::kAppointmentTypeIncubate), 2);
    // The egg is added to the player's queue in the save first, and the incubation is then
    // scheduled with that record.
    const auto egg = make<EggDataVO>(save().m_BattleEggQueue.add());
    egg->setMonsterId(MonsterManager::tagsArray.at(0)->id);
    ASSERT_EQ(
        BM::scheduleAppointment(*incubator, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle, {.eggData = egg}),
        BM::kAppointmentErrorNone);
    const auto card = HudCreationManager::tileInfoDialog(*incubator);
    frames();
    // The card numbers its places from 1, the building its slots from 0, so "egg1" must carry the
    // appointment of slot 0.
    EXPECT_EQ(card->child("egg1").getObject<BuildingAppointmentDataVO>("appointment"),
              BM::getAppointmentData(*incubator, BM::kAppointmentTypeIncubate, 0));
    // The waiting egg shows the egg of its species' element; the free slots the mystery egg.
    const auto eggFrame = [&](int slot) {
        const auto picture = card->child("egg" + std::to_string(slot)).findChild("eggPicture");
        return picture ? picture->clip().currentLabel() : std::string();
    };
    // The label of the frame is the name of the species' element, looked up from the same species
    // that was put into the egg.
    EXPECT_EQ(eggFrame(1), ElementManager::idToName(MonsterManager::tagsArray.at(0)->elementId));
    // Place 2 is free, and place 3 lies beyond the present capacity of two. Neither carries an
    // appointment, but each keeps its own index and shows the mystery egg.
    for (const int k : {2, 3}) {
        auto& slot = card->child("egg" + std::to_string(k));
        EXPECT_FALSE(slot.getObject<BuildingAppointmentDataVO>("appointment")) << k;
        EXPECT_EQ(slot.getValue("index").asInt(), k);
        EXPECT_EQ(eggFrame(k), "mystery") << k;
    }
    savePicture("building-info-incubator-egg");
    tap(*card, "CancelButtonMC");

    const auto upgrade = HudCreationManager::confirmationDialogUpgradeBuilding({}, {.tile = incubator});
    frames();
    EXPECT_EQ(frameOf(*upgrade, "icon0"), "eggcapacity");
    // Level 1 holds two eggs and the next level three, following the rule of one egg more than the
    // level.
    EXPECT_EQ(textOf(*upgrade, "unlockCur0"), "2");
    EXPECT_EQ(textOf(*upgrade, "unlockNext0"), "3");
}

// Without beasts the production is 0 and the time until full can't be worked out by dividing, so
// the card uses a sentence of its own.
TEST_F(BuildingDialogs, AnEmptyHabitatSaysThatNothingFillsIt) {
    const auto dialog = HudCreationManager::tileInfoDialog(*addBuilding(BM::kBuildingTypeHabitat));
    frames();
    EXPECT_EQ(textOf(*dialog, "maxLunarCount"), LocalizationManager::msg("habitat_lunar_not_filling"));
}

// The card stays open while time passes: it is opened with two beasts at work, looked at again
// after an hour, and once more when the habitat must be full.
TEST_F(BuildingDialogs, AHabitatCardCountsOnlyProducingBeastsAndFollowsItsLunar) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    std::vector<Ref<Pet>> pets = {addPet(), addPet()};
    for (const auto& pet : pets) {
        ASSERT_EQ(BM::scheduleAppointment(*habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle,
                                          {.petIndex = pet->getIndex()}),
                  BM::kAppointmentErrorNone);
    }
    // The cast gives access to the sums that the card works with, so that its texts can be
    // compared with them.
    const auto dialog = refCast<HabitatInfoDialog>(HudCreationManager::tileInfoDialog(*habitat));
    frames();
    // Both beasts are housed and free, so both count; the sum per hour is also the divisor for the
    // time until full.
    const int production = pets[0]->lunarProductionPerHour() + pets[1]->lunarProductionPerHour();
    EXPECT_EQ(dialog->totalLunarProduction(), production);
    // Full in (capacity − stored) ÷ production hours, told in days, hours and minutes.
    const double toFull = (dialog->maxCapacity() - dialog->currentCapacity()) * 3600.0 / production;
    EXPECT_EQ(textOf(*dialog, "maxLunarCount"),
              LocalizationManager::msg("time_to_max_lunar",
                                       ValueList{TimeManager::secsToString(toFull, 2, TimeManager::kTimeFlagSeconds)}));
    EXPECT_EQ(textOf(*dialog, "capacity"),
              std::to_string(dialog->currentCapacity()) + "/" + std::to_string(dialog->maxCapacity()));
    // Places are numbered from 1 and follow the order in which the beasts moved in.
    EXPECT_EQ(dialog->child("pet1").getObject<Pet>("pet"), pets[0]);
    EXPECT_EQ(dialog->child("pet2").getObject<Pet>("pet"), pets[1]);
    savePicture("building-info-habitat-beasts");

    // The card isn't opened again; running frames must be enough for it to pick up the new lunar.
    wait(3600s);
    frames();
    EXPECT_GT(dialog->currentCapacity(), 0);
    EXPECT_EQ(textOf(*dialog, "capacity"),
              std::to_string(dialog->currentCapacity()) + "/" + Utils::numberWithCommas(dialog->maxCapacity()));

    // Once full, the card says so rather than "Full in" with no time.
    wait(std::chrono::seconds(static_cast<long>(toFull) + 3600));
    frames();
    // More time has passed than the filling needs, by over an hour, and still the store stops at
    // its capacity.
    EXPECT_EQ(dialog->currentCapacity(), dialog->maxCapacity());
    EXPECT_EQ(textOf(*dialog, "maxLunarCount"), LocalizationManager::msg("habitat_lunar_full"));
}

// Follows one pair through two cards: the breeding building shows them only while they breed, and
// their habitat goes on listing them but counts no production.
TEST_F(BuildingDialogs, ABreedingCardShowsItsParentsAndTimeWhileItRunsAndTheirHabitatCountsNeither) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    const auto breeder = addBuilding(BM::kBuildingTypeBreeding);
    const auto one = addPet();
    const auto two = addPet();
    // The parents get a home first, so the last part can show that breeding doesn't remove them
    // from it.
    for (const auto& pet : {one, two}) {
        ASSERT_EQ(BM::scheduleAppointment(*habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle,
                                          {.petIndex = pet->getIndex()}),
                  BM::kAppointmentErrorNone);
    }
    const auto idle = HudCreationManager::tileInfoDialog(*breeder);
    frames();
    // An idle building has neither time nor parents to show; the empty text is checked before the
    // breeding starts.
    EXPECT_EQ(textOf(*idle, "timeRemaining"), "");
    EXPECT_FALSE(idle->child("petOne").getObject<Pet>("pet"));
    tap(*idle, "CancelButtonMC");

    ASSERT_EQ(BM::scheduleAppointment(*breeder, BM::kAppointmentTypeBreed, BM::kAppointmentSlotIdle,
                                      {.parentOnePet = one, .parentTwoPet = two}),
              BM::kAppointmentErrorNone);
    // The duration is read from the appointment itself, so the test doesn't depend on how long
    // this pair takes.
    const auto breeding = BM::getAppointmentData(*breeder, BM::kAppointmentTypeBreed);
    const auto card = HudCreationManager::tileInfoDialog(*breeder);
    frames();
    EXPECT_EQ(card->child("petOne").getObject<Pet>("pet"), one);
    EXPECT_EQ(card->child("petTwo").getObject<Pet>("pet"), two);
    EXPECT_EQ(card->getValue("petStatusOverrider").asInt(), BreedingInfoDialog::kHideAllStatuses);
    EXPECT_EQ(textOf(*card, "timeRemaining"), TimeManager::secsToString(breeding->getDuration()));
    wait(60s);
    frames();
    // After 60 seconds the open card has counted down by the same 60.
    EXPECT_EQ(textOf(*card, "timeRemaining"), TimeManager::secsToString(breeding->getDuration() - 60));
    tap(*card, "CancelButtonMC");

    // Both parents still live in the habitat, but neither produces while it breeds.
    const auto home = refCast<HabitatInfoDialog>(HudCreationManager::tileInfoDialog(*habitat));
    frames();
    EXPECT_EQ(home->child("pet1").getObject<Pet>("pet"), one);
    EXPECT_EQ(home->child("pet2").getObject<Pet>("pet"), two);
    // The two beasts are the only ones in this habitat, so the sum falls to 0 and the card says
    // that nothing fills it.
    EXPECT_EQ(home->totalLunarProduction(), 0);
    EXPECT_EQ(textOf(*home, "maxLunarCount"), LocalizationManager::msg("habitat_lunar_not_filling"));
}

// An upgrade of the building pauses its fusion, and the card must then stop counting and say why.
TEST_F(BuildingDialogs, AFusionCardCountsDownUntilAnUpgradePausesIt) {
    const auto fusion = addBuilding(BM::kBuildingTypeFusion);
    const auto base = addPet();
    ASSERT_EQ(
        BM::scheduleAppointment(*fusion, BM::kAppointmentTypeFuse, BM::kAppointmentSlotIdle,
                                {.basePet = base, .feederPet = addPet(), .flags = BM::kSchedulingFlagIgnoreCosts}),
        BM::kAppointmentErrorNone);
    // This is the running record, not a snapshot: further down it reports the pause that the
    // upgrade brings.
    const auto fusing = BM::getAppointmentData(*fusion, BM::kAppointmentTypeFuse);
    const auto card = HudCreationManager::tileInfoDialog(*fusion);
    frames();
    EXPECT_EQ(card->child("petOne").getObject<Pet>("pet"), base);
    EXPECT_EQ(textOf(*card, "timeRemaining"), TimeManager::secsToString(fusing->getDuration()));
    tap(*card, "CancelButtonMC");

    ASSERT_EQ(BM::scheduleAppointment(*fusion, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle,
                                      {.flags = BM::kSchedulingFlagIgnoreCosts}),
              BM::kAppointmentErrorNone);
    // Makes sure that the pause exists before the card is judged by it.
    ASSERT_TRUE(fusing->isPaused());
    const auto paused = HudCreationManager::tileInfoDialog(*fusion);
    frames();
    // Five seconds pass on purpose, because a card that still counted would have replaced the
    // sentence with a time by now.
    wait(5s);
    frames();
    EXPECT_EQ(textOf(*paused, "timeRemaining"), LocalizationManager::msg("fusion_is_paused"));
}

TEST_F(BuildingDialogs, TheDustCollectorAndArenaCardsReadTheirLevelsTableAndTheMedals) {
    // The collector's tables by level: at its third level it gathers 65 dust an hour and holds 1,250.
    test::setTuning("CosmicDustCollectorRate", {{30}, {45}, {65}, {90}});
    // Each row belongs to one level, counted from 0. The collector below stands at level 2 and so
    // reads the third row of both tables, 65 and 1250, the latter shown as "1,250".
    test::setTuning("CosmicDustCollectorCap", {{120}, {600}, {1250}, {2400}});
    const auto collector = refCast<CDCInfoDialog>(
        HudCreationManager::tileInfoDialog(*addBuilding(BM::kBuildingTypeCosmicDustCollector, 2)));
    frames();
    EXPECT_EQ(textOf(*collector, "info$dustProduction"), "65");
    EXPECT_EQ(textOf(*collector, "info$dustCapacity"), "1,250");
    tap(*collector, "CancelButtonMC");

    const auto arena = addBuilding(BM::kBuildingTypeArena);
    const auto unloaded = HudCreationManager::tileInfoDialog(*arena);
    frames();
    // Taken before the player's tournament record is set, so it holds what the drawing contains
    // without any medals.
    const std::string drawn = textOf(*unloaded, "rare");
    tap(*unloaded, "CancelButtonMC");

    // Medals are counted by rarity index, which starts at 1.
    MPTournamentManager::s_Player = make<TournamentPlayer>();
    // Index 0 belongs to no rarity and holds 0; the values from 11 to 16 differ from each other,
    // so a card that was off by one would show a wrong number.
    MPTournamentManager::s_Player->m_TournamentMedals = {0, 11, 12, 13, 14, 15, 16};
    const auto card = HudCreationManager::tileInfoDialog(*arena);
    frames();
    std::vector<std::string> shown;
    // The names are listed in the order of the rarity indices, so "common" must show entry 1 and
    // "legendary" entry 6.
    for (const char* name : {"common", "uncommon", "rare", "elite", "epic", "legendary"}) {
        shown.push_back(textOf(*card, name));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"11", "12", "13", "14", "15", "16"}));
    EXPECT_EQ(drawn, "") << "without the player's tournament record the texts stay as drawn";
}

// The dialog itself takes no payment. A no or the back key is silent, a yes calls the callback,
// and the test then plays the opener by asking the building manager to pay and schedule.
TEST_F(BuildingDialogs, TheOverdriveQuestionAnswersOnlyAYesAndTheBoosterStartsOnlyWhenPaid) {
    const auto booster = addBuilding(BM::kBuildingTypeQuantum);
    std::vector<int> answers;
    // Opens the same question each time with one shared list, so an answer from any of the dialogs
    // would be noticed.
    const auto ask = [&] {
        const auto dialog = HudCreationManager::confirmationQuantumLunarBoost(
            [&](DialogResult result) { answers.push_back(result); },
            {.title = LocalizationManager::msg("quantum_title"),
             .info = LocalizationManager::msg("boosting_lunar_booster_desc"),
             .tile = booster});
        frames();
        return dialog;
    };
    // Fetches the record anew at each call, so it can be asked before and after the payment.
    const auto overdrive = [&] {
        return BM::getAppointmentData(*booster, BM::kAppointmentTypeQuantumLunarBoost)->isScheduled();
    };
    // The price of one overdrive is the first cost of the charge of the booster's level.
    const int price = toInt(booster->getBuildingTag()->upgrades.at(0)->m_Charge->m_Costs.at(0)->value);
    // The purse below holds 5 stargems, which must be too few for the first half of the test.
    ASSERT_GT(price, 5);
    player().setCurrency2(5);
    const auto declined = ask();
    EXPECT_EQ(textOf(*declined, "info$remainingLunarToStargems"), std::to_string(price));
    constexpr std::uint32_t kRed = 0xFF0000;
    // Red marks a price that the player can't pay; the question can still be opened and accepted.
    EXPECT_EQ(declined->child<HudText>("info$remainingLunarToStargems").textField().textColor(), kRed)
        << "5 stargems do not pay for it";
    tap(*declined, "CancelButtonMC");
    DialogManager::onAndroidBackButton();
    frames();
    const auto backed = ask();
    DialogManager::onAndroidBackButton();
    frames();
    EXPECT_TRUE(declined->isClosed() && backed->isClosed());
    // Unlike the sale dialog, this one doesn't report a no, so after the cancel button and the
    // back key the list is still empty.
    EXPECT_TRUE(answers.empty());

    // What the opener does with a yes: too few stargems start nothing and take nothing.
    tap(*ask(), ConfirmationDialogQuantumLunarBoost::kAcceptSymbol);
    EXPECT_EQ(answers, std::vector<int>{kReturnTypeTrue});
    // The shortage is found here, before anything is scheduled or taken, so a yes without enough
    // stargems leaves the purse at 5.
    EXPECT_EQ(BM::payForAndScheduleAppointment(*booster, BM::kAppointmentTypeQuantumLunarBoost),
              BM::kAppointmentErrorInsufficientFunds);
    EXPECT_FALSE(overdrive());
    EXPECT_EQ(player().getCurrency2(), 5);

    // With the price and 5 more in the purse, the same call succeeds, and the 5 that remain prove
    // that the price was taken once.
    player().setCurrency2(price + 5);
    EXPECT_EQ(BM::payForAndScheduleAppointment(*booster, BM::kAppointmentTypeQuantumLunarBoost),
              BM::kAppointmentErrorNone);
    EXPECT_TRUE(overdrive());
    EXPECT_EQ(player().getCurrency2(), 5);
}

}  // namespace
}  // namespace driftkin
