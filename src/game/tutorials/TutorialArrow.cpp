/*
 * Shows an arrow symbol and turns it towards a target side. `start` creates the symbol that
 * `setAngle` works on, so it must run before a direction or angle is set.
 */
#include "game/tutorials/TutorialArrow.h"

#include "game/Globals.h"
#include "managers/tutorial/TutorialTargets.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {

namespace {

constexpr char kSymbol[] = "OnboardingRedArrowMC";
constexpr char kExclamation[] = "exclamation";

}  // namespace

void TutorialArrow::start() {
    Sprite::start();
    m_Symbol = display::createSymbol(kSymbol);
    addChild(m_Symbol);
    // Together with the next line, this lets clicks through to what lies beneath the arrow.
    setMouseEnabled(false);
    setMouseChildren(false);
    setScale(Globals::s_GlobalScale);
}

// The unturned symbol points down, so bottom center is 0. Positive angles swing the tip clockwise
// to the left, negative ones to the right. An unknown direction also gives 0.
double TutorialArrow::angleOf(const std::string& direction) {
    using T = TutorialTargets;
    static const std::map<std::string, double, std::less<>> angles = {
        {T::kTargetDirectionBottomCenter, 0},  {T::kTargetDirectionBottomLeft, 60},
        {T::kTargetDirectionBottomRight, -60}, {T::kTargetDirectionTopLeft, 120},
        {T::kTargetDirectionTopRight, -120},   {T::kTargetDirectionTopCenter, 180},
    };
    const auto found = angles.find(direction);
    return found == angles.end() ? 0 : found->second;
}

void TutorialArrow::setDirection(const std::string& direction) {
    setAngle(angleOf(direction));
}

void TutorialArrow::setAngle(double angle) {
    setRotation(angle);
    // The mark turns with its parent, so the opposite angle cancels that: 60 and -60 leave it
    // upright.
    if (const Ref<display::DisplayObject> mark = m_Symbol->getChildByName(kExclamation)) mark->setRotation(-angle);
}

}  // namespace driftkin
