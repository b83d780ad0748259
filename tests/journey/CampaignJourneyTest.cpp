// The campaign's battles as a player goes through them: from the planet's panel through the pre-battle dialog into
// the fight and out through the end of the battle, on the whole client against a real server.

#include "engine/models/Model.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/util/Utils.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleItem.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/battle/PlayerBattle.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/battle/view/BattleView.h"
#include "game/battle/view/BattleViewInput.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/battle/EndBattleDialog.h"
#include "game/hud/dialog/beasts/SelectFirstPetDialog.h"
#include "game/hud/dialog/campaign/CampaignHud.h"
#include "game/hud/dialog/campaign/MissionMap.h"
#include "game/hud/dialog/campaign/MissionPlanet.h"
#include "game/hud/dialog/campaign/NpcDefeatDialog.h"
#include "game/hud/dialog/campaign/PvePreBattleDialog.h"
#include "game/hud/dialog/store/PurchaseFuelDialog.h"
#include "game/hud/dialog/tutorial/TutorialDialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/DialogManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/core/Object.h"
#include "platform/desktop/Application.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/scene/Stage.h"
#include "support/game/Journey.h"
#include "support/game/TextChecks.h"
#include "support/game/TopBars.h"
#include "support/game/WindowSizes.h"

namespace driftkin::test {
namespace {

constexpr int kFirstPlanet = 386;
/// The first battle of the first planet that is no tutorial, and its boss.
constexpr int kPlainBattle = 2;
constexpr int kBossBattle = 4;
constexpr std::uint32_t kAllStars = 7;
/// Far enough from the next level that two battles do not reach it, which would bring stargems of its own, and below
/// the level whose notice on total control would stand in front of the map.
constexpr int kPlayerLevel = 6;
/// Far longer than any battle of the content lasts, in frames.
constexpr int kMaxFrames = 30 * 60 * 5;
constexpr int kLaboratoryStoreItem = 44;
/// More than any star of the first planet brings.
constexpr int kRoomForAStarsFuel = 10;

CampaignPlanetTag& planet() {
    return *CampaignManager::getCampaignPlanetTagById(kFirstPlanet);
}

CampaignBattleTag& battleAt(int index) {
    return *CampaignManager::getBattleTagById(planet().m_BattleIds.at(index));
}

Battle& battle() {
    return *Game::getInstance()->m_Battle;
}

int starRewards(const EndBattleDialog& end) {
    int count = 0;
    for (const auto& reward : end.gainedItems().m_Rewards) count += reward && reward->getStarReward() >= 0 ? 1 : 0;
    return count;
}

class CampaignJourney : public Journey {
protected:
    static void tapAt(Point point) {
        Application::current().pointerDown(point);
        frame();
        Application::current().pointerUp(point);
        runFor(ButtonElement::kClickSpamTime + 300);
    }
    static void tapOn(const HudElement& widget) { tapAt(widget.getDisplay()->getBounds(nullptr).center()); }
    /// A new player chooses the starter and is taken past the tutorial, which leaves the homeworld free.
    void startPlaying() {
        runUntil(&Journey::playing);
        runUntil([] { return DialogManager::getDialogByType<SelectFirstPetDialog>() != nullptr; });
        const auto starter = DialogManager::getDialogByType<SelectFirstPetDialog>();
        for (int notice = 0; notice < 5 && !DialogManager::isActive(*starter); ++notice) {
            DialogManager::onAndroidBackButton();
            runFor(300);
        }
        tapOn(starter->child("ConfirmButtonMC"));
        runFor(1000);
        TutorialManager::debugCompleteTutorial();
        closeNotices();
    }

    /// Sends away whatever dialogs stand on the homeworld.
    static void closeNotices() {
        runFor(1000);
        for (int notice = 0; notice < 8 && DialogManager::hasDialog(); ++notice) {
            DialogManager::onAndroidBackButton();
            runFor(500);
        }
        ASSERT_FALSE(DialogManager::hasDialog());
    }

    /// The save goes up; then the player's data is loaded from the server afresh, as after a restart.
    void restart() { reloadFromTheServer(); }

    /// A player who has won the battles of the first planet before `index`, with a party of that many new beasts
    /// of that level (none: the starter alone), and of that level himself.
    void prepare(int index, int beasts, int level, int playerLevel = 1) {
        startPlaying();
        arrange(index, beasts, level, playerLevel);
    }
    /// The same for a player already at home.
    static void arrange(int index, int beasts, int level, int playerLevel) {
        Player& player = *Player::player;
        if (playerLevel > 1) {
            player.setLevel(playerLevel);
            closeNotices();
        }
        for (int i = 0; i < index; ++i) player.setCampaignProgress(planet(), battleAt(i), Battle::kStarVictory);
        for (int slot = 0; slot < beasts; ++slot) {
            const int species = MonsterManager::tagsArray.at(0)->id;
            player.setPartySlot(slot, player.newPetById(species, level, "test")->getIndex());
        }
        player.setFuel(player.getMaxFuel());
    }

    /// The planet's panel opens on the next battle to fight; its start button leads to the pre-battle dialog.
    static void openPlanet(const Ref<CampaignBattleTag>& after = nullptr) {
        // Back from a battle the map is up, and the player taps the planet on it.
        if (CampaignManager::s_CampaignHud) {
            CampaignManager::showSelectedPlanet(planet());
        } else {
            CampaignManager::showMap(&planet(), after);
        }
        runUntil(
            [] { return CampaignManager::s_CampaignHud && CampaignManager::s_CampaignHud->getMissionMapActive(); });
        runFor(500);
        // Notices that the map brings stand in front of it; the player sends them away.
        for (int notice = 0; notice < 5 && !DialogManager::isActive(*CampaignManager::s_CampaignHud); ++notice) {
            DialogManager::onAndroidBackButton();
            runFor(500);
        }
    }
    /// The player picks that battle on the panel.
    static void pick(int index) {
        MissionMap& panel = *CampaignManager::s_CampaignHud->missionMap();
        panel.showSelectedMission(battleAt(index).id, *panel.markers().at(static_cast<std::size_t>(index)));
        ASSERT_EQ(panel.selectedBattleId(), battleAt(index).id);
    }
    static void tapStart() { tapOn(CampaignManager::s_CampaignHud->missionMap()->child("StartBattleMC")); }
    /// The pre-battle dialog's battle button, then the wait until the fight runs.
    static void fightFrom(PvePreBattleDialog& dialog) {
        tapOn(dialog.child("battleButton"));
        runUntil([] { return Game::gameMode() == GAME_MODE_BATTLE && battle().isStarted(); });
    }
    /// Opens the planet, picks the battle of that index on its panel and starts it from its pre-battle dialog.
    static void enterBattleAt(int index) {
        openPlanet();
        pick(index);
        tapStart();
        const auto dialog = DialogManager::getDialogByType<PvePreBattleDialog>();
        ASSERT_TRUE(dialog);
        fightFrom(*dialog);
    }
    static Ref<PvePreBattleDialog> enterBattle() {
        openPlanet();
        tapStart();
        const auto dialog = DialogManager::getDialogByType<PvePreBattleDialog>();
        EXPECT_TRUE(dialog);
        if (!dialog) return nullptr;
        runFor(1000);
        savePicture("journey-pre-battle");
        fightFrom(*dialog);
        return dialog;
    }

    /// Runs frames until the condition holds; a battle may take longer than `runUntil` waits.
    static void runFrames(const std::function<bool()>& done) {
        for (int i = 0; i < kMaxFrames && !done(); ++i) frame();
        ASSERT_TRUE(done());
    }

    /// A finger from one grid slot to another.
    static void drag(Point from, Point to) {
        Application& app = Application::current();
        app.pointerDown(from);
        frame();
        app.pointerMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
        frame();
        app.pointerMove(to);
        frame();
        app.pointerUp(to);
        frame();
    }

    /// Sends every beast that has no standing target onto the first enemy still standing, beasts and chests alike,
    /// until the battle has ended.
    static void fightByDragging() {
        runFrames([] {
            if (Game::gameMode() != GAME_MODE_BATTLE) return true;
            Battle& fight = battle();
            for (int position = 0; position < 6; ++position) {
                const Ref<BattleMonster> beast = fight.getMonster(Battle::kSidePlayer, position);
                if (!beast || !beast->isActive()) continue;
                if (const auto target = beast->getTarget(); target && target->isActive()) continue;
                for (int enemy = 0; enemy < 6; ++enemy) {
                    const auto target = fight.getTarget(Battle::kSideEnemy, enemy);
                    if (!target || !target->isActive()) continue;
                    drag(BattleView::getScreenPosition(Battle::kSidePlayer, position),
                         BattleView::getScreenPosition(Battle::kSideEnemy, enemy));
                    break;
                }
            }
            return false;
        });
    }

    /// The battle fights itself to its end.
    /// Sends no beast to attack, which loses whatever the enemies are.
    static void standStill() {
        Game::getInstance()->setBattleStyle(Player::kBattleStyleNormal);
        runFrames([] { return Game::gameMode() != GAME_MODE_BATTLE; });
    }

    static Ref<EndBattleDialog> endDialog() {
        runUntil([] { return DialogManager::getDialogByType<EndBattleDialog>() != nullptr; });
        const auto end = DialogManager::getDialogByType<EndBattleDialog>();
        // A new level's notice may come first.
        for (int notice = 0; notice < 5 && !DialogManager::isActive(*end); ++notice) {
            DialogManager::onAndroidBackButton();
            runFor(500);
        }
        return end;
    }
};

TEST_F(CampaignJourney, AWinByDraggingEarnsThreeStarsWhoseRewardsAreKeptAndNotPaidTwice) {
    prepare(kPlainBattle, 6, 25, kPlayerLevel);
    const int gems = Player::player->getCurrency2();
    const int level = Player::player->getLevel();
    enterBattle();
    savePicture("journey-battle");
    fightByDragging();
    auto end = endDialog();
    ASSERT_TRUE(battle().isVictory());
    EXPECT_EQ(battle().getStarRating(), kAllStars);
    EXPECT_EQ(starRewards(*end), 3);
    runFor(2000);
    savePicture("journey-battle-won");
    tapOn(end->child("DoneButtonMC"));
    runUntil([] { return Game::gameMode() != GAME_MODE_END_OF_BATTLE; });
    ASSERT_EQ(Player::player->getLevel(), level) << "a new level would bring stargems of its own";
    const int gemsAfterStars = Player::player->getCurrency2();
    EXPECT_EQ(gemsAfterStars, gems + battleAt(kPlainBattle).m_ThirdStarReward->getValue());

    // The stars and what they paid are in the save that the server gives back.
    CampaignManager::initHideMap();
    restart();
    EXPECT_EQ(Player::player->getCampaignProgressStarRating(planet(), battleAt(kPlainBattle)), kAllStars);
    EXPECT_EQ(Player::player->getCurrency2(), gemsAfterStars);

    // Won again, the battle pays no star reward a second time.
    closeNotices();
    const int gemsBefore = Player::player->getCurrency2();
    Player::player->setFuel(Player::player->getMaxFuel());
    // The panel opens on the next battle; the player picks the won one again.
    enterBattleAt(kPlainBattle);
    fightByDragging();
    end = endDialog();
    ASSERT_TRUE(battle().isVictory());
    EXPECT_EQ(starRewards(*end), 0);
    tapOn(end->child("DoneButtonMC"));
    runFor(1000);
    EXPECT_EQ(Player::player->getCurrency2(), gemsBefore);
}

TEST_F(CampaignJourney, ABattleWonAtFullStorageSaysOnceHowMuchOfItsLunarWasLost) {
    prepare(kPlainBattle, 6, 25, kPlayerLevel);
    Player& player = *Player::player;
    const int cap = player.getMaxCurrency();
    player.setCurrency(cap);
    enterBattle();
    // The tank has room for the star's fuel: only lunar is lost.
    player.setFuel(player.getMaxFuel() - kRoomForAStarsFuel);
    fightByDragging();
    runUntil([] { return DialogManager::getDialogByType<EndBattleDialog>() != nullptr; });
    ASSERT_TRUE(battle().isVictory());
    // A star's lunar stands beside its star; the results' total counts the rest.
    int starLunar = 0;
    int otherLunar = 0;
    for (const auto& reward : DialogManager::getDialogByType<EndBattleDialog>()->gainedItems().m_Rewards) {
        if (reward && reward->m_Type == RewardTag::kRewardTypeGameVar && reward->m_GameVar == Player::GAME_VAR_CURRENCY)
            (reward->getStarReward() >= 0 ? starLunar : otherLunar) += reward->getValue();
    }
    const int taken = battle().getLunarJacked(Battle::kSideEnemy);
    ASSERT_GT(taken, 0) << "the chest held lunar";
    ASSERT_GT(starLunar, 0) << "a star paid lunar";
    EXPECT_EQ(player.currency(), cap);
    const auto notices = lunarLostNotices();
    ASSERT_EQ(notices.size(), 1U) << "the treasure and the star's lunar are told of together";
    EXPECT_EQ(notices[0]->infoText(),
              LocalizationManager::msg("reward_lunar_over_cap_info",
                                       {Utils::numberWithCommas(taken + starLunar + otherLunar)}));
    runUntil([&] { return DialogManager::isActive(*notices[0]); });
    runFor(1000);
    savePicture("journey-battle-won-storage-full");
    const auto end = endDialog();
    runFor(4000);
    EXPECT_EQ(end->child<HudText>("lunarThatGotJacked").textField().text(),
              Utils::numberWithCommas(taken + otherLunar));
    // Under it, the results say how much was lost, the star's lunar too, as the notice did.
    const int lost = taken + starLunar + otherLunar;
    EXPECT_EQ(end->child<HudText>("lunarLost").textField().text(),
              LocalizationManager::msgForCount("battle_lunar_lost", lost, {Utils::numberWithCommas(lost)}));
    savePicture("journey-battle-won-storage-full-results");
}

// The tank stops at its cap as the storage does: a star's fuel that a full tank cannot take is lost, and the player is
// told so, in the words of the notices of lost lunar.
TEST_F(CampaignJourney, AStarsFuelWonWithAFullTankIsToldAsLost) {
    prepare(kPlainBattle, 6, 25, kPlayerLevel);
    Player& player = *Player::player;
    const RewardTag& star = *battleAt(kPlainBattle).m_SecondStarReward;
    ASSERT_EQ(star.m_GameVar, Player::GAME_VAR_FUEL) << "the second star pays fuel";
    const int cap = toInt(player.getMaxFuel());
    enterBattle();
    const auto fuelNotices = [] {
        std::vector<Ref<InfoDialog>> notices;
        for (const auto& dialog : DialogManager::queuedDialogs()) {
            const auto notice = refCast<InfoDialog>(dialog);
            if (notice && !notice->isClosed() &&
                notice->infoTitle() == LocalizationManager::msg("reward_fuel_over_cap_title"))
                notices.push_back(notice);
        }
        return notices;
    };
    const struct {
        int room;
        std::string said;
    } cases[] = {
        {0, LocalizationManager::msg("reward_fuel_over_cap_info", {star.m_Value})},
        {1, LocalizationManager::msg("reward_fuel_over_cap_part_info", {star.m_Value - 1, star.m_Value, 1})},
        {star.m_Value, ""},
    };
    for (const auto& [room, said] : cases) {
        SCOPED_TRACE(fmt::format("room {}", room));
        player.setCampaignProgress(planet(), battleAt(kPlainBattle), 0);
        if (Game::gameMode() != GAME_MODE_BATTLE) enterBattleAt(kPlainBattle);
        // The tank has filled again while the battle ran, as it does by itself.
        player.setFuel(cap - room);
        fightByDragging();
        runUntil([] { return DialogManager::getDialogByType<EndBattleDialog>() != nullptr; });
        ASSERT_TRUE(battle().isVictory());
        ASSERT_TRUE(battle().getStarRating() & 2U) << "the fuel's star was lit";
        EXPECT_EQ(player.getFuelInt(), std::min(cap, cap - room + star.m_Value));
        const auto notices = fuelNotices();
        if (said.empty()) {
            EXPECT_THAT(notices, testing::IsEmpty());
        } else {
            ASSERT_EQ(notices.size(), 1U);
            EXPECT_EQ(notices[0]->infoText(), said);
            runUntil([&] { return DialogManager::isActive(*notices[0]); });
            runFor(1000);
            savePicture(fmt::format("journey-battle-won-tank-full-{}", room));
        }
        tapOn(endDialog()->child("DoneButtonMC"));
        runUntil([] { return Game::gameMode() != GAME_MODE_END_OF_BATTLE; });
    }
}

// With every star earned the chests still pay, so a player at the cap is told before the fight that their lunar would
// be lost, and the fight then loses it as told.
TEST_F(CampaignJourney, WithEveryStarEarnedAFullStorageIsToldBeforeTheFightThatTheChestsLunarWouldBeLost) {
    prepare(kPlainBattle, 6, 25, kPlayerLevel);
    Player& player = *Player::player;
    player.setCampaignProgress(planet(), battleAt(kPlainBattle), kAllStars);
    const int cap = player.getMaxCurrency();
    player.setCurrency(cap);
    openPlanet();
    pick(kPlainBattle);
    tapStart();
    const auto dialog = DialogManager::getDialogByType<PvePreBattleDialog>();
    ASSERT_TRUE(dialog);
    runFor(1000);
    const auto& words = dialog->child<HudText>("lunarRoom");
    EXPECT_TRUE(words.getDisplay()->visible());
    EXPECT_EQ(words.textField().text(), LocalizationManager::msg("pvp_lunar_full"));
    savePicture("journey-pre-battle-every-star-earned-storage-full");
    fightFrom(*dialog);
    fightByDragging();
    runUntil([] { return DialogManager::getDialogByType<EndBattleDialog>() != nullptr; });
    ASSERT_TRUE(battle().isVictory());
    EXPECT_GT(battle().getLunarJacked(Battle::kSideEnemy), 0) << "the chest paid";
    EXPECT_EQ(player.currency(), cap) << "and its lunar was lost, as the dialog said";
}

// The battle's notice counts what the battle brought, as its results show it; the level's own lunar is told of by
// the level-up where its figure stands.
TEST_F(CampaignJourney, ALevelUpThatABattleWonAtFullStorageBringsLeavesTheBattlesNoticeToTheBattlesLunar) {
    prepare(kPlainBattle, 6, 25, kPlayerLevel);
    Player& player = *Player::player;
    player.incXP(player.calcXpForCurrentLevel() - 1, "test");
    ASSERT_EQ(player.level(), kPlayerLevel);
    const int cap = player.getMaxCurrency();
    player.setCurrency(cap);
    enterBattle();
    fightByDragging();
    runUntil([] { return DialogManager::getDialogByType<EndBattleDialog>() != nullptr; });
    ASSERT_TRUE(battle().isVictory());
    ASSERT_EQ(player.level(), kPlayerLevel + 1) << "the battle's experience brought a level";
    int rewardLunar = 0;
    for (const auto& reward : DialogManager::getDialogByType<EndBattleDialog>()->gainedItems().m_Rewards) {
        if (reward && reward->m_Type == RewardTag::kRewardTypeGameVar && reward->m_GameVar == Player::GAME_VAR_CURRENCY)
            rewardLunar += reward->getValue();
    }
    EXPECT_EQ(player.currency(), cap);
    const auto notices = lunarLostNotices();
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_EQ(
        notices[0]->infoText(),
        LocalizationManager::msg("reward_lunar_over_cap_info",
                                 {Utils::numberWithCommas(battle().getLunarJacked(Battle::kSideEnemy) + rewardLunar)}));
    EXPECT_EQ(player.lastLevelPayoutLost(), Macro::currencyPayoutPerLevelUp()) << "the level-up tells its own loss";
}

/// The shown text field under `root` that reads `text`, or null.
display::DisplayObject* textReading(display::DisplayObject& root, const std::string& text) {
    if (!root.visible()) return nullptr;
    if (auto* field = dynamic_cast<display::TextField*>(&root); field && field->text() == text) return field;
    if (auto* box = dynamic_cast<display::DisplayObjectContainer*>(&root)) {
        for (const auto& child : box->children()) {
            if (auto* found = textReading(*child, text)) return found;
        }
    }
    return nullptr;
}

/// Where a dialog stands on the stage, without the backdrop that darkens the rest of it.
Rect boxOf(const Dialog& dialog) {
    const Rect stage{0, 0, static_cast<double>(Globals::nativeStage->stageWidth()),
                     static_cast<double>(Globals::nativeStage->stageHeight())};
    Rect box;
    for (const auto& part : dynamic_cast<display::DisplayObjectContainer&>(*dialog.getDisplay()).children()) {
        const Rect bounds = part->getBounds(nullptr);
        if (!bounds.isEmpty() && !bounds.containsRect(stage)) box = box.isEmpty() ? bounds : box.united(bounds);
    }
    return box;
}

/// In each window size that the game is laid out for.
class ResultsWithANotice : public CampaignJourney, public testing::WithParamInterface<WindowSize> {
public:
    ResultsWithANotice() {
        m_StageWidth = GetParam().width;
        m_StageHeight = GetParam().height;
    }
};

TEST_P(ResultsWithANotice, TheFirstRuneNoticeStandsInFrontOfTheResultsAndClearOfTheirBanner) {
    prepare(kPlainBattle, 6, 25, kPlayerLevel);
    battleAt(kPlainBattle).m_RewardProbability = 1;  // the win surely brings one of the battle's runes
    enterBattle();
    // The tank has room for the star's fuel: the rune's notice is the one that comes.
    Player::player->setFuel(Player::player->getMaxFuel() - kRoomForAStarsFuel);
    fightByDragging();
    runUntil([] { return DialogManager::getDialogByType<EndBattleDialog>() != nullptr; });
    const auto notice = DialogManager::getDialogByType<TutorialDialog>();
    ASSERT_TRUE(notice) << "the first rune is explained";
    runFor(1500);
    savePicture(fmt::format("journey-results-rune-notice-{}x{}", GetParam().width, GetParam().height));
    EXPECT_TRUE(DialogManager::isActive(*notice));
    const auto end = DialogManager::getDialogByType<EndBattleDialog>();
    const auto layer = notice->getDisplay()->parent();
    ASSERT_TRUE(layer);
    EXPECT_GT(layer->getChildIndex(*notice->getDisplay()), layer->getChildIndex(*end->getDisplay()))
        << "the notice is drawn over the results";
    display::DisplayObject* banner = textReading(*end->getDisplay(), LocalizationManager::msg("battle_victory"));
    ASSERT_TRUE(banner);
    EXPECT_FALSE(banner->getBounds(nullptr).intersects(boxOf(*notice))) << "the notice hides the results' banner";
}

INSTANTIATE_TEST_SUITE_P(Windows, ResultsWithANotice, kWindowSizes, windowSizeName);

// Before the fight, the pre-battle dialog says when the storage could not take the lunar that the battle may bring
// (the stars still to earn and the chests), with the same words as the raid screen, and they fit in every language.
class StorageRoomBeforeABattle : public CampaignJourney, public testing::WithParamInterface<std::string> {
public:
    StorageRoomBeforeABattle() { m_Language = GetParam(); }

protected:
    /// The battle's pre-battle dialog, opened afresh from its planet's panel.
    static Ref<PvePreBattleDialog> reopen() {
        if (const auto open = DialogManager::getDialogByType<PvePreBattleDialog>()) {
            tapOn(open->child("cancelButton"));
            runUntil([] { return DialogManager::getDialogByType<PvePreBattleDialog>() == nullptr; });
        }
        openPlanet();
        pick(kPlainBattle);
        tapStart();
        runUntil([] { return DialogManager::getDialogByType<PvePreBattleDialog>() != nullptr; });
        runFor(1000);
        return DialogManager::getDialogByType<PvePreBattleDialog>();
    }
};

TEST_P(StorageRoomBeforeABattle, ThePreBattleDialogSaysHowMuchOfTheBattlesLunarTheStorageHasRoomFor) {
    prepare(kPlainBattle, 0, 1, kPlayerLevel);
    Player& player = *Player::player;
    const RewardTag& first = *battleAt(kPlainBattle).m_FirstStarReward;
    ASSERT_EQ(first.m_GameVar, Player::GAME_VAR_CURRENCY) << "the first star pays lunar";
    const int chests = planet().getJackLoot();
    ASSERT_GT(chests, 0) << "the battle's chests hold lunar";
    const int stake = first.m_Value + chests;
    const int cap = player.getMaxCurrency();
    const auto roomFor = [](int room) {
        return LocalizationManager::msgForCount("pvp_lunar_room", room, {Utils::numberWithCommas(room)});
    };
    const struct {
        int room;
        int earned;
        std::string said;
    } cases[] = {
        {0, 0, LocalizationManager::msg("pvp_lunar_full")},
        {stake - 1, 0, roomFor(stake - 1)},
        {stake, 0, ""},
        // The first star was earned before and pays no more, but the chests still pay.
        {0, 1, LocalizationManager::msg("pvp_lunar_full")},
        {chests - 1, 1, roomFor(chests - 1)},
        {chests, 1, ""},
    };
    for (const auto& [room, earned, said] : cases) {
        SCOPED_TRACE(fmt::format("room {}, stars earned {}", room, earned));
        player.setCampaignProgress(planet(), battleAt(kPlainBattle), earned);
        player.setCurrency(cap - room);
        const auto dialog = reopen();
        ASSERT_TRUE(dialog);
        const auto& words = dialog->child<HudText>("lunarRoom");
        EXPECT_EQ(words.getDisplay()->visible(), !said.empty());
        if (said.empty()) continue;
        EXPECT_EQ(words.textField().text(), said);
        std::vector<std::string> faults = textFaults(*Globals::nativeStage);
        for (std::string& fault : smallTexts(*Globals::nativeStage)) faults.push_back(std::move(fault));
        EXPECT_THAT(faults, testing::IsEmpty());
        savePicture(
            fmt::format("journey-pre-battle-storage-{}-{}-{}", room == 0 ? "full" : "room", earned, GetParam()));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, StorageRoomBeforeABattle,
                         testing::Values("en", "de", "fr", "it", "es", "pt", "ru"));

TEST_F(CampaignJourney, ADefeatIsFoughtAgainAfterBuyingTheMissingFuel) {
    prepare(kBossBattle, 0, 1);
    enterBattle();
    standStill();
    // The boss has its last word first.
    runUntil([] { return DialogManager::getDialogByType<NpcDefeatDialog>() != nullptr; });
    tapOn(DialogManager::getDialogByType<NpcDefeatDialog>()->child(NpcDefeatDialog::kDoneButton));
    const auto end = endDialog();
    ASSERT_FALSE(battle().isVictory());
    const Ref<Battle> lost = Game::getInstance()->m_Battle;

    Player::player->setFuel(0);
    Player::player->setCurrency2(100);
    tapOn(end->child("TryAgainDialogButtonMC"));
    const auto purchase = DialogManager::getDialogByType<PurchaseFuelFromBattleDialog>();
    ASSERT_TRUE(purchase);
    EXPECT_FALSE(end->isClosed());
    const int price = PurchaseFuelDialog::priceOf(planet().getBattleFuelCost());
    tapOn(purchase->child(PurchaseFuelDialog::kBattleButton));
    runUntil([] { return Game::gameMode() == GAME_MODE_BATTLE; });
    EXPECT_TRUE(end->isClosed());
    EXPECT_EQ(Game::getInstance()->m_Battle, lost) << "the same battle, fought again";
    EXPECT_LT(Player::player->getFuel(), 1) << "the bought fuel paid for the new try";
    EXPECT_EQ(Player::player->getCurrency2(), 100 - price);
}

TEST_F(CampaignJourney, FuelBoughtOnThePlanetPanelOpensOnePreBattleDialogAndIsPaidOnce) {
    prepare(kPlainBattle, 6, 25);
    Player::player->setFuel(0);
    Player::player->setCurrency2(100);
    openPlanet();
    tapStart();
    const auto purchase = DialogManager::getDialogByType<PurchaseFuelFromBattleDialog>();
    ASSERT_TRUE(purchase);
    const int price = PurchaseFuelDialog::priceOf(planet().getBattleFuelCost());
    tapOn(purchase->child(PurchaseFuelDialog::kBattleButton));
    int dialogs = 0;
    for (const auto& dialog : DialogManager::queuedDialogs()) {
        dialogs += refCast<PvePreBattleDialog>(dialog) && !dialog->isClosed() ? 1 : 0;
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Player::player->getCurrency2(), 100 - price);
    fightFrom(*DialogManager::getDialogByType<PvePreBattleDialog>());
    EXPECT_LT(Player::player->getFuel(), 1);
}

TEST_F(CampaignJourney, TheBossIsBeatenAndSpeaksBeforeTheResults) {
    prepare(kBossBattle, 6, 30);
    enterBattle();
    fightByDragging();
    runUntil([] { return DialogManager::getDialogByType<NpcDefeatDialog>() != nullptr; });
    const auto words = DialogManager::getDialogByType<NpcDefeatDialog>();
    EXPECT_TRUE(words->wasBattleVictory());
    EXPECT_FALSE(DialogManager::getDialogByType<EndBattleDialog>());
    savePicture("journey-boss-beaten");
    tapOn(words->child(NpcDefeatDialog::kDoneButton));
    const auto end = endDialog();
    EXPECT_TRUE(battle().isVictory());
    tapOn(end->child("DoneButtonMC"));
    runFor(1000);
    EXPECT_GT(Player::player->getCampaignProgressStarRating(planet(), battleAt(kBossBattle)), 0);
}

TEST_F(CampaignJourney, AFoughtBattleReplaysOnScreenFromItsRecord) {
    prepare(kPlainBattle, 6, 25, kPlayerLevel);
    enterBattle();
    fightByDragging();
    const auto end = endDialog();
    const std::string text =
        BattleRecordData::toString(*refCast<PlayerBattle>(Game::getInstance()->m_Battle)->getRecord());
    tapOn(end->child("DoneButtonMC"));
    runUntil([] { return Game::gameMode() != GAME_MODE_END_OF_BATTLE; });

    const auto record = BattleRecordData::toRecord(text);
    ASSERT_TRUE(record);
    int ended = 0;
    bool won = false;
    Game::getInstance()->startBattleReplay(*record, [&ended] { ++ended; });
    runUntil([] { return Game::gameMode() == GAME_MODE_BATTLE && battle().isStarted(); });
    savePicture("journey-replay");
    runFrames([&] {
        if (const auto replay = Game::getInstance()->m_Battle) won = replay->isVictory();
        return ended > 0;
    });
    EXPECT_TRUE(won) << "the replay ends as the battle did";
    runFor(1000);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(Game::getInstance()->m_Battle);
}

TEST_F(CampaignJourney, AReloadInMidBattleLeavesTheBattleAndTheNextOneRuns) {
    prepare(kPlainBattle, 6, 25, kPlayerLevel);
    enterBattle();
    runFor(2000);
    GameLoader::forceReload();
    runUntil([] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError && playing(); });
    EXPECT_FALSE(Game::getInstance()->m_Battle);
    closeNotices();
    Player::player->setFuel(Player::player->getMaxFuel());
    enterBattle();
    fightByDragging();
    endDialog();
    EXPECT_TRUE(battle().isVictory());
}

TEST_F(CampaignJourney, AnItemDraggedOntoABeastInBattleIsUsedUpAndGoneFromTheSaveAfterARestart) {
    // The laboratory and its first craft are paid in lunar.
    start(Save::afterTutorial().withLunar(10'000));
    buyBuilding(kLaboratoryStoreItem);
    const Ref<Tile> laboratory = newestBuilding(BuildingConstants::kBuildingTypeLaboratory);
    ASSERT_TRUE(laboratory);
    tapBuilding(BuildingConstants::kBuildingTypeLaboratory).tap("CraftItemsButtonMC").readNotices();
    Journey::tap(DialogManager::getActive()->child("item0"), "buyItemButton");
    tap("CraftThisItemButtonMC");
    dismissDialogs();
    waitUntilDone(*laboratory);
    ASSERT_EQ(Player::player->getAllBattleItems().size(), 1U) << "the crafted item is ready for battle";

    arrange(kPlainBattle, 6, 25, kPlayerLevel);
    // The panel may open on a later battle that the tutorial left; the player picks the plain one.
    enterBattleAt(kPlainBattle);
    const auto view = refCast<BattleViewInput>(battle().getChildAt(0));
    ASSERT_TRUE(view);
    const Point icon = view->getScreenPositionForItemIndex(0);
    const Ref<BattleItem> item = view->getItemAtScreenPosition(icon.x, icon.y);
    ASSERT_TRUE(item) << "the item stands in the battle's strip";
    savePicture("journey-battle-item");
    // The flask is drawn wholly on the screen, over the cell that a tap takes it from.
    const Ref<Model> flask = view->getItemGraphic(*item);
    ASSERT_TRUE(flask && flask->getIsLoaded());
    const Rect drawn = flask->getBounds(Globals::stage.get());
    const Rect stage{0, 0, double(Globals::stage->stageWidth()), double(Globals::stage->stageHeight())};
    EXPECT_TRUE(stage.containsRect(drawn)) << "the flask at " << drawn.x << "," << drawn.y << " " << drawn.width << "x"
                                           << drawn.height << " leaves the screen";
    EXPECT_EQ(view->getItemAtScreenPosition(drawn.center().x, drawn.center().y), item.get())
        << "a tap on the middle of the flask takes it";
    drag(icon, BattleView::getScreenPosition(Battle::kSidePlayer, 0));
    EXPECT_FALSE(view->getItemAtScreenPosition(icon.x, icon.y)) << "the used item has left the strip";
    EXPECT_TRUE(Player::player->getAllBattleItems().empty());
    fightByDragging();
    auto end = endDialog();
    ASSERT_TRUE(battle().isVictory());
    tapOn(end->child("DoneButtonMC"));
    runUntil([] { return Game::gameMode() != GAME_MODE_END_OF_BATTLE; });

    CampaignManager::initHideMap();
    restart();
    const Ref<Tile> again = Player::player->getTileFromBuildTable(laboratory->luid());
    ASSERT_TRUE(again) << "the laboratory is in the save";
    EXPECT_TRUE(Player::player->getAllBattleItems().empty()) << "the save holds no item any more";
}

// A building whose construction ends while the player is away in a battle is handed over in the first second back
// at home, and only then, with the experience of its construction time, which the bar along the top counts.
TEST_F(CampaignJourney, ABuildingFinishedDuringALostBattleGivesTheExperienceOfItsTimeOnceBackHome) {
    start(Save::afterTutorial().withLunar(10'000));
    tapStoreItem(kLaboratoryStoreItem);
    agreeToACrowdedSpot();
    confirmPlacement();
    const Ref<Tile> laboratory = newestBuilding(BuildingConstants::kBuildingTypeLaboratory);
    const auto beingBuilt = [&laboratory] {
        return BuildingManager::isAppointmentScheduled(*laboratory, BuildingManager::kAppointmentTypeConstruction);
    };
    ASSERT_TRUE(beingBuilt());
    Player& player = *Player::player;
    // The laboratory's two minutes bring 8 by the content's tuning.
    const double seconds =
        BuildingManager::getAppointmentData(*laboratory, BuildingManager::kAppointmentTypeConstruction)->getDuration();
    const int experience = toInt(Macro::getXpForAppointmentTime(seconds, player.getLevel()));
    ASSERT_GT(experience, 0);
    // The purchase has brought its own experience already.
    const int xp = player.getXp();

    // The party of the tutorial, standing still, loses, and a defeat brings no experience.
    arrange(kPlainBattle, 0, 1, 1);
    enterBattleAt(kPlainBattle);
    standStill();
    const auto end = endDialog();
    ASSERT_FALSE(battle().isVictory());
    wait(timeLeft(*laboratory));
    EXPECT_TRUE(beingBuilt()) << "handed over while the results stand";
    EXPECT_EQ(player.getXp(), xp);

    tapOn(end->child("DoneButtonMC"));
    runUntil([] { return Game::gameMode() != GAME_MODE_END_OF_BATTLE; });
    CampaignManager::hideMap();
    runUntil(&Journey::playing);
    runFor(1500);
    EXPECT_FALSE(beingBuilt());
    EXPECT_EQ(player.getXp() - xp, experience);
    EXPECT_EQ(experienceBarText(), LocalizationManager::msg("exp_to_level", {player.getXPToGoBeforeLevelingUp()}));
    savePicture("journey-laboratory-built-during-a-battle");
}

// What the player rightly keeps may grow: the save holds one record for each kind of evolution item that a battle
// has dropped. Anything else that grows from battle to battle is left behind by the battles.
TEST_F(CampaignJourney, TwentyBattlesInARowLeaveNoMoreLivingObjectsThanOneBesidesThePlayersOwnGrowth) {
    prepare(kPlainBattle, 6, 25, kPlayerLevel);
    const auto fightOnce = [] {
        Player::player->setFuel(Player::player->getMaxFuel());
        // The panel opens on the next battle, a tutorial once this one is won.
        enterBattleAt(kPlainBattle);
        // The tank has room for what a star brings, so that no notice of lost fuel comes into the count.
        Player::player->setFuel(Player::player->getMaxFuel() - kRoomForAStarsFuel);
        fightByDragging();
        tapOn(endDialog()->child("DoneButtonMC"));
        runUntil([] { return Game::gameMode() != GAME_MODE_END_OF_BATTLE; });
    };
    // Counted at home, once the notices that the battles brought (a mission done, an offer) have been sent away.
    const auto countAtHome = [] {
        CampaignManager::hideMap();
        runUntil(&Journey::playing);
        closeNotices();
        return Object::census();
    };
    const auto evolutionItemKinds = [] { return Player::player->m_PlayerSaveData->m_EvoItems.length(); };
    fightOnce();
    const auto afterOne = countAtHome();
    const int kindsAfterOne = evolutionItemKinds();
    for (int battle = 1; battle < 20; ++battle) fightOnce();
    const std::map<std::string, int> ownGrowth = {{"EvoItemSaveData", evolutionItemKinds() - kindsAfterOne}};
    for (const auto& [name, count] : countAtHome()) {
        const auto before = afterOne.find(name);
        const auto grown = ownGrowth.find(name);
        EXPECT_LE(count,
                  (before == afterOne.end() ? 0 : before->second) + (grown == ownGrowth.end() ? 0 : grown->second))
            << name;
    }
}

// On every planet, whichever battle the player picks, its marker grows and comes to the front; its name keeps clear of
// the names of the battles beside it, which stay readable.
class PlanetScreenInLanguage : public CampaignJourney, public testing::WithParamInterface<std::string> {
public:
    PlanetScreenInLanguage() { m_Language = GetParam(); }
};

TEST_P(PlanetScreenInLanguage, ThePickedBattlesNameKeepsClearOfItsNeighboursOnEveryPlanet) {
    startPlaying();
    constexpr double kGap = 4;
    for (const auto& shown : CampaignManager::m_PlanetTags) {
        SCOPED_TRACE(shown->id);
        for (const int id : shown->m_BattleIds)
            Player::player->setCampaignProgress(*shown, *CampaignManager::getBattleTagById(id), Battle::kStarVictory);
        if (CampaignManager::s_CampaignHud) {
            CampaignManager::showSelectedPlanet(*shown);
        } else {
            CampaignManager::showMap(shown);
        }
        runUntil(
            [] { return CampaignManager::s_CampaignHud && CampaignManager::s_CampaignHud->getMissionMapActive(); });
        runFor(500);
        MissionMap& panel = *CampaignManager::s_CampaignHud->missionMap();
        ASSERT_EQ(panel.markers().size(), shown->m_BattleIds.size());
        for (std::size_t picked = 0; picked < panel.markers().size(); ++picked) {
            // As a tap on the marker does.
            panel.markers().at(picked)->selectThisMission();
            panel.showSelectedMission(shown->m_BattleIds.at(picked), *panel.markers().at(picked));
            runFor(300);
            std::vector<Rect> names;
            for (const auto& marker : panel.markers()) {
                const auto name =
                    refCast<display::TextField>(Utils::getChildByName(marker->getDisplay(), "info$missionName"));
                ASSERT_TRUE(name);
                names.push_back(drawnWordsOf(*name));
            }
            const Rect& own = names.at(picked);
            for (std::size_t other = 0; other < names.size(); ++other) {
                if (other == picked) continue;
                const Rect widened{own.x - kGap, own.y - kGap, own.width + 2 * kGap, own.height + 2 * kGap};
                EXPECT_FALSE(widened.intersects(names.at(other)))
                    << "battle " << picked << "'s name at " << own.x << "," << own.y << " " << own.width << "x"
                    << own.height << " touches battle " << other << "'s at " << names.at(other).x << ","
                    << names.at(other).y << " " << names.at(other).width << "x" << names.at(other).height;
            }
            if (picked == 1) savePicture(fmt::format("journey-planet-{}-picked-battle-{}", shown->id, GetParam()));
        }
        panel.onAndroidBackButton();
        runFor(500);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, PlanetScreenInLanguage,
                         testing::Values("en", "fr", "it", "de", "es", "ru", "pt"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace driftkin::test
