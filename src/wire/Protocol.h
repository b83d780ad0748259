#pragma once

#include <cstdint>

/// The names and codes of the two endpoints of the game server.
namespace driftkin::protocol {

inline constexpr char kTransactionsPath[] = "php/transactions.php";
inline constexpr char kPlayerInfoPath[] = "php/get_player_info.php";

/// The version of the battle record of a raid that the server settled with no game fighting it: the record names
/// the two parties and holds no moves, so no game replays it.
inline constexpr int kNoBattleRecordVersion = 0;
/// The version of the battle record of a raid that its attacker's game never reported, killed or closed during the
/// battle, and that was settled as a defence won: the record names the two parties as they set out, and no game
/// replays it.
inline constexpr int kUnfinishedBattleRecordVersion = -1;

// The form fields of a batch.
inline constexpr char kFieldSessionId[] = "phpSessId";
inline constexpr char kFieldProjectId[] = "projectId";
inline constexpr char kFieldSessionKey[] = "sessionKey";
inline constexpr char kFieldTimestamp[] = "timestamp";
inline constexpr char kFieldCheckValue[] = "crc";
inline constexpr char kFieldBatch[] = "batchDataEncoded2";

/// The HTTP status of a request that the server could not store, its disk being full or not writable. The request
/// changed nothing and may be sent again.
inline constexpr int kStatusStorageFailed = 507;

/// Rises with each new batch of a session and stays the same for a resend, which the server then does not run again.
inline constexpr char kBatchNumberHeader[] = "X-Batch-Number";

// A reply to a batch.
inline constexpr char kStartTag[] = "#RESULT::#";
inline constexpr char kEndTag[] = "#::RESULT#";
inline constexpr char kReplyTime[] = "time";
inline constexpr char kItemServiceName[] = "serviceName";
/// In the header of the item of a call that the server could not run.
inline constexpr char kItemError[] = "error";
inline constexpr char kServerMessage[] = "serverMessage";

/// Why a whole batch was refused.
enum ErrorCode : std::uint32_t {
    kErrorSessionKeyMismatch = 0x80000001,
    kErrorNewClientRequired = 0x80000002,
    kErrorHashMismatch = 0x80000003,
    kErrorSessionUnknown = 0x80000004,
    kErrorResumeSession = 0x80000005,
};

/// What the server can tell a client unasked.
enum MessageCode : std::uint32_t {
    kMessageClientReset = 0x80000002,
    kMessageNewClientRequired = 0x80000003,
    kMessageMaintenance = 0x80000006,
    kMessagePlayerSuspended = 0x80000007,
};

}  // namespace driftkin::protocol
