/*
 * Composes the title and text of two spending questions before the base dialog is constructed,
 * because both constructors hand them on as finished options. The stargem question can also follow
 * a live price: start() hooks it to the shared second timer, a tick rebuilds the text when the
 * price has moved, and cleanupInternal() unhooks it. The lunar question keeps the amount it was
 * made with.
 */
#include "game/hud/dialog/store/SpendingConfirmations.h"

#include "engine/util/Utils.h"
#include "engine/vo/CostVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/store/StoreManager.h"

namespace driftkin {
namespace {

/// The question's text, followed by the experience that paying brings, which would come unexplained otherwise. The
/// line speaks of what is spent, so for stargems it takes the form of their count ("it" for one, "them" for two).
std::string withExperience(std::string text, int costType, int amount) {
    const int xp = StoreManager::experienceForPaying(*make<CostVO>(costType, amount));
    // A payment that brings no experience leaves the question as it was, with no empty second
    // line.
    if (xp <= 0) return text;
    const ValueList figures{Utils::numberWithCommas(xp)};
    return text + "\n" +
           (costType == CostVO::kCostTypeCurrency2
                ? LocalizationManager::msgForCount("spend_xp_gain_stargems", amount, figures)
                : LocalizationManager::msg("spend_xp_gain", figures));
}

ConfirmationOptions stargemTexts(const SpendOptions& options) {
    const std::string key = options.info.empty() ? ConfirmationDialogUseStarGems::kDefaultInfo : options.info;
    // The count is passed twice: once to choose the form of the message and once as the figure put
    // into it.
    return {.title = LocalizationManager::msg("infodialog_26_title"),
            .info = withExperience(LocalizationManager::msgForCount(key, options.stargems, ValueList{options.stargems}),
                                   CostVO::kCostTypeCurrency2, options.stargems)};
}

ConfirmationOptions lunarTexts(const SpendOptions& options) {
    const std::string key = options.info.empty() ? ConfirmationDialogUseLunar::kDefaultInfo : options.info;
    // The plain number chooses the form of the message, while the figure shown is grouped: 1500
    // appears as "1,500".
    return {.title = LocalizationManager::msg("infodialog_32_title"),
            .info = withExperience(
                LocalizationManager::msgForCount(key, options.lunar, ValueList{Utils::numberWithCommas(options.lunar)}),
                CostVO::kCostTypeCurrency, options.lunar),
            .sound = options.sound};
}

}  // namespace

// The texts are built from the parameter, since the members do not exist yet while the base is
// constructed. The options are kept afterwards because onTick() builds the text again from them.
ConfirmationDialogUseStarGems::ConfirmationDialogUseStarGems(ConfirmationCallback callback, const SpendOptions& options,
                                                             std::uint32_t flags)
    : ConfirmationDialog(kSymbol, flags, std::move(callback), stargemTexts(options)),
      m_StarGemValue(options.stargems),
      m_Options(options) {}

void ConfirmationDialogUseStarGems::start() {
    ConfirmationDialog::start();
    // A fixed price needs no timer, and the flag keeps a second start() from adding the listener
    // twice.
    if (!m_Options.livePrice || m_Ticking) return;
    TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, this, &ConfirmationDialogUseStarGems::onTick);
    m_Ticking = true;
}

void ConfirmationDialogUseStarGems::onTick() {
    // A tick that arrives after closing is dropped, so the question is not answered again from
    // here.
    if (isClosed() || !m_Options.livePrice) return;
    const int price = m_Options.livePrice();
    // The job has ended by itself: there is nothing left to buy, and the question goes as if declined.
    if (price <= 0) {
        answer(kReturnTypeFalse);
        return;
    }
    if (price == m_StarGemValue) return;
    // The value and the options must change together: the getter reads the first and the text is
    // built from the second. If 12 was shown and the price is now 11, both become 11, and the
    // experience line is worked out for 11 too.
    m_StarGemValue = price;
    m_Options.stargems = price;
    m_InfoText = stargemTexts(m_Options).info;
    updateDisplay();
}

void ConfirmationDialogUseStarGems::cleanupInternal() {
    // Reads and clears the flag in one step, so the listener is removed only if start() added it,
    // and a repeated cleanup skips this.
    if (std::exchange(m_Ticking, false)) {
        TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this,
                                                       &ConfirmationDialogUseStarGems::onTick);
    }
    ConfirmationDialog::cleanupInternal();
}

void ConfirmationDialogUseStarGems::describe(Members<ConfirmationDialogUseStarGems>& m) {
    m.include<ConfirmationDialog>().getter("starGemValue", &ConfirmationDialogUseStarGems::starGemValue);
}

void ConfirmationDialogUseStarGems::onAcceptClick() {
    answer(kReturnTypeStarGems);
}

ConfirmationDialogUseLunar::ConfirmationDialogUseLunar(ConfirmationCallback callback, const SpendOptions& options)
    : ConfirmationDialog(kSymbol, kFlags, std::move(callback), lunarTexts(options)) {}

}  // namespace driftkin
