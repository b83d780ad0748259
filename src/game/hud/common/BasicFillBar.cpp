/*
 * Draws a progress bar by setting the width of its "fill" child. At start the symbol's name is
 * looked up in kKinds, which gives the variables to read and the colour; the current value is then
 * listened to, and updates read the three values again and resize the fill. A name outside the
 * table leaves the bindings empty, and the owner calls updateBarWithValue() instead.
 */
#include "game/hud/common/BasicFillBar.h"

#include "game/hud/HudVariableManager.h"

namespace driftkin {
namespace {

using Bar = BasicFillBar;

struct Kind {
    const char* name;
    std::uint32_t color;
    const char* current;
    const char* max;
    // Rows that leave this out measure from 0, as fuel does.
    const char* min = Bar::kValueOfZero;
};

constexpr Kind kKinds[] = {
    {Bar::kFillBarExperience, Bar::kFillBarExperienceColor, "player$getXpTowardNextLevel",
     "player$calcXpForCurrentLevel"},
    {Bar::kFillBarPetAttack, Bar::kFillBarPetAttackColor, "pet$attack", "pet$kPetAttackMax", "pet$kPetAttackMin"},
    {Bar::kFillBarPetDefense, Bar::kFillBarPetDefenseColor, "pet$defense", "pet$kPetDefenseMax", "pet$kPetDefenseMin"},
    {Bar::kFillBarPetHealth, Bar::kFillBarPetHealthColor, "pet$maxHealth", "pet$kPetHealthMax", "pet$kPetHealthMin"},
    {Bar::kFillBarPetSpeed, Bar::kFillBarPetSpeedColor, "pet$speed", "pet$kPetSpeedMax", "pet$kPetSpeedMin"},
    {Bar::kFillBarPetExperienceOne, Bar::kFillBarPetExperienceColor, "info$m_TrainAnimationProgress",
     "pet$kTrainingXpPerLevel"},
    {Bar::kFillBarCraftTimeRemaining, Bar::kFillBarCraftTimeRemainingColor, "timeRemaining", "appointment$getDuration"},
    {Bar::kFillBarAchievementBar, Bar::kFillBarAchievementBarColor, "skillpointtag$currentProgress",
     "skillpointtag$completeCount"},
    {Bar::kFillBarHabitatCapacity, Bar::kFillBarHabitatCapacityColor, "info$currentCapacity", "info$maxCapacity"},
    {Bar::kFillBarFuel, Bar::kFillBarFuelColor, "player$getFuel", "player$getMaxFuel"},
    {Bar::kFillBarDust, Bar::kFillBarDustColor, "player$getDust", "player$getMaxDust"},
    {Bar::kFillBarGameLoad, Bar::kFillBarGameLoadColor, "loadingScreen$getProgress", "loadingScreen$getProgressMax"},
    {Bar::kFillBarLunar, Bar::kFillBarLunarColor, "player$currency", "player$getMaxCurrency"},
    {Bar::kFillBarBestiaryLoad, Bar::kFillBarGameLoadColor, "info$getCurrentLoaded", "info$getAllBeastsCount"},
    {Bar::kFillBarChallengeToken, Bar::kFillBarPetAttackColor, "player$getChallengeTokens",
     "player$getMaxChallengeToken"},
};

}  // namespace

// resize() must come first, since selectKind() colours the fill that it finds.
void BasicFillBar::start() {
    resize();
    selectKind();
    HudElement::start();
}

void BasicFillBar::resize() {
    const auto symbol = getDisplayAsContainer();
    m_Background = symbol->getChildByName("bg");
    m_Fill = symbol->getChildByName("fill");
    if (!m_Background || !m_Fill) throw std::invalid_argument("the bar \"" + symbol->name() + "\" lacks bg or fill");

    // Read the size before the scale is reset: the parts take over the size that the scaled symbol
    // had.
    const double width = symbol->width();
    const double height = symbol->height();
    symbol->setScale(1);
    for (const auto& part : {m_Background, m_Fill, symbol->getChildByName("outline")}) {
        if (!part) continue;
        part->setHeight(height);
        part->setWidth(part == m_Fill ? 0 : width);
    }
}

void BasicFillBar::selectKind() {
    for (const Kind& kind : kKinds) {
        if (m_Display->name() != kind.name) continue;
        m_MinVal = kind.min;
        m_CurrentValue = kind.current;
        m_MaxVal = kind.max;
        colorBar(kind.color);
    }
}

void BasicFillBar::listenForChanges() {
    if (!m_CurrentValue.empty()) HudVariableManager::addListener(*this, m_CurrentValue);
}

void BasicFillBar::initVariablesInternal() {
    HudElement::initVariablesInternal();
    listenForChanges();
}

void BasicFillBar::updateDisplayInternal() {
    updateBar();
}

// The names stay the same but now lead to another object, so the listener is added again.
void BasicFillBar::reformatBar() {
    selectKind();
    listenForChanges();
}

// The marker for zero is no variable, so it is caught before the lookup.
double BasicFillBar::limitOf(const std::string& binding) const {
    return binding == kValueOfZero ? 0 : getShownValue(binding).asNumber();
}

void BasicFillBar::updateBar() {
    if (m_CurrentValue.empty()) return;
    updateBarWithValue(limitOf(m_MinVal), limitOf(m_MaxVal), getShownValue(m_CurrentValue).asNumber());
}

// For a bar 200 wide with limits 0 and 50, a current value of 20 gives 200 * 20 / 50 = 80. A value
// of 60 gives 240, which is cut to the width of the background. Without the NaN test, a value that
// is not a number could pass through the clamp.
void BasicFillBar::updateBarWithValue(double min, double max, double current) {
    if (max - min == 0) return;
    const double width = m_Display->width() * current / (max - min);
    m_Fill->setWidth(std::isnan(width) ? 0 : clampTo(width, 0, m_Background->width()));
}

// Keeps the fill's present transparency under the new colour.
void BasicFillBar::colorBar(std::uint32_t color) {
    m_Fill->setColorTransform(display::ColorTransform::flat(color, m_Fill->alpha()));
}

}  // namespace driftkin
