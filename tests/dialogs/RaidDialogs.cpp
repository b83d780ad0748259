#include "dialogs/DialogCase.h"
#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/battle/BattleRecordData.h"
#include "game/hud/HudCreationManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/raids/PvpManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/Deflate.h"
#include "wire/FastBase64.h"
#include "wire/Protocol.h"

namespace driftkin::test {
namespace {

Ref<BattleLogRecordVO> raidOnThePlayer(int id) {
    auto record = make<BattleLogRecordVO>();
    record->m_Id = id;
    record->m_AttackerId = 41;
    record->m_DefenderId = DialogTable::player().playerID;
    record->m_AttackerMedals = 320;
    record->m_DefenderMedals = 300;
    record->m_StarRating = 1 | 2;
    record->m_LunarStolen = 1500;
    record->m_Finalized = true;
    // Three hours before the server's present time, as the server dates a raid.
    constexpr int kThreeHours = 3 * 60 * 60;
    record->m_AttackTime = toInt(TimeManager::getServerTime()) - kThreeHours;
    record->m_AttackerPlayerInfo = make<PlayerInfoVO>(41);
    record->m_AttackerPlayerInfo->m_Name = "Tobin Marsh";
    record->m_AttackerPlayerInfo->m_AllianceName = "Night Owls";
    // Both are known, so the list asks the server for nobody.
    record->m_DefenderPlayerInfo = make<PlayerInfoVO>(record->m_DefenderId);
    return record;
}

/// The record of a raid that its attacker's game never finished, as the server keeps it: the two parties as they set
/// out, of several species, and nothing to replay.
std::string unfinishedRecord() {
    constexpr int kSpeciesApart = 7;
    const auto record = make<BattleRecordData>();
    record->m_Seed = 1;
    record->m_BattleVersion = protocol::kUnfinishedBattleRecordVersion;
    for (std::size_t slot = 0; slot < 3; ++slot) {
        const auto beast = [slot](std::size_t offset) {
            return Value(
                ValueMap{{"tagId", MonsterManager::tagsArray.at((slot + offset) * kSpeciesApart)->id}, {"level", 8}});
        };
        record->m_PlayerMonsters.at(slot) = beast(0);
        record->m_EnemyMonsters.at(slot) = beast(3);
    }
    return FastBase64::encode(deflateZlib(amf3::encode(Value(record))));
}

}  // namespace

DRIFTKIN_DIALOG_CASE(PvpPreBattle) {
    TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogEnteredPvp);
    return HudCreationManager::pvpPreBattleDialog();
}

// The revenge screen, waiting for the raider's records.
DRIFTKIN_DIALOG_CASE(PvpPreRevenge) {
    return HudCreationManager::pvpPreRevengeDialog(7, 41);
}

DRIFTKIN_DIALOG_CASE(BattleLog) {
    PvpManager::s_BattleLog = {raidOnThePlayer(1), raidOnThePlayer(2)};
    return HudCreationManager::inboxDialog();
}

// A raid whose attacker's game closed during the battle, settled as a defence won: the parties show, and the row says
// why there is no replay.
DRIFTKIN_DIALOG_CASE(BattleLogWithAnUnfinishedRaid) {
    const Ref<BattleLogRecordVO> unfinished = raidOnThePlayer(6);
    unfinished->m_StarRating = 0;
    unfinished->m_LunarStolen = 0;
    unfinished->m_AttackRecord = unfinishedRecord();
    PvpManager::s_BattleLog = {unfinished, raidOnThePlayer(7)};
    return HudCreationManager::inboxDialog();
}

// What the next start says of a raid whose game closed during the battle.
DRIFTKIN_DIALOG_CASE(UnfinishedRaidNotice) {
    return HudCreationManager::infoDialog(LocalizationManager::msg("raid_unfinished_title"),
                                          LocalizationManager::msg("raid_unfinished_info", {"22"}));
}

// One raid the homeworld held and one it lost, so that both of the rows' words are drawn.
DRIFTKIN_DIALOG_CASE(LoginBattleReport) {
    const Ref<BattleLogRecordVO> held = raidOnThePlayer(3);
    held->m_StarRating = 0;
    held->m_LunarStolen = 0;
    return HudCreationManager::loginBattleReportDialog({held, raidOnThePlayer(4)});
}

DRIFTKIN_DIALOG_CASE(ShareReplayMessage) {
    static const Ref<BattleLogRecordVO> record = raidOnThePlayer(5);
    return HudCreationManager::shareReplayMessageDialog(*record, {});
}

DRIFTKIN_DIALOG_CASE(PlayerProfile) {
    // A full party of several species, so that the tiles show portraits of several shapes.
    constexpr int kSpeciesApart = 5;
    for (int slot = 0; slot < 6; ++slot) {
        const int species = MonsterManager::tagsArray.at(slot * kSpeciesApart)->id;
        DialogTable::player().setPartySlot(slot, DialogTable::addPet(5 + slot, species)->getIndex());
    }
    auto info = make<PlayerInfoVO>(DialogTable::player().playerID);
    info->m_Name = "Wren Halloway";
    info->m_AllianceName = "Night Owls";
    static Ref<PlayerInfoVO> held;
    held = info;
    return HudCreationManager::playerInfoDialog(DialogTable::player(), *held);
}

DRIFTKIN_DIALOG_CASE(AdminGift) {
    DialogTable::player().m_PlayerType = Player::kPlayerTypeAdmin;
    return HudCreationManager::adminGiftDialog(41, {});
}

}  // namespace driftkin::test
