/*
 * Gives tiles their behaviour: gates and switches, building figures, the build timer, and the
 * spots where beasts stand. A tap reaches doAction, which for a switch only sets a trigger; update
 * picks that up in a later step, flips the switch, triggers the objects in its groups and changes
 * state. Gates react to triggers in the same way, or open directly from doAction when their
 * conditions are met. State changes go through setState, which picks the animation, sets a gate's
 * collision and saves the result. Decorations share a table of inner cells that records who holds
 * each one.
 */
#include <algorithm>

#include "engine/events/CustomEvent.h"
#include "engine/models/Model.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/objects/TileDecoPet.h"
#include "engine/objects/TileGameDataVO.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldManager.h"
#include "engine/tags/LevelTag.h"
#include "engine/tags/TileTag.h"
#include "engine/util/Profiler.h"
#include "engine/util/Utils.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/LevelRecords.h"
#include "game/Debug.h"
#include "game/hud/main/BuildTimer.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/TileSaveData.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/BuildingUpgradeVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/missions/EventManager.h"
#include "managers/network/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {

namespace {

constexpr char kAnimClosing[] = "closing";
constexpr char kAnimClose[] = "close";
constexpr char kAnimOpening[] = "opening";
constexpr char kAnimOpen[] = "open";
constexpr char kAnimTrigger1[] = "trigger1";
constexpr char kAnimTrigger2[] = "trigger2";
constexpr char kSoundSwitch[] = "switch_gate";
constexpr char kSoundGate[] = "gate";
// Values of subState for a gate: 1 while it opens or closes, 2 once it shows its resting picture.
// Switches use the same field with 0 and 1 to alternate their animations, so the meaning depends
// on the tile's action.
constexpr int kGateTransition = 1;
constexpr int kGateResting = 2;

// Fixed luids of tiles that serve as tutorial targets. They are compared with luid() alone,
// without a look at the level.
constexpr int kLuidStartingHabitat = 24;
constexpr int kLuidStartingIncubator = 5;
constexpr int kLuidSpaceShip = 10;
constexpr char kTargetStartingHabitat[] = "starting habitat";
constexpr char kTargetStartingIncubator[] = "starting incubator";
constexpr char kTargetSpaceShip[] = "space ship";
constexpr char kTargetFirstBreeder[] = "first breeder";
constexpr char kBuildingBreeding[] = "breeding";

/// The building types whose capacity counts beasts.
constexpr std::array<std::string_view, 3> kBeastBuildings = {"habitat", "cryo", "cosmic forge"};

// A double, so that it can be subtracted from lastActionTime and compared with spans in
// milliseconds.
double now() {
    return double(TimeManager::getTime());
}

}  // namespace

// Start state and state changes

void Tile::init() {
    const Ref<TileGameDataVO> data = tileGameData();
    if (!data || data->initState == 0) return;
    // Checked before setState, because setState saves the state itself.
    if (PlayfieldManager::hasGameObjStateData(luid(), Game::getCurLevel())) return;
    setState(data->initState);
}

// The base call comes first, so that state below already holds the new value. Saving comes after
// the animation and collision are set, and the gate event after that, so listeners hear of a gate
// whose change is complete.
void Tile::setState(int value, const SetStateOptions& options) {
    GameObj::setState(value, options);
    const Ref<TileGameDataVO> data = tileGameData();
    const std::string action = data ? data->action : std::string();
    const Ref<Playfield> playfield = Playfield::getInstance();
    if (action == ACTION_GATE) {
        const bool open = state == STATE_OPEN;
        const char* transition = open ? kAnimOpening : kAnimClosing;
        const char* resting = open ? kAnimOpen : kAnimClose;
        // Plays the moving animation if the gate has one, which updateGate later replaces with the
        // resting one. Otherwise the resting picture shows at once. With neither, the art and
        // subState stay as they are.
        if (hasAnim(transition)) {
            playAnim(transition);
            subState = kGateTransition;
        } else if (hasAnim(resting)) {
            playAnim(resting);
            subState = kGateResting;
        }
        // The way opens or closes at once, without waiting for the animation.
        if (playfield) playfield->setTileCollision(*this, open ? COLL_TYPE_NONE : COLL_TYPE_SOLID);
        // An open gate is inactive, so hasAction reports none for it.
        inactive = open;
    } else if (action == ACTION_SWITCH) {
        playSwitchTriggerAnim();
    }
    PlayfieldManager::saveGameObjState(*this);
    if (action == ACTION_GATE && state == STATE_OPEN && Player::player) {
        Player::player->dispatchEvent(
            CustomEvent(Player::EVENT_GATE_OPEN, EventPayload{.luid = luid(), .level = Game::getCurLevel()}));
    }
}

// Alternates two animations. If trigger1 is showing, subState becomes 1, trigger2 plays and
// subState falls to 0; the next call then plays trigger1 and sets it to 1 again. A switch without
// trigger2 plays trigger1 each time.
void Tile::playSwitchTriggerAnim() {
    if (curAnimName == kAnimTrigger1) subState = 1;
    playAnim(subState == 1 && hasAnim(kAnimTrigger2) ? kAnimTrigger2 : kAnimTrigger1);
    subState = 1 - subState;
}

// Per frame

void Tile::update() {
    // Refreshed before the action code, because updateGate uses this count to tell that the
    // opening or closing animation has run through.
    if (const Ref<Model> main = refCast<Model>(m_MainModel)) animCycles = main->getCompleteCount();
    const Ref<TileGameDataVO> data = tileGameData();
    if (!data) return;
    if (data->action == ACTION_SWITCH) {
        if (data->switchType == SWITCH_TYPE_PRESSURE) {
            updatePressureSwitch(*data);
        } else {
            updateSwitch(*data);
        }
    } else if (data->action == ACTION_GATE) {
        updateGate();
    }
}

// Turns on when stood upon and turns off some time after being left. Its triggers fire on both
// changes.
void Tile::updatePressureSwitch(TileGameDataVO& data) {
    const bool standing = isPlayerStandingOnMe();
    if (state == STATE_SWITCH_OFF) {
        if (!standing) return;
        data.lastActionTime = now();
        doSwitchTriggers();
        setState(STATE_SWITCH_ON);
        return;
    }
    if (standing) {
        // Renewed for as long as someone stands there, so the countdown starts when they leave.
        data.lastActionTime = now();
        return;
    }
    // With no deactivateTime the switch is released in the first update without anyone on it.
    // Otherwise that time is in seconds against a millisecond clock: 5 means more than 5000 since
    // the last action.
    const bool release = data.deactivateTime <= 0 ||
                         (data.lastActionTime > 0 && now() - data.lastActionTime > data.deactivateTime * 1000);
    if (!release) return;
    doSwitchTriggers();
    setState(STATE_SWITCH_OFF);
}

void Tile::updateSwitch(TileGameDataVO& data) {
    // A timed switch that is on turns itself off and ignores triggers until then. doAction renews
    // lastActionTime, so a tap in the meantime restarts the countdown.
    if (data.deactivateTime > 0 && data.lastActionTime > 0 && state == STATE_SWITCH_ON) {
        if (now() - data.lastActionTime > data.deactivateTime * 1000) {
            Debug::log("switch: deactivating");
            // If the lockout refuses this flip, lastActionTime and state stay unchanged, so the
            // next update tries again.
            flipSwitch(true);
        }
        clearTrigger();
        return;
    }
    // A one-time switch reacts only while off, so it can be turned on but not back by a trigger.
    if (!isTriggered() || (data.oneTimeUse == "true" && state != STATE_SWITCH_OFF)) return;
    Debug::log("switch: triggered");
    // Cleared before the flip, so one trigger leads to one attempt, and a trigger raised during
    // the flip itself is kept for the next update.
    clearTrigger();
    flipSwitch(false);
    if (Player::player)
        Player::player->dispatchEvent(CustomEvent(Player::EVENT_TILE_SWITCH_ACTIVATED, EventPayload{.luid = luid()}));
    SoundManager::play(kSoundSwitch);
}

void Tile::updateGate() {
    const bool open = state == STATE_OPEN;
    if (isTriggered()) setState(open ? STATE_CLOSED : STATE_OPEN);
    // Swaps the moving animation for the resting one after its first full run. Without a resting
    // animation the gate keeps its last one and stays in transition.
    if (subState == kGateTransition && animCycles > 0) {
        const char* resting = state == STATE_OPEN ? kAnimOpen : kAnimClose;
        if (hasAnim(resting)) {
            playAnim(resting);
            subState = kGateResting;
        }
    }
}

// Toggles the switch unless its lockout is still running. With off set it can only turn the switch
// off, not on. Game data must be present, which update has checked before this is reached.
void Tile::flipSwitch(bool off) {
    if (!TimeManager::timerExpired(switchLockoutTimer)) return;
    const Ref<TileGameDataVO> data = tileGameData();
    if (data->lockoutTimeInSecs > 0) switchLockoutTimer = TimeManager::setTimerInSecs(data->lockoutTimeInSecs);
    if (off && state == STATE_SWITCH_OFF) return;
    data->lastActionTime = now();
    doSwitchTriggers();
    // The current subState goes along with the change, as playSwitchTriggerAnim chooses its
    // animation from it.
    setState(state == STATE_SWITCH_OFF ? STATE_SWITCH_ON : STATE_SWITCH_OFF, {.subState = subState});
}

// Tells the rest of the level that the switch flipped, by triggering each object of its two groups
// and by sending a named event through the playfield. Empty names are skipped, so a switch may use
// either way, both or neither.
void Tile::doSwitchTriggers() {
    const Ref<Playfield> playfield = Playfield::getInstance();
    const Ref<TileGameDataVO> data = tileGameData();
    if (!playfield || !data) return;
    // The braces copy both names, so the loop does not depend on the game data staying unchanged
    // while objects are triggered.
    for (const std::string& group : {data->actionGroup, data->deactivateGroup}) {
        if (group.empty()) continue;
        for (const Ref<GameObj>& object : playfield->getGroup(group)) object->trigger();
    }
    if (data->actionTrigger.empty()) return;
    Debug::log("Dispatching trigger event: " + data->actionTrigger);
    playfield->dispatchEvent(CustomEvent(Playfield::EVENT_TRIGGER, EventPayload{.trigger = data->actionTrigger}));
}

// What a tap does

std::vector<Ref<CostVO>> Tile::getGateCost() const {
    const Ref<TileGameDataVO> data = tileGameData();
    if (!data) return {};
    std::vector<Ref<CostVO>> costs = LevelTag::getCustomGateCost(levelID, data->customGate);
    if (!costs.empty()) return costs;
    costs = LevelTag::getGateCost(levelID, data->gateGlowbugIndex);
    if (!costs.empty()) return costs;
    const std::array<std::pair<int, int>, 3> items = {{{data->gateItem, data->gateItemCount},
                                                       {data->gateItem2, data->gateItemCount2},
                                                       {data->gateItem3, data->gateItemCount3}}};
    // A slot counts only when both item and count are positive: item 7 with count 3 and two empty
    // slots gives one cost of 3.
    for (const auto& [item, count] : items) {
        if (item > 0 && count > 0) costs.push_back(make<CostVO>(CostVO::kCostTypeItem, count, item));
    }
    return costs;
}

// An action on the definition is enough by itself; otherwise the game data decides. Pressure
// switches do not answer to taps, and neither do one-time switches that are already on. A gate
// needs a price or a custom gate, where -1 means none.
bool Tile::hasClickAction() const {
    if (_tag && !_tag->action.empty()) return true;
    const Ref<TileGameDataVO> data = tileGameData();
    if (!data || data->action.empty()) return false;
    if (data->action == ACTION_SWITCH) {
        if (data->switchType == SWITCH_TYPE_PRESSURE) return false;
        return !(data->oneTimeUse == "true" && state == STATE_SWITCH_ON);
    }
    if (data->action == ACTION_GATE) return !getGateCost().empty() || data->customGate != -1;
    return true;
}

bool Tile::hasAction() const {
    return !inactive && _tag && (isABuilding() || hasClickAction());
}

// A tile can have a hover name without being clickable, so this is wider than hasAction.
bool Tile::hasRollover() const {
    const Ref<TileGameDataVO> data = tileGameData();
    return hasAction() || (data && !data->hoverName.empty());
}

// No avatar of the player walks the levels of this game, so nobody stands on a pressure switch: it never turns on by
// itself, and one that is on turns off as its rules say.
bool Tile::isPlayerStandingOnMe() const {
    return false;
}

// Runs the tile's action. The interaction and its time are recorded before anything else, even if
// the action is then refused.
void Tile::doAction() {
    const Ref<TileGameDataVO> data = tileGameData();
    if (Player::player) Player::player->registerTileInteraction(this, "use");
    if (data) data->lastActionTime = now();
    const Ref<Playfield> playfield = Playfield::getInstance();
    if (!playfield || !data) return;
    const std::string& action = data->action;
    if (action == ACTION_TELEPORT) {
        const Ref<GameObj> target = playfield->getObjectByLuid(data->tileLink);
        // A target that is not on this playfield is let through, as its region cannot be checked
        // here. One in another region needs that region unlocked.
        const bool allowed =
            !target || target->region() == region() || LevelTag::isRegionUnocked(Game::getCurLevel(), target->region());
        if (!allowed) return;
        Debug::log("Teleporting to luid: " + std::to_string(data->tileLink) + "...");
        playfield->warpPlayerToLUID(data->tileLink);
    } else if (action == ACTION_GATE) {
        if (state != STATE_CLOSED) return;
        // Remembered before the price check, so that for a gate with a price, where this method
        // stops at the next line, gateTile still names the gate that was tapped.
        gateTile = this;
        if (!getGateCost().empty() || data->customGate < 0) return;
        // Only a free custom gate gets this far, and it opens only once its conditions are
        // complete.
        const Ref<CustomGateVO> gate = LevelTag::getCustomGate(levelID, data->customGate);
        if (!gate || !EventManager::checkConditionsComplete(gate->conditions)) return;
        setState(STATE_OPEN);
        SoundManager::play(kSoundGate);
    } else if (action == ACTION_SWITCH) {
        // The switch's "no player move" time names a wait for an avatar that this game does not have, so it changes
        // nothing.
        trigger();
    } else if (action == ACTION_DEBUG) {
        if (data->debugOption == "gc") {
            Profiler::markSystemMemory("Tile invoked gc: " +
                                       (data->debugOptionLabel.empty() ? " (no label)" : data->debugOptionLabel));
        }
    } else if (action != ACTION_ARENA && action != ACTION_EXPAND && action != ACTION_MAILBOX) {
        Debug::log("No tile action; skip it");
    }
}

// Build timer

void Tile::displayTimer(const Ref<BuildingAppointmentDataVO>& appointment) {
    if (m_HaveActiveTimer) {
        if (!m_RemainingTimeObject || m_RemainingTimeObject->buildingApointmentData() != appointment) endBuildTimer();
        return;
    }
    if (!appointment || appointment->isFinished(TimeManager::getServerTime())) return;
    m_RemainingTimeObject = make<BuildTimer>(*this, *appointment);
    m_HaveActiveTimer = true;
    addHudOverlay(*m_RemainingTimeObject);
    layoutInfos();
}

// Both members are cleared before the timer is taken down, so that calls made from there see no
// active timer and do not end it twice.
void Tile::endBuildTimer() {
    if (!m_HaveActiveTimer) return;
    const Ref<BuildTimer> timer = m_RemainingTimeObject;
    m_RemainingTimeObject = nullptr;
    m_HaveActiveTimer = false;
    if (!timer) return;
    // A failure while taking down the timer is logged and goes no further, so the bubbles are
    // still laid out again.
    try {
        timer->cleanup();
        removeHudOverlay(*timer);
    } catch (const std::exception& error) {
        Debug::log(std::string("Ending a build timer failed: ") + error.what());
    }
    // The bubbles that stood above the time come down to their place.
    layoutInfos();
}

// Buildings

Ref<BuildingTagVO> Tile::getBuildingTag() const {
    return m_BuildingTag;
}

// Fetched from the owner on first use and kept until cleanup. Nothing is kept while the owner has
// no data, so a later call asks again.
Ref<BuildingDataVO> Tile::buildingData() const {
    if (_buildingData) return _buildingData;
    if (const Ref<Player> owner = getTileOwner()) _buildingData = owner->getBuildingData(luid(), levelID);
    return _buildingData;
}

void Tile::destroyBuildingData() {
    if (Player::player) Player::player->destroyBuildingData(luid());
}

// Ownership comes from the save record, so a tile without one has no owner. An id of 0 or less
// also means none.
Ref<Player> Tile::getTileOwner() const {
    if (!m_SaveData) return nullptr;
    const std::int64_t ownerId = Utils::getOwnerPlayerIdForVEZObject(m_SaveData);
    return ownerId > 0 ? Player::getInstance(ownerId) : nullptr;
}

std::string Tile::tileName() const {
    std::string name;
    // A tile tied to a building is named after its upgrade; a buildingID of -1 means no building.
    // If that gives no name, the definition's own is used.
    if (_tag && _tag->buildingID != -1) name = BuildingManager::upgradeName(m_BuildingTag, buildingData());
    if (name.empty() && _tag) name = _tag->name;
    // The catalogues localize most names as they load, so only a name that is still a key is looked up.
    return LocalizationManager::hasMsg(name) ? LocalizationManager::msg(name) : name;
}

std::string Tile::tileDescription() const {
    const std::string description = _tag ? _tag->description : std::string();
    return LocalizationManager::hasMsg(description) ? LocalizationManager::msg(description) : description;
}

// Capacity at an upgrade level. Without building data the current level counts as 0, and levels
// outside the list are moved to its nearest end: with three upgrades, level 5 reads entry 2. The
// check for an empty list must come first, since the upper limit would otherwise be -1.
int Tile::getCapacity(int upgrade) const {
    if (!isABuilding() || !m_BuildingTag || m_BuildingTag->upgrades.empty()) return 0;
    const Ref<BuildingDataVO> data = buildingData();
    int level = upgrade == -1 ? (data ? data->upgrade() : 0) : upgrade;
    level = clampTo(level, 0, int(m_BuildingTag->upgrades.size()) - 1);
    const Ref<BuildingUpgradeVO>& record = m_BuildingTag->upgrades[level];
    return record ? record->m_Capacity : 0;
}

// Gives 0 for other buildings, even if their upgrades list a capacity.
int Tile::getBeastCapacity(int upgrade) const {
    if (!isABuilding() || !m_BuildingTag) return 0;
    const bool forBeasts = std::ranges::find(kBeastBuildings, m_BuildingTag->type) != kBeastBuildings.end();
    return forBeasts ? getCapacity(upgrade) : 0;
}

// Returns 1 for tiles that are not buildings, so callers can multiply without a check.
double Tile::getPerkMultiplier(int perkType) const {
    if (!isABuilding() || !m_BuildingTag) return 1;
    const Ref<BuildingDataVO> data = buildingData();
    return m_BuildingTag->getPerkMultiplier(data ? data->upgrade() : 0, perkType);
}

// Only the first cost of the next upgrade is returned, even if the manager lists several. Null
// means there is no building data or no cost.
Ref<CostVO> Tile::getUpgradeCost() const {
    const Ref<BuildingDataVO> data = buildingData();
    if (!m_BuildingTag || !data) return nullptr;
    const std::vector<Ref<CostVO>> costs = BuildingManager::upgradeCost(m_BuildingTag, data);
    return costs.empty() ? nullptr : costs.front();
}

// Tutorial targets

void Tile::registerTutorialTargets() {
    if (!m_Model) return;
    const int id = luid();
    if (id == kLuidStartingHabitat) {
        TutorialManager::addTarget(kTargetStartingHabitat, m_Model);
    } else if (id == kLuidStartingIncubator) {
        TutorialManager::addTarget(kTargetStartingIncubator, m_Model);
    } else if (id == kLuidSpaceShip) {
        TutorialManager::addTarget(kTargetSpaceShip, m_Model);
    }
    if (m_BuildingTag && m_BuildingTag->type == kBuildingBreeding)
        TutorialManager::addTarget(kTargetFirstBreeder, m_Model);
}

// Mirrors registerTutorialTargets and must keep the same conditions, so that each target added is
// also removed. m_Model goes along with the name, so this has to run while the tile still has it.
void Tile::removeTutorialTargets() {
    const int id = luid();
    if (id == kLuidStartingHabitat) TutorialManager::removeTarget(kTargetStartingHabitat, m_Model);
    if (id == kLuidStartingIncubator) TutorialManager::removeTarget(kTargetStartingIncubator, m_Model);
    if (id == kLuidSpaceShip) TutorialManager::removeTarget(kTargetSpaceShip, m_Model);
    if (m_BuildingTag && m_BuildingTag->type == kBuildingBreeding)
        TutorialManager::removeTarget(kTargetFirstBreeder, m_Model);
}

// Decorations

void Tile::setDecoGameObjs(const std::vector<Ref<GameObj>>& gameObjs) {
    const auto listed = [&gameObjs](const Ref<GameObj>& object) {
        return object && std::ranges::find(gameObjs, object) != gameObjs.end();
    };
    std::vector<Ref<TileDeco>> kept;
    // Uses a copy, since removeFromTile may change m_Decos during the loop.
    for (const Ref<TileDeco>& deco : std::vector(m_Decos)) {
        if (listed(deco->gameObj())) {
            kept.push_back(deco);
        } else {
            deco->removeFromTile();
        }
    }
    m_Decos = kept;
    for (const Ref<GameObj>& object : gameObjs) {
        const Ref<Pet> pet = refCast<Pet>(object);
        if (!pet) continue;
        // Also sees decorations added earlier in this loop, so a pet listed twice gets one
        // decoration.
        const bool shown = std::ranges::any_of(
            m_Decos, [&pet](const Ref<TileDeco>& deco) { return deco->gameObj() == Ref<GameObj>(pet); });
        if (!shown) m_Decos.push_back(make<TileDecoPet>(*this, *pet));
    }
    // The first sort attaches the new decorations as overlays before they are drawn. The second
    // puts them in order again by the positions they have after drawing.
    sortDecos();
    for (const Ref<TileDeco>& deco : std::vector(m_Decos)) deco->qvRender();
    sortDecos();
}

const std::vector<Ref<TileDeco>>& Tile::decos() const {
    return m_Decos;
}

void Tile::sortDecos() {
    std::vector<Ref<TileDeco>> order = m_Decos;
    // Stable, so decorations at the same height keep their order from one call to the next instead
    // of swapping places.
    std::ranges::stable_sort(
        order, [](const Ref<TileDeco>& a, const Ref<TileDeco>& b) { return TileDeco::sortByY(*a, *b) < 0; });
    int index = 0;
    for (const Ref<TileDeco>& deco : order) addOverlay(*deco, index++);
}

// Built on first use from the cells inside the border of the footprint. A 5 by 4 tile gives x from
// -1 to -3 and y from -1 to -2, which is six spots; a tile less than 3 cells wide or deep has
// none.
Tile::DecoSpots& Tile::decoSpots() {
    if (m_DecoPossiblePositions) return *m_DecoPossiblePositions;
    m_DecoPossiblePositions.emplace();
    const int xSize = _tag ? _tag->xTiles : 0;
    const int ySize = _tag ? _tag->yTiles : 0;
    for (int i = 1; i <= xSize - 2; ++i) {
        // Indexing alone creates the entry, with an empty list of holders.
        for (int j = 1; j <= ySize - 2; ++j) (*m_DecoPossiblePositions)[-i][-j];
    }
    return *m_DecoPossiblePositions;
}

// Picks at random among the spots with the fewest holders, so free spots are used up before any is
// shared. With holder counts of 1, 0 and 0, the first spot is dropped when the second is seen, and
// the choice is between the last two.
IsoVec Tile::reserveRandomDecoPosition(TileDeco& deco) {
    DecoSpots& spots = decoSpots();
    std::vector<std::pair<int, int>> candidates;
    std::size_t fewestHolders = std::numeric_limits<std::size_t>::max();
    for (auto& [x, column] : spots) {
        for (auto& [y, holders] : column) {
            // Holders are weak references, so decorations that are gone are dropped before
            // counting and do not block a spot.
            std::erase_if(holders, [](const Weak<TileDeco>& holder) { return !holder; });
            if (holders.size() < fewestHolders) {
                fewestHolders = holders.size();
                candidates.clear();
            }
            if (holders.size() == fewestHolders) candidates.emplace_back(x, y);
        }
    }
    if (candidates.empty()) {
        Debug::warning(toString() + " has no spot for a decoration");
        return {};
    }
    // With every spot held, the least crowded ones are shared rather than leaving the beast nowhere to stand.
    Utils::randomizeList(candidates);
    const auto [x, y] = candidates.front();
    spots[x][y].push_back(Weak<TileDeco>(deco));
    IsoVec spot;
    spot.setFromScalars(x, y, 0);
    return spot;
}

// Asks for one exact spot and, unlike the random choice, does not share it. The result is empty if
// the spot does not exist or has a living holder, even when that holder is the same decoration.
std::optional<IsoVec> Tile::reserveDecoPosition(TileDeco& deco, int x, int y) {
    DecoSpots& spots = decoSpots();
    // Looked up with find, because indexing would add spots that are not part of the tile.
    const auto column = spots.find(x);
    if (column == spots.end()) return std::nullopt;
    const auto spot = column->second.find(y);
    if (spot == column->second.end()) return std::nullopt;
    std::erase_if(spot->second, [](const Weak<TileDeco>& holder) { return !holder; });
    if (!spot->second.empty()) return std::nullopt;
    spot->second.push_back(Weak<TileDeco>(deco));
    IsoVec result;
    result.setFromScalars(x, y, 0);
    return result;
}

void Tile::unreserveDecoPosition(const IsoVec& spot, const TileDeco* holder) {
    // With no table yet nothing can be reserved, so none is built just to free a spot.
    if (!m_DecoPossiblePositions) return;
    const auto column = m_DecoPossiblePositions->find(toInt(spot.x));
    if (column == m_DecoPossiblePositions->end()) return;
    const auto found = column->second.find(toInt(spot.y));
    if (found == column->second.end()) return;
    if (!holder) {
        found->second.clear();
        return;
    }
    // Other decorations sharing the spot keep their hold; holders that no longer exist are dropped
    // as well.
    std::erase_if(found->second, [holder](const Weak<TileDeco>& each) { return !each || each.get() == holder; });
}

}  // namespace driftkin
