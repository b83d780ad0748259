#include "platform/core/Log.h"
#include "server/Features.h"
#include "wire/NameCharacters.h"
#include "wire/SaveFormat.h"

namespace driftkin::server {
namespace {

using namespace saveFormat;

constexpr std::size_t kMaxPathLength = 1024;
/// The one text of the records that other players read: the beasts' names,
/// which they meet in battles.
constexpr char kBeastName[] = "name";

/// The calls that mark a reward that the server holds as given. The game sends
/// them inside the upload that holds the reward, and they run in the upload's
/// own step: the reward counts as given exactly when the save that holds it is
/// stored. A game of an earlier version sends them on their own.
constexpr std::array<std::string_view, 4> kConfirmations = {
    "confirmGiftReceived", "claimTournamentRewards", "applyAdminActions",
    "claimChallengeReward"};

/// The most rewards' calls that one upload may carry. The game's carry those
/// given since the upload before: the gifts opened, at most the 50 that the
/// inbox lists, and a few others.
constexpr std::size_t kMostRewardCallsPerUpload = 1000;

/// The upload stands whatever its calls find: sent again after an answer that
/// was lost, a call finds its reward given already, and a parameter of the
/// wrong kind is refused as the call alone would be. However many mark nothing,
/// the log has one line for the upload.
void noteUnmarked(const Call &call, int unmarked, std::size_t calls,
                  const std::string &first) {
  if (unmarked == 0)
    return;
  Log::line(fmt::format("Server: {} of the {} rewards' calls in an upload of "
                        "player {} marked nothing; the first, {}",
                        unmarked, calls, call.playerId, first));
}

void confirm(Call &call, const ValueList &confirmations) {
  if (!call.registry)
    throw std::logic_error("an upload's calls need the transactions");
  if (confirmations.size() > kMostRewardCallsPerUpload)
    throw Refusal("an upload carries too many rewards' calls");
  int unmarked = 0;
  std::string first;
  for (const Value &confirmation : confirmations) {
    const std::string name =
        confirmation[0].isText() ? confirmation[0].asText() : std::string();
    if (std::ranges::find(kConfirmations, name) == kConfirmations.end() ||
        !confirmation[1].isList()) {
      throw Refusal("an upload carries a call that marks no reward given");
    }
    Call confirming(call, call.playerId, call.deviceId, confirmation[1].list());
    const auto noteUnmarkedCall = [&](const std::exception &error) {
      if (unmarked++ == 0)
        first = fmt::format("{}: {}", name, error.what());
    };
    try {
      call.db.atomically([&] { call.registry->run(name, confirming); });
    } catch (const Refusal &error) {
      noteUnmarkedCall(error);
    } catch (const ValueError &error) {
      noteUnmarkedCall(error);
    }
  }
  noteUnmarked(call, unmarked, confirmations.size(), first);
}

bool hasSoundBeastName(const Value &data) {
  const Value name = data.isMap() ? data[kBeastName] : Value();
  if (!name.isText())
    return true;
  return NameCharacters::isPlainText(name.asText());
}

void save(Call &call, std::uint32_t appVersion, int version,
          const ValueList &entries,
          const std::optional<ValueList> &confirmations) {
  for (const Value &entry : entries) {
    const std::string path = entry[kEntryPath].asText();
    if (!SaveStore::belongsTo(call.playerId, path))
      throw Refusal("a path lies outside the player's save");
    if (path.size() > kMaxPathLength)
      throw Refusal("a path is too long");

    const Value data = entry[kEntryData];
    if (!hasSoundBeastName(data))
      throw Refusal("a beast's name holds control characters");
    const Value classHash = entry[kEntryClassNameHash];
    if (entry[kEntryType] == kTypeDelete) {
      call.saves.remove(call.playerId, path);
    } else if (entry[kEntryType] == kTypeUpdate &&
               (data.isMap() || data.isList())) {
      call.saves.store(
          call.playerId,
          {.path = path,
           .pathHash = std::to_string(entry[kEntryPathHash].asUint()),
           .classNameHash =
               classHash.isNull() ? Value() : Value(classHash.asUint()),
           .data = data,
           .version = version,
           .appVersion = appVersion});
    } else {
      throw Refusal("an entry is neither an update nor a delete");
    }
  }
  if (confirmations)
    confirm(call, *confirmations);
}

ValueList loadPlayer(Call &call, std::int64_t playerId,
                     const std::vector<int> &versions) {
  return listOf(call.saves.rows(playerId, versions), playerId);
}

ValueList loadMain(Call &call, const std::vector<int> &versions) {
  return loadPlayer(call, call.playerId, versions);
}

/// The rows stay: what one client cannot attach may be sound, and it is the
/// only copy.
void acknowledgeBadBlobs(Call &) {}

} // namespace

void registerSaves(Registry &registry) {
  SaveStore::registerTables(registry);
  registry.add(kSave, &save);
  registry.add(kLoadMain, &loadMain);
  registry.add(kLoadPvp, &loadPlayer);
  registry.add(kLoadLeaderboard, &loadPlayer);
  registry.add(kBadBlobs, &acknowledgeBadBlobs);
}

} // namespace driftkin::server
