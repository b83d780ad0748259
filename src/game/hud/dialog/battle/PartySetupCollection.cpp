/*
 * Binds pets to the portrait slots and slides the portraits one at a time, driven by the stage's
 * ENTER_FRAME event. The in and out setups place the portraits and choose their end positions,
 * then onFrame moves a single portrait until its count is up and goes on to the next. After the
 * last one the listener is removed and the finish event is dispatched. The side must be set before
 * either slide, because it decides which screen edge is used.
 */
#include "game/hud/dialog/battle/PartySetupCollection.h"

#include "engine/objects/Monster.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/hud/common/HudText.h"
#include "platform/display/Stage.h"

namespace driftkin {
namespace {

constexpr char kSlotPrefix[] = "party";
constexpr char kPowerText[] = "partyPower";

std::string slotName(int slot) {
    return kSlotPrefix + std::to_string(slot);
}

}  // namespace

void PartySetupCollection::setPartyPets(const std::vector<Ref<Monster>>& pets) {
    // Entries past the sixth are ignored, and a list of four leaves slots 4 and 5 as they were.
    for (std::size_t i = 0; i < pets.size() && i < kSlotCount; ++i) {
        addVariable(pets[i], kValuePet, slotName(static_cast<int>(i)));
    }
    updateDisplay();
}

void PartySetupCollection::removeGivenPets() {
    for (int slot = 0; slot < kSlotCount; ++slot) removeVariable(kValuePet, slotName(slot));
    updateDisplay();
}

int PartySetupCollection::partyPower() const {
    int power = 0;
    for (const auto& portrait : m_AllPartySlots) {
        if (const auto pet = portrait->getObject<Monster>(kValuePet)) power += pet->power();
    }
    return power;
}

void PartySetupCollection::initVariablesInternal() {
    HudElement::initVariablesInternal();
    m_AllPartySlots.clear();
    m_InitialPositions.clear();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const Ref<HudElement> portrait = getChildElementByName(slotName(slot));
        if (!portrait) throw std::runtime_error("PartySetupCollection: the symbol has no " + slotName(slot));
        m_AllPartySlots.push_back(portrait);
        // The layout's x is recorded here, before a slide moves the portrait; both slides rely on
        // it as the resting place.
        m_InitialPositions.push_back(portrait->getDisplay()->x());
    }
    m_EndingPositions = m_InitialPositions;
    m_PowerText = findChild<HudText>(kPowerText);
    if (m_PowerText) m_PowerText->setText(Utils::numberWithCommas(partyPower()));
}

void PartySetupCollection::updateDisplayInternal() {
    if (m_PowerText) m_PowerText->setText(Utils::numberWithCommas(partyPower()));
}

double PartySetupCollection::offScreenX(const HudElement& portrait) const {
    const auto display = portrait.getDisplay();
    const auto parent = display->parent();
    // The x is worked out in stage coordinates, then converted to the parent's, which setX
    // expects. A portrait 50 wide starts at -80 for the attacker, fully outside the left edge; on
    // a stage 800 wide the other side starts at 830. A side that was never set also takes the
    // right edge.
    const double screenX = m_WhichSide == kSideAttacker
                               ? -kAnimationStartingPositionPadding - display->getBounds(nullptr).width
                               : Globals::nativeStage->stageWidth() + kAnimationStartingPositionPadding;
    if (!parent) return screenX;
    const Point here = parent->localToGlobal({display->x(), display->y()});
    return parent->globalToLocal({screenX, here.y}).x;
}

void PartySetupCollection::setupAndExecuteAnimationIn() {
    for (std::size_t i = 0; i < m_AllPartySlots.size(); ++i) {
        m_EndingPositions[i] = m_InitialPositions[i];
        m_AllPartySlots[i]->getDisplay()->setX(offScreenX(*m_AllPartySlots[i]));
    }
    m_IsGoingIn = true;
    startAnimation();
}

void PartySetupCollection::setupAndExecuteAnimationOut() {
    for (std::size_t i = 0; i < m_AllPartySlots.size(); ++i) {
        // Puts the portrait back at its layout place first, so a slide-in that was cut short does
        // not leave it halfway.
        m_AllPartySlots[i]->getDisplay()->setX(m_InitialPositions[i]);
        m_EndingPositions[i] = offScreenX(*m_AllPartySlots[i]);
    }
    m_IsGoingIn = false;
    startAnimation();
}

void PartySetupCollection::startAnimation() {
    m_FrameCounter = 0;
    m_ObjectOrderCounter = 0;
    // A restart during a slide resets the counters but must not add the listener again.
    if (!m_IsExecutingAnimation)
        Globals::nativeStage->addEventListener(Event::ENTER_FRAME, this, &PartySetupCollection::onFrame);
    m_IsExecutingAnimation = true;
}

void PartySetupCollection::stopAnimation() {
    if (m_IsExecutingAnimation) {
        Globals::nativeStage->removeEventListener(Event::ENTER_FRAME, this, &PartySetupCollection::onFrame);
    }
    m_IsExecutingAnimation = false;
}

void PartySetupCollection::onFrame() {
    if (m_AllPartySlots.size() != kSlotCount) return stopAnimation();
    ++m_FrameCounter;
    // Sliding in follows kAnimationOrder, slots 3, 4, 5, 0, 1, 2; sliding out walks it backwards,
    // 2, 1, 0, 5, 4, 3.
    const int order = m_IsGoingIn ? m_ObjectOrderCounter : kSlotCount - 1 - m_ObjectOrderCounter;
    const auto slot = static_cast<std::size_t>(kAnimationOrder[static_cast<std::size_t>(order)]);
    const auto display = m_AllPartySlots[slot]->getDisplay();
    const double target = m_EndingPositions[slot];
    // Counts 1 to 3 ease from the current x over the distance still left, and count 4 sets the
    // target exactly. Six portraits therefore take 24 frames.
    if (m_FrameCounter < kAnimationFrameCount) {
        display->setX(
            MathUtils::easeOutQuadratic(m_FrameCounter, kAnimationFrameCount, display->x(), target - display->x()));
        return;
    }
    display->setX(target);
    m_FrameCounter = 0;
    if (++m_ObjectOrderCounter < kSlotCount) return;
    // Stopping comes before the event, so a handler that starts the next slide does not have it
    // stopped again here.
    stopAnimation();
    Event finished(kEventFinishPartySetupAnimation);
    dispatchEvent(finished);
}

void PartySetupCollection::cleanupInternal() {
    stopAnimation();
    removeGivenPets();
    m_AllPartySlots.clear();
    m_PowerText = nullptr;
    HudElement::cleanupInternal();
}

}  // namespace driftkin
