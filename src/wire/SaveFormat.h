#pragma once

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
