// Training on the beast card: one level for lunar with its animation, and every level up to the top at once.

#include <cmath>

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/util/TextUtils.h"
#include "engine/vo/CostVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/BasicFillBar.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/beasts/PetCardRules.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "game/player/Player.h"
#include "managers/beasts/PreviousPetStatsVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/sound/SoundManager.h"
#include "managers/store/StoreManager.h"

namespace driftkin {
namespace {

constexpr char kSourceTraining[] = "pet training";
constexpr char kDiscountMacro[] = "Train_To_Max_Discount";
constexpr char kEvolveSound[] = "monster_evolve";
// Indexed by the training step minus one, so Pet::kTrainingXpPerLevel must not exceed the four
// entries here.
constexpr const char* kProgressSounds[] = {"monster_gain_xp_tier_one", "monster_gain_xp_tier_two",
                                           "monster_gain_xp_tier_three", "monster_level_up"};

constexpr double kFloatingTextSize = 30;
constexpr std::uint32_t kFloatingTextColor = 0xFFFF00;
constexpr display::GlowFilter kFloatingTextGlow{.color = 0x000000, .alpha = 1, .blurX = 4, .blurY = 4, .strength = 2};

// Built on first use by floatingTextFormat() and then shared by all the floating texts.
std::optional<display::TextFormat> s_FloatingTextFormat;

const display::TextFormat& floatingTextFormat() {
    if (!s_FloatingTextFormat) {
        s_FloatingTextFormat = display::TextFormat{
            .font = TextUtils::kFontGameFont, .size = kFloatingTextSize, .color = kFloatingTextColor};
    }
    return *s_FloatingTextFormat;
}

// Rounds both values before subtracting, so the gain matches the difference between the rounded
// numbers: from 10.4 to 10.6 gives 11 - 10, "+1", although the stat rose by only 0.2.
std::string gainText(double now, double before) {
    return "+" + std::to_string(toInt(roundHalfUp(now)) - toInt(roundHalfUp(before)));
}

/// Where the text of a stat ends, so that its gain follows it whichever way the layout aligns it.
double rightEndOfText(const display::TextField& text) {
    switch (text.defaultTextFormat().align.value_or(display::kAlignLeft)) {
        case display::kAlignCenter: return text.x() + text.width() / 2 + text.textWidth() / 2;
        case display::kAlignRight: return text.x() + text.width();
        default: return text.x() + text.textWidth();
    }
}

void showRefusal(const PetCardRules::Refusal& refusal) {
    HudCreationManager::infoDialog(LocalizationManager::msg(refusal.title), LocalizationManager::msg(refusal.info));
}

}  // namespace

// ---- One training ----

void PetInfoDialog::onTrainClick() {
    // A click during a running animation is dropped, so a second training cannot be paid for
    // before the first has been shown.
    if (m_TrainAnimationRunning || !m_PetInfo) return;
    if (const auto refusal = PetCardRules::trainRefusal(*m_PetInfo)) {
        showRefusal(*refusal);
        return;
    }
    // Catches a status that stops training but for which trainRefusal() has no message: nothing is
    // paid and nothing is shown.
    if (m_PetInfo->canTrain() != Pet::kPetStatusOk) return;

    const std::vector<Ref<CostVO>> costs = m_PetInfo->getTrainingCosts();
    // Nothing has been paid or changed at this point. If the player comes back from the funds
    // dialog with a yes, onTrainRetry() runs the whole click again, so the refusals and the costs
    // are checked anew.
    if (!StoreManager::hasCosts(costs)) {
        HudCreationManager::insufficientFundsLunarDialog(
            weakly(this, &PetInfoDialog::onTrainRetry),
            {.lunarAmount = m_PetInfo->calcTrainingCost(), .modifier = Macro::getVal(kDiscountMacro)});
        return;
    }
    // Taken before train() changes the stats. showChangeInLevel() needs these old values once the
    // bar is full, many frames later.
    m_PrevStats = make<PreviousPetStatsVO>(m_PetInfo->attack(), m_PetInfo->defense(), m_PetInfo->maxHealth(),
                                           m_PetInfo->speed(), m_PetInfo->lunarProductionPerHour());
    StoreManager::payCosts(costs, kSourceTraining);
    m_PetInfo->train();
    startTrainAnimation();
}

// The answer may arrive after the card has closed, in which case it is ignored.
void PetInfoDialog::onTrainRetry(DialogResult result) {
    if (result == kReturnTypeTrue && !isClosed()) onTrainClick();
}

// ---- The training bar ----

void PetInfoDialog::startTrainAnimation() {
    if (m_TrainAnimationRunning) return;
    m_TrainAnimationRunning = true;
    m_TrainAnimationCounter = 0;
    m_TrainAnimationProgress = 0;
    m_Display->addEventListener(Event::ENTER_FRAME, this, &PetInfoDialog::onEnterFrame);
    if (m_TrainButton) m_TrainButton->disable();
    if (m_LevelToMaxButton) m_LevelToMaxButton->disable();
}

void PetInfoDialog::onEnterFrame() {
    updateTrainAnimation();
}

void PetInfoDialog::updateTrainAnimation() {
    // The counter is raised before the test, so a step falls on frame kSingleTrainTime + 1, and a
    // full run lasts kTrainingXpPerLevel times that many frames.
    if (++m_TrainAnimationCounter > kSingleTrainTime) {
        m_TrainAnimationCounter = 0;
        ++m_TrainAnimationProgress;
        // Step 1 plays the first sound and the last step the level-up sound when there are four
        // steps. The clamp keeps the index between 0 and kTrainingXpPerLevel - 1.
        const int sound = std::clamp(m_TrainAnimationProgress, 1, Pet::kTrainingXpPerLevel) - 1;
        SoundManager::play(kProgressSounds[sound]);
        if (m_ExperienceFillBar) m_ExperienceFillBar->updateDisplay();
    }
    if (m_TrainAnimationProgress < Pet::kTrainingXpPerLevel) return;
    // Only a real level shows gains: a beast that must now evolve did not level.
    if (m_PetInfo && !m_PetInfo->mustEvolve() && m_PrevStats) showChangeInLevel(*m_PrevStats);
    stopTrainAnimation();
}

// May be called when nothing runs: the counters are reset, but the listener and the display are
// left alone. The flag is cleared before updateDisplay(), so the redraw already sees the animation
// as finished.
void PetInfoDialog::stopTrainAnimation() {
    const bool wasRunning = std::exchange(m_TrainAnimationRunning, false);
    m_TrainAnimationCounter = 0;
    resetTrainingProgress();
    if (!wasRunning) return;
    m_Display->removeEventListener(Event::ENTER_FRAME, this, &PetInfoDialog::onEnterFrame);
    // Stopping can be part of taking the card down, and a card that is cleaned up must not be
    // redrawn.
    if (!isCleanedUp()) updateDisplay();
}

// ---- The rising gains ----

void PetInfoDialog::showChangeInLevel(const PreviousPetStatsVO& previousStats) {
    // Ends a run that is still rising, so that the frame listener is not registered on top of an
    // earlier one.
    cleanupFloatingText();
    const std::array<std::pair<Ref<HudText>, std::string>, kFloatingTextCount> gains = {{
        {m_PetAttack, gainText(m_PetInfo->attack(), previousStats.m_Attack)},
        {m_PetDefense, gainText(m_PetInfo->defense(), previousStats.m_Defense)},
        {m_PetLunarGain, gainText(m_PetInfo->lunarProductionPerHour(), previousStats.m_Coinage)},
    }};
    for (int i = 0; i < kFloatingTextCount; ++i) {
        const auto& [stat, text] = gains[i];
        const Ref<display::TextField>& field = m_FloatingText[i];
        field->setDefaultTextFormat(floatingTextFormat());
        field->setFilters({kFloatingTextGlow});
        field->setAutoSize(display::TextField::kAutoSizeLeft);
        field->setMouseEnabled(false);
        field->setText(text);
        field->setAlpha(1);
        if (stat) {
            const display::TextField& anchor = stat->textField();
            Point start{rightEndOfText(anchor), anchor.y()};
            // The field becomes a child of the card and not of the stat's own parent, so the start
            // point goes through global coordinates into those of m_Display. Without a parent the
            // stat's own coordinates are used as they are.
            if (const auto parent = anchor.parent()) start = m_Display->globalToLocal(parent->localToGlobal(start));
            field->setX(start.x);
            field->setY(start.y);
        }
        getDisplayAsContainer()->addChild(field);
    }
    m_FrameCounter = 0;
    m_FloatingTextShown = true;
    celebrate();
    m_Display->addEventListener(Event::ENTER_FRAME, this, &PetInfoDialog::showChangeInLevelAnimation);
}

// Each frame lifts the texts by kFloatingGravity and fades them in a straight line: alpha is 1 at
// counter 0, 0.5 halfway and 0 at kFramesForAnimation, the frame on which they are removed.
void PetInfoDialog::showChangeInLevelAnimation() {
    for (const auto& field : m_FloatingText) {
        field->setY(field->y() - kFloatingGravity);
        field->setAlpha(1 - static_cast<double>(m_FrameCounter) / kFramesForAnimation);
    }
    if (m_FrameCounter >= kFramesForAnimation) {
        cleanupFloatingText();
        return;
    }
    ++m_FrameCounter;
}

void PetInfoDialog::cleanupFloatingText() {
    // Reading and clearing the flag in one step makes a repeated call, or one before any text was
    // shown, do nothing.
    if (!std::exchange(m_FloatingTextShown, false)) return;
    for (const auto& field : m_FloatingText) field->removeFromParent();
    m_Display->removeEventListener(Event::ENTER_FRAME, this, &PetInfoDialog::showChangeInLevelAnimation);
}

// ---- Every level at once ----

void PetInfoDialog::preLevelToMax() {
    if (!m_PetInfo || m_PetInfo->canTrain() == Pet::kPetStatusMaxLevel) return;
    HudCreationManager::prepurchaseTrainToMaxDialog(*m_PetInfo, PetCardRules::levelToMaxPrice(*m_PetInfo).total,
                                                    weakly(this, &PetInfoDialog::onConfirmPreTrainToMax));
}

void PetInfoDialog::onConfirmPreTrainToMax(DialogResult result) {
    if (result == kReturnTypeTrue && !isClosed()) levelToMax();
}

void PetInfoDialog::levelToMax() {
    // Checked again because the first dialog stood open in between and the beast may have changed.
    if (m_PetInfo->canTrain() == Pet::kPetStatusMaxLevel) {
        showRefusal({"infodialog_14_title", "infodialog_16_info"});
        return;
    }
    const int total = PetCardRules::levelToMaxPrice(*m_PetInfo).total;
    // A price above the most currency the player can hold is refused before any purchase is
    // offered.
    if (total > Player::player->getMaxCurrency()) {
        showRefusal({"infodialog_13_title", "infodialog_61_info"});
        return;
    }
    const PetCardRules::LevelToMaxPurchase purchase = PetCardRules::levelToMaxPurchase(*m_PetInfo);
    // Kept in members because the confirm callback receives only the yes or no;
    // onConfirmTrainToMax() rebuilds the purchase from them.
    m_RunesNeededToEvolve = purchase.runes;
    m_TotalStargemCostToMax = purchase.runePrice;
    m_TotalLunarCostToMax = purchase.lunarShortfall;
    // With no runes to buy and no lunar missing there is nothing more to ask, so the confirmation
    // is given directly.
    if (purchase.runePrice == 0 && purchase.lunarShortfall == 0) {
        onConfirmTrainToMax(kReturnTypeTrue);
        return;
    }
    HudCreationManager::purchaseTrainToMaxDialog(PetCardRules::toMissingRuneList(purchase.runes),
                                                 purchase.lunarShortfall, purchase.stargems,
                                                 weakly(this, &PetInfoDialog::onConfirmTrainToMax));
}

void PetInfoDialog::onConfirmTrainToMax(DialogResult result) {
    if (result != kReturnTypeTrue || !m_PetInfo) return;
    SoundManager::play(kEvolveSound);
    const PetCardRules::LevelToMaxPurchase purchase{
        .runes = m_RunesNeededToEvolve, .runePrice = m_TotalStargemCostToMax, .lunarShortfall = m_TotalLunarCostToMax};
    // Training starts only after the payment went through; a failed one leads to the stargem
    // dialog and leaves the beast's level alone.
    if (!PetCardRules::payForMaximum(*m_PetInfo, purchase)) {
        HudCreationManager::insufficientFundsStargemsDialog(LocalizationManager::msg("infodialog_48_info"));
        return;
    }
    toTheMaximum();
}

void PetInfoDialog::toTheMaximum() {
    if (m_PetInfo->level() >= Monster::MAX_LEVEL) return;
    // This reference, copied into the callback too, keeps the beast alive even if the card lets go
    // of m_PetInfo meanwhile.
    const Ref<Pet> pet = m_PetInfo;
    const bool reached = PetCardRules::trainToMaximum(
        *pet, [this, pet] { redrawWhenClosed(HudCreationManager::createPetSkillsDialog(*pet)); });
    // When the top was not reached there is no celebration and no redraw here; the callback ties a
    // redraw to the closing of the skills dialog it opens.
    if (!reached) return;
    celebrate();
    // Puts the bar at its full step count before the redraw, without playing the single steps.
    m_TrainAnimationProgress = Pet::kTrainingXpPerLevel;
    updateDisplay();
}

}  // namespace driftkin
