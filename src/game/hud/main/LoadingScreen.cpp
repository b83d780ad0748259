/*
 * Shows a splash picture, a progress gauge and a tip while the game loads. Start puts the shared
 * splash behind the other children and lays them out for the stage; after that a stage frame
 * listener redraws the screen, and the redraw reads progress and tip afresh. Progress joins
 * start-up and game loading into one figure during the first load, and follows the game's loading
 * alone later. Subclasses can replace the tip, the frame step and the test for being done.
 */
#include "game/hud/main/LoadingScreen.h"

#include "game/Globals.h"
#include "game/hud/common/BasicFillBar.h"
#include "game/screen/Game.h"
#include "managers/InitManager.h"
#include "managers/tutorial/GameplayTipVO.h"
#include "managers/tutorial/TipsManager.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

constexpr int kNarrowStageWidth = 960;
constexpr int kWideStageWidth = 1136;
constexpr int kDesignStageWidth = 1024;

/// One picture for the whole run, handed from screen to screen.
Ref<display::DisplayObject> s_LoadingScreenSplashToSize;

Ref<display::DisplayObject> makeSplash() {
    const int width = Globals::nativeStage->stageWidth();
    // The 1136-wide picture is cropped evenly here: it overhangs by 1136 - 960 = 176, and moving
    // it left by 88 hides half of that on each side.
    if (width == kNarrowStageWidth) {
        auto splash = display::createSymbol("splash1136");
        splash->setX(-LoadingScreen::kNarrowSplashShift);
        return splash;
    }
    if (width == kWideStageWidth) return display::createSymbol("splash1136");
    if (width == kDesignStageWidth) return display::createSymbol("splash1024");
    // Any other stage size gets this picture stretched to fit, each axis on its own, so its
    // proportions may change.
    auto splash = display::createSymbol("splashHiRes");
    splash->setWidth(width);
    splash->setHeight(Globals::nativeStage->stageHeight());
    return splash;
}

Ref<display::DisplayObject> loadingDisplay() {
    auto display = display::createSymbol(LoadingScreen::kSymbol);
    display->setName("loadingHud");
    return display;
}

}  // namespace

LoadingScreen::LoadingScreen() : Dialog(*loadingDisplay()) {}

void LoadingScreen::start() {
    Dialog::start();
    placeSplash();
}

void LoadingScreen::describe(Members<LoadingScreen>& m) {
    m.getter("getProgress", &LoadingScreen::getProgress)
        .getter("getProgressMax", &LoadingScreen::getProgressMax)
        .getter("tip", [](LoadingScreen& screen) { return screen.tip().value_or(""); });
}

void LoadingScreen::initVariablesInternal() {
    addVariable(this, kValueLoadingScreen);
    Dialog::initVariablesInternal();
    Globals::nativeStage->addEventListener(Event::ENTER_FRAME, this, &LoadingScreen::onFrame);
}

void LoadingScreen::cleanupInternal() {
    removeVariable(kValueLoadingScreen);
    // The stage outlives the screen, so the listener has to go with it.
    Globals::nativeStage->removeEventListener(Event::ENTER_FRAME, this, &LoadingScreen::onFrame);
    Dialog::cleanupInternal();
}

void LoadingScreen::positionDisplay() {
    // The children are placed in stage coordinates by layOut, which holds only while the display
    // itself sits at the stage's corner.
    m_Display->setPosition(0, 0);
}

void LoadingScreen::onFrame() {
    updateDisplay();
}

void LoadingScreen::updateDisplayInternal() {
    Dialog::updateDisplayInternal();
    // The plate only frames a tip: before one is chosen it would stand empty over the gauge.
    if (const auto plate = getDisplayAsContainer()->getChildByName("bg"))
        plate->setVisible(!tip().value_or("").empty());
}

// ---- The splash and the layout ----

void LoadingScreen::placeSplash() {
    if (!s_LoadingScreenSplashToSize) s_LoadingScreenSplashToSize = makeSplash();
    // Index 0 puts the picture behind the gauge, the plate and the tip.
    getDisplayAsContainer()->addChildAt(s_LoadingScreenSplashToSize, 0);
    layOut();
}

void LoadingScreen::layOut() {
    const auto container = getDisplayAsContainer();
    const auto gauge = container->getChildByName(BasicFillBar::kFillBarGameLoad);
    // The tip and the plate are placed from the gauge's top edge, so without a gauge there is
    // nothing to place them by.
    if (!gauge) return;
    const double scale = Globals::s_GlobalScale;
    const double width = Globals::nativeStage->stageWidth();
    const double height = Globals::nativeStage->stageHeight();
    gauge->setScale(scale, scale);
    gauge->setPosition((width - gauge->width()) / 2, height - gauge->height() - kGaugeMargin);
    if (const auto tipText = container->getChildByName("loadingTip")) {
        tipText->setScale(scale, scale);
        tipText->setPosition(width / 2, gauge->y() - tipText->height());
    }
    if (const auto plate = container->getChildByName("bg")) {
        // This multiplies the plate's own scale, where the gauge and the text have theirs
        // replaced, so laying out the same display twice would scale the plate twice.
        plate->setScale(plate->scaleX() * scale, plate->scaleY() * scale);
        plate->setPosition((width - plate->width()) / 2, gauge->y() - plate->height());
    }
}

// ---- What it shows ----

double LoadingScreen::getProgress() const {
    const auto game = Game::getInstance();
    const double gameShare = game ? game->getLoadingProgress() / game->getLoadingProgressCap() : 0;
    if (!game || game->isInitialLoad()) {
        // With start-up complete and the game half loaded this gives 30 + 70 * 0.5 = 65. Without a
        // game screen the second part is 0, so the gauge stays within the first 30.
        return kInitShare * InitManager::percentComplete() + (kProgressMax - kInitShare) * gameShare;
    }
    return kProgressMax * gameShare;
}

std::optional<std::string> LoadingScreen::tip() {
    // A tip is chosen once and then kept, so the redraw on each frame does not change the text.
    if (!m_Tip && TipsManager::inited()) {
        const auto chosen = TipsManager::getTipFromCategory(TipsManager::kCategoryLoadingScreens, false);
        if (chosen) m_Tip = chosen->tipText;
    }
    return m_Tip.value_or("");
}

void LoadingScreen::frameUpdateDisplayRecursive() {
    // Parents first, each widget alone, at once: the frame driver calls this while the deferred redraw is stopped.
    std::vector<Ref<HudElement>> pending{this};
    // The list grows while it is walked, so it is indexed: adding an element may move the storage
    // and invalidate iterators. Children are read after their parent's redraw, which includes
    // those that the redraw creates.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        pending[i]->frameUpdateDisplay();
        for (const auto& child : pending[i]->childElements()) pending.push_back(child);
    }
}

}  // namespace driftkin
