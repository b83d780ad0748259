/*
 * Runs two dialogs: the battle log with its defence and offence tabs, and the report for a
 * returning player, which has a button to that log. A revenge passes through a chain of callbacks:
 * startRevenge() tests the party, a shield has to be given up, checkFuelAndTarget() compares the
 * fuel, PvpManager::checkPvp asks about the target, and onCheckPvp() opens the revenge screen or
 * ends the attempt. m_RevengeBattle, m_RevengeTarget and m_FuelToBuy carry the attempt from step
 * to step. Answers can come after the dialog has closed, so these callbacks test isClosed().
 */
#include "game/hud/dialog/raids/InboxDialog.h"

#include "engine/util/MathUtils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/DialogOptions.h"
#include "game/hud/dialog/social/InboxScrollCollection.h"
#include "game/hud/dialog/store/PurchaseFuelDialog.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/raids/PvpManager.h"
#include "managers/store/StoreManager.h"
#include "platform/core/Clock.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

constexpr char kDefenseButton[] = "defenseButton";
constexpr char kOffenseButton[] = "offenseButton";
constexpr char kInboxButton[] = "inboxButton";
constexpr char kButtonBg[] = "buttonBg";
constexpr char kSelected[] = "selected";
constexpr char kDeselected[] = "deselected";
constexpr char kBattleLogButton[] = "BattleLogButtonMC";
constexpr char kDoneButton[] = "DoneButtonMC";
constexpr char kReportRow[] = "player";
/// The note behind the list of a tab without battles.
constexpr char kEmptyText[] = "emptyText";
constexpr char kEmptyDefense[] = "battle_log_empty_defense";
constexpr char kEmptyOffense[] = "battle_log_empty_offense";

// Gives null for a missing button or container. showFrame() accepts null, so a tab without a
// background still works and merely shows no highlight.
Ref<display::MovieClip> backgroundOf(const Ref<ButtonElement>& button) {
    const auto container = button ? button->getDisplayAsContainer() : nullptr;
    return container ? refCast<display::MovieClip>(container->getChildByName(kButtonBg)) : nullptr;
}

void showFrame(const Ref<display::MovieClip>& clip, bool selected) {
    if (clip) clip->gotoAndStop(selected ? kSelected : kDeselected);
}

void info(const char* title, const char* text) {
    HudCreationManager::infoDialog(LocalizationManager::msg(title), LocalizationManager::msg(text));
}

}  // namespace

InboxDialog::InboxDialog(Callback<void()> callback, int startingFlag)
    : Dialog(kSymbol, kFlags), m_StartingFlag(startingFlag), m_CallbackFunction(std::move(callback)) {
    // The count drops to 0 as soon as the dialog is built, whether or not a replay is then looked
    // at.
    if (Player::player) Player::player->m_UnseenReplaysCount = 0;
}

void InboxDialog::initVariablesInternal() {
    m_ScrollCollection = findChild<InboxScrollCollection>(InboxScrollCollection::kSymbol);
    // The list is required, unlike the note and the inbox button, which may be missing.
    if (!m_ScrollCollection) throw std::logic_error("the battle log has no list");
    m_ScrollCollection->switchInboxState(m_StartingFlag);
    m_ScrollCollection->addEventListener(InboxScrollCollection::kEventRowsShown, this, &InboxDialog::onRowsShown);
    Dialog::initVariablesInternal();
}

void InboxDialog::start() {
    Dialog::start();
    m_DefenseButton = &bindButton(kDefenseButton, &InboxDialog::onDefenseClick);
    m_OffenseButton = &bindButton(kOffenseButton, &InboxDialog::onOffenseClick);
    m_InboxButton = findChild<ButtonElement>(kInboxButton);
    if (m_InboxButton) m_InboxButton->setVisible(false);
    if (const auto note = findChild<HudText>(kEmptyText)) note->setVisible(false);
    m_DefenseButtonBg = backgroundOf(m_DefenseButton);
    m_OffenseButtonBg = backgroundOf(m_OffenseButton);
    // A starting flag of kNone (-1) highlights defence as well; kInboxStateMail (3) highlights
    // neither tab.
    showFrame(m_DefenseButtonBg, m_StartingFlag == kInboxStateDefense || m_StartingFlag == kNone);
    showFrame(m_OffenseButtonBg, m_StartingFlag == kInboxStateOffense);
}

void InboxDialog::onDefenseClick() {
    showTab(kInboxStateDefense);
}

void InboxDialog::onOffenseClick() {
    showTab(kInboxStateOffense);
}

void InboxDialog::showTab(int state) {
    if (!m_ScrollCollection) return;
    // The note of the tab left goes; the tab's own comes once its rows stand.
    if (const auto note = findChild<HudText>(kEmptyText); note && state != m_ScrollCollection->m_InboxState)
        note->setVisible(false);
    // Has to follow the comparison above, which needs m_InboxState to still name the tab being
    // left. A tap on the tab already open leaves its note alone.
    m_ScrollCollection->onSwitchInboxState(state);
    showFrame(m_DefenseButtonBg, state == kInboxStateDefense);
    showFrame(m_OffenseButtonBg, state == kInboxStateOffense);
}

void InboxDialog::onRowsShown() {
    const auto note = findChild<HudText>(kEmptyText);
    if (!note || !m_ScrollCollection) return;
    // Any state but defence gets the offence text. The text is set even when there are rows; only
    // the visibility depends on the count, so 0 rows show the note and 1 hides it.
    const bool defense = m_ScrollCollection->m_InboxState == InboxScrollCollection::kStateDefense;
    note->setText(LocalizationManager::msg(defense ? kEmptyDefense : kEmptyOffense));
    note->setVisible(m_ScrollCollection->shownRows() == 0);
}

// ---- Revenge ----

void InboxDialog::startRevenge(int battleId, std::int64_t playerId) {
    // Drops an amount left from an earlier attempt whose target check failed, so that this attempt
    // cannot buy it.
    m_FuelToBuy = 0;
    Player* player = Player::player.get();
    if (!player) return;
    // Returns before the ids are stored, so a party that cannot battle starts no attempt.
    if (!player->partyCanBattle()) return info("infodialog_18_title", "infodialog_26_info");
    m_RevengeBattle = battleId;
    m_RevengeTarget = playerId;
    if (!player->hasShield()) return checkFuelAndTarget();
    HudCreationManager::confirmationDialogSimple(completion(this, &InboxDialog::onShieldAnswer),
                                                 {.title = LocalizationManager::msg("start_pvp_break_shield_title"),
                                                  .info = LocalizationManager::msg("start_pvp_break_shield_info")});
}

void InboxDialog::onShieldAnswer(DialogResult result) {
    // Any other answer ends the chain here; the stored ids stay until the next startRevenge() or
    // the cleanup overwrites them.
    if (result == kReturnTypeTrue && !isClosed()) checkFuelAndTarget();
}

void InboxDialog::checkFuelAndTarget() {
    const Player& player = *Player::player;
    // Having exactly the cost is enough: at a cost of 100, fuel of 100 goes straight to the check,
    // while 99 leads to the purchase dialog.
    if (player.getFuel() >= player.getPvpBattleCost()) {
        // The list stays hidden while the check is under way; onCheckPvp() shows it again.
        setListVisible(false);
        PvpManager::checkPvp(m_RevengeTarget, completion(this, &InboxDialog::onCheckPvp));
        return;
    }
    // The purchase only checks that the player could pay: the fuel is bought once the server allows the revenge.
    const auto purchase = refCast<PurchaseFuelDialog>(HudCreationManager::purchaseFuelDialog(
        player.getPvpBattleCost(), completion(this, &InboxDialog::onFuelChecked)));
    if (purchase) purchase->m_BuyFuel = false;
}

void InboxDialog::onFuelChecked(DialogResult result, double fuel) {
    if (isClosed() || (result != kReturnTypeBattleFuel && result != kReturnTypeRefillFuel)) return;
    m_FuelToBuy = toInt(fuel);
    // The target is kNone when the attempt has ended meanwhile, through onCheckPvp() or the
    // cleanup.
    if (m_RevengeTarget == kNone) return;
    setListVisible(false);
    PvpManager::checkPvp(m_RevengeTarget, completion(this, &InboxDialog::onCheckPvpAfterPurchase));
}

void InboxDialog::onCheckPvpAfterPurchase(int result) {
    if (isClosed()) return;
    // Fuel is bought only once the check has allowed the revenge, and the amount is cleared before
    // buying so that it cannot be bought twice. With 30 to buy and no error, m_FuelToBuy becomes
    // 0, buyFuelRefill(30) is called, and success goes on to onCheckPvp(). Any other result skips
    // the purchase and goes there at once.
    if (result == PvpManager::kCheckPvpErrorNone && m_FuelToBuy > 0) {
        const int fuel = std::exchange(m_FuelToBuy, 0);
        if (!StoreManager::buyFuelRefill(fuel)) {
            setListVisible(true);
            // The server holds the target for this player; nothing will come of it now.
            PvpManager::endViewOfPlayer(m_RevengeTarget);
            return;
        }
    }
    onCheckPvp(result);
}

void InboxDialog::onCheckPvp(int result) {
    if (isClosed()) return;
    setListVisible(true);
    switch (result) {
        case PvpManager::kCheckPvpErrorNone:
            if (m_RevengeBattle != kNone && m_RevengeTarget != kNone) {
                // cleanupInternal() resets both members to kNone, so the ids are copied before
                // close() and the revenge screen gets the copies.
                const int battle = m_RevengeBattle;
                const std::int64_t target = m_RevengeTarget;
                close();
                HudCreationManager::pvpPreRevengeDialog(battle, target);
            }
            break;
        case PvpManager::kCheckPvpErrorAttacked: info("check_pvp_attacked_title", "check_pvp_attacked_text"); break;
        case PvpManager::kCheckPvpErrorPlaying: info("check_pvp_playing_title", "check_pvp_playing_text"); break;
        case PvpManager::kCheckPvpErrorShield: info("check_pvp_shield_title", "check_pvp_shield_text"); break;
        // A result not listed above brings the list back without a message.
        default: break;
    }
    // With the target gone, a late fuel answer stops in onFuelChecked().
    m_RevengeTarget = kNone;
}

void InboxDialog::setListVisible(bool visible) {
    if (m_ScrollCollection) m_ScrollCollection->setVisible(visible);
}

// ---- Closing ----

void InboxDialog::closeInternal() {
    // The member is emptied before the call, so the callback runs at most once even if it closes
    // the dialog again.
    if (const auto callback = std::exchange(m_CallbackFunction, nullptr)) callback();
    Dialog::closeInternal();
}

void InboxDialog::cleanupInternal() {
    if (m_ScrollCollection) {
        m_ScrollCollection->removeEventListener(InboxScrollCollection::kEventRowsShown, this,
                                                &InboxDialog::onRowsShown);
    }
    m_DefenseButton = nullptr;
    m_OffenseButton = nullptr;
    m_InboxButton = nullptr;
    m_RevengeBattle = kNone;
    m_RevengeTarget = kNone;
    Dialog::cleanupInternal();
}

// ---- The report on return ----

LoginBattleReportDialog::LoginBattleReportDialog(std::vector<Ref<BattleLogRecordVO>> records)
    : Dialog(kSymbol, kFlags), m_MostRecentRecords(std::move(records)) {}

void LoginBattleReportDialog::describe(Members<LoginBattleReportDialog>& m) {
    m.getter("totalMedals", &LoginBattleReportDialog::totalMedals)
        .getter("starDate", &LoginBattleReportDialog::starDate);
}

void LoginBattleReportDialog::initVariablesInternal() {
    addVariable(this, kValueInfo);
    for (std::size_t i = 0; i < m_MostRecentRecords.size(); ++i) {
        // Rows are registered by index as "player0", "player1" and so on. A null record keeps its
        // number but adds no medals.
        addVariable(m_MostRecentRecords[i], kValuePlayer, kReportRow + std::to_string(i));
        // The player defended every one of these.
        if (m_MostRecentRecords[i]) m_TotalMedalDelta += PvpManager::getMedalsDeltaFromRecord(*m_MostRecentRecords[i]);
    }
    // Comes after the loop so that totalMedals() already gives the full sum: deltas of 10 and -25
    // give -15.
    updateDisplay();
    Dialog::initVariablesInternal();
}

void LoginBattleReportDialog::start() {
    Dialog::start();
    if (findChild<ButtonElement>(kBattleLogButton))
        bindButton(kBattleLogButton, &LoginBattleReportDialog::onBattleLogClick);
    if (findChild<ButtonElement>(kDoneButton)) bindButton(kDoneButton, &LoginBattleReportDialog::close);
}

void LoginBattleReportDialog::onBattleLogClick() {
    // The callback is empty, which InboxDialog::closeInternal() tests for before calling.
    HudCreationManager::inboxDialog({}, InboxDialog::kInboxStateDefense);
    close();
}

std::string LoginBattleReportDialog::starDate() const {
    const std::time_t now = Clock::epochMillis() / 1000;
    std::tm local{};
    // Converts to local time and writes into the struct given, not into a buffer shared with other
    // callers.
    localtime_r(&now, &local);
    return starDateAt(local.tm_mon, local.tm_hour);
}

// Joins the entries as text, not as a sum. Month 0 and hour 15 with draws of 7, 10 and 5 give "1",
// "7", "10", "3", "." and "5", so "17103.5". The length varies because the entries 10 to 12 have
// two digits, and the hours 0 and 12 both give "0".
std::string LoginBattleReportDialog::starDateAt(int month, int hour) {
    const auto entry = [](int index) {
        // The clamp keeps the index within the table's 13 entries, even for a negative hour.
        return kAllPossibleStarDateValues[static_cast<std::size_t>(std::clamp(index, 0, 12))];
    };
    constexpr int kLowest = 6;
    constexpr int kHighest = 12;
    std::string text = entry(std::clamp(month + 1, 1, 12));
    for (int extra = 0; extra < kExtraStarDateValues; ++extra)
        text += entry(MathUtils::randInRangeInt(kLowest, kHighest));
    text += entry(hour % 12);
    text += ".";
    text += entry(MathUtils::randInRangeInt(0, 12));
    return text;
}

}  // namespace driftkin
