// kill_player: the game as driftkin plays it, in a real window, with a seeded player inside who plays on its own
// through the window's input calls, for tools/kill-test.sh, which kills it at random moments.
//
// The player follows the tutorial's arrow wherever it points; in a battle it drags its beasts onto the enemies, and
// onto those that a lesson points at; otherwise it taps the buttons in front, the playfield and drags it at random,
// and answers the system's messages. Once the tutorial is done it opens the gifts that other players gave, from the
// homeworld's social inbox (only those: the rewards of referrals stay in the inbox, where the save shows them, and the
// player leaves the inbox when no gift of another player waits), enters the referral code that it was given when the
// game asks for one (with --await-referral-code it leaves that question standing until a later start brings a code,
// as the dialog's close would end the offer for good), collects the rewards of an ended tournament when their dialog is
// in front, and often takes the way to the battles instead: from the homeworld to the campaign map, then either the
// planet that the map opens on, whose panel offers its next battle, or, once the player's level allows raids, the raid
// screen and its search for an opponent among the server's own players (giving itself a name when a raid asks for one);
// through the pre-battle dialog (buying the fuel that a battle lacks), the fight, the boss's last word and the results,
// back to the map. An egg won in a battle, which the way to the map leads to first, it sends to an incubator, or sells
// when none takes it. It never confirms leaving the game.
//
// With --journal FILE it adds a line to the file whenever what it notes has changed since the last line, and four
// times a second in any case: the wall-clock time in seconds since 1970, and what the player's save in memory holds,
// as JSON, by the same names as tools/save_rows.py gives for the database: the facts that only grow, the lunar and
// medals, which go both ways, and what the rewards that the server holds gave. A line is written after the frame's
// input, so that every state that an upload can send has its line. Each line is written whole before the next frame, so
// a kill leaves at most the last line cut short.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <deque>
#include <fstream>
#include <random>

#include "app/LaunchOptions.h"
#include "app/Play.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/entities/BattleEntity.h"
#include "game/battle/tutorial/BattleTutorial.h"
#include "game/battle/view/BattleView.h"
#include "game/campaign/CampaignPlanetsScrollMap.h"
#include "game/hud/FingerReach.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/arena/TournamentRewardDialog.h"
#include "game/hud/dialog/beasts/breeding/EggDialogParts.h"
#include "game/hud/dialog/beasts/breeding/NewEggDialog.h"
#include "game/hud/dialog/campaign/CampaignHud.h"
#include "game/hud/dialog/campaign/NpcDefeatDialog.h"
#include "game/hud/dialog/missions/SetPlayerNameDialog.h"
#include "game/hud/dialog/raids/PvpPreBattleDialog.h"
#include "game/hud/dialog/social/EnterReferralCodeDialog.h"
#include "game/hud/dialog/social/FriendsDialog.h"
#include "game/hud/dialog/social/FriendsScrollCollection.h"
#include "game/hud/dialog/social/GiftInboxElement.h"
#include "game/hud/dialog/social/GiftRowParts.h"
#include "game/hud/dialog/store/PurchaseFuelDialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "game/screen/GameMode.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "managers/DialogManager.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/social/GiftInbox.h"
#include "managers/social/ReferralManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/codec/Json.h"
#include "platform/desktop/Application.h"
#include "platform/desktop/Window.h"
#include "platform/display/Events.h"
#include "platform/services/NativeAlert.h"

namespace driftkin {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

/// Battles move a save on the most, so once the tutorial is done the player takes the way to them this often in a
/// hundred: on the homeworld, where it leaves the dialog in front or takes the button to the campaign map, and, more
/// often, on the steps between the map and the end of a battle and at an egg that a battle brought.
constexpr int kBattleShare = 30;
constexpr int kBattleStepShare = 85;
constexpr std::string_view kWayToBattles = "AttackButtonMC";
constexpr std::string_view kWayToRaids = "PvPAttackButtonMC";
constexpr std::string_view kConfirmSale = "OkButtonMC";
/// The homeworld's way to the social inbox, where the gifts of other players wait.
constexpr std::string_view kWayToGifts = "FriendsButtonMC";
/// The most characters that a player's name has, and how many names the player chooses from.
constexpr int kLongestName = 16;
constexpr int kNameNumbers = 10'000;
/// The buttons that lead on, from the map's planet panel or the raid screen to the results and back to the map, the
/// first that takes a tap first: the pre-battle dialogs' start (which on the raid screen takes a tap only once an
/// opponent is found, and whose lack of fuel is bought), the panel's start, the boss's last word, the results' end,
/// the raid screen's search.
constexpr std::string_view kBattleStepNames[] = {
    "battleButton", "StartBattleMC", NpcDefeatDialog::kDoneButton, "DoneButtonMC", PurchaseFuelDialog::kBattleButton,
    "searchButton",
};
/// The question whether to leave the game: the player answers it with the back key.
constexpr std::string_view kLeaveQuestion = "ConfirmationDialogExitAndroid";
constexpr auto kJournalPeriod = 250ms;
/// How often the player types its referral code into the dialog, which stays while the server has not answered.
constexpr int kMostReferralTries = 5;
/// Between the end of one move and the next, long enough for a button to take the next tap and for the window to
/// show what the last move did.
constexpr auto kShortestPause = 300ms;
constexpr auto kLongestPause = 900ms;
/// A wait among the moves, as a player looks at the screen.
constexpr auto kLongestLook = 4s;
/// How far from the stage's top and bottom a planet on the map is tapped, and how far one drag moves the map.
constexpr double kMapMargin = 100;
constexpr double kMapDragStep = 250;

enum class Move { kTapButton, kTapAnywhere, kDrag, kBack, kLook };

/// How often each move comes where nothing points the way, out of their sum.
constexpr std::pair<Move, int> kWeights[] = {
    {Move::kTapButton, 60}, {Move::kTapAnywhere, 16}, {Move::kDrag, 10}, {Move::kBack, 8}, {Move::kLook, 6},
};

int sum(const VEZValueArray<int>& counts) {
    int total = 0;
    for (const int count : counts.values()) total += count;
    return total;
}

/// The rewards of referrals of one side that the save holds in its inbox.
int referralGifts(const PlayerSaveData& save, int source) {
    int count = 0;
    for (const auto& gift : save.m_RewardGifts.values()) count += gift->getGiftSource() == source ? 1 : 0;
    return count;
}

int highest(const VEZValueArray<int>& ids) {
    int top = 0;
    for (const int id : ids.values()) top = std::max(top, id);
    return top;
}

/// What the save in memory holds of what only grows, and of the lunar and the medals; empty while no player's save is
/// loaded.
ValueMap factsInMemory() {
    const Ref<Player> player = Player::player;
    if (!player || !player->m_PlayerDataLoaded || !player->m_PlayerSaveData) return {};
    const PlayerSaveData& save = *player->m_PlayerSaveData;
    ValueMap facts;
    facts.set("level", save.getLevel());
    facts.set("xp", save.getXpTowardNextLevel());
    facts.set("tutorialIndex", save.getTutorialIndex());
    facts.set("maxPetIndex", save.getMaxPetIndex());
    facts.set("dailyBonuses", save.getTotalDailyBonusGiven());
    facts.set("stars", player->getTotalStarRating());
    facts.set("campaignWins", player->getTotalCampaignBattlesWon());
    facts.set("lunarTaken", save.getTotalLunarJacked());
    facts.set("lastRaid", highest(save.m_OffensiveBattles));
    facts.set("lunar", save.getCurrency());
    facts.set("medals", save.getMedals());
    // What the server holds for the player until its game takes it: the stargems of other players' gifts and of the
    // administrator's grants, and the challenge tokens of the rewards of alliance challenges.
    facts.set("giftStargems", save.getMaxStargemsFromGiftsPerDay());
    facts.set("challengeTokens", player->getChallengeTokens());
    // The tiers of referrals: for the player who shared the code and for the one who entered it, and whether the
    // player counts as referred.
    facts.set("referringGifts", referralGifts(save, kGiftSourceReferring));
    facts.set("referredGifts", referralGifts(save, kGiftSourceReferred));
    facts.set("referred", player->getWasReferred() ? 1 : 0);
    if (const auto& stats = save.m_PlayerStatsSaveData) {
        facts.set("totalLogins", stats->getTotalLogins());
        facts.set("hatched", sum(stats->m_TotalHatchByRarity));
        facts.set("bred", sum(stats->m_TotalBreedByRarity));
        facts.set("fuses", stats->getTotalFuses());
        facts.set("battleRunes", sum(stats->m_TotalRunesFromBattle));
        facts.set("gemsBought", stats->getTotalCurrency2Bought());
        facts.set("raidsWon", stats->getTotalPvpBattlesWon());
        facts.set("raidsLost", stats->getTotalPvpBattlesLost());
        facts.set("adminStargems", stats->getTotalCurrency2Crm());
        // The game settles a raid with the server as it counts it, so the server's log holds as many.
        facts.set("battleLog", stats->getTotalPvpBattlesWon() + stats->getTotalPvpBattlesLost());
        // The end of the first tutorial starts these counts again; they only grow from then on.
        if (save.getTutorialId() == TutorialManager::kTutorialSaveIdEnd) {
            facts.set("gemsEarned", stats->getTotalCurrency2Earned());
            facts.set("gemsSpent", stats->getTotalCurrency2Spent());
        }
    }
    return facts;
}

class SeededPlayer {
public:
    /// What the player does when the game asks for a friend's referral code.
    struct Referral {
        std::string code;
        bool await = false;
    };

    SeededPlayer(std::uint32_t seed, const std::string& journal, Referral referral)
        : m_Random(seed), m_Referral(std::move(referral)) {
        if (journal.empty()) return;
        m_Journal = std::make_unique<std::ofstream>(journal, std::ios::app);
        if (!*m_Journal) throw LaunchError(fmt::format("Cannot write the journal {}", journal));
    }

    void afterFrame(const FrameTimes&) {
        const auto now = SteadyClock::now();
        act(now);
        if (m_Journal) note(now);
        tellTheScreen();
    }

private:
    /// Tells the kill test's log where play stands whenever the game screen's mode changes: the home, the map, a
    /// battle (the campaign's, a raid or another kind) and its results. Standard error is written at once.
    void tellTheScreen() {
        const auto game = Game::getInstance();
        const int mode = game ? Game::gameMode() : -1;
        if (mode == m_Mode) return;
        m_Mode = mode;
        const char* kind = !game                        ? "none"
                           : game->m_PvpBattleType != 0 ? "raid"
                           : game->m_CurrentCampaignTag ? "campaign"
                           : game->m_Battle             ? "other"
                                                        : "none";
        const double wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        fmt::print(stderr, "kill_player: {:.3f} mode {} battle {}\n", wall, mode, kind);
    }

    void act(SteadyClock::time_point now) {
        if (!m_Input.empty()) {
            m_Input.front()();
            m_Input.pop_front();
            if (m_Input.empty()) m_NextMove = now + pause();
            return;
        }
        if (now >= m_NextMove && Game::getInstance() && Game::gameMode() >= GAME_MODE_PLAY) move(now);
    }

    void note(SteadyClock::time_point now) {
        const ValueMap facts = factsInMemory();
        if (facts.empty()) return;
        std::string text = json::stringify(Value(facts));
        if (now < m_NextNote && text == m_LastNote) return;
        m_NextNote = now + kJournalPeriod;
        const double wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        *m_Journal << fmt::format("{:.3f} ", wall) << text << '\n' << std::flush;
        m_LastNote = std::move(text);
    }

    void move(SteadyClock::time_point now) {
        if (const Ref<NativeAlert> alert = NativeAlert::current(); alert && alert->isShowing()) {
            const auto buttons = std::ssize(alert->options().buttons);
            buttons > 0 ? alert->press(below(buttons)) : alert->cancel();
            m_NextMove = now + pause();
            return;
        }
        if (const auto box = TutorialManager::arrowTargetBox(); box && box->width > 0 && box->height > 0) {
            return tap(box->center());
        }
        if (fight()) return;
        const Ref<Dialog> front = DialogManager::getActive();
        if (front && front->className() == kLeaveQuestion) return key(display::kKeyEscape);
        if (openGifts(front)) return;
        if (refCast<EnterReferralCodeDialog>(front) && answerReferral()) return;
        if (refCast<TournamentRewardDialog>(front) && tapFirst({TournamentRewardDialog::kCollectButton})) return;
        if (TutorialManager::finishedTutorial() && below(100) < (onTheWay(front) ? kBattleStepShare : kBattleShare) &&
            towardBattle(front)) {
            return;
        }
        const auto buttons = reach::pressableButtons();
        switch (pick()) {
            case Move::kTapButton: {
                if (buttons.empty()) return tap(anywhere());
                return tap(reach::centreOf(*buttons[below(std::ssize(buttons))]->getDisplay()));
            }
            case Move::kTapAnywhere: return tap(anywhere());
            case Move::kDrag: return drag(anywhere(), anywhere());
            // On the bare homeworld the back key asks whether to leave; the player only leaves what is in front.
            case Move::kBack: return front ? key(display::kKeyEscape) : tap(anywhere());
            case Move::kLook:
                m_NextMove = now + std::chrono::milliseconds(std::uniform_int_distribution<std::int64_t>(
                                       0, std::chrono::milliseconds(kLongestLook).count())(m_Random));
                return;
        }
    }

    /// Gifts of other players wait in the social inbox: from the bare homeworld the player opens it, and there each
    /// gift. Answers whether it took such a step; with something else in front, the other moves clear the way.
    bool openGifts(const Ref<Dialog>& front) {
        const Ref<Player> player = Player::player;
        if (!player || Game::gameMode() != GAME_MODE_PLAY) return false;
        if (player->m_GiftCount <= 0) {
            if (!refCast<FriendsDialog>(front)) return false;
            key(display::kKeyEscape);
            return true;
        }
        if (const auto inbox = refCast<FriendsDialog>(front)) {
            towardGiftOfAPlayer(*inbox);
            return true;
        }
        return !front && tapFirst({kWayToGifts});
    }

    /// In the inbox, while a gift of another player waits, the player only goes for that gift: to the gifts' tab,
    /// then down the list by the wheel (which presses no row) until the gift's row takes a tap, or it waits for the
    /// list to show it. A random tap here could collect the daily bonus or a referral's tier, which the check counts.
    void towardGiftOfAPlayer(FriendsDialog& inbox) {
        FriendsScrollCollection& list = inbox.list();
        if (list.m_FriendsDialogState != FriendsScrollCollection::kStateGifts) {
            if (!tapFirst({FriendsDialog::kGiftsTab})) lookAway();
            return;
        }
        if (tapGiftOfAPlayer()) return;
        const bool listed = std::ranges::any_of(list.rows(), [](const Ref<display::MovieClip>& row) {
            return row->linkageName() == FriendsScrollCollection::kGiftRow;
        });
        if (!listed) return lookAway();
        const Point middle = list.getMaskRectangle().center();
        m_Input.push_back([middle] { Application::current().wheel(middle, -1); });
    }

    /// No move until the next pause is over.
    void lookAway() { m_NextMove = SteadyClock::now() + pause(); }

    /// The open button of a gift that another player gave, not of a reward's row.
    bool tapGiftOfAPlayer() {
        for (const Ref<ButtonElement>& button : reach::pressableButtons()) {
            if (button->getDisplay()->name() == GiftRowParts::kButton && button->getParentByType<GiftInboxElement>()) {
                tap(reach::centreOf(*button->getDisplay()));
                return true;
            }
        }
        return false;
    }

    /// Types the code given into the referral dialog and confirms it, a few times at most, as a code that the server
    /// refused stays refused; with no code to come, answers nothing, so that the other moves close the dialog.
    /// Answers whether it took a step.
    bool answerReferral() {
        if (m_Referral.code.empty()) return m_Referral.await;
        if (m_ReferralTries >= kMostReferralTries) return false;
        ++m_ReferralTries;
        const Ref<HudElement> field = reach::widgetInFront(EnterReferralCodeDialog::kInput);
        const Ref<HudElement> confirm = reach::firstTappable({EnterReferralCodeDialog::kConfirmButton});
        if (!field || !confirm) return true;
        tap(reach::centreOf(*field->getDisplay()));
        for (int held = 0; held < ReferralManager::kFormattedCodeLength; ++held) key(display::kKeyBackspace);
        m_Input.push_back([code = m_Referral.code] { Application::current().typeText(code); });
        tap(reach::centreOf(*confirm->getDisplay()));
        return true;
    }

    /// Whether the player is on its way to a battle already: off the homeworld, or at an egg won in one.
    static bool onTheWay(const Ref<Dialog>& front) {
        if (Game::gameMode() != GAME_MODE_PLAY) return true;
        return refCast<NewEggDialog>(front) ||
               (refCast<ConfirmationDialog>(front) && DialogManager::getDialogByType<NewEggDialog>());
    }

    /// One step on the way to the next battle, if the screen offers one: answers whether the player took it.
    bool towardBattle(const Ref<Dialog>& front) {
        if (Game::gameMode() == GAME_MODE_PLAY) {
            if (!front) return tapFirst({kWayToBattles});
            // An egg won in a battle waits in the ship, and the way to the battles leads to it until the player has
            // sent it to an incubator or sold it (which it confirms); it may only go to the incubator that is full.
            if (refCast<NewEggDialog>(front) && tapFirst({eggdialogs::kIncubateButton, NewEggDialog::kSellButton,
                                                          NewEggDialog::kIncubatorFullButton})) {
                return true;
            }
            if (refCast<ConfirmationDialog>(front) && DialogManager::getDialogByType<NewEggDialog>() &&
                tapFirst({kConfirmSale})) {
                return true;
            }
            key(display::kKeyEscape);
            return true;
        }
        for (const std::string_view step : kBattleStepNames) {
            if (tapFirst({step})) return true;
        }
        const Ref<CampaignHud> map = CampaignManager::s_CampaignHud;
        if (map && front == map && !map->getMissionMapActive()) {
            if (Player::player->canPvP() && below(2) == 0 && tapFirst({kWayToRaids})) return true;
            return tapPlanet();
        }
        // Raids ask a player without a name for one first.
        if (refCast<SetPlayerNameDialog>(front)) return nameThePlayer();
        // The search for an opponent is waited for; a notice that stands in front of the battle's own dialogs is sent
        // away.
        if (const auto raid = refCast<PvpPreBattleDialog>(front); raid && raid->isSearching()) return true;
        if (!front || front == map || Game::gameMode() == GAME_MODE_BATTLE) return false;
        key(display::kKeyEscape);
        return true;
    }

    /// Types a name of its own into the name dialog, in place of what the field holds, and confirms it.
    bool nameThePlayer() {
        const Ref<HudElement> field = reach::widgetInFront(SetPlayerNameDialog::kInput);
        const Ref<HudElement> confirm = reach::firstTappable({SetPlayerNameDialog::kConfirmButton});
        if (!field || !confirm) return false;
        tap(reach::centreOf(*field->getDisplay()));
        for (int held = 0; held < kLongestName; ++held) key(display::kKeyBackspace);
        const std::string name = fmt::format("Keeper {}", below(kNameNumbers));
        m_Input.push_back([name] { Application::current().typeText(name); });
        tap(reach::centreOf(*confirm->getDisplay()));
        return true;
    }

    bool tapFirst(std::initializer_list<std::string_view> names) {
        const Ref<HudElement> widget = reach::firstTappable(names);
        if (!widget) return false;
        tap(reach::centreOf(*widget->getDisplay()));
        return true;
    }

    /// The planet that the map opens on, the newest that the player has opened, whose panel offers its next battle;
    /// dragged into view first if it is not.
    bool tapPlanet() {
        const Ref<CampaignPlanetsScrollMap> map = CampaignManager::s_CampaignPlanets;
        const Ref<CampaignPlanetTag> planet = CampaignPlanetsScrollMap::s_LastUnlockedPlanet;
        if (!map || !planet || !map->isEnabled()) return false;
        const std::optional<Rect> area = map->planetArea(planet->id);
        if (!area) return false;
        const Point at = area->center();
        const Point middle{Globals::s_UIStageWidth / 2.0, Globals::s_UIStageHeight / 2.0};
        if (at.y < kMapMargin || at.y > Globals::s_UIStageHeight - kMapMargin) {
            drag(middle, {middle.x, middle.y + std::clamp(middle.y - at.y, -kMapDragStep, kMapDragStep)});
        } else {
            tap(at);
        }
        return true;
    }

    /// In a battle, one of the player's beasts that can act is dragged onto an enemy, or a lesson's beast onto the
    /// enemy that it points at; now and then the player taps an enemy once or twice instead, as some lessons ask.
    bool fight() {
        const auto game = Game::getInstance();
        const Ref<Battle> battle = game ? game->m_Battle : nullptr;
        if (Game::gameMode() != GAME_MODE_BATTLE || !battle || !battle->isStarted()) return false;
        std::vector<int> mine;
        std::vector<int> theirs;
        for (int position = 0; position < BattleGrid::kMaxSideCount; ++position) {
            const auto own = battle->getEntity(BattleGrid::kSidePlayer, position);
            if (own && own->isActive() && battle->getAttacker(BattleGrid::kSidePlayer, position)) {
                mine.push_back(position);
            }
            const auto enemy = battle->getEntity(BattleGrid::kSideEnemy, position);
            if (enemy && enemy->isActive() && battle->getTarget(BattleGrid::kSideEnemy, position)) {
                theirs.push_back(position);
            }
        }
        if (mine.empty() || theirs.empty()) return false;
        int from = mine[below(std::ssize(mine))];
        int to = theirs[below(std::ssize(theirs))];
        if (const auto lesson = refCast<BattleTutorial>(battle)) {
            if (const IBattleAttacker* pointed = lesson->playerAttacker()) from = pointed->getPosition();
            if (const IBattleTarget* pointed = lesson->getEnemy()) to = pointed->getPosition();
        }
        const Point enemy = BattleView::getScreenPosition(BattleGrid::kSideEnemy, to);
        switch (below(10)) {
            case 0: tap(enemy); break;
            case 1:
                tap(enemy);
                tap(enemy);
                break;
            default: drag(BattleView::getScreenPosition(BattleGrid::kSidePlayer, from), enemy);
        }
        return true;
    }

    void tap(Point at) {
        m_Input.push_back([at] { Application::current().pointerDown(at); });
        m_Input.push_back([at] { Application::current().pointerUp(at); });
    }

    void drag(Point from, Point to) {
        m_Input.push_back([from] { Application::current().pointerDown(from); });
        m_Input.push_back(
            [from, to] { Application::current().pointerMove({(from.x + to.x) / 2, (from.y + to.y) / 2}); });
        m_Input.push_back([to] { Application::current().pointerMove(to); });
        m_Input.push_back([to] { Application::current().pointerUp(to); });
    }

    void key(int keyCode) {
        m_Input.push_back([keyCode] { Application::current().keyDown({.keyCode = keyCode}); });
        m_Input.push_back([keyCode] { Application::current().keyUp({.keyCode = keyCode}); });
    }

    Move pick() {
        int total = 0;
        for (const auto& [move, weight] : kWeights) total += weight;
        int roll = below(total);
        for (const auto& [move, weight] : kWeights) {
            if ((roll -= weight) < 0) return move;
        }
        return Move::kLook;
    }

    int below(std::ptrdiff_t bound) {
        return std::uniform_int_distribution<int>(0, static_cast<int>(bound) - 1)(m_Random);
    }

    Point anywhere() { return {double(below(Globals::s_UIStageWidth)), double(below(Globals::s_UIStageHeight))}; }

    SteadyClock::duration pause() {
        return std::chrono::milliseconds(
            std::uniform_int_distribution<std::int64_t>(std::chrono::milliseconds(kShortestPause).count(),
                                                        std::chrono::milliseconds(kLongestPause).count())(m_Random));
    }

    std::mt19937 m_Random;
    Referral m_Referral;
    int m_ReferralTries = 0;
    std::unique_ptr<std::ofstream> m_Journal;
    std::deque<std::function<void()>> m_Input;
    SteadyClock::time_point m_NextMove = SteadyClock::now();
    SteadyClock::time_point m_NextNote = SteadyClock::now();
    std::string m_LastNote;
    int m_Mode = -1;
};

}  // namespace
}  // namespace driftkin

int main(int argc, char** argv) {
    using namespace driftkin;
    LaunchOptions options;
    std::uint32_t seed = 1;
    std::string journal;
    SeededPlayer::Referral referral;
    CLI::App app("Plays the game with a seeded player inside, for the kill test", "kill_player");
    declareLaunchOptions(app, options);
    app.add_option("--seed", seed, "Where the player's choices start");
    app.add_option("--journal", journal, "Add what the save in memory holds to this file, four times a second");
    app.add_option("--referral-code", referral.code, "Enter this code when the game asks for a friend's referral code");
    app.add_flag("--await-referral-code", referral.await,
                 "Leave the question for a referral code standing when no code is given");
    try {
        app.parse(argc, argv);
        options.finish();
        SeededPlayer player(seed, journal, std::move(referral));
        return playGame(options, [&player](const FrameTimes& frame) { player.afterFrame(frame); });
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? EXIT_SUCCESS : kExitBadOption;
    } catch (const std::runtime_error& error) {
        fmt::print(stderr, "kill_player: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
