/*
 * Shows a chest as locked, waiting or already opened, and plays the opening in which the reward
 * grows out of it. showLock only stores its flag for initVariablesInternal, so it has to be called
 * before that. The bound reward decides the rest: loot goes to the bonus display as an item, a
 * game variable as an image and a number. showReward starts the clip and onFrame follows it to the
 * last frame, with m_Opening telling whether the listener is attached.
 */
#include "game/hud/dialog/missions/DailyBonusChest.h"

#include "engine/tags/RewardTag.h"
#include "game/hud/HudValueNames.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Events.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"

namespace driftkin {

using display::DisplayObject;
using display::DisplayObjectContainer;
using display::MovieClip;

DailyBonusChest::DailyBonusChest(DisplayObject& display, const Ref<HudElement>& parent) : HudElement(display, parent) {}

void DailyBonusChest::start() {
    HudElement::start();
    // A tap on the lock, the chest or the reward is a tap on the chest.
    if (const auto container = getDisplayAsContainer()) container->setMouseChildren(false);
}

void DailyBonusChest::showLock(bool locked) {
    m_Locked = locked;
}

Ref<RewardTag> DailyBonusChest::reward() const {
    return getObject<RewardTag>(HudValueNames::kValueReward);
}

MovieClip& DailyBonusChest::chest() const {
    return *getDisplayAsContainer()->getChildByName<MovieClip>(kChest);
}

DisplayObject& DailyBonusChest::bonus() const {
    return *getDisplayAsContainer()->getChildByName(kBonus);
}

void DailyBonusChest::initVariablesInternal() {
    const Ref<RewardTag> bound = reward();
    addVariable(bound && bound->m_Type == RewardTag::kRewardTypeLoot ? Value(bound) : Value(), kBonusItem, kBonus);
    HudElement::initVariablesInternal();
    DisplayObject& shown = bonus();
    shown.setVisible(false);
    shown.setScale(0, 0);
    if (bound) showBonusOf(*bound);
    chest().gotoAndStop(1);
    if (const auto lock = getDisplayAsContainer()->getChildByName(kLock)) lock->setVisible(m_Locked);
    // Unlocked and without a reward, the chest stands at its last frame; frames count from 1, so
    // that is totalFrames.
    if (!m_Locked && !bound) chest().gotoAndStop(chest().totalFrames());
}

void DailyBonusChest::showBonusOf(const RewardTag& reward) {
    auto& parts = static_cast<DisplayObjectContainer&>(bonus());
    const auto image = parts.getChildByName<MovieClip>(kRewardImage);
    const auto text = parts.getChildByName<display::TextField>(kRewardText);
    if (reward.m_Type == RewardTag::kRewardTypeLoot) {
        if (image) image->gotoAndStop(kSpecialFrame);
        if (text) text->setText("");
    } else if (reward.m_Type == RewardTag::kRewardTypeGameVar) {
        // A game variable without a frame label of its own falls back to the special frame.
        if (image) image->gotoAndStop(image->hasLabel(reward.m_GameVar) ? reward.m_GameVar : kSpecialFrame);
        if (text) text->setText(std::to_string(reward.m_Value));
    }
}

void DailyBonusChest::showReward() {
    // Keeps a second call from restarting the clip midway. The flag is cleared at the last frame,
    // so a later call plays the opening again.
    if (m_Opening) return;
    m_Opening = true;
    chest().gotoAndPlay(1);
    chest().addEventListener(Event::ENTER_FRAME, this, &DailyBonusChest::onFrame);
}

void DailyBonusChest::onFrame() {
    MovieClip& clip = chest();
    const int frame = clip.currentFrame();
    if (frame >= clip.totalFrames()) {
        clip.stop();
        clip.removeEventListener(Event::ENTER_FRAME, this, &DailyBonusChest::onFrame);
        m_Opening = false;
        return;
    }
    if (frame < kRevealFrame) return;
    DisplayObject& shown = bonus();
    // Grows in steps up to 1: if kRevealSteps were 10, frame 23 would give (3 + 1) / 10 = 0.4 and
    // frame 29 would give 1. Without the cast the integer division would drop the fraction.
    const double scale = static_cast<double>((frame % kRevealSteps) + 1) / kRevealSteps;
    shown.setVisible(true);
    shown.setScale(scale, scale);
    // Measured at each of these frames in the coordinates of the bonus's parent, so the bonus
    // follows the chest's centre while the animation changes its bounds.
    const Rect box = clip.getBounds(Ref<DisplayObject>(shown.parent()));
    shown.setPosition(box.x + box.width / 2, box.y + box.height / 2);
}

void DailyBonusChest::cleanupInternal() {
    if (m_Opening) chest().removeEventListener(Event::ENTER_FRAME, this, &DailyBonusChest::onFrame);
    removeVariable(kBonusItem, kBonus);
    removeVariable(HudValueNames::kValueReward);
    HudElement::cleanupInternal();
}

}  // namespace driftkin
