/*
 * Runs the main overlay of the game screen: it anchors its children to the stage, follows the
 * selected tile, and shows the bar of actions for that tile. A selection highlights the tile,
 * opens the bar unless a dialog is up, and pans the camera. The bar leaves either by sliding out,
 * when its display reports the end, or at once by a hard clear. When a dialog becomes active the
 * bar and the chat are put away but the tile is remembered, and closing all dialogs selects it
 * again. Anchoring comes before the widgets exist, and looking them up comes after.
 */
#include "game/hud/main/MainHud.h"

#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/hud/social/ChatWindow.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/store/PromotionManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

constexpr double kDesignWidth = Globals::s_UIStageWidth;
constexpr double kDesignHeight = Globals::s_UIStageHeight;

/// The HUD's buttons along the bottom edge, where a long action bar stands.
constexpr const char* kButtonsUnderTheBar[] = {"attackBtn",  "optionsBtn", "leaderboardBtn",
                                               "friendsBtn", "shopBtn",    "promoBtn"};

enum class Anchor { kTopRight, kBottomRight, kTopMiddle, kBottomMiddle, kBottomLeft, kMiddleLeft, kTopLeft };

Anchor anchorOf(const std::string& name) {
    static const std::vector<std::pair<std::vector<std::string>, Anchor>> anchors = {
        {{"coinbar", "fuelbar", "gembar", "dustBar"}, Anchor::kTopRight},
        {{"leaderboardBtn", "friendsBtn", "shopBtn", "promoBtn"}, Anchor::kBottomRight},
        {{"shield"}, Anchor::kTopMiddle},
        {{"cancel"}, Anchor::kBottomMiddle},
        {{"attackBtn", "optionsBtn"}, Anchor::kBottomLeft},
        {{"fullChatWindow", "chatWindowBtn"}, Anchor::kMiddleLeft},
    };
    for (const auto& [names, anchor] : anchors) {
        if (std::ranges::find(names, name) != names.end()) return anchor;
    }
    // A child with a name not listed above hangs from the top-left corner.
    return Anchor::kTopLeft;
}

// Turns a design position into a stage position by keeping the scaled distance to the anchored
// edge or middle. A child 100 units from the design's right edge ends up 200 units from the
// stage's right edge at scale 2, and one 50 units left of the design's centre ends up 100 units
// left of the stage's. The left anchors leave x unscaled.
Point anchoredPosition(Anchor anchor, double x, double y, double w, double h, double s) {
    switch (anchor) {
        case Anchor::kTopRight: return {w - (kDesignWidth - x) * s, y * s};
        case Anchor::kBottomRight: return {w - (kDesignWidth - x) * s, h - (kDesignHeight - y) * s};
        case Anchor::kTopMiddle: return {w / 2 - (kDesignWidth / 2 - x) * s, y};
        case Anchor::kBottomMiddle: return {w / 2 - (kDesignWidth / 2 - x) * s, h - (kDesignHeight - y) * s};
        case Anchor::kBottomLeft: return {x, h - (kDesignHeight - y) * s};
        case Anchor::kMiddleLeft: return {x, h / 2 - (kDesignHeight / 2 - y) * s};
        case Anchor::kTopLeft: return {x, y * s};
    }
    // Reached only with a value outside the enumeration.
    return {x, y};
}

Ref<display::DisplayObject> mainHudDisplay() {
    auto display = display::createSymbol(MainHud::kSymbol);
    display->setName("mainHud");
    return display;
}

/// The widget tree does not exist yet while the children are anchored, so they are found by their symbols.
Ref<display::DisplayObject> displayOfSymbol(const display::DisplayObjectContainer& container,
                                            const std::string& symbol) {
    // Looks at direct children only and returns the first match.
    for (int i = 0; i < container.numChildren(); ++i) {
        if (container.getChildAt(i)->linkageName() == symbol) return container.getChildAt(i);
    }
    return nullptr;
}

Ref<Playfield> playfield() {
    return Playfield::getInstance();
}

}  // namespace

MainHud::MainHud() : HudElement(*mainHudDisplay()) {}

Point MainHud::anchorPosition(const std::string& instanceName, Point design, double stageWidth, double stageHeight,
                              double scale) {
    return anchoredPosition(anchorOf(instanceName), design.x, design.y, stageWidth, stageHeight, scale);
}

void MainHud::start() {
    // Has to come first, while the children still hold the scales and positions of the design.
    anchorToStage();
    // The cover is made here at the size of the stage but not attached;
    // addBackdropOnMultipleDialogs puts it on the display.
    m_HomeworldCover = make<display::Shape>();
    m_HomeworldCover->setName(kCoverName);
    m_HomeworldCover->graphics().beginFill(0x000000, kCoverAlpha);
    m_HomeworldCover->graphics().drawRect(0, 0, Globals::nativeStage->stageWidth(),
                                          Globals::nativeStage->stageHeight());
    HudElement::start();
    // Needs the widgets, so it follows the base class's start.
    findChildren();
    DialogManager::dispatcher().addEventListener(DialogManager::kEventTypeDialogSetActive, this,
                                                 &MainHud::onDialogSetActive);
    DialogManager::dispatcher().addEventListener(DialogManager::kEventTypeAllDialogClose, this,
                                                 &MainHud::onAllDialogsClosed);
    getDisplay()->addEventListener(Event::ENTER_FRAME, this, &MainHud::onFrame);
}

void MainHud::anchorToStage() {
    const auto container = getDisplayAsContainer();
    const double scale = Globals::s_GlobalScale;
    const double width = Globals::nativeStage->stageWidth();
    const double height = Globals::nativeStage->stageHeight();
    for (int i = 0; i < container->numChildren(); ++i) {
        const auto child = container->getChildAt(i);
        // The factor goes onto the child's own scale, and its current position is read as the
        // design position, so a second pass over the same display would scale and move everything
        // again.
        child->setScale(child->scaleX() * scale, child->scaleY() * scale);
        const Point position = anchorPosition(child->name(), {child->x(), child->y()}, width, height, scale);
        child->setPosition(position.x, position.y);
    }
    // The chat window's right edge lines up with that of the group of its button.
    const auto group = displayOfSymbol(*container, "ChatButtonOnlyMC");
    const auto window = displayOfSymbol(*container, "ChatWindowDialogMC");
    // A group at x 10 that is 60 wide has its right edge at 70, so a window 300 wide goes to x
    // -230.
    if (group && window) window->setX(group->x() + group->width() - window->width());
}

void MainHud::initVariablesInternal() {
    addVariable(Player::player, kValuePlayer);
    HudElement::initVariablesInternal();
}

void MainHud::findChildren() {
    m_AchievementsButton = findChild<ButtonElement>("AchievementsButtonMC");
    if (m_AchievementsButton) TutorialManager::addTarget(kSkillPointsTarget, m_AchievementsButton->getDisplay());
    m_ShopButton = findChild<ButtonElement>("ShopButtonMC");
    m_AttackButton = findChild<ButtonElement>("AttackButtonMC");
    // The chat window has a close tab of the same symbol.
    if (const auto group = findChild("ChatButtonOnlyMC")) m_ChatButton = group->findChild<ButtonElement>("ChatButton");
    if (m_ChatButton) {
        m_ChatButton->addClickFunction(weakly(this, &MainHud::openChat));
        // With its children out of mouse handling, a click on any part inside counts as a click on
        // the button itself.
        if (const auto inside = m_ChatButton->getDisplayAsContainer()) inside->setMouseChildren(false);
    }
    m_ChatWindow = findChild<ChatWindow>(ChatWindow::kSymbol);
    if (m_ChatWindow) {
        // The window's depth is noted before it is detached, so that showChat can put it back
        // between the same neighbours.
        m_ChatWindowIndex = getDisplayAsContainer()->getChildIndex(*m_ChatWindow->getDisplay());
        m_ChatWindow->getDisplay()->removeFromParent();
    }
    m_PromoButton = findChild<ButtonElement>("PromoAnnoyButtonMC");
    // Stays hidden until switchPromoButton is told of a promotion.
    if (m_PromoButton) m_PromoButton->setVisible(false);
    m_CancelPlacementButton = findChild<ButtonElement>("CancelPlacementButtonMC");
    if (m_CancelPlacementButton) {
        m_CancelPlacementButton->setVisible(false);
        m_CancelPlacementButton->addClickFunction([](ButtonMouseEvent&) {
            // The playfield is looked up at the click, not when the button is set up, so the
            // function holds no reference to an old one.
            if (const auto field = playfield()) field->cancelTileSelect();
        });
    }
}

void MainHud::onPlayerLoaded() {
    HudVariableManager::addListener(*this, "player$alliance");
    HudVariableManager::addListener(*this, "player$allianceChat");
    updateDisplay();
}

// ---- The selected tile ----

void MainHud::targetTile(Tile& tile) {
    // Selecting the selected tile again changes nothing, so callers that need a fresh selection
    // must reset m_Tile first, as onAllDialogsClosed does.
    if (m_Tile == &tile) return;
    // Goes before the assignment, because it sets m_Tile to null and also drops a bar that is
    // still sliding out.
    clearTargetTileHard();
    m_Tile = tile;
    if (const auto field = playfield()) field->startHighlightTile(tile, kPlacementEndOnClick);
    // Under a dialog the tile is kept without a bar; onAllDialogsClosed selects it again and so
    // brings the bar.
    if (!m_TileHud && !DialogManager::hasDialog()) assignTargetHud(tile);
    // After the bar, which stops any camera movement under way.
    if (const auto field = playfield()) field->panToGameObjCenter(tile, kPanSeconds);
}

void MainHud::assignTargetHud(Tile& tile) {
    m_TileHud = make<TargetTileHud>(Ref<MainHud>(this));
    m_TileHud->getDisplay()->addEventListener(TargetTileHud::kFinishedTileSlideOut, this,
                                              &MainHud::onTargetTileHudSlidOut);
    m_TileHud->setTile(tile);
    showTargetHud();
}

void MainHud::showTargetHud() {
    if (!m_TileHud) return;
    if (const auto field = playfield()) {
        field->cancelAutoPan();
        field->cancelAutoZoom();
    }
    getDisplayAsContainer()->addChild(m_TileHud->getDisplay());
    retractChat();
}

void MainHud::makeWayForTargetHud(const Rect& row) {
    // Without this, a second call would record the alpha of 0 set by the first one as a button's
    // own, and the button would never come back.
    bringBackCoveredButtons();
    const auto stage = Globals::nativeStage;
    if (!stage) return;
    for (const char* name : kButtonsUnderTheBar) {
        // The row must be in stage coordinates, since the buttons' bounds are taken relative to
        // the stage.
        const auto button = refCast<display::DisplayObjectContainer>(getDisplayAsContainer()->getChildByName(name));
        // A button hidden now, such as one that waits for the end of a tutorial, steps aside as well: it may show while
        // the bar stands.
        if (!button || !button->getBounds(&*stage).intersects(row)) continue;
        // Hidden by its look and its touch alone, so that whatever decides whether it shows keeps deciding.
        m_CoveredButtons.push_back({button, button->alpha(), button->mouseEnabled(), button->mouseChildren()});
        button->setAlpha(0);
        button->setMouseEnabled(false);
        button->setMouseChildren(false);
    }
}

void MainHud::bringBackCoveredButtons() {
    // The list is emptied as it is taken, so a second call finds nothing to restore. Each button
    // gets back the values it had: one at alpha 0.5 returns to 0.5, not to 1.
    for (const CoveredButton& covered : std::exchange(m_CoveredButtons, {})) {
        covered.button->setAlpha(covered.alpha);
        covered.button->setMouseEnabled(covered.mouseEnabled);
        covered.button->setMouseChildren(covered.mouseChildren);
    }
}

// The bar announces the end of its slide on its display, because the widget is cleaned up before the slide ends.
void MainHud::onTargetTileHudSlidOut() {
    // The local reference keeps the bar alive until its display is detached, while m_TileHud is
    // already free for a new bar.
    const Ref<TargetTileHud> bar = std::exchange(m_TileHud, nullptr);
    if (!bar) return;
    bringBackCoveredButtons();
    bar->getDisplay()->removeEventListener(TargetTileHud::kFinishedTileSlideOut, this,
                                           &MainHud::onTargetTileHudSlidOut);
    bar->getDisplay()->removeFromParent();
    if (m_Tile && !DialogManager::hasDialog()) assignTargetHud(*m_Tile);
}

void MainHud::toggleTargetTile(Tile& tile) {
    if (m_Tile == &tile) return clearTargetTile();
    targetTile(tile);
}

// The gentle way to deselect. The highlight ends at once, but the bar stays in m_TileHud until its
// slide is over and onTargetTileHudSlidOut removes it.
void MainHud::clearTargetTile() {
    if (!m_Tile) return;
    if (const auto field = playfield()) field->endHighlightTile();
    // A bar already cleaned up is on its way out, and its slide must not be started again.
    if (m_TileHud && !m_TileHud->isCleanedUp()) {
        m_TileHud->cleanup();
        m_TileHud->activateSlideDownAnimation();
    }
    m_Tile = nullptr;
}

// The immediate way to deselect, with no slide. Passing false for clearTile ends the highlight and
// removes the bar but keeps m_Tile, so that the tile can be selected again later.
void MainHud::clearTargetTileHard(bool clearTile) {
    if (const Ref<TargetTileHud> bar = std::exchange(m_TileHud, nullptr)) {
        bringBackCoveredButtons();
        // The bar is removed right here, so a late slide event from it must not reach the handler,
        // which would take away whichever bar stands by then.
        bar->getDisplay()->removeEventListener(TargetTileHud::kFinishedTileSlideOut, this,
                                               &MainHud::onTargetTileHudSlidOut);
        bar->cleanupHard();
        bar->getDisplay()->removeFromParent();
    }
    // Checked after the bar, because a bar that is sliding out outlasts its tile: clearTargetTile
    // has already set m_Tile to null.
    if (!m_Tile) return;
    if (const auto field = playfield()) field->endHighlightTile();
    if (clearTile) m_Tile = nullptr;
}

void MainHud::moveTargetTile() {
    // The reference is copied because clearTargetTile sets m_Tile to null before the move starts.
    const Ref<Tile> tile = m_Tile;
    if (!tile) return;
    clearTargetTile();
    if (const auto field = playfield()) field->startMoveTile(*tile, kPlacementEndOnClick);
}

// ---- Dialogs ----

void MainHud::onDialogSetActive() {
    retractChat();
    // False keeps the tile for onAllDialogsClosed.
    clearTargetTileHard(false);
    if (!DialogManager::getActive()) addBackdropOnMultipleDialogs();
    setButtonsEnabled(false);
}

void MainHud::onAllDialogsClosed() {
    // Taking the tile out of m_Tile first is what lets targetTile run; it returns early for a tile
    // that is already selected. The local reference holds the tile meanwhile.
    if (const Ref<Tile> tile = std::exchange(m_Tile, nullptr)) targetTile(*tile);
    removeBackdropOnMultipleDialogs();
    setButtonsEnabled(true);
}

void MainHud::setButtonsEnabled(bool enabled) {
    // Any of these may be null when the display lacks its symbol. The promotion and cancel buttons
    // are not touched.
    for (const auto& button : {m_AchievementsButton, m_ShopButton, m_AttackButton, m_ChatButton}) {
        if (button) button->setEnabled(enabled);
    }
}

void MainHud::addBackdropOnMultipleDialogs() {
    // The flag makes repeated calls harmless until removeBackdropOnMultipleDialogs clears it.
    if (m_ShowMainHudBackdrop) return;
    m_ShowMainHudBackdrop = true;
    const auto container = getDisplayAsContainer();
    // Added last, the cover lies over the rest of the HUD; the coin bar is then added after it, so
    // it stays bright and readable on top.
    container->addChild(m_HomeworldCover);
    if (const auto coinBar = findChild("CoinBarMC")) container->addChild(coinBar->getDisplay());
}

void MainHud::removeBackdropOnMultipleDialogs() {
    if (!std::exchange(m_ShowMainHudBackdrop, false)) return;
    m_HomeworldCover->removeFromParent();
}

void MainHud::hideOnFullscreenDialog() {
    m_Display->setVisible(false);
}

void MainHud::showOnFullscreenDialog() {
    m_Display->setVisible(true);
}

// ---- The chat window ----

void MainHud::openChat() {
    // A player without a name is asked for one first, and the chat opens when that dialog
    // completes.
    if (!Player::sessionHasName()) {
        HudCreationManager::setPlayerNameDialog(completion(this, &MainHud::showChat));
        return;
    }
    showChat();
}

void MainHud::showChat() {
    if (!m_ChatWindow || m_ChatWindow->isExtended()) return;
    clearTargetTileHard();
    if (const auto field = playfield()) field->clearPlayfieldInterations();
    // Being on the display and being extended are separate states: a window that is still attached
    // but not extended is extended again without being added twice.
    if (!isChatWindowOpen()) {
        const auto container = getDisplayAsContainer();
        // The number of children may have changed since the index was noted: an index of 12 with
        // 10 children left becomes 10, which adds the window at the front.
        const int index = std::clamp(m_ChatWindowIndex, 0, container->numChildren());
        container->addChildAt(m_ChatWindow->getDisplay(), index);
    }
    m_ChatWindow->extend();
}

void MainHud::retractChat() {
    if (isChatWindowOpen()) m_ChatWindow->retract();
}

bool MainHud::isChatWindowOpen() const {
    return m_ChatWindow && m_ChatWindow->getDisplay()->parent() != nullptr;
}

void MainHud::onAndroidBackButton() {
    retractChat();
    clearTargetTileHard(false);
}

// ---- Buttons and bars ----

void MainHud::checkPromos() {
    // Without a player there is no promotion to show, and the manager is not asked.
    switchPromoButton(Player::player && PromotionManager::canDisplayPlayerPromotions(*Player::player));
}

void MainHud::switchPromoButton(bool hasPromotion) {
    m_PromoButton->setVisible(hasPromotion);
    if (hasPromotion) {
        m_PromoButton->addClickFunction([](ButtonMouseEvent&) { PromotionManager::displayPlayerPromosFromButton(); });
    } else {
        m_PromoButton->removeClickFunction();
    }
}

void MainHud::checkCargo() {
    m_AttackButton->updateDisplay();
}

void MainHud::showCancelPlacementButton() {
    m_CancelPlacementButton->setVisible(true);
}

void MainHud::hideCancelPlacementButton() {
    m_CancelPlacementButton->setVisible(false);
}

bool MainHud::cancelPlacementButtonIsVisible() const {
    return m_CancelPlacementButton->getDisplay()->visible();
}

void MainHud::updateDisplayInternal() {
    m_AttackButton->setVisible(TutorialManager::canSeeAttackButton());
    m_AttackButton->updateDisplay();
    if (const auto group = findChild("ChatButtonOnlyMC")) {
        // Either kind of chat is enough to show the button's group.
        group->setVisible(TutorialManager::showGlobalChat() || AllianceManager::getAlliancesAvailable());
    }
    // Goes before layOutDustBar, which reads the m_CanSeeDustBar worked out here.
    updateBars();
    layOutDustBar();
}

void MainHud::updateBars() {
    // While no bar is known, the call looks them up, draws those it finds and returns, so whether
    // the dust bar shows is first worked out on a later call.
    if (!m_CoinBar && !m_DustBar && !m_FuelBar && !m_StargemsBar) {
        m_FuelBar = getChildElementByDisplayType("FuelBarMC");
        m_CoinBar = getChildElementByDisplayType("CoinBarMC");
        m_DustBar = getChildElementByDisplayType("DustBarMC");
        m_StargemsBar = getChildElementByDisplayType("StarGemBarMC");
        for (const auto& bar : {m_FuelBar, m_CoinBar, m_DustBar, m_StargemsBar}) {
            if (bar) bar->updateDisplay();
        }
        return;
    }
    const Ref<Player> player = Player::player;
    m_CoinBar->updateDisplay();
    // A dust amount of -1 on a loaded player hides the bar. An amount of 0 still shows it, and so
    // does a player who is missing or not loaded yet.
    m_CanSeeDustBar = !(player && player->m_PlayerDataLoaded && player->getDust() == -1);
    if (m_CanSeeDustBar) m_DustBar->updateDisplay();
    m_FuelBar->updateDisplay();
    m_StargemsBar->updateDisplay();
}

void MainHud::layOutDustBar() {
    if (!m_DustBar) return;
    // A whole number of units: a bar 40.7 high moves the others by 40.
    const double shift = std::trunc(m_DustBar->getDisplay()->height());
    const auto move = [&](double dy) {
        // Shifts the fuel and gem bars, which close up over the gap or make room again; the coin
        // bar keeps its place.
        for (const auto& bar : {m_FuelBar, m_StargemsBar}) bar->getDisplay()->setY(bar->getDisplay()->y() + dy);
    };
    // m_ShowWithoutDust records which layout stands, so the shift is applied once per change and
    // not on each redraw. Hiding moves the two bars up by 40 in the example above, and showing
    // moves them down by the same 40.
    if (!m_CanSeeDustBar && !m_ShowWithoutDust) {
        move(-shift);
        m_DustBar->setVisible(false);
        m_ShowWithoutDust = true;
    } else if (m_CanSeeDustBar && m_ShowWithoutDust) {
        move(shift);
        m_DustBar->setVisible(true);
        m_ShowWithoutDust = false;
    }
}

void MainHud::cleanupInternal() {
    HudVariableManager::removeListeners(*this);
    removeVariable(kValuePlayer);
    // The dispatcher does not belong to the HUD, so listeners left on it would still be called
    // after this cleanup.
    DialogManager::dispatcher().removeEventListener(DialogManager::kEventTypeDialogSetActive, this,
                                                    &MainHud::onDialogSetActive);
    DialogManager::dispatcher().removeEventListener(DialogManager::kEventTypeAllDialogClose, this,
                                                    &MainHud::onAllDialogsClosed);
    if (m_AchievementsButton) TutorialManager::removeTarget(kSkillPointsTarget, m_AchievementsButton->getDisplay());
    if (const auto display = getDisplay()) display->removeEventListener(Event::ENTER_FRAME, this, &MainHud::onFrame);
    HudElement::cleanupInternal();
}

}  // namespace driftkin
