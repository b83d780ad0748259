// The first-time tutorial: its ordered set, the player's place in it, the start and end of each step, and the gates.

#include "managers/tutorial/TutorialManager.h"

#include "engine/events/CustomEvent.h"
#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/campaign/BattleTag.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/Macro.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/network/TimeManager.h"
#include "managers/tutorial/TutorialTag.h"

namespace driftkin {

namespace {

constexpr char kTutorialsKey[] = "TutorialManager.s_TutorialTags";
constexpr char kSetsKey[] = "TutorialManager.s_TutorialSetTags";
constexpr char kDialogsKey[] = "TutorialManager.s_TutorialDialogTags";
constexpr char kTotalControlLevel[] = "totalControlUnlockLevel";
/// Past the end of any set.
constexpr int kAdminFinishIndex = 200;
// Lies below every real place, so it cannot be confused with 0, the first tutorial of the set.
constexpr int kNotInSet = -1;

bool s_Inited = false;
std::map<int, Ref<TutorialTag>> s_Tutorials;
std::map<int, Ref<TutorialSetTag>> s_Sets;
std::map<int, Ref<TutorialDialogTag>> s_Dialogs;
// The first set in the loaded list, or null when the list is empty. Saved places are indexes into
// its `m_Tutorials`.
Ref<TutorialSetTag> s_ActiveSet;
// Changes together with `s_CurrentId`: `startTutorial()` sets both, `stopRunning()` clears both,
// and the id is 0 while nothing runs.
bool s_Running = false;
int s_CurrentId = 0;
bool s_Finished = false;

template <class Record>
std::map<int, Ref<Record>> indexById(const std::vector<Ref<Record>>& records, int (*idOf)(const Record&)) {
    // A later record with the same id replaces the earlier one. Records must not be null, since
    // each is dereferenced for its id.
    std::map<int, Ref<Record>> index;
    for (const Ref<Record>& record : records) index[idOf(*record)] = record;
    return index;
}

// Gives the first place only: in a set of 5, 7, 5 the id 5 yields 0. An absent id, or no active
// set, yields `kNotInSet`.
int positionOf(int id) {
    if (!s_ActiveSet) return kNotInSet;
    const auto& ids = s_ActiveSet->m_Tutorials;
    const auto found = std::ranges::find(ids, id);
    return found == ids.end() ? kNotInSet : static_cast<int>(found - ids.begin());
}

int setLength() {
    return s_ActiveSet ? static_cast<int>(s_ActiveSet->m_Tutorials.size()) : 0;
}

Player& player();

/// Where that id stands for the flow: the saved place when the id is there, so that an id that the set repeats does
/// not send the player back to its first place; otherwise its first place.
int placeOf(int id) {
    // With the set 5, 7, 5 and a saved place of 2, id 5 gives 2 here, so completing it saves 3 and
    // ends the set; the first place, 0, would send the player back to 1.
    const int saved = player().getTutorialIndex();
    if (s_ActiveSet && saved >= 0 && saved < setLength() &&
        s_ActiveSet->m_Tutorials[static_cast<std::size_t>(saved)] == id) {
        return saved;
    }
    return positionOf(id);
}

/// The id at the saved place; 0 once all are done.
int dueTutorialId() {
    const int position = player().getTutorialIndex();
    if (!s_ActiveSet || position < 0 || position >= setLength()) return 0;
    return s_ActiveSet->m_Tutorials[static_cast<std::size_t>(position)];
}

// Dereferences the global player unchecked, so the flow may run only once a player exists.
// `tutorialComplete()` and `tutorialStarted()` test the pointer themselves and can be asked
// earlier.
Player& player() {
    return *Player::player;
}

// Saves the index together with the id found there, which lets `reconcileSavedPosition()` find the
// place again after the set has changed. In a set of three, 2 stores the third id, while 3 stores
// the end marker and marks the tutorial finished. The position must not be negative, as it serves
// as an index.
void saveIndex(int position) {
    player().setTutorialIndex(position);
    if (!s_ActiveSet) return;
    if (position < setLength()) {
        player().setTutorialId(s_ActiveSet->m_Tutorials[static_cast<std::size_t>(position)]);
    } else {
        player().setTutorialId(TutorialManager::kTutorialSaveIdEnd);
        s_Finished = true;
    }
}

void redrawHud() {
    const Ref<Game> game = Game::getInstance();
    if (game && game->m_MainHud) game->m_MainHud->updateDisplay();
}

void dispatch(const std::string& type, int id) {
    player().dispatchEvent(CustomEvent(type, id));
}

// Declared ahead because the set-up and tear-down below register these callbacks, which in turn
// call back into the flow.
void onTutorialStartProgress(const CustomEvent*, int id, EventManager::Progress progress, const Ref<Object>&);
void onTutorialEndProgress(const CustomEvent*, int id, EventManager::Progress progress, const Ref<Object>&);
void checkUnstart();

// Starts the tutorial at the saved place, or waits for its start conditions. When a tutorial's end
// conditions already hold, `startTutorial()` completes it and `completeTutorial()` comes back
// here, so one call can run through several tutorials before it returns.
void setUpActiveTutorial() {
    if (!s_ActiveSet) return;
    const int position = player().getTutorialIndex();
    if (position < 0 || position >= setLength()) return;
    const int id = s_ActiveSet->m_Tutorials[static_cast<std::size_t>(position)];
    const Ref<TutorialTag> tutorial = TutorialManager::getTutorial(id);
    if (!tutorial) return;
    EventManager::resetConditions(tutorial->m_StartConditions);
    // One waiting registration per tutorial, however often the flow is set up again.
    EventManager::removeConditionListener(&onTutorialStartProgress, id);
    // An empty list counts as met, so such a tutorial starts without waiting.
    if (tutorial->m_StartConditions.empty() || EventManager::checkConditionsComplete(tutorial->m_StartConditions)) {
        TutorialManager::startTutorial(id);
    } else {
        EventManager::addConditionListener(&onTutorialStartProgress, id, tutorial->m_StartConditions);
    }
}

// Undoes the two registrations made at the end of `startTutorial()`. `completeTutorial()` and
// `unstartTutorial()` leave them in place, so the callbacks below and `onGameLoadComplete()` call
// this first.
void stopRunningChecks(int id) {
    TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, &checkUnstart);
    EventManager::removeConditionListener(&onTutorialEndProgress, id);
}

void onTutorialStartProgress(const CustomEvent*, int id, EventManager::Progress progress, const Ref<Object>&) {
    if (progress != EventManager::CONDITION_PROGRESS_COMPLETE || !TutorialManager::getTutorial(id)) return;
    // The wait ends before the start, because starting may complete the tutorial and set up the
    // next wait within the same call.
    EventManager::removeConditionListener(&onTutorialStartProgress, id);
    TutorialManager::startTutorial(id);
}

void onTutorialEndProgress(const CustomEvent*, int id, EventManager::Progress progress, const Ref<Object>&) {
    if (progress != EventManager::CONDITION_PROGRESS_COMPLETE || !TutorialManager::getTutorial(id)) return;
    // Must come before the completion: that may start the next tutorial, whose own `checkUnstart`
    // timer listener would be removed if this ran afterwards.
    stopRunningChecks(id);
    TutorialManager::completeTutorial();
}

// Runs on each event of the second timer and takes a running tutorial back once its unstart
// conditions hold. A tutorial without such conditions stays until it is completed.
void checkUnstart() {
    const Ref<TutorialTag> tutorial = s_Running ? TutorialManager::getTutorial(s_CurrentId) : nullptr;
    if (!tutorial || !tutorial->m_UnstartConditions) return;
    EventManager::resetConditions(*tutorial->m_UnstartConditions);
    if (!EventManager::checkConditionsComplete(*tutorial->m_UnstartConditions)) return;
    stopRunningChecks(tutorial->id);
    TutorialManager::unstartTutorial();
}

/// Ends the run state of the tutorial on show.
int stopRunning() {
    // Read before it is cleared, so that the caller can still name the tutorial in its event.
    const int id = s_CurrentId;
    s_Running = false;
    s_CurrentId = 0;
    // With `s_Running` already false, `checkArrowDisplay()` and `update()` return at once, so the
    // arrow stays away until the next start.
    TutorialManager::cleanUpArrow();
    return id;
}

// Brings the saved place into line with the active set, which must not be null. If id 7 was saved
// at index 1 and the set is now 5, 6, 7, the index moves to 2. If the id has left the set, the
// index is kept and the id now at that index is saved.
void reconcileSavedPosition() {
    const int lastId = s_ActiveSet->m_Tutorials.empty() ? 0 : s_ActiveSet->m_Tutorials.back();
    const int savedId = player().getTutorialId();
    if (savedId == TutorialManager::kTutorialSaveIdDefault) {
        saveIndex(player().getTutorialIndex());
    } else if (savedId == TutorialManager::kTutorialSaveIdEnd) {
        // The player had finished, but the set now ends differently. With a previous last id of 7
        // and a set of 5, 7, 9, place 2 is saved and tutorial 9 becomes due.
        if (player().getTutorialLastId() != lastId) {
            const int previousLast = positionOf(player().getTutorialLastId());
            if (previousLast != kNotInSet) saveIndex(previousLast + 1);
        } else {
            s_Finished = true;
        }
    } else {
        // `placeOf()` rather than `positionOf()`, so a repeated id that matches the saved index is
        // left where it is.
        const int found = placeOf(savedId);
        if (found == kNotInSet) {
            saveIndex(player().getTutorialIndex());
        } else if (found != player().getTutorialIndex()) {
            saveIndex(found);
        }
    }
    // Written last, because the comparison above needs the value from the previous load.
    player().setTutorialLastId(lastId);
}

int wonBattles() {
    return player().getTotalCampaignBattlesWon();
}

bool complete(int id) {
    return TutorialManager::tutorialComplete(id);
}

bool started(int id) {
    return TutorialManager::tutorialStarted(id);
}

// Numbers of campaign battles won, compared with `wonBattles()`; they are not tutorial ids.
constexpr int kSecondTutorialBattles = 2;
constexpr int kThirdTutorialBattles = 3;

}  // namespace

void TutorialManager::registerClassAliases() {
    RegisterClassAliases::add<TutorialTag>("managers.vo.TutorialTag");
    RegisterClassAliases::add<TutorialTarget>("managers.vo.TutorialTarget");
    RegisterClassAliases::add<TutorialSetTag>("managers.vo.TutorialSetTag");
    RegisterClassAliases::add<GameConditionVO>("managers.vo.GameConditionVO");
    RegisterClassAliases::add<TutorialDialogTag>("managers.vo.TutorialDialogTag");
}

// Rebuilds the three indexes from the loaded data and leaves the player's place and the run state
// alone; `onGameLoadComplete()` brings those into line.
void TutorialManager::init() {
    s_Tutorials = indexById<TutorialTag>(GlobalDataManager::getList<TutorialTag>(kTutorialsKey),
                                         [](const TutorialTag& t) { return t.id; });
    const auto sets = GlobalDataManager::getList<TutorialSetTag>(kSetsKey);
    s_Sets = indexById<TutorialSetTag>(sets, [](const TutorialSetTag& s) { return s.m_Id; });
    // Taken from the list, not from the map, since the map is ordered by id and would give the
    // lowest id instead of the first record.
    s_ActiveSet = sets.empty() ? nullptr : sets.front();
    s_Dialogs = indexById<TutorialDialogTag>(GlobalDataManager::getList<TutorialDialogTag>(kDialogsKey),
                                             [](const TutorialDialogTag& d) { return d.m_Id; });
    s_Inited = true;
}

bool TutorialManager::inited() {
    return s_Inited;
}

// ---- Sequence ----

void TutorialManager::onGameLoadComplete() {
    // Comes first, so that the set-up below reads an index that fits the active set.
    if (s_ActiveSet) reconcileSavedPosition();
    // A tutorial that was running across the load is taken back and set up again by
    // `unstartTutorial()`, so its start conditions are tested anew.
    if (s_Running) {
        stopRunningChecks(s_CurrentId);
        unstartTutorial();
    } else if (s_ActiveSet && s_ActiveSet->m_Id > 0) {
        setUpActiveTutorial();
    }
}

// Drops only the waits for a start. A running tutorial keeps its end listener and its timer until
// `onGameLoadComplete()` stops them.
void TutorialManager::onStartReload() {
    EventManager::removeAllConditionListeners(&onTutorialStartProgress);
}

// Does nothing while another tutorial runs or when the id is unknown. Without an active set, any
// known id may start.
void TutorialManager::startTutorial(int id) {
    const Ref<TutorialTag> tutorial = getTutorial(id);
    if (s_Running || !tutorial) return;
    // Only the tutorial at the saved place may start: a stale request must not replay one that is done.
    if (s_ActiveSet && dueTutorialId() != id) return;
    s_CurrentId = id;
    s_Running = true;
    // Sent once the run state is set, and before the end conditions are tested, so a tutorial that
    // completes at once still announces its start before its finish.
    dispatch(Player::kEventStartTutorial, id);
    EventManager::resetConditions(tutorial->m_EndConditions);
    // Returns before anything is registered, so this path has no listeners to remove.
    if (tutorial->m_EndConditions.empty() || EventManager::checkConditionsComplete(tutorial->m_EndConditions)) {
        completeTutorial();
        return;
    }
    TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, &checkUnstart);
    EventManager::addConditionListener(&onTutorialEndProgress, id, tutorial->m_EndConditions);
    // Targets registered before the start would otherwise wait for the next target change or touch
    // to get their arrow.
    checkArrowDisplay();
    startTouchHook();
}

void TutorialManager::completeTutorial() {
    if (!s_Running) return;
    const int id = s_CurrentId;
    // Saved before the finish event, so a listener that asks `tutorialComplete(id)` gets true.
    // Place 3 becomes 4.
    saveIndex(placeOf(id) + 1);
    stopRunning();
    dispatch(Player::kEventFinishTutorial, id);
    if (id == kTutorial013_FinishFirstPlanet_B) {
        // Shown before it is marked as viewed, because `showTutorialDialog()` skips a viewed
        // dialog.
        showTutorialDialog(kDialogEndTwo);
        setTutorialDialogViewed(kDialogEndTwo);
        player().returnTutorialStargems();
    }
    // May already start the next tutorial, so the HUD is redrawn after it and shows the gates as
    // they then stand.
    setUpActiveTutorial();
    redrawHud();
}

// Leaves the saved index unchanged, so the same tutorial is due again and starts at once if its
// start conditions hold.
void TutorialManager::unstartTutorial() {
    if (!s_Running) return;
    stopRunning();
    player().dispatchEvent(CustomEvent(Player::kEventUnstartTutorial));
    setUpActiveTutorial();
    redrawHud();
}

void TutorialManager::debugCompleteTutorial() {
    // Also returns when the active set does not contain that tutorial, since an absent id counts
    // as complete.
    if (complete(kTutorial013_FinishFirstPlanet_B)) return;
    onStartReload();
    saveIndex(kAdminFinishIndex);
    // The id is 0 when nothing was running, and the event then carries 0. The event for the
    // tutorial below follows unless it has just been sent.
    const int id = stopRunning();
    dispatch(Player::kEventFinishTutorial, id);
    if (id != kTutorial013_FinishFirstPlanet_B)
        dispatch(Player::kEventFinishTutorial, kTutorial013_FinishFirstPlanet_B);
    redrawHud();
}

bool TutorialManager::tutorialComplete(int id) {
    const int position = positionOf(id);
    // An id outside the active set counts as complete, and as started below, so a gate that waits
    // for it stands open.
    if (position == kNotInSet) return true;
    // Strictly greater: with the tutorial at place 3, a saved place of 3 means that it is due or
    // running, and 4 that it is done.
    return Player::player && Player::player->getTutorialIndex() > position;
}

bool TutorialManager::tutorialStarted(int id) {
    const int position = positionOf(id);
    if (position == kNotInSet) return true;
    const int saved = Player::player ? Player::player->getTutorialIndex() : 0;
    // For place 3, a saved 3 counts only while a tutorial runs; a saved 4 counts in any case.
    return saved > position || (saved == position && s_Running);
}

bool TutorialManager::finishedTutorial() {
    return s_Finished;
}

Ref<TutorialTag> TutorialManager::getTutorial(int id) {
    const auto found = s_Tutorials.find(id);
    return found == s_Tutorials.end() ? nullptr : found->second;
}

Ref<TutorialSetTag> TutorialManager::getTutorialSet(int id) {
    const auto found = s_Sets.find(id);
    return found == s_Sets.end() ? nullptr : found->second;
}

bool TutorialManager::isRunning() {
    return s_Running;
}

int TutorialManager::currentTutorialId() {
    return s_CurrentId;
}

// ---- One-time dialogs ----

Ref<TutorialDialogTag> TutorialManager::getTutorialDialog(int id) {
    const auto found = s_Dialogs.find(id);
    return found == s_Dialogs.end() ? nullptr : found->second;
}

// Reads one bit of the player's mask; the shift binds tighter than `&`. With a save index of 3, a
// mask of 12 gives 1, so the dialog is viewed. A dialog with a negative index is not remembered
// and reads as not viewed.
bool TutorialManager::isTutorialDialogViewed(int id) {
    const Ref<TutorialDialogTag> dialog = getTutorialDialog(id);
    if (!dialog || dialog->m_SaveIndex < 0) return false;
    return (Player::player->getTutorialDialogs() >> dialog->m_SaveIndex & 1U) != 0;
}

// Does not record the showing; the caller follows it with `setTutorialDialogViewed()`.
void TutorialManager::showTutorialDialog(int id) {
    const Ref<TutorialDialogTag> dialog = getTutorialDialog(id);
    if (dialog && !isTutorialDialogViewed(id)) HudCreationManager::tutorialDialog(*dialog);
}

void TutorialManager::setTutorialDialogViewed(int id) {
    const Ref<TutorialDialogTag> dialog = getTutorialDialog(id);
    if (!dialog || dialog->m_SaveIndex < 0) return;
    // Keeps the other dialogs' bits: index 3 turns a mask of 4 into 12. The index must stay below
    // the width of an unsigned int.
    Player::player->setTutorialDialogs(Player::player->getTutorialDialogs() | (1U << dialog->m_SaveIndex));
}

// ---- Gates ----

bool TutorialManager::showShopButton() {
    // Opens as soon as that tutorial starts, because the step itself needs the button; the gates
    // on `complete()` wait for the end.
    return started(kTutorialBuyBreeder);
}

bool TutorialManager::showSocialButton() {
    return complete(kTutorialLAST);
}

bool TutorialManager::canCancelBreeding() {
    return complete(kTutorialFinishBreeding);
}

bool TutorialManager::canUpgradeBuilding() {
    return complete(kTutorialLAST);
}

bool TutorialManager::canEditTeam() {
    return complete(kTutorialLAST);
}

bool TutorialManager::canSeeAttackButton() {
    // Open after the training tutorial, closed while the breeding one runs, and open for good once
    // that is complete.
    return (complete(kTutorialTrainBeastEnd) && !started(kTutorialFinishBreeding)) || complete(kTutorialFinishBreeding);
}

bool TutorialManager::showGlobalChat() {
    return complete(kTutorialLAST);
}

bool TutorialManager::canReBattle() {
    return complete(kTutorialLAST);
}

bool TutorialManager::showAutoBattleButton() {
    const int won = wonBattles();
    // At exactly two wins this and `showBattleButton()` exclude each other: until the auto-battle
    // tutorial is complete only this one shows, afterwards only the other. From three wins on this
    // one shows regardless.
    return won >= kThirdTutorialBattles || (won == kSecondTutorialBattles && !complete(kTutorialAutoBattle));
}

bool TutorialManager::showBattleButton() {
    return wonBattles() < kSecondTutorialBattles || complete(kTutorialAutoBattle);
}

bool TutorialManager::showShipFilter() {
    return complete(kTutorialAddBeastFour);
}

bool TutorialManager::canFilterBreeder() {
    return complete(kTutorialLAST);
}

bool TutorialManager::canBreed() {
    // Closed only between the end of the breeding tutorial and the end of the last one.
    return complete(kTutorialLAST) || !complete(kTutorialFinishBreeding);
}

bool TutorialManager::canTrain() {
    // Before the last tutorial is complete, training is open only from the start of the first
    // training step to the end of the final one.
    return complete(kTutorialLAST) || (started(kTutorialTrainBeastStart) && !complete(kTutorialTrainBeastEnd));
}

bool TutorialManager::canLevelToMax() {
    return complete(kTutorialLAST);
}

bool TutorialManager::canAccessArena() {
    return complete(kTutorialLAST);
}

bool TutorialManager::showLunarCollect() {
    return complete(kTutorialTrainBeastEnd);
}

bool TutorialManager::showBeastPowerDialog() {
    const std::vector<Ref<Pet>> housed = player().getHabitatPets();
    if (housed.empty()) return false;
    int slots = 0;
    for (const Ref<Pet>& pet : housed) {
        if (pet && pet->tag) slots += pet->tag->spaceShipSlots();
    }
    // Strictly greater: pets that need 10 slots against a total size of 10 give false. Pets
    // without a tag add nothing.
    return slots > player().getTotalSpaceShipSize();
}

bool TutorialManager::canViewTournamentAnnouncementDialogs() {
    return complete(kTutorialLAST);
}

bool TutorialManager::showTotalControlButton() {
    return player().level() >= Macro::getVal(kTotalControlLevel);
}

bool TutorialManager::showDailyBonus() {
    return complete(kTutorialLAST);
}

bool TutorialManager::showFirstBattleTutorial() {
    return wonBattles() == 0;
}

bool TutorialManager::showSecondBattleTutorial() {
    return wonBattles() == 1;
}

bool TutorialManager::showThirdBattleTutorial() {
    return wonBattles() == kThirdTutorialBattles;
}

bool TutorialManager::allowClickTarget() {
    return wonBattles() >= kSecondTutorialBattles;
}

bool TutorialManager::canFightBattle(const CampaignPlanetTag& planet) {
    // Compares with the maximum, not with the fuel at hand, so a true result does not mean that
    // the battle can be paid for now. An equal cost passes.
    return planet.getBattleFuelCost() <= player().getMaxFuel();
}

bool TutorialManager::isFinishingTutorial(const Ref<BattleTag>& battleTag) {
    return battleTag && !complete(kTutorial013_FinishFirstPlanet_B) && battleTag->id == kTutorialLastBattleId;
}

}  // namespace driftkin

namespace driftkin {

void TutorialTarget::describe(Members<TutorialTarget>& m) {
    m.field("m_Target", &TutorialTarget::m_Target)
        .field("m_Direction", &TutorialTarget::m_Direction)
        .field("m_GlobalPosition", &TutorialTarget::m_GlobalPosition)
        .field("m_OffsetX", &TutorialTarget::m_OffsetX)
        .field("m_OffsetY", &TutorialTarget::m_OffsetY)
        .field("m_TextTag", &TutorialTarget::m_TextTag);
}

// The order of `m_Targets` matters: `checkArrowDisplay()` searches from the back, so the last
// usable entry gets the arrow.
void TutorialTag::describe(Members<TutorialTag>& m) {
    m.include<DefsTag>()
        .field("m_StartConditions", &TutorialTag::m_StartConditions)
        .field("m_UnstartConditions", &TutorialTag::m_UnstartConditions)
        .field("m_EndConditions", &TutorialTag::m_EndConditions)
        .field("m_Targets", &TutorialTag::m_Targets);
}

// `m_Tutorials` is the order of play, and the saved index counts along it. `onGameLoadComplete()`
// begins a set only when its `m_Id` is above 0.
void TutorialSetTag::describe(Members<TutorialSetTag>& m) {
    m.field("m_Id", &TutorialSetTag::m_Id).field("m_Tutorials", &TutorialSetTag::m_Tutorials);
}

// `m_SaveIndex` is a bit number in the player's mask, so two dialogs that share one also share
// their viewed state.
void TutorialDialogTag::describe(Members<TutorialDialogTag>& m) {
    m.field("m_Id", &TutorialDialogTag::m_Id)
        .field("m_TitleTag", &TutorialDialogTag::m_TitleTag)
        .field("m_MessageTag", &TutorialDialogTag::m_MessageTag)
        .field("m_Filename", &TutorialDialogTag::m_Filename)
        .field("m_SaveIndex", &TutorialDialogTag::m_SaveIndex);
}

}  // namespace driftkin
