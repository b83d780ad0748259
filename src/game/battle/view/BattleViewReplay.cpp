/*
 * Shows a battle with an exit button above it and ends the simulation when that button is tapped
 * or the Android back key is pressed. The constructor registers the view in a static weak pointer,
 * and both ways out, as well as destroy, withdraw it again. Leaving does not remove the button;
 * destroy does that.
 */
#include "game/battle/view/BattleViewReplay.h"

#include "engine/display/GpuUtils.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/battle/simulation/TimeActiveSimulation.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/scene/Events.h"
#include "platform/scene/Stage.h"

namespace driftkin {

namespace {

constexpr char kExitSymbol[] = "CancelButtonMC";

}  // namespace

BattleViewReplay::BattleViewReplay(TimeActiveSimulation& simulation, const Ref<StartBattleOptionsVO>& options)
    : BattleView(simulation, options) {
    // The container is made even when the symbol is missing, so the placing and the listener below
    // still have an object to work on.
    m_ExitButton = make<scene::Container>();
    if (display::hasSymbol(kExitSymbol)) {
        m_ExitButton->addChild(GpuUtils::fromClassicDisplayObject(*display::createSymbol(kExitSymbol)));
    } else {
        Debug::error(fmt::format("The symbol {} is missing", kExitSymbol));
    }
    m_TouchableHud->addChild(m_ExitButton);
    m_ExitButton->setScaleX(m_ExitButton->scaleX() * Globals::s_GlobalScale);
    m_ExitButton->setScaleY(m_ExitButton->scaleY() * Globals::s_GlobalScale);
    // The width is read after scaling, so the centring takes the scale into account: a button 200
    // wide on a stage of 800 stands at 300.
    m_ExitButton->setPosition(Globals::stage->stageWidth() / 2.0 - m_ExitButton->width() / 2,
                              Globals::stage->stageHeight() - kExitButtonBottom);
    m_ExitButton->addEventListener(scene::TouchEvent::kTouch, this, &BattleViewReplay::onExitTouch);
    s_BattleViewReplay = this;
}

void BattleViewReplay::stopBeingCurrent() {
    // Withdraws only its own registration; if another replay view has since taken the pointer,
    // that one stays.
    if (s_BattleViewReplay.get() == this) s_BattleViewReplay.reset();
}

void BattleViewReplay::onExitTouch(const scene::TouchEvent& event) {
    if (DialogManager::hasDialog() || !m_ExitButton) return;
    if (!event.getTouch(*m_ExitButton, scene::TouchPhase::kEnded)) return;
    m_Simulation.endBattle();
    stopBeingCurrent();
}

void BattleViewReplay::onAndroidBackButton() {
    m_Simulation.endBattle();
    if (const Ref<Game> game = Game::getInstance(); game && game->m_Battle) game->m_Battle->setBattleEnded();
    stopBeingCurrent();
}

void BattleViewReplay::destroy() {
    BattleView::destroy();
    if (m_ExitButton) {
        m_ExitButton->removeEventListener(scene::TouchEvent::kTouch, this, &BattleViewReplay::onExitTouch);
        m_ExitButton->removeFromParent(true);
        // The null pointer makes a second destroy skip this block and onExitTouch return at once.
        m_ExitButton.reset();
    }
    stopBeingCurrent();
}

}  // namespace driftkin
