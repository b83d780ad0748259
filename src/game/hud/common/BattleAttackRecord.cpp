/*
 * Shows past battles as rows: BattleAttackRecord for the battle log, with its taps, and
 * LoginBattleReportObject for the login report. An update of the log row takes the published
 * record and fills texts, stars, the opponent's party and the buttons from it, reading the record
 * from the side the player was on. showParty() decodes the battle and keeps the result in
 * m_BattleRecord, on which disabledReplayReason() depends, so it has to run first. The taps work
 * on m_BattleLog, the record last shown, and do nothing while there is none. The report row
 * answers through getters instead.
 */
#include "game/hud/common/BattleAttackRecord.h"

#include "engine/objects/Monster.h"
#include "engine/util/TextUtils.h"
#include "engine/util/Utils.h"
#include "game/battle/BattleRecordData.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/raids/InboxDialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/raids/PvpManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "wire/Protocol.h"

namespace driftkin {
namespace {

constexpr char kReplayButton[] = "replayButton";
constexpr char kShareButton[] = "shareButton";
constexpr char kRevengeButton[] = "revengeButton";
constexpr char kAllianceName[] = "allianceName";
constexpr char kNoReplayText[] = "noReplayText";
constexpr char kPetPart[] = "pet";
constexpr char kWon[] = "battle_record_defense_won";
constexpr char kLost[] = "battle_record_defense_lost";
// The report's rows stand beside the raider's name, where "Victory" could be read as the raider's: they speak for
// the defender.
constexpr char kReportHeld[] = "battle_report_held";
constexpr char kReportLost[] = "battle_report_lost";
constexpr char kReplayNote[] = "replayNote";
// Why a row's replay button cannot be tapped.
constexpr char kNoBattleFought[] = "battle_log_no_battle";
constexpr char kNotFinished[] = "battle_log_not_finished";
constexpr char kOtherVersion[] = "battle_log_other_version";
// Why a settled row shows no party.
constexpr char kNothingRecorded[] = "battle_log_no_record";
/// The time since a battle, as a phrase: "10min 52s ago".
constexpr char kTimeAgo[] = "battle_log_time_ago";
/// Display beasts are built without their animations.
constexpr MobyOptions kMonsterOptions{.noAnims = true};
/// The time since a battle shows at most its two largest units.
constexpr int kTimeUnits = 2;
// Star n is earned when bit n of the rating is set: a rating of 5 (1 + 4) lights star0 and star2
// and leaves star1 unlit.
constexpr std::array<std::uint32_t, 3> kStarBits = {1, 2, 4};

}  // namespace

BattleAttackRecord::BattleAttackRecord(display::DisplayObject& display, const Ref<HudElement>& parent)
    : HudElement(display, parent) {}

void BattleAttackRecord::start() {
    HudElement::start();
    // A row's symbol may lack some of these buttons, so the later code tests the pointers before
    // use.
    if (findChild<ButtonElement>(kReplayButton))
        m_ReplayButton = &bindButton(kReplayButton, &BattleAttackRecord::onReplayClick);
    if (findChild<ButtonElement>(kShareButton))
        m_ShareButton = &bindButton(kShareButton, &BattleAttackRecord::onShareClick);
    if (findChild<ButtonElement>(kRevengeButton))
        m_RevengeButton = &bindButton(kRevengeButton, &BattleAttackRecord::onRevengeClick);
    // Comes after the binding, so that the first update can already show, hide and enable the
    // buttons.
    updateDisplay();
}

Ref<BattleLogRecordVO> BattleAttackRecord::record() const {
    return getObject<BattleLogRecordVO>(kValueAttackRecord);
}

bool BattleAttackRecord::playerAttacked(const BattleLogRecordVO& record) const {
    return Player::player && record.m_AttackerId == Player::player->playerID;
}

void BattleAttackRecord::updateDisplayInternal() {
    const Ref<BattleLogRecordVO> shown = record();
    if (!shown) return;
    m_BattleLog = shown;
    const bool attacked = playerAttacked(*shown);
    if (m_RevengeButton) {
        // Revenge is for a player who was raided by another player, and it goes grey once this
        // record has been revenged.
        const bool offered = !attacked && shown->m_Type == PvpManager::kBattleTypePvp;
        m_RevengeButton->setVisible(offered);
        m_RevengeButton->setEnabled(offered && !(Player::player && Player::player->isReplayRevenged(shown->m_Id)));
    }
    showOpponent(*shown);
    setChildText("lunarStolen", Utils::numberWithCommas(PvpManager::getLunarFromRecord(*shown)));
    showResult(*shown);
    setChildText("medalsStolen", std::to_string(PvpManager::getMedalsDeltaFromRecord(*shown)));
    if (const auto timeAgo = findChild<HudText>("timeAgo")) {
        const std::string text = LocalizationManager::msg(
            kTimeAgo, {TimeManager::secsToString(TimeManager::timeSinceSTS(shown->m_AttackTime), kTimeUnits)});
        timeAgo->setText(text);
        TextUtils::selectWhichTextFormatForTextField(text, timeAgo->textField());
        TextUtils::resizeTextToTextfield(timeAgo->textField());
    }
    if (!shown->m_Finalized) {
        for (int slot = 0; slot < kPartySlots; ++slot)
            showDisplayChild((kPetPart + std::to_string(slot)).c_str(), false);
    }
    showDisplayChild(kNoReplayText, !shown->m_Finalized);
    showParty(shown);
    const char* reason = disabledReplayReason(*shown);
    showDisplayChild(kReplayNote, reason != nullptr);
    if (reason) setChildText(kReplayNote, LocalizationManager::msg(reason));
    // Has to follow showParty(), which sets this button by the record's version and would switch
    // it on again.
    if (m_ShareButton && !AllianceManager::isInAlliance()) m_ShareButton->setEnabled(false);
}

void BattleAttackRecord::showOpponent(const BattleLogRecordVO& record) {
    const bool attacked = playerAttacked(record);
    const Ref<PlayerInfoVO>& info = attacked ? record.m_DefenderPlayerInfo : record.m_AttackerPlayerInfo;
    // An attacker's row without defender details keeps its texts as they were. A defender's row
    // can still show the medals, which the record itself holds, but no name.
    if (attacked && !info) return;
    setChildText("playerMedals", std::to_string(attacked ? record.m_DefenderMedals : record.m_AttackerMedals));
    if (!info) return;
    setChildText("playerName", info->m_Name);
    if (!info->m_AllianceName.empty()) setChildText(kAllianceName, info->m_AllianceName);
    if (const auto alliance = findChild<HudText>(kAllianceName)) alliance->setVisible(!info->m_AllianceName.empty());
}

void BattleAttackRecord::showResult(const BattleLogRecordVO& record) {
    // The stars are the attacker's. With a rating of 0 the defender has won; with 1 the attacker
    // has, so the same record reads as won for one side and lost for the other.
    const bool won = playerAttacked(record) ? record.m_StarRating > 0 : record.m_StarRating == 0;
    if (const auto result = findChild<HudText>("winText")) {
        const std::string text = LocalizationManager::msg(won ? kWon : kLost);
        result->setText(text);
        TextUtils::selectWhichTextFormatForTextField(text, result->textField());
    }
    const auto container = getDisplayAsContainer();
    for (std::size_t star = 0; star < kStarBits.size(); ++star) {
        const auto clip =
            refCast<display::MovieClip>(container ? container->getChildByName("star" + std::to_string(star)) : nullptr);
        if (!clip) continue;
        clip->gotoAndStop((record.m_StarRating & kStarBits[star]) != 0 ? kEarnedStarFrame : kUnearnedStarFrame);
    }
}

void BattleAttackRecord::showParty(const Ref<BattleLogRecordVO>& shown) {
    const BattleLogRecordVO& record = *shown;
    const bool hasRecordText = !record.m_AttackRecord.empty();
    // A repeated update with the same record object keeps the beasts already built; another object
    // releases them and builds the party again.
    if (m_PartyShownFor != shown) {
        releaseBeasts();
        m_PartyShownFor = shown;
        m_BattleRecord = hasRecordText ? BattleRecordData::toRecord(record.m_AttackRecord) : nullptr;
        // Gives all slots an empty pet first. With two beasts in the record, slots 0 and 1 are
        // then overwritten and any others stay empty.
        for (int slot = 0; slot < kPartySlots; ++slot) addVariable(nullptr, kValuePet, kPetPart + std::to_string(slot));
        if (m_BattleRecord) {
            // The row shows the opponent's party. The battle was recorded from the attacker's
            // view, so an attacker looks at the enemy beasts and a defender at the player beasts.
            const ValueList& side =
                playerAttacked(record) ? m_BattleRecord->m_EnemyMonsters : m_BattleRecord->m_PlayerMonsters;
            for (std::size_t slot = 0; slot < side.size() && slot < kPartySlots; ++slot) {
                if (!side[slot].isMap()) continue;
                m_Beasts[slot] = Monster::objectConstructor(side[slot], kMonsterOptions);
                if (m_Beasts[slot]) addVariable(m_Beasts[slot], kValuePet, kPetPart + std::to_string(slot));
            }
        }
    }
    // A record that decodes but has another version keeps its buttons visible and grey, while one
    // that does not decode hides them.
    const bool decoded = static_cast<bool>(m_BattleRecord);
    const bool valid = decoded && m_BattleRecord->validVersion();
    for (const auto& button : {m_ReplayButton, m_ShareButton}) {
        if (!button) continue;
        button->setVisible(decoded);
        button->setEnabled(valid);
    }
}

/// A replay button that is shown but cannot be tapped says why: a raid that the server settled with no game fighting
/// it, or that its attacker's game never finished, has no moves to replay, and this game replays only the records of
/// its own version. A settled battle of which nothing was kept shows neither party nor replay, and says so.
const char* BattleAttackRecord::disabledReplayReason(const BattleLogRecordVO& record) const {
    // A missing decoded record has three causes, and one gets a note: a settled battle with no
    // record text. For a battle not yet settled, noReplayText speaks instead, and text that fails
    // to decode gets no note.
    if (!m_BattleRecord) return record.m_Finalized && record.m_AttackRecord.empty() ? kNothingRecorded : nullptr;
    if (m_BattleRecord->validVersion()) return nullptr;
    switch (m_BattleRecord->m_BattleVersion) {
        case protocol::kNoBattleRecordVersion: return kNoBattleFought;
        case protocol::kUnfinishedBattleRecordVersion: return kNotFinished;
        default: return kOtherVersion;
    }
}

// Takes a beast's variable away before cleaning the beast up, so that the slot's name does not
// lead to a beast already cleaned up. Clearing m_PartyShownFor makes the next showParty() build
// the party again, even for the same record.
void BattleAttackRecord::releaseBeasts() {
    for (int slot = 0; slot < kPartySlots; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        if (!m_Beasts[index]) continue;
        removeVariable(kValuePet, kPetPart + std::to_string(slot));
        m_Beasts[index]->cleanup();
        m_Beasts[index] = nullptr;
    }
    m_BattleRecord = nullptr;
    m_PartyShownFor = nullptr;
}

// ---- Taps ----

void BattleAttackRecord::onReplayClick() {
    if (!m_BattleLog) return;
    HudManager::onTransitionHudElements(weakly(this, &BattleAttackRecord::replayUnderCurtain));
}

void BattleAttackRecord::replayUnderCurtain() {
    // m_BattleLog is read again, since cleanup may have emptied it since the tap. The local
    // reference keeps the record alive to the end, even if the closing event cleans this row up.
    const Ref<BattleLogRecordVO> shown = m_BattleLog;
    const Ref<Game> game = Game::getInstance();
    if (!shown || !game) return;
    const int tab = playerAttacked(*shown) ? InboxDialog::kInboxStateOffense : InboxDialog::kInboxStateDefense;
    // The callback holds the tab number and not the row, so it can open the inbox on the same
    // side, offense or defense, after the row is gone.
    game->startBattleReplayFromLog(*shown, [tab] { HudCreationManager::inboxDialog({}, tab); });
    getDisplay()->dispatchEvent(Event(Dialog::kEventTypeChildClose, true));
}

void BattleAttackRecord::onShareClick() {
    if (!m_BattleLog) return;
    HudCreationManager::shareReplayMessageDialog(*m_BattleLog, weakly(this, &BattleAttackRecord::onShared));
}

void BattleAttackRecord::onShared(int result) {
    if (result == kReturnTypeTrue && m_ShareButton) m_ShareButton->setEnabled(false);
}

void BattleAttackRecord::onRevengeClick() {
    if (!m_BattleLog) return;
    if (const auto inbox = getParentByType<InboxDialog>())
        inbox->startRevenge(m_BattleLog->m_Id, m_BattleLog->m_AttackerId);
}

// The beasts go first, while the base class can still remove their variables.
void BattleAttackRecord::cleanupInternal() {
    releaseBeasts();
    m_ReplayButton = nullptr;
    m_ShareButton = nullptr;
    m_RevengeButton = nullptr;
    m_BattleLog = nullptr;
    HudElement::cleanupInternal();
}

// ---- The login report's rows ----

LoginBattleReportObject::LoginBattleReportObject(display::DisplayObject& display, const Ref<HudElement>& parent)
    : HudElement(display, parent) {}

void LoginBattleReportObject::describe(Members<LoginBattleReportObject>& m) {
    m.getter("medalDelta", &LoginBattleReportObject::medalDelta)
        .getter("result", &LoginBattleReportObject::result)
        .getter("lunarTaken", &LoginBattleReportObject::lunarTaken);
}

void LoginBattleReportObject::initVariablesInternal() {
    addVariable(this, kValueInfo);
    HudElement::initVariablesInternal();
}

// Besides giving the number, this hides the row when there is no record and shows it when there is
// one. Visibility therefore changes when this getter is read, and a symbol that does not bind it
// would not hide its empty rows.
int LoginBattleReportObject::medalDelta() const {
    const Ref<BattleLogRecordVO> shown = getObject<BattleLogRecordVO>(kValuePlayer);
    m_Display->setVisible(static_cast<bool>(shown));
    return shown ? PvpManager::getMedalsDeltaFromRecord(*shown) : 0;
}

std::string LoginBattleReportObject::result() const {
    const Ref<BattleLogRecordVO> shown = getObject<BattleLogRecordVO>(kValuePlayer);
    if (!shown) return {};
    // Told from the defender's side without asking who attacked: 0 stars means the raid was held
    // off, and 1 or more that it was lost.
    return LocalizationManager::msg(shown->m_StarRating == 0 ? kReportHeld : kReportLost);
}

std::string LoginBattleReportObject::lunarTaken() const {
    const Ref<BattleLogRecordVO> shown = getObject<BattleLogRecordVO>(kValuePlayer);
    return shown ? Utils::numberWithCommas(shown->m_LunarStolen) : std::string();
}

}  // namespace driftkin
