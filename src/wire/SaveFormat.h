#pragma once

#include <cstddef>

/// The names under which save records travel between the client and the server.
namespace driftkin::saveFormat {

inline constexpr char kSave[] = "io2Save";
inline constexpr char kLoadMain[] = "io2LoadMain";
inline constexpr char kLoadPvp[] = "io2LoadPvp";
inline constexpr char kLoadLeaderboard[] = "io2LoadLeaderboard";
inline constexpr char kBadBlobs[] = "io2BadBlobs";

/// How the server's refusal of an upload begins when one of the rewards that it holds is not the player's to take
/// (given already by another upload, or gone); the reward's token follows.
inline constexpr char kRewardRefused[] = "a reward that the upload holds was refused: ";

/// The name under which an upload carries the report of a raid whose results it holds, so that the server settles
/// the raid in the step that stores them.
inline constexpr char kRaidReport[] = "finalizeBattle";
/// How the server's refusal of an upload begins when the raid's report that it carries was refused; the report's
/// token follows, then a space and why (`raids::kCountedLost`, `raids::kSettledAsDefence` with a space and the medals
/// that the defeat costs, `raids::kNoBattle` for a raid whose mark registered no battle, or `kReportNotTaken` for a
/// report that the server could not take at all: figures that no battle can have, a token that marked another
/// report, a battle of someone else's).
inline constexpr char kReportRefused[] = "the raid's report that the upload holds was refused: ";
inline constexpr char kReportNotTaken[] = "notTaken";
/// The most raids whose losses one upload may say its device heard (its fifth parameter); the server refuses an upload
/// that names more, and a load names no more than that of the losses that it counted for the device.
inline constexpr std::size_t kMostLossesHeardPerUpload = 100;

// The keys of an entry in an upload.
inline constexpr char kEntryPath[] = "saveObjectFieldSpecification";
inline constexpr char kEntryPathHash[] = "saveObjectFieldSpecificationHash";
inline constexpr char kEntryOldPathHash[] = "saveObjectFieldSpecificationHashOld";
inline constexpr char kEntryClassNameHash[] = "classNameHash";
inline constexpr char kEntryType[] = "type";
inline constexpr char kEntryData[] = "data";

inline constexpr char kTypeUpdate[] = "update";
inline constexpr char kTypeDelete[] = "delete";

// The keys of a row in the reply to a load.
inline constexpr char kRowPath[] = "fieldSpecName";
inline constexpr char kRowPathHash[] = "fieldSpecNameHash";
inline constexpr char kRowData[] = "data";
inline constexpr char kRowVersion[] = "version";
inline constexpr char kRowAppVersion[] = "appVersion";
inline constexpr char kRowClassNameHash[] = "classNameHash";

}  // namespace driftkin::saveFormat
