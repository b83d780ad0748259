// The tutorial's arrow: the objects that offer themselves by name, which of them the running step points at, and
// where the arrow stands on the screen.

#include "engine/display/NativeDisplay.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "game/Globals.h"
#include "game/hud/HudElement.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/screen/Game.h"
#include "game/tutorials/TutorialArrow.h"
#include "game/tutorials/TutorialArrowText.h"
#include "managers/DialogManager.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTag.h"
#include "platform/display/Stage.h"
#include "platform/scene/Events.h"
#include "platform/scene/Stage.h"

namespace driftkin {

namespace {

using T = TutorialTargets;

constexpr double kParked = -10000;
/// The gap, in design pixels, that a text box keeps below the bars along the top of the screen.
constexpr double kTopHudClearance = 6;
/// The gap, in design pixels, that a text box keeps above the action bar of a building that it does not point into.
constexpr double kActionBarClearance = 6;
/// The share of the screen's height, from its top, in which the bars along the top stand.
constexpr double kTopHudBand = 0.25;

std::map<std::string, Ref<Object>, std::less<>> s_Targets;
Ref<TutorialTarget> s_ActiveEntry;
Ref<Object> s_ActiveObject;
Ref<display::DisplayObject> s_ActiveArrow;
Ref<TutorialArrow> s_Arrow;
Ref<TutorialArrowText> s_TextArrow;
bool s_TouchHooked = false;

/// Stands for a name that is registered without an object; it is never on the screen.
const Ref<display::DisplayObject>& hiddenMarker() {
    static const Ref<display::DisplayObject> marker = make<display::Sprite>();
    return marker;
}

bool noDialog() {
    return !DialogManager::hasDialog();
}

bool homeworldModes() {
    const GameMode mode = Game::gameMode();
    return mode == GameMode::GAME_MODE_PLAY || Game::isLoadingMode(mode);
}

bool onHomeworld() {
    return noDialog() && homeworldModes();
}

/// While a bought or moved building is being placed, a tap on the island is the placement's: its tick, its cross, or
/// nothing. An arrow at another building would point at what a press cannot reach, and could stand on the cross, so
/// that a tap on the arrow cancels the placement.
bool placingABuilding() {
    const Ref<Playfield> playfield = Playfield::getInstance();
    return playfield && playfield->isPlacementInProgress() && playfield->placementEndOn == kPlacementEndOnButtons;
}

/// Whether an arrow may stand at a building on the island: on the homeworld, while no building is being placed.
bool buildingInReach() {
    return onHomeworld() && !placingABuilding();
}

Ref<Dialog> queuedDialogOf(std::string_view className) {
    for (const Ref<Dialog>& dialog : DialogManager::queuedDialogs()) {
        if (dialog && dialog->className() == className) return dialog;
    }
    return nullptr;
}

/// Holds when no dialog of that class is queued, or when the first of them is not covered by another.
bool notCovered(std::string_view className) {
    const Ref<Dialog> dialog = queuedDialogOf(className);
    return !dialog || !DialogManager::dialogIsCovered(*dialog);
}

/// What a target shows on the screen: a widget stands for its display.
Ref<Object> shownPart(const Ref<Object>& target) {
    if (const auto widget = refCast<HudElement>(target)) return widget->getDisplay();
    return target;
}

/// The object is visible itself, in either display tree: the placement's confirm button lies in the world's.
bool classicVisible(const Ref<Object>& target) {
    const Ref<Object> object = shownPart(target);
    if (const auto shown = refCast<display::DisplayObject>(object)) return shown->visible();
    const auto model = refCast<scene::DisplayObject>(object);
    return model && model->visible();
}

/// The object and every container above it are visible.
bool visibleUpwards(const Ref<Object>& object) {
    for (Ref<display::DisplayObject> shown = refCast<display::DisplayObject>(shownPart(object)); shown;
         shown = shown->parent()) {
        if (!shown->visible()) return false;
    }
    return true;
}

std::optional<Rect> boxOf(const Ref<Object>& registered);

/// The topmost dialog on show; none while the dialogs' layer shows none.
Ref<display::DisplayObject> frontDialog(const display::DisplayObjectContainer& dialogs) {
    for (auto it = dialogs.children().rbegin(); it != dialogs.children().rend(); ++it) {
        if ((*it)->visible() && DialogManager::getDialogByDisplayObject(**it)) return *it;
    }
    return nullptr;
}

/// Whether a dialog in front hides a control from the player: the dialogs behind the topmost one, and the HUD under
/// the dialogs' layer, cannot be tapped while it stands, and an arrow there would point at nothing the player can
/// reach. The world lies under every dialog, and shows through one only where nothing of it takes a press, as the
/// campaign's screen shows its planets. The hidden marker is never on show, and so never covered.
bool coveredByTheFrontDialog(const Ref<Object>& target) {
    const Ref<NativeDisplay> layers = NativeDisplay::getInstance();
    const auto dialogs = layers ? layers->resolveClip(NativeDisplay::LAYER_DIALOGS) : nullptr;
    const Ref<display::DisplayObject> front = dialogs && dialogs->parent() ? frontDialog(*dialogs) : nullptr;
    if (!front) return false;
    const Ref<Object> shown = shownPart(target);
    const auto classic = refCast<display::DisplayObject>(shown);
    if (!classic) {
        const std::optional<Rect> box = refCast<scene::DisplayObject>(shown) ? boxOf(target) : std::nullopt;
        return box && Globals::nativeStage && Globals::nativeStage->targetAt(box->center());
    }
    if (!classic->stage()) {
        // A dialog that the one in front has put away keeps its controls; they wait behind it.
        Ref<display::DisplayObject> top = classic;
        while (top->parent()) top = top->parent();
        return DialogManager::getDialogByDisplayObject(*top) != nullptr;
    }
    for (Ref<display::DisplayObject> node = classic; node; node = node->parent()) {
        if (node == front) return false;
        if (node == dialogs) return true;
        if (node->parent() == dialogs->parent()) {
            return node->parent()->getChildIndex(*node) < dialogs->parent()->getChildIndex(*dialogs);
        }
    }
    return false;
}

/// Whether the running step points, on the island, at the building whose action bar is up. Every building under
/// construction offers the same finish button: the step means the one of the building that it led the player to,
/// and its words name that building, not another one bought meanwhile.
bool theBarIsOfTheStepsBuilding() {
    const Ref<Game> game = Game::getInstance();
    const Ref<TargetTileHud> bar = game && game->m_MainHud ? game->m_MainHud->targetTileHud() : nullptr;
    const Ref<Tile> selected = bar ? bar->getTile() : nullptr;
    const Ref<TutorialTag> step = TutorialManager::getTutorial(TutorialManager::currentTutorialId());
    if (!selected || !step) return false;
    return std::ranges::any_of(step->m_Targets, [&selected](const Ref<TutorialTarget>& entry) {
        const auto found = entry ? s_Targets.find(entry->m_Target) : s_Targets.end();
        const auto model = found != s_Targets.end() ? refCast<scene::DisplayObject>(found->second) : nullptr;
        return model && GameObj::modelToGameObj(*model) == selected;
    });
}

using Rule = bool (*)(const Ref<Object>& object);

const std::map<std::string, Rule, std::less<>>& rules() {
    static const std::map<std::string, Rule, std::less<>> table = {
        {T::kTargetStoreButton, [](const Ref<Object>&) { return onHomeworld(); }},
        {T::kTargetBreederButton, [](const Ref<Object>& o) { return notCovered("StoreDialog") && visibleUpwards(o); }},
        {T::kTargetConfirmBuyTileButton, [](const Ref<Object>& o) { return onHomeworld() && classicVisible(o); }},
        {T::kTargetStartingHabitat, [](const Ref<Object>&) { return buildingInReach(); }},
        {T::kTargetHabitatBeastSlot1, [](const Ref<Object>&) { return onHomeworld(); }},
        {T::kTargetTrainBeastButton, [](const Ref<Object>&) { return notCovered("PetInfoDialog"); }},
        {T::kTargetCampaignButton, [](const Ref<Object>&) { return onHomeworld(); }},
        {T::kTargetCargoButton, [](const Ref<Object>& o) { return onHomeworld() && visibleUpwards(o); }},
        {T::kTargetFirstCampaignPlanet,
         [](const Ref<Object>&) {
             return Game::gameMode() == GameMode::GAME_MODE_MAP && !CampaignManager::isCampaignHudCovered();
         }},
        {T::kTargetFirstCampaignStart,
         [](const Ref<Object>&) {
             return Game::gameMode() == GameMode::GAME_MODE_MAP && !queuedDialogOf("StoreDialog");
         }},
        {T::kTargetFinishConstruction, [](const Ref<Object>&) { return theBarIsOfTheStepsBuilding(); }},
        {T::kTargetCloseDialog, [](const Ref<Object>& o) { return classicVisible(o); }},
        {T::kTargetStartingIncubator, [](const Ref<Object>&) { return buildingInReach(); }},
        {T::kTargetIncubatorEggSlot1, [](const Ref<Object>&) { return onHomeworld(); }},
        {T::kTargetPlaceBeastButton, [](const Ref<Object>&) { return notCovered("NewPetDialog"); }},
        {T::kTargetPlaceInHabitat, [](const Ref<Object>&) { return onHomeworld(); }},
        {T::kTargetFirstBreeder, [](const Ref<Object>&) { return buildingInReach(); }},
        {T::kTargetSpeedUpBreeding, [](const Ref<Object>&) { return onHomeworld(); }},
        {T::kTargetSpaceShip, [](const Ref<Object>&) { return buildingInReach(); }},
        {T::kTargetBreedButton, [](const Ref<Object>&) { return onHomeworld(); }},
        {T::kTargetSkillPointsButton, [](const Ref<Object>&) { return onHomeworld(); }},
        {T::kTargetAutoBattleButton, [](const Ref<Object>&) { return notCovered("PvePreBattleDialog"); }},
        {T::kTargetBattleNowButton, [](const Ref<Object>&) { return notCovered("PvePreBattleDialog"); }},
        {T::kTargetSpaceshipPet, [](const Ref<Object>&) { return notCovered("SpaceshipDialog"); }},
        {T::kTargetSpaceshipConfirm, [](const Ref<Object>&) { return notCovered("SpaceshipDialog"); }},
    };
    return table;
}

/// The names of the buttons that close a dialog.
bool isCloseName(const std::string& name) {
    return name == T::kTargetCancelConfirmation || name == T::kTargetCloseDialog;
}

/// The buttons that close a dialog are every dialog's own, but the name holds only the one registered last, which
/// may belong to a dialog that waits behind the one in front, or in the queue. Then the arrow takes the front
/// dialog's own: its decline button when it is a confirmation, else its close button.
Ref<Object> frontDialogsOwnClose(const std::string& name) {
    if (!isCloseName(name)) return nullptr;
    const bool decline = name == T::kTargetCancelConfirmation;
    const Ref<Dialog> front = DialogManager::getActive();
    if (!front || DialogManager::dialogIsCovered(*front) || !front->getDisplay()->stage()) return nullptr;
    if (bool(refCast<ConfirmationDialog>(front)) != decline) return nullptr;
    const auto button = front->getChildElementByDisplayType<ButtonElement>("CancelButtonMC");
    if (!button || !visibleUpwards(button)) return nullptr;
    return button->getDisplay();
}

/// Questions that stand outside the tutorial's flow: while one waits for an answer the arrow points at nothing, neither
/// into the question (whose buttons would otherwise answer to the tutorial's names for closing and confirming) nor at
/// what lies under it.
bool aQuestionOutsideTheTutorialStands() {
    return queuedDialogOf("ConfirmationDialogSelectWhichGameCenterSave") ||
           queuedDialogOf("ConfirmationDialogExitAndroid");
}

Ref<Object> getTarget(const std::string& name) {
    if (aQuestionOutsideTheTutorialStands()) return nullptr;
    const auto found = s_Targets.find(name);
    const auto rule = rules().find(name);
    const bool usable = found != s_Targets.end() && (rule == rules().end() || rule->second(found->second)) &&
                        !coveredByTheFrontDialog(found->second);
    if (!usable) return frontDialogsOwnClose(name);
    // A close button off the screen, whose dialog waits in the queue or is gone, gives way to that of the dialog in
    // front.
    const auto shown = refCast<display::DisplayObject>(shownPart(found->second));
    if (isCloseName(name) && shown && !shown->stage()) return frontDialogsOwnClose(name);
    return found->second;
}

/// The world object to bring into view when that entry becomes active; null for one that needs no pan.
Ref<Object> panObjectFor(const std::string& name, const Ref<Object>& active) {
    if (name == T::kTargetFirstBreeder || name == T::kTargetPlaceInHabitat || name == T::kTargetStartingHabitat ||
        name == T::kTargetStartingIncubator || name == T::kTargetSpaceShip) {
        return active;
    }
    if (name == T::kTargetIncubatorEggSlot1) return getTarget(T::kTargetStartingIncubator);
    if (name == T::kTargetHabitatBeastSlot1) return getTarget(T::kTargetStartingHabitat);
    return nullptr;
}

void panPlayfield(const std::string& name) {
    const auto model = refCast<scene::DisplayObject>(panObjectFor(name, s_ActiveObject));
    if (!model) return;
    const Ref<GameObj> gameObj = GameObj::modelToGameObj(*model);
    const Ref<Playfield> playfield = Playfield::getInstance();
    if (gameObj && playfield) playfield->panToGameObjCenter(*gameObj);
}

void takeOffScreen(const Ref<display::DisplayObject>& arrow) {
    if (arrow && arrow->parent()) arrow->parent()->removeChild(arrow);
}

void showArrowFor(const TutorialTarget& entry) {
    if (!s_Arrow) {
        s_Arrow = make<TutorialArrow>();
        s_TextArrow = make<TutorialArrowText>();
    }
    if (!entry.m_TextTag.empty()) {
        takeOffScreen(s_Arrow);
        s_TextArrow->setText(LocalizationManager::msg(entry.m_TextTag));
        s_TextArrow->setDirection(entry.m_Direction);
        s_ActiveArrow = s_TextArrow;
    } else {
        takeOffScreen(s_TextArrow);
        s_Arrow->setDirection(entry.m_Direction);
        s_ActiveArrow = s_Arrow;
    }
    if (!s_ActiveArrow->parent()) {
        const Ref<NativeDisplay> layers = NativeDisplay::getInstance();
        const auto layer = layers ? layers->resolveClip(NativeDisplay::LAYER_TUTORIAL) : nullptr;
        if (layer) layer->addChild(s_ActiveArrow);
    }
    s_ActiveArrow->setPosition(kParked, kParked);
    s_ActiveArrow->setVisible(true);
}

/// The target's box in screen pixels; none while it is off the stage.
std::optional<Rect> boxOf(const Ref<Object>& registered) {
    const Ref<Object> target = shownPart(registered);
    if (const auto classic = refCast<display::DisplayObject>(target)) {
        if (!classic->stage() || !Globals::nativeOverlay) return std::nullopt;
        return classic->getBounds(Globals::nativeOverlay);
    }
    const auto model = refCast<scene::DisplayObject>(target);
    if (!model || !model->stage()) return std::nullopt;
    const auto tile = refCast<Tile>(GameObj::modelToGameObj(*model));
    const Ref<Playfield> playfield = Playfield::getInstance();
    if (tile && playfield) {
        const Point screen = playfield->getScreenCoordsFromIso(tile->pos);
        const double w = tile->width();
        const double h = tile->height();
        return Rect{screen.x - w / 2, screen.y + Iso::heightOnScreen(1) / 2 - h, w, h};
    }
    return model->getBounds(Globals::stage.get());
}

Point anchorOf(const Rect& box, const std::string& direction) {
    const double x = box.x;
    const double y = box.y;
    const double w = box.width;
    const double h = box.height;
    if (direction == T::kTargetDirectionBottomCenter) return {x + w / 2, y};
    if (direction == T::kTargetDirectionBottomLeft) return {x + w, y};
    if (direction == T::kTargetDirectionBottomRight) return {x, y};
    if (direction == T::kTargetDirectionTopLeft) return {x + w, y + h};
    if (direction == T::kTargetDirectionTopRight) return {x, y + h};
    if (direction == T::kTargetDirectionTopCenter) return {x + w / 2, y + h};
    return {x + w / 2, y + h / 2};
}

/// How far the text box has to move down to leave uncovered the bars along the top of the screen. A box that points
/// at a building under them would otherwise hide them, or stand partly above the screen's edge when the building
/// stands high on it.
double dropBelowTopHud(const TutorialArrowText& arrow) {
    const Ref<Game> game = Game::getInstance();
    const auto hud = game && game->m_MainHud ? game->m_MainHud->getDisplayAsContainer() : nullptr;
    if (!hud || !hud->stage() || !hud->visible() || !Globals::nativeOverlay) return 0;
    // A box on a dialog stands over the darkened HUD, which it may cover.
    if (DialogManager::hasDialog()) return 0;
    const Rect box = arrow.boxBounds(Globals::nativeOverlay);
    const double clearance = kTopHudClearance * Globals::s_GlobalScale;
    // Only the bars along the top count: parts of the HUD that reach further down, such as a building's action bar
    // or a layer as large as the screen, would push the box off the screen.
    const double topBand = hud->stage()->stageHeight() * kTopHudBand;
    double drop = 0;
    for (int index = 0; index < hud->numChildren(); ++index) {
        const auto part = hud->getChildAt(index);
        if (!part->visible()) continue;
        const Rect shown = part->getBounds(Globals::nativeOverlay);
        if (shown.isEmpty() || shown.bottom() > topBand) continue;
        if (shown.right() <= box.x || shown.x >= box.right()) continue;
        drop = std::max(drop, shown.bottom() + clearance - box.y);
    }
    return drop;
}

/// How far the text box has to move up to leave uncovered the selected building's action bar when it points at
/// something beside the bar, such as the Attack button: the bar's title says which building its buttons belong to.
double liftAboveTheActionBar(const TutorialArrowText& arrow) {
    const Ref<Game> game = Game::getInstance();
    const Ref<TargetTileHud> bar = game && game->m_MainHud ? game->m_MainHud->targetTileHud() : nullptr;
    const auto shown = bar ? bar->getDisplayAsContainer() : nullptr;
    if (!shown || !shown->stage() || !shown->visible() || !Globals::nativeOverlay || DialogManager::hasDialog())
        return 0;
    // A box that points into the bar stands beside the button it means.
    const auto target = refCast<display::DisplayObject>(shownPart(s_ActiveObject));
    if (target && shown->contains(*target)) return 0;
    const Rect box = arrow.boxBounds(Globals::nativeOverlay);
    const Rect barArea = shown->getBounds(Globals::nativeOverlay);
    if (barArea.isEmpty() || !box.intersects(barArea)) return 0;
    return box.bottom() + kActionBarClearance * Globals::s_GlobalScale - barArea.y;
}

void onStageClick(scene::TouchEvent& event) {
    const bool ended = std::ranges::any_of(
        event.touches(), [](const scene::Touch& touch) { return touch.phase == scene::TouchPhase::kEnded; });
    if (ended) TutorialManager::checkArrowDisplay();
}

}  // namespace

void TutorialManager::addTarget(const std::string& name, const Ref<Object>& target) {
    s_Targets[name] = target ? target : Ref<Object>(hiddenMarker());
    checkArrowDisplay();
}

void TutorialManager::removeTarget(const std::string& name, const Ref<Object>& target) {
    const auto found = s_Targets.find(name);
    if (found != s_Targets.end() && (!target || found->second == target)) s_Targets.erase(found);
    checkArrowDisplay();
}

void TutorialManager::checkArrowDisplay() {
    if (!isRunning()) return;
    const Ref<TutorialTag> tutorial = getTutorial(currentTutorialId());
    Ref<Object> candidate;
    Ref<TutorialTarget> entry;
    if (tutorial) {
        // A later entry takes precedence.
        for (auto it = tutorial->m_Targets.rbegin(); it != tutorial->m_Targets.rend() && !candidate; ++it) {
            if (!*it) continue;
            candidate = getTarget((*it)->m_Target);
            if (candidate) entry = *it;
        }
    }
    if (candidate == s_ActiveObject) return;
    s_ActiveObject = candidate;
    s_ActiveEntry = entry;
    if (candidate) {
        panPlayfield(entry->m_Target);
        showArrowFor(*entry);
    } else if (s_ActiveArrow) {
        s_ActiveArrow->setVisible(false);
    }
}

void TutorialManager::update() {
    if (!isRunning() || !s_ActiveObject || !s_ActiveArrow || !s_ActiveArrow->visible() || !s_ActiveEntry) return;
    const TutorialTarget& entry = *s_ActiveEntry;
    if (entry.m_GlobalPosition) {
        const double width = Globals::stage ? Globals::stage->stageWidth() : 0;
        const double height = Globals::stage ? Globals::stage->stageHeight() : 0;
        s_ActiveArrow->setPosition(width * entry.m_OffsetX, height * entry.m_OffsetY);
        return;
    }
    const std::optional<Rect> box = boxOf(s_ActiveObject);
    if (!box) {
        // Out of sight above the screen.
        s_ActiveArrow->setPosition(s_ActiveArrow->width() / 2, -s_ActiveArrow->height());
        return;
    }
    const Point anchor = anchorOf(*box, entry.m_Direction);
    s_ActiveArrow->setPosition(anchor.x + entry.m_OffsetX * Globals::s_GlobalScale,
                               anchor.y + entry.m_OffsetY * Globals::s_GlobalScale);
    if (s_ActiveArrow == s_TextArrow) {
        s_ActiveArrow->setY(s_ActiveArrow->y() + dropBelowTopHud(*s_TextArrow));
        s_ActiveArrow->setY(s_ActiveArrow->y() - liftAboveTheActionBar(*s_TextArrow));
    }
}

void TutorialManager::startTouchHook() {
    if (s_TouchHooked || !Globals::stage) return;
    Globals::stage->addEventListener(scene::TouchEvent::kTouch, &onStageClick);
    s_TouchHooked = true;
}

void TutorialManager::cleanUpArrow() {
    if (s_TouchHooked && Globals::stage) Globals::stage->removeEventListener(scene::TouchEvent::kTouch, &onStageClick);
    s_TouchHooked = false;
    takeOffScreen(s_ActiveArrow);
    s_ActiveArrow = nullptr;
    s_ActiveObject = nullptr;
    s_ActiveEntry = nullptr;
}

std::optional<Rect> TutorialManager::arrowTargetBox() {
    if (!isRunning() || !s_ActiveObject || !s_ActiveArrow || !s_ActiveArrow->visible()) return std::nullopt;
    return boxOf(s_ActiveObject);
}

Ref<display::DisplayObject> TutorialManager::arrowTargetDisplay() {
    if (!arrowTargetBox()) return nullptr;
    return refCast<display::DisplayObject>(shownPart(s_ActiveObject));
}

}  // namespace driftkin
