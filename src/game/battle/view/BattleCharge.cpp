/*
 * Shows a blow as a shaft that grows towards its target with a tip at the front, using art
 * borrowed from a shared pool. setLength comes first, then update redraws the blow on each call
 * until attackDone answers true, and destroy hands the art back.
 */
#include "game/battle/view/BattleCharge.h"

#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "game/Globals.h"

namespace driftkin {

namespace {

constexpr char kShaftAnim[] = "idle";

/// Every blow of an element shows the same art, so a blow takes the art that an earlier one left, built and loaded.
Ref<Model> chargeArt(const std::string& file, const std::string& anim) {
    // An attacker without this effect gets no art, and the later steps skip the null piece.
    if (file.empty()) return nullptr;
    const double scale = Globals::s_GlobalScale;
    return ModelManager::acquireModelFromSimplePool(BattleCharge::kPool, file, anim,
                                                    {.scaleX = scale, .scaleY = scale});
}

}  // namespace

BattleCharge::BattleCharge(const BattleAttackInfo& attackInfo) : m_AttackInfo(attackInfo) {
    if (IBattleAttacker* attacker = m_AttackInfo.getAttacker()) {
        m_Shaft = chargeArt(attacker->getShaftEffect(), kShaftAnim);
        m_Tip = chargeArt(attacker->getTipEffect(), "");
    }
    if (m_Shaft) addChild(m_Shaft);
    if (m_Tip) addChild(m_Tip);
}

void BattleCharge::setLength(double distance) {
    m_Length = distance + kShaftAttackerOffset;
    draw(0);
}

void BattleCharge::draw(double ratio) {
    // The update count caps the growth at 0, then a half, then the full length over the first
    // three updates, so even a late blow is seen to grow.
    const double share = std::clamp(std::min(m_UpdateCount / 2.0, ratio), 0.0, 1.0);
    double length = m_Length * share;
    // A tiny length keeps the shaft's scale from becoming zero.
    if (length == 0) length = 0.0001;
    // Bounds in an art's own space leave out its own scale.
    if (m_Shaft && m_Shaft->getIsLoaded()) {
        const Rect natural = m_Shaft->getBounds(m_Shaft.get());
        if (natural.width > 0) {
            const double stretch = length / natural.width;
            m_Shaft->setDynamicScale(stretch, 3);
            // Taking off the stretched natural.x puts the art's left edge at
            // -kShaftAttackerOffset, wherever its own origin lies.
            m_Shaft->setX(-kShaftAttackerOffset - natural.x * stretch);
            m_Shaft->setY(-(natural.y + natural.height / 2) * 3);
        }
    }
    if (m_Tip && m_Tip->getIsLoaded()) {
        const double squeeze = 0.4 + 0.6 * share;
        m_Tip->setDynamicScale(squeeze, 1);
        const Rect natural = m_Tip->getBounds(m_Tip.get());
        // This puts the tip's right edge at length, while the tip widens from 0.4 to its full
        // width.
        m_Tip->setX(length - natural.width * squeeze - natural.x * squeeze);
        m_Tip->setY(-(natural.y + natural.height / 2));
    }
}

void BattleCharge::update(int time) {
    const int remaining = std::max(m_AttackInfo.m_AttackTime - time, 0);
    // Earlier than kFlightTicks before the hit the ratio is negative, and draw clamps it to 0.
    draw(1 - remaining / static_cast<double>(kFlightTicks));
    ++m_UpdateCount;
}

bool BattleCharge::attackDone(int time) const {
    // More than two updates means that the full length has been allowed at least once.
    return time > m_AttackInfo.m_AttackTime && m_UpdateCount > 2;
}

void BattleCharge::destroy() {
    for (Ref<Model>* art : {&m_Shaft, &m_Tip}) {
        if (!*art) continue;
        (*art)->removeFromParent();
        // Another blow may take the art from here on, so the reference is dropped, which also
        // makes a second call harmless.
        ModelManager::releaseModelToSimplePool(kPool, **art);
        art->reset();
    }
}

}  // namespace driftkin
