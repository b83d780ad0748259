/*
 * Steps through the first-time tips on a timer driven by the frame handler, and counts as done
 * when the index reaches the last tip.
 */
#include "game/hud/main/FirstTimePlayerInitialLoadingScreen.h"

#include "managers/tutorial/GameplayTipVO.h"
#include "managers/tutorial/TipsManager.h"
#include "platform/core/Clock.h"

namespace driftkin {

FirstTimePlayerInitialLoadingScreen::FirstTimePlayerInitialLoadingScreen() : m_StartTick(Clock::millis()) {}

bool FirstTimePlayerInitialLoadingScreen::isDone() const {
    // Once counted, a category with no tips is done at once, because the index stays at -1, which
    // is 0 - 1.
    return m_NumTips >= 0 && m_TipNumber == m_NumTips - 1;
}

void FirstTimePlayerInitialLoadingScreen::onFrame() {
    LoadingScreen::onFrame();
    const bool hadTip = m_Tip.has_value();
    if (!hadTip || Clock::millis() - m_StartTick >= s_MilliSecondsPerTip) {
        if (auto next = nextTip()) {
            m_Tip = std::move(next);
            m_StartTick = Clock::millis();
        }
    }
    // The base class has already redrawn this frame, so this shows the first tip without waiting
    // for the next one.
    if (hadTip != m_Tip.has_value()) updateDisplay();
}

std::optional<std::string> FirstTimePlayerInitialLoadingScreen::nextTip() {
    if (!TipsManager::inited()) return std::nullopt;
    if (m_NumTips < 0) m_NumTips = TipsManager::getNumTipsByCategory(TipsManager::kCategoryFirstTime);
    // The index stops at the last tip: three tips give 0, 1, 2, 2.
    m_TipNumber = std::min(m_NumTips - 1, m_TipNumber + 1);
    const auto chosen = TipsManager::getTipByCategoryAndIndex(TipsManager::kCategoryFirstTime, m_TipNumber);
    if (!chosen) return std::nullopt;
    return chosen->tipText;
}

}  // namespace driftkin
