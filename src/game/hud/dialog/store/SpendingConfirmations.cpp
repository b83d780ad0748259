#include "game/hud/dialog/store/SpendingConfirmations.h"

#include "engine/util/Utils.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin {
namespace {

ConfirmationOptions stargemTexts(const SpendOptions& options) {
    const std::string key = options.info.empty() ? ConfirmationDialogUseStarGems::kDefaultInfo : options.info;
    return {.title = LocalizationManager::msg("infodialog_26_title"),
            .info = LocalizationManager::msgForCount(key, options.stargems, ValueList{options.stargems})};
}

ConfirmationOptions lunarTexts(const SpendOptions& options) {
    const std::string key = options.info.empty() ? ConfirmationDialogUseLunar::kDefaultInfo : options.info;
    return {
        .title = LocalizationManager::msg("infodialog_32_title"),
        .info = LocalizationManager::msgForCount(key, options.lunar, ValueList{Utils::numberWithCommas(options.lunar)}),
        .sound = options.sound};
}

}  // namespace

ConfirmationDialogUseStarGems::ConfirmationDialogUseStarGems(ConfirmationCallback callback, const SpendOptions& options,
                                                             std::uint32_t flags)
    : ConfirmationDialog(kSymbol, flags, std::move(callback), stargemTexts(options)),
      m_StarGemValue(options.stargems) {}

void ConfirmationDialogUseStarGems::describe(Members<ConfirmationDialogUseStarGems>& m) {
    m.include<ConfirmationDialog>().getter("starGemValue", &ConfirmationDialogUseStarGems::starGemValue);
}

void ConfirmationDialogUseStarGems::onAcceptClick() {
    answer(kReturnTypeStarGems);
}

ConfirmationDialogUseLunar::ConfirmationDialogUseLunar(ConfirmationCallback callback, const SpendOptions& options)
    : ConfirmationDialog(kSymbol, kFlags, std::move(callback), lunarTexts(options)) {}

}  // namespace driftkin
