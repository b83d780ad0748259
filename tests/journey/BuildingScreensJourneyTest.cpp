// Upgrading a building and crafting in the laboratory through their screens, checked in the save that the server
// holds once it has started again.

#include "engine/objects/GameObj.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/store/ShortfallDialogs.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/TileSaveData.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingItemVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/desktop/Application.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "server/saves/SaveStore.h"
#include "support/game/Journey.h"
#include "support/game/TopBars.h"
#include "support/game/WindowSizes.h"

namespace driftkin::test {
namespace {

using BM = BuildingManager;

// The luid is the one key that holds on both sides: the tests find the habitat by it on the
// playfield, and `storedJobs` finds the same building by it in the server's save.
constexpr int kFirstHabitatLuid = 24;
// Serves as the tile id of the building data and as the tag id of the save record; `addLaboratory`
// gives both the same value so that they describe one kind of building.
constexpr int kLaboratoryTileId = 125;
/// More than the save manager waits between uploads.
constexpr int kUploadMillis = 4000;
/// A little more than the first habitat's first upgrade takes.
constexpr int kHabitatUpgradeMillis = 122'000;

/// Numbers above one billion are stored as text.
std::int64_t intOf(const Value& value) {
    // Text goes through `std::stoll`, so "1500000000" and the number 1500000000 compare equal;
    // text that does not begin with a number throws.
    return value.isText() ? std::stoll(value.asText()) : value.asInt64();
}

/// The homeworld starts without a laboratory: one is put in the player's build table as the store's purchase
/// would.
Ref<Tile> addLaboratory() {
    // Builds the laboratory from its parts: building data, a record in the player's save data, and
    // a tile made from that record. It is not placed on the playfield here, so the tests open its
    // dialog through `HudCreationManager::craftItemsDialog` instead of tapping the building.
    Player& player = *Player::player;
    // The building data and the tile record must share this luid, since the tests later look up
    // both the stored jobs and the reloaded tile by it.
    const int luid = GameObj::getNewBuildUID();
    const auto data = player.createBuildingData(luid, Player::kHomeLevelId);
    data->setTileId(kLaboratoryTileId);
    // The record is added inside the player's own save data, so the laboratory belongs to what is
    // saved and can be found again after a reload.
    const auto record = player.m_PlayerSaveData->m_Tiles.add();
    record->setLuid(luid);
    record->setTagId(kLaboratoryTileId);
    const auto laboratory = Tile::io2Constructor(*record);
    laboratory->levelID = Player::kHomeLevelId;
    player.buildTable.push_back(laboratory);
    player.checkTileItemUpgradeDatas(kLaboratoryTileId);
    return laboratory;
}

// Plays on a fresh homeworld with the tutorial completed, then compares what the client did with
// what the server stored. A test calls `startPlaying` first, acts on the screens, calls
// `restartServer`, and then either reads the store with `storedJobs` or has the game load it with
// `reloadFromTheServer`.
class BuildingScreens : public Journey {
protected:
    void startPlaying() {
        runUntil(&Journey::playing);
        // The first-time tutorial holds back every button but the one that it points at.
        TutorialManager::debugCompleteTutorial();
        // Gives the dialogs that follow the tutorial time to appear, so that the loop below finds
        // them.
        runFor(2000);
        // The limit of eight turns a dialog that does not close into a failed assertion instead of
        // an endless loop.
        for (int notice = 0; notice < 8 && DialogManager::hasDialog(); ++notice) {
            DialogManager::onAndroidBackButton();
            runFor(500);
        }
        ASSERT_FALSE(DialogManager::hasDialog());
        // Enough lunar for the purchases on the screens. Tests that need an exact balance set it
        // after this call, as the harvest and shortfall tests do.
        Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY, 5000, "test");
    }

    /// Lets the upload go out, then starts the server again on what it stored.
    void restartServer() {
        // The order matters: the client has to run past the save manager's interval and the upload
        // has to settle before the server stops, or the last changes would be missing from the
        // store. The client keeps its own state throughout, so reading the save back into the game
        // takes a separate `reloadFromTheServer`.
        runFor(kUploadMillis);
        settle();
        stopServer();
        startServer();
    }

    /// The stored jobs of the player's building on that tile, by their fields.
    std::vector<Value> storedJobs(int luid) {
        std::vector<Value> jobs;
        onServer([&](server::Context& context) {
            const auto playerId = Globals::playerID;
            // The names that `elements` gives are paths under the player, which is why they can be
            // extended or passed back to reach the records below.
            for (const auto& [name, building] : context.saves.elements(playerId, "buildingTable")) {
                if (intOf(building["luid"]) != luid) continue;
                const auto slots = context.saves.elements(playerId, name + "/appointmentDatas");
                for (const auto& [slotName, slot] : slots) {
                    // A copy, because the stored slot is read-only here and the job may get one
                    // more field.
                    Value job = slot;
                    for (const auto& [below, item] : context.saves.elements(playerId, slotName)) {
                        // The crafted item's id lies in a record below the slot. Lifting it onto
                        // the job lets `hasJob` check the type, duration and item on one value; a
                        // job without such a record is left as it is.
                        if (below.ends_with("/itemAppointmentSaveData")) job.editMap().set("lootId", item["lootId"]);
                    }
                    jobs.push_back(job);
                }
            }
        });
        return jobs;
    }

    // The default `lootId` of -1 accepts a job whatever its item, as the upgrade checks need; an
    // id of zero or more must match exactly.
    static bool hasJob(const std::vector<Value>& jobs, int type, int lootId = -1) {
        return std::ranges::any_of(jobs, [&](const Value& job) {
            // A slot may carry a type without a running job, so only a numeric duration above zero
            // counts as scheduled.
            const bool scheduled = job["duration"].isNumber() && job["duration"].asNumber() > 0;
            // The item is compared last and only when one was asked for, so `lootId` is not read
            // from jobs that need not have it.
            return job["type"].asInt() == type && scheduled && (lootId < 0 || job["lootId"].asInt() == lootId);
        });
    }
    /// Taps the habitat, then its bar's upgrade button, then the dialog's buy button, as a player does.
    static void buyTheUpgradeOf(Tile& habitat) {
        const Ref<Playfield> playfield = Game::getInstance()->playfield;
        Journey::tap(playfield->getScreenCoordsFromIso(habitat.pos));
        // The bar is fetched only after this second, once the tap has had time to bring it up.
        runFor(1000);
        const Ref<TargetTileHud> bar = Game::getInstance()->m_MainHud->targetTileHud();
        ASSERT_TRUE(bar);
        // Found by symbol name and not by place, so the order of the bar's buttons does not
        // matter.
        const auto upgrade = std::ranges::find_if(
            bar->buttons(), [](const auto& display) { return display->linkageName() == "UpgradeButtonMC"; });
        ASSERT_NE(upgrade, bar->buttons().end());
        Journey::tap(**upgrade);
        const auto dialog = DialogManager::getActive();
        ASSERT_TRUE(dialog);
        // The outcome is left to the caller, because one test expects the upgrade to be scheduled
        // here and another expects it to be refused.
        Journey::tap(*dialog, "BuyBuildingUpgradeButtonMC");
    }
};

TEST_F(BuildingScreens, AnUpgradeBoughtOnItsDialogIsInTheSave) {
    startPlaying();
    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    const Ref<Tile> habitat = playfield->getTileByLuid(kFirstHabitatLuid);
    ASSERT_TRUE(habitat);
    Journey::tap(playfield->getScreenCoordsFromIso(habitat->pos));
    // Not const, because the bar is fetched again after the card closes.
    Ref<TargetTileHud> bar = Game::getInstance()->m_MainHud->targetTileHud();
    ASSERT_TRUE(bar);
    runFor(1000);
    // Captures `bar` by reference, so after the second fetch it searches the new bar. It gives
    // null for a missing button, which each use asserts before dereferencing.
    const auto buttonOf = [&](const std::string& symbol) {
        const auto found =
            std::ranges::find_if(bar->buttons(), [&](const auto& display) { return display->linkageName() == symbol; });
        return found == bar->buttons().end() ? nullptr : *found;
    };
    ASSERT_TRUE(buttonOf("InfoButtonMC"));
    Journey::tap(*buttonOf("InfoButtonMC"));
    const auto card = DialogManager::getActive();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->getDisplay()->linkageName(), "HabitatInfoDialogMC");
    savePicture("journey-habitat-card");
    DialogManager::onAndroidBackButton();
    runFor(500);
    ASSERT_FALSE(DialogManager::hasDialog());
    // Closing the card may or may not leave the habitat selected, so it is tapped again only when
    // its bar is gone.
    if (!Game::getInstance()->m_MainHud->targetTileHud()) Journey::tap(playfield->getScreenCoordsFromIso(habitat->pos));
    bar = Game::getInstance()->m_MainHud->targetTileHud();
    ASSERT_TRUE(bar);
    runFor(1000);

    ASSERT_TRUE(buttonOf("UpgradeButtonMC"));
    Journey::tap(*buttonOf("UpgradeButtonMC"));
    const auto dialog = DialogManager::getActive();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getDisplay()->linkageName(), "BuildingConfirmationMC");
    savePicture("journey-building-upgrade");
    Journey::tap(*dialog, "BuyBuildingUpgradeButtonMC");
    EXPECT_TRUE(BM::isAppointmentScheduled(*habitat, BM::kAppointmentTypeUpgrade));

    // The upload wait of 4 seconds is far shorter than the upgrade of about two minutes, so the
    // job is still running when it is stored.
    restartServer();
    EXPECT_TRUE(hasJob(storedJobs(kFirstHabitatLuid), BM::kAppointmentTypeUpgrade));
}

/// The lunar, the upgrade level and the clocks of the first habitat's beasts, as one line of text.
std::string habitatState() {
    // Gives text such as "lunar 700 upgrade 1 | pet 3 from 5000 paused false", so that one
    // comparison covers the whole state and a failure prints both sides.
    const Ref<Tile> habitat = Game::getInstance()->playfield->getTileByLuid(kFirstHabitatLuid);
    // A missing habitat becomes a readable mismatch instead of a null dereference.
    if (!habitat) return "no habitat";
    std::string state = fmt::format("lunar {} upgrade {}", Player::player->currency(), BM::getUpgradeLevel(*habitat));
    for (const auto& farm :
         BM::getAppointmentDatas(*habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotScheduled)) {
        state +=
            fmt::format(" | pet {} from {} paused {}", farm->getPetIndex(), farm->getStartTime(), farm->isPaused());
    }
    return state;
}

TEST_F(BuildingScreens, AHarvestAndAFinishedUpgradeAreFoundAgainAfterARestart) {
    startPlaying();
    // Room below the cap for the harvest, and enough for the upgrade.
    Player::player->setCurrency(std::min(1000, Player::player->getMaxCurrency() / 2));
    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    // Not const, since the reload makes the tiles anew and the habitat must be looked up again.
    Ref<Tile> habitat = playfield->getTileByLuid(kFirstHabitatLuid);
    ASSERT_TRUE(habitat);
    runUntil([&habitat] { return BM::isHabitatThresholdMet(*habitat); });
    // A minute more, for a few lunar.
    runFor(60'000);
    // Both figures are read before the tap, which makes their sum a lower bound: with 40 stored
    // and 1000 held, the player must end with at least 1040.
    const int stored = BM::getBuildingHarvest(*habitat);
    const int before = Player::player->currency();
    Journey::tap(playfield->getScreenCoordsFromIso(habitat->pos));
    ASSERT_GT(stored, 1);
    EXPECT_GE(Player::player->currency(), before + stored) << "the tap collects the whole habitat";
    EXPECT_LT(BM::getBuildingHarvest(*habitat), stored) << "and starts it again";

    // The next tap selects the habitat, whose bar offers the upgrade.
    buyTheUpgradeOf(*habitat);
    ASSERT_TRUE(BM::isAppointmentScheduled(*habitat, BM::kAppointmentTypeUpgrade));
    // The beast's production clock stands still while its home is being upgraded.
    EXPECT_TRUE(BM::getPetHome(*Player::player->pets.front())->isPaused());

    // In play the upgrade completes by itself, and the beasts' clocks go on from its end.
    runFor(kHabitatUpgradeMillis);
    ASSERT_EQ(BM::getUpgradeLevel(*habitat), 1);
    const std::string left = habitatState();
    // The "| pet" part comes only from the loop over the beasts, so this proves that at least one
    // is listed. Without it, the next check would also pass on an empty list.
    EXPECT_THAT(left, testing::HasSubstr("upgrade 1 | pet"));
    EXPECT_THAT(left, testing::Not(testing::HasSubstr("paused true")));

    restartServer();
    reloadFromTheServer();
    // Start times are compared and not the harvest, because the harvest grows with every second
    // that passes.
    EXPECT_EQ(habitatState(), left);
    habitat = Game::getInstance()->playfield->getTileByLuid(kFirstHabitatLuid);
    ASSERT_TRUE(habitat);
    EXPECT_FALSE(BM::isAppointmentScheduled(*habitat, BM::kAppointmentTypeUpgrade));
    EXPECT_GT(BM::getBuildingHarvest(*habitat), 0) << "the beasts produce on after the restart";
}

TEST_F(BuildingScreens, AnUpgradeRefusedForWantOfLunarGoesOnOnceTheShortfallIsBought) {
    startPlaying();
    // Replaces the lunar that `startPlaying` gave, so that the upgrade costs more than the player
    // holds.
    Player::player->setCurrency(10);
    Player::player->setCurrency2(5000);
    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    const Ref<Tile> habitat = playfield->getTileByLuid(kFirstHabitatLuid);
    ASSERT_TRUE(habitat);
    buyTheUpgradeOf(*habitat);
    // The cast gives null if another dialog is in front, so the assertion also checks which dialog
    // came.
    const auto shortfall = refCast<InsufficientFundsLunarDialog>(DialogManager::getActive());
    ASSERT_TRUE(shortfall) << "the upgrade is refused and the missing lunar is offered";
    EXPECT_FALSE(BM::isAppointmentScheduled(*habitat, BM::kAppointmentTypeUpgrade));
    savePicture("journey-building-upgrade-shortfall");
    // Read before the purchase, while the shortfall still exists.
    const int gems = shortfall->remainingLunarToStargems();
    ASSERT_GT(gems, 0);
    Journey::tap(*shortfall, InsufficientFundsLunarDialog::kBuyButton);
    runFor(1000);
    EXPECT_TRUE(BM::isAppointmentScheduled(*habitat, BM::kAppointmentTypeUpgrade));
    // Only the missing part is bought: for an upgrade at 500, the 10 held and 490 bought are spent
    // together, which leaves exactly nothing.
    EXPECT_EQ(Player::player->currency(), 0);
    EXPECT_EQ(Player::player->getCurrency2(), 5000 - gems);

    restartServer();
    EXPECT_TRUE(hasJob(storedJobs(kFirstHabitatLuid), BM::kAppointmentTypeUpgrade));
}

TEST_F(BuildingScreens, AnItemCraftedInTheLaboratoryIsInTheSave) {
    startPlaying();
    const Ref<Tile> laboratory = addLaboratory();
    const int luid = laboratory->luid();
    // Marked before the dialog opens; otherwise the laboratory's introduction would stand in front
    // of it and take the place of the expected active dialog.
    TutorialManager::setTutorialDialogViewed(290);

    const auto dialog = HudCreationManager::craftItemsDialog(*laboratory);
    runFor(1000);
    Journey::tap(dialog->child("item0"), "buyItemButton");
    const auto question = DialogManager::getActive();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->getDisplay()->linkageName(), "ConfirmationDialogPurchaseCraftMC");
    Journey::tap(*question, "CraftThisItemButtonMC");
    runFor(1000);
    savePicture("journey-laboratory-crafting");
    // The tapped entry "item0" stands for the first item of the building's tag, and its id then
    // identifies the craft in the client, in the store and after the reload.
    const int lootId = laboratory->getBuildingTag()->items.at(0)->getItemId();
    ASSERT_TRUE(BM::getCraftItemAppointmentById(*laboratory, lootId));

    restartServer();
    EXPECT_TRUE(hasJob(storedJobs(luid), BM::kAppointmentTypeCraftItem, lootId));

    // The game loaded afresh finds the craft in the laboratory's queue.
    reloadFromTheServer();
    // The reload replaces the player's tiles, so the laboratory is looked up by luid instead of
    // through the earlier reference.
    const Ref<Tile> again = Player::player->getTileFromBuildTable(luid);
    ASSERT_TRUE(again);
    const auto craft = BM::getCraftItemAppointmentById(*again, lootId);
    ASSERT_TRUE(craft);
    EXPECT_TRUE(craft->isScheduled());
}

// The laboratory's introduction comes with its first opening and is seen for good once a craft has started: the game
// loaded afresh on what the server kept opens the laboratory without it.
TEST_F(BuildingScreens, TheLaboratorysIntroductionStaysSeenAfterARestart) {
    startPlaying();
    const Ref<Tile> laboratory = addLaboratory();
    const int luid = laboratory->luid();

    const auto dialog = HudCreationManager::craftItemsDialog(*laboratory);
    runFor(1000);
    const auto introduction = DialogManager::getActive();
    // Tutorial 290 is deliberately not marked here, so the active dialog must be a different one
    // from the laboratory's.
    ASSERT_TRUE(introduction && introduction != dialog) << "the introduction in front of the laboratory";
    DialogManager::onAndroidBackButton();
    runFor(500);
    // One press of the back button closes the introduction alone and leaves the same laboratory
    // dialog open behind it.
    ASSERT_EQ(DialogManager::getActive(), dialog);
    Journey::tap(dialog->child("item0"), "buyItemButton");
    Journey::tap(*DialogManager::getActive(), "CraftThisItemButtonMC");
    runFor(1000);
    EXPECT_TRUE(TutorialManager::isTutorialDialogViewed(290));

    restartServer();
    reloadFromTheServer();
    // Clears whatever the fresh start put up, so that the final check sees only what opening the
    // laboratory brings.
    dismissDialogs();
    EXPECT_TRUE(TutorialManager::isTutorialDialogViewed(290)) << "as the server kept it";
    const Ref<Tile> again = Player::player->getTileFromBuildTable(luid);
    ASSERT_TRUE(again);
    const auto reopened = HudCreationManager::craftItemsDialog(*again);
    runFor(1000);
    // The laboratory itself being active shows that no introduction came in front of it.
    EXPECT_EQ(DialogManager::getActive(), reopened);
}

// A suite of its own, so that only this test is repeated for each window size.
class LaboratorySizes : public SizedJourney {};

// The laboratory's window stands below the bars along the top, which stay in view around it, dimmed.
TEST_P(LaboratorySizes, TheLaboratoryWindowLeavesTheBarsAlongTheTopInView) {
    start(Save::afterTutorial());
    const Ref<Tile> laboratory = addLaboratory();
    TutorialManager::setTutorialDialogViewed(290);
    const auto dialog = HudCreationManager::craftItemsDialog(*laboratory);
    runFor(1000);
    // Makes sure that nothing covers the laboratory before it is pictured and measured.
    ASSERT_EQ(DialogManager::getActive(), dialog);
    // The size is part of the name, so one window's picture does not overwrite another's.
    savePicture(fmt::format("journey-laboratory-{}x{}", m_StageWidth, m_StageHeight));
    expectTheBarsAlongTheTopInView(*dialog);
}

INSTANTIATE_TEST_SUITE_P(Windows, LaboratorySizes, kWindowSizes, windowSizeName);

}  // namespace
}  // namespace driftkin::test
