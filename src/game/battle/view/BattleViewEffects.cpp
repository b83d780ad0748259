/*
 * Turns battle events into sights and sounds, then advances them until they are done. An event
 * handler checks that its event carries what it needs and starts a charge, pooled effect or popup,
 * which goes both onto a display layer and into a list. The update methods walk those lists and
 * take finished entries out of both places. Charges run on battle time and stop with a pause,
 * while popups and shaking run on continuous time. Effect models are borrowed and must go back to
 * the pool in a neutral state.
 */
#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/vo/FilenameTagVO.h"
#include "engine/vo/MonsterSkillVO.h"
#include "engine/vo/MonsterStatusVO.h"
#include "game/Globals.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/battle/entities/BattleStatusEffect.h"
#include "game/battle/entities/BattleTreasure.h"
#include "game/battle/simulation/BattleAttackInfo.h"
#include "game/battle/simulation/BattleSkill.h"
#include "game/battle/simulation/TimeActiveSimulation.h"
#include "game/battle/view/BattleCharge.h"
#include "game/battle/view/BattleStatChange.h"
#include "game/battle/view/BattleView.h"
#include "game/battle/view/ViewEntity.h"
#include "game/hud/homeworld/LunarAnimation.h"
#include "managers/battle/ElementManager.h"
#include "managers/battle/ElementVO.h"
#include "managers/data/DeviceCapabilitiesManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/sound/SoundManager.h"
#include "platform/scene/Stage.h"

// What the battle shows and plays when something happens: charges, impacts, skill art, popups and the frenzy.

namespace driftkin {

namespace {

constexpr char kImpactAnim[] = "idle";
// Both limits are tested with a strict greater-than, so a share of exactly 0.5 is medium and
// exactly 0.2 is small.
constexpr double kLargeImpact = 0.5;
constexpr double kMediumImpact = 0.2;
constexpr double kChargeFadeStep = 0.04;
constexpr int kNoSound = -1;

}  // namespace

ModelParams BattleView::statPopupImageOptions() {
    return BattleStatChange::s_ImageLoadOptions;
}

// Stores an end time, so a second hit during a shake moves the end further out rather than adding
// another full shake.
void BattleView::shakeEntity(BattleEntity& entity) {
    if (const Ref<ViewEntity> graphic = getEntityGraphic(entity))
        graphic->m_EndShakeTime = m_Simulation.getContinuousTime() + kShakeFrameTime;
}

// ---- Charges ----

void BattleView::onStartAttack(const BattleEvent& event) {
    if (!event.m_AttackInfo) return;
    const BattleAttackInfo& blow = *event.m_AttackInfo;
    IBattleAttacker* attacker = blow.getAttacker();
    BattleEntity* attackerEntity = attacker ? &attacker->entity() : nullptr;
    BattleEntity& defender = blow.getDefender().entity();
    const Ref<ViewEntity> from = attackerEntity ? getEntityGraphic(*attackerEntity) : nullptr;
    const Ref<ViewEntity> to = getEntityGraphic(defender);
    if (from && to) {
        // The charge starts at the attacker and is stretched and turned towards the defender. With
        // dx 300 and dy 400 its length is 500 and its rotation about 0.93 radians.
        const double dx = to->x() - from->x();
        const double dy = to->y() - from->y();
        const Ref<BattleCharge> charge = make<BattleCharge>(blow);
        charge->setPosition(from->x(), from->y());
        charge->setLength(std::sqrt(dx * dx + dy * dy));
        charge->setRotation(std::atan2(dy, dx));
        m_DisplayEffects->addChild(charge);
        m_AttackCharges.push_back(charge);
    }

    const Ref<ElementVO> element = attacker ? ElementManager::getElement(attacker->getElementId()) : nullptr;
    if (element && element->m_AttackSoundId != kNoSound) {
        SoundManager::playById(element->m_AttackSoundId);
    } else {
        SoundManager::play(kAttackStartSound);
    }
    if (attackerEntity) removeReadyText(*attackerEntity);
}

void BattleView::removeCharge(std::size_t index) {
    const Ref<BattleCharge> charge = m_AttackCharges[index];
    m_AttackCharges.erase(m_AttackCharges.begin() + static_cast<std::ptrdiff_t>(index));
    // Its art goes back to the pool before the charge is disposed, which would dispose the art with it.
    charge->destroy();
    charge->removeFromParent(true);
}

void BattleView::updateCharges() {
    if (m_Simulation.isBattlePaused()) return;
    const int time = m_Simulation.getBattleTime();
    // The index advances only past a charge that stays; after a removal the next one has moved
    // into the same slot and would be skipped.
    for (std::size_t index = 0; index < m_AttackCharges.size();) {
        const Ref<BattleCharge> charge = m_AttackCharges[index];
        charge->update(time);
        if (charge->attackDone(time)) {
            SoundManager::play(kAttackHitSound);
            removeCharge(index);
            continue;
        }
        // Once the battle is over, a charge that has not landed fades a step per call and is
        // removed on the call after its alpha reaches zero.
        if (m_Simulation.isBattleEnded()) {
            if (charge->alpha() <= 0) {
                removeCharge(index);
                continue;
            }
            charge->setAlpha(std::max(charge->alpha() - kChargeFadeStep, 0.0));
        }
        ++index;
    }
}

// ---- One-shot effects ----

Ref<Model> BattleView::addEffect(const std::string& file, const std::string& animation,
                                 const scene::DisplayObject& graphic) {
    // Null tells the caller that nothing is shown, so it must be checked before the effect is
    // changed.
    if (file.empty()) return nullptr;
    const Ref<Model> effect =
        ModelManager::acquireModelFromSimplePool(kPoolEffects, file, animation, {.scaleX = 1, .scaleY = 1});
    effect->playFromFrame(0);
    effect->setPosition(graphic.x(), graphic.y());
    m_DisplayEffects->addChild(effect);
    m_Effects.push_back(effect);
    return effect;
}

// An effect ends when its animation has completed once. The loop walks a copy, because entries are
// erased from m_Effects on the way.
void BattleView::updateEffects() {
    for (const Ref<Model>& effect : std::vector(m_Effects)) {
        if (effect->getCompleteCount() <= 0) continue;
        effect->removeFromParent();
        std::erase(m_Effects, effect);
        // The completion test above reads this count; left as it is, it could make a reused model
        // look finished at once.
        effect->resetCompleteCount();
        // A skill may have tinted it; the next one to take it from the pool must not inherit the colour.
        effect->setTint(1, 1, 1);
        ModelManager::releaseModelToSimplePool(kPoolEffects, *effect);
    }
}

// ---- Damage, skills, statuses, heals ----

void BattleView::onTakeDamage(const BattleEvent& event) {
    if (event.m_AttackInfo) showDamage(*event.m_AttackInfo);
}

// Shaking and impact art need a graphic, but a monster's damage number does not, since it is
// placed by grid position.
void BattleView::showDamage(const BattleAttackInfo& blow) {
    BattleEntity& defender = blow.getDefender().entity();
    const Ref<ViewEntity> graphic = getEntityGraphic(defender);
    if (graphic) {
        if (defender.isActive()) shakeEntity(defender);
        if (IBattleAttacker* attacker = blow.getAttacker()) {
            std::string impact;
            if (DeviceCapabilitiesManager::isLowMemory()) {
                impact = attacker->getAttackImpactMediumEffect();
            } else {
                // The share is a fraction: 0.6 gives the large effect, 0.3 the medium one and 0.1
                // the small one.
                const double share = blow.percentDamage();
                impact = share > kLargeImpact    ? attacker->getAttackImpactLargeEffect()
                         : share > kMediumImpact ? attacker->getAttackImpactMediumEffect()
                                                 : attacker->getAttackImpactSmallEffect();
            }
            if (!impact.empty()) addEffect(impact, kImpactAnim, *graphic);
        }
    }
    if (defender.asMonster())
        showStatChange(defender, "-" + std::to_string(static_cast<long>(roundHalfUp(blow.getFinalDamage()))), "");
    // A chest's picture follows its remaining hits, and the lunar that the hit took bursts from it.
    if (BattleTreasure* chest = defender.asTreasure(); chest && graphic) {
        graphic->updateFilename();
        const auto burst = make<LunarAnimation>(chest->m_LastHitAmount, LunarAnimation::kAnimationStateExplode);
        const Point at = getScreenPosition(defender.getSide(), defender.getPosition());
        burst->setPosition(at.x, at.y);
        m_LunarAnimations.push_back(burst);
        m_TouchableHud->addChild(burst);
    }
}

void BattleView::onApplySkill(const BattleEvent& event) {
    if (event.m_Skill) showSkill(event);
}

void BattleView::showSkill(const BattleEvent& event) {
    const BattleSkill& skill = *event.m_Skill;
    const MonsterSkillVO& definition = skill.getSkill();
    // Every entry names its own target, so one skill can put art on several entities. An entry
    // without a file, target or graphic is passed over, and the sounds play regardless.
    for (const Ref<MonsterSkillEffectVO>& entry : definition.m_Effects) {
        if (!entry || !entry->m_Filename) continue;
        BattleEntity* entity = skill.getTarget(entry->m_Target);
        const Ref<ViewEntity> graphic = entity ? getEntityGraphic(*entity) : nullptr;
        if (!graphic) continue;
        const Ref<Model> effect = addEffect(FilenameTagVO::pathOf(entry->m_Filename), entry->m_Anim, *graphic);
        // The tint is packed as 0xRRGGBB and split into channels from 0 to 1: 0xFF8000 becomes 1,
        // about 0.5 and 0. The mark for no tint is tested first, because the masks would turn it
        // into a colour too.
        if (effect && entry->m_Tint != MonsterSkillEffectVO::kNoTint) {
            const auto tint = static_cast<std::uint32_t>(entry->m_Tint);
            effect->setTint(((tint >> 16) & 0xFF) / 255.0, ((tint >> 8) & 0xFF) / 255.0, (tint & 0xFF) / 255.0);
        }
    }
    for (const int sound : definition.m_Sounds) SoundManager::playById(sound);
}

void BattleView::onApplyStatus(const BattleEvent& event) {
    if (event.m_Status) showStatus(event);
}

void BattleView::showStatus(const BattleEvent& event) {
    const BattleStatusEffect& status = *event.m_Status;
    BattleEntity* carrier = status.getTarget();
    if (!carrier) return;
    const MonsterStatusVO& definition = status.getStatus();
    // A status can raise both popups; showStatChange then gives the second a later start, so they
    // do not appear together.
    if (definition.m_ShowPopup) {
        const std::string icon = definition.m_StatusIcon ? FilenameTagVO::pathOf(definition.m_StatusIcon) : "";
        showStatChange(*carrier, LocalizationManager::msg(definition.m_PopupString), icon);
    }
    if (definition.m_PowerPopup) {
        // Rounded before the test, so a gain of 0.4 shows nothing and 0.5 shows +1. A loss shows
        // nothing either.
        const long delta = std::lround(status.getPowerDelta());
        if (delta > 0)
            showStatChange(*carrier, "+" + std::to_string(delta) + " " + LocalizationManager::msg("POW"), "");
    }
}

void BattleView::onTakeHeal(const BattleEvent& event) {
    if (event.m_TargetEntity && event.m_Heal > 0) {
        showStatChange(*event.m_TargetEntity,
                       "+" + std::to_string(event.m_Heal) + " " + LocalizationManager::msg("HEALTH"), "");
    }
}

// ---- Popups ----

void BattleView::showStatChange(BattleEntity& entity, const std::string& text, const std::string& iconFile) {
    // Popups of one entity queue up in time: each takes the later of now and the start reserved by
    // the one before, then reserves the next start. If the delay were 300, two popups raised at
    // 1000 would start at 1000 and 1300, and a third raised at 2000 would start at once, as the
    // reserved 1600 has passed.
    int start = m_Simulation.getContinuousTime();
    if (const auto next = m_EntityStatusStartTime.find(&entity); next != m_EntityStatusStartTime.end())
        start = std::max(start, next->second);
    m_EntityStatusStartTime[&entity] = start + BattleStatChange::kDelayTime;

    const Ref<BattleStatChange> popup = make<BattleStatChange>(text, iconFile);
    popup->setStartTime(start);
    const Point point = getScreenPosition(entity.getSide(), entity.getPosition());
    popup->setPosition(point.x, point.y);
    m_DisplayHud->addChild(popup);
    m_StatusNumbers.push_back(popup);
}

void BattleView::updatePopups() {
    const int time = m_Simulation.getContinuousTime();
    for (const Ref<BattleStatChange>& popup : std::vector(m_StatusNumbers)) {
        popup->update(time);
        if (!popup->isComplete(time)) continue;
        std::erase(m_StatusNumbers, popup);
        popup->cleanup();
        popup->removeFromParent(true);
    }
}

void BattleView::removeAllPopups() {
    for (const Ref<BattleStatChange>& popup : std::exchange(m_StatusNumbers, {})) {
        popup->cleanup();
        popup->removeFromParent(true);
    }
    // The reserved starts go as well, or a new popup could wait behind ones that are no longer
    // shown.
    m_EntityStatusStartTime.clear();
}

// ---- Lunar frenzy ----

void BattleView::onLunarFrenzy(const BattleEvent& /*event*/) {
    // The speed button is hidden even when the animation is missing or turned off.
    if (m_LunarFrenzy && m_ShowLunarFrenzy) {
        addChild(m_LunarFrenzy);
        m_LunarFrenzy->playFromFrame(0);
        m_LunarFrenzy->setPosition(Globals::stage->stageWidth() / 2.0, Globals::stage->stageHeight() / 2.0);
        m_LunarFrenzy->addEventListener(Model::kEventAnimComplete, this, &BattleView::onFrenzyComplete);
        SoundManager::play(kLunarFrenzySound);
    }
    hideSpeedButton();
}

void BattleView::onFrenzyComplete() {
    // The listener goes with each showing, so a later frenzy registers it afresh. The model is
    // detached but kept for that next time.
    m_LunarFrenzy->removeEventListener(Model::kEventAnimComplete, this, &BattleView::onFrenzyComplete);
    m_LunarFrenzy->removeFromParent();
}

}  // namespace driftkin
