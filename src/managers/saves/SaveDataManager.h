#pragma once

#include "engine/saves/VEZObject.h"

#include <functional>
#include <optional>
#include <stdexcept>

namespace driftkin {

/// Thrown for a record whose path hash is already taken.
struct DuplicateSaveObject : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Knows every live save record, uploads the changed ones, and rebuilds a player's tree from the stored rows.
class SaveDataManager {
public:
    /// Changes a stored object in place, and sets its "version" to the one that it produces.
    using UpgradeFunction = void (*)(ValueMap& object);
    using RecordFactory = Ref<VEZObject> (*)(const std::string& storedPath);

    static constexpr int kSaveInterval = 2500;
    static constexpr int kOldVersion = 1002;
    static constexpr int kVersion = 1003;
    static constexpr int kMaxUpgradeTries = 100;

    static void init();
    static bool inited();

    // Uploading

    /// Runs every frame, and uploads when the interval has passed.
    static void update();
    /// Queues the pending changes now, so that they reach the server ahead of whatever is queued next. Whether it
    /// queued an upload.
    static bool exec();
    /// For a channel that has nothing on its way: queues every change of the player's save that the server has not
    /// stored, those of an upload whose batch was dropped unanswered included, with the calls of the rewards that they
    /// hold. Whether it queued anything.
    static bool uploadTheRest();
    /// The entries of an upload, one for each changed record. Those records then await the answer to that upload,
    /// whose number `latestUpload` gives.
    static ValueList writeChanges();
    static int latestUpload();
    /// Makes the next `update` upload.
    static void forceIoWrite();
    /// Postpones the next upload.
    static void setNoSaveTimeInSecs(int seconds);
    static std::int64_t getLastSaveTime();

    /// The answer to the latest upload.
    static void onIo2SaveComplete(const Value& item);
    /// The answer to that upload. It confirms the records that the upload carried in their latest state; a refusal
    /// sends them again, and so does the answer to any later upload for what an earlier one carried when that earlier
    /// one's answer never came, its batch having been dropped.
    static void onUploadAnswered(int upload, const Value& item);
    /// For a reload that the server forced, given the rows that the server holds now: the changes that the player
    /// made and the server has not confirmed, those of a batch that was dropped included, go up with the next upload,
    /// and so do the calls of the rewards that they hold (see `grant`). Of a field that the server changed meanwhile,
    /// one that both sides change by amounts (see `addServerChangeMerge`) takes the server's value with the player's
    /// own change added; any other keeps the server's value. Whether anything is left to go up.
    static bool keepOwnChanges(const ValueList& rows);
    /// Held, nothing goes up but `execMerged`: the server has changed the save itself (a raid took lunar), and an
    /// upload written from this game's figures would overwrite the server's. What changes meanwhile waits, as the
    /// changes of a dropped batch do, for `keepOwnChanges` to add it to the server's values.
    static void holdUploads(bool held);
    static bool uploadsHeld();
    /// As `exec`, while uploads are held too: the reload's own upload, of the changes that `keepOwnChanges` kept.
    static bool execMerged();
    /// How many uploads the server has refused so far, so that a caller can tell whether one was refused since.
    static int refusedUploads();
    static void onIo2BadBlobs(const Value& item);

    // Rewards that the server holds

    /// Applies a reward that the server holds (a gift, a tournament's or an alliance challenge's reward, an
    /// administrator's grant, a referral's tiers) and has the server mark it given by the call of that name with those
    /// parameters. The call travels inside every upload that holds the reward's changes until one of them is
    /// confirmed, with a token that names this giving of the reward, and the server runs it in the same step as it
    /// stores that upload: a refused upload marks nothing, the first stored upload marks the reward given, and the
    /// others find it marked by their token. An upload that goes up again, after a refusal, a dropped batch or a
    /// reload that the server forced, takes the call with it. Should the server refuse the reward itself (given by
    /// another upload, or gone), it stores none of that upload: the reward's changes are dropped and the save is
    /// loaded again. Should a reload that the server forced find that the server changed a field that the reward
    /// changed meanwhile, a field whose changes add up keeps the reward's share within the merged value (a raid took
    /// lunar that a gift brought), and the call goes up with it. A reward that changed a field whose server value
    /// stands alone is dropped whole with its call instead: it waits on the server, to be given once at the next start.
    static void grant(const std::function<void()>& apply, const std::string& confirmation, ValueList params);
    /// Hears which raid's report that an upload carried the server refused, and why (`raids::kCountedLost`,
    /// `raids::kSettledAsDefence` and the medals that the defeat costs, or `saveFormat::kReportNotTaken`).
    using ReportRefused = std::function<void(const std::string& token, const std::string& why)>;
    /// Hears that the server stored the upload that held the report of that token, and so took the report.
    using ReportTaken = std::function<void(const std::string& token)>;
    /// Applies a raid's results, or what the raid's loss costs, whose report (the parameters of "finalizeBattle") then
    /// rides inside the uploads that hold them, as a reward's call does, under a token: the server settles the raid in
    /// the step that stores the upload, so the save holds the results exactly when the server counts the raid by them.
    /// Should it refuse the report, it stores none of that upload, and `onRefused` hears why, to take the results
    /// back; should it store the upload, `onTaken` hears so. A reload keeps the report whatever the server changed
    /// meanwhile. Until `releaseReport` gives the report, neither the results' records nor the call go up;
    /// `dropReport` lets the records go up without it. Gives the report's token.
    static std::string grantReported(const std::function<void()>& apply, ReportRefused onRefused,
                                     ReportTaken onTaken = {});
    static void releaseReport(const std::string& token, ValueList report);
    static void dropReport(const std::string& token);
    /// Whether the report of that token waits for the server to store the upload that holds it.
    static bool awaitsReport(const std::string& token);
    /// Whether an upload that carries the call of a reward of the session's save has been written and awaits its
    /// answer: a save loaded meanwhile may lack the reward while the server stores it.
    static bool awaitsARewardsAnswer();
    /// Whether a reward whose call has that name, and parameters that match, waits for the server to store it.
    static bool awaitsConfirmation(const std::string& confirmation,
                                   const std::function<bool(const ValueList& params)>& matches);
    /// Whether a reward that changed that record waits for the server to store it, and so may still be taken back.
    static bool awaitsConfirmation(const VEZObject& record);

    /// What a change of the save did that the server may still refuse by a call of its own, outside any upload (a
    /// raid's results, before the server has registered its battle): the figures of each record that it changed, by
    /// the record's path, as the change found them and as it left them.
    struct NotedChanges {
        struct Share {
            std::string path;
            /// None for a record that the change made.
            std::optional<Value> before;
            Value after;
        };
        /// Whose save it changed.
        std::int64_t playerId = 0;
        std::vector<Share> shares;
    };
    /// Applies the change and notes what it did, so that `takeBack` can take it back by its amounts later.
    static NotedChanges noteChanges(const std::function<void()>& apply);
    /// Takes the change back by its amounts, as a refused reward is, from the records of those paths in the save that
    /// the game holds now, also after it loaded the save again. Nothing of another player's save is touched. What is
    /// taken back goes up with the next upload. A record that the change made goes with it, unless `kept` keeps it:
    /// one that the player has made their own since (a purchase that it records) stays as it stands.
    static void takeBack(const NotedChanges& noted, const std::function<bool(const VEZObject& record)>& kept = {});

    /// Hears that the server refused the report of `reportChange`, and why, with what the change did as it stands now,
    /// so that the caller can take it back (`takeBack`).
    using ChangeRefused =
        std::function<void(const std::string& token, const std::string& why, const NotedChanges& change)>;
    /// Applies a change of the save whose report (the parameters of "finalizeBattle": a raid's loss, a defence's
    /// settlement) rides at once inside the uploads that hold it, as `grantReported` has it, under `key`, which names
    /// what it reports. A reload that the server forces takes the change out before it adds the player's own changes
    /// to the server's values, and applies it again on top of them, so that what it did is known exactly whatever
    /// limits the merged figures met. Should the server refuse the report, `onRefused` hears why, and what else the
    /// upload held goes up again with the next one. Gives the report's token.
    static std::string reportChange(const std::string& key, std::function<void()> apply, ValueList report,
                                    ChangeRefused onRefused, ReportTaken onTaken = {});
    /// Whether the report of a change under that key, in the session's save, waits for the server to store an upload
    /// that holds it.
    static bool awaitsReportOf(const std::string& key);

    // Loading. The player's root record must exist by the time the reply arrives.

    /// `firstInTheRun` says that nothing of this run holds changes of that save: the server then counts lost a raid of
    /// this device's whose report only an earlier run held.
    static void loadMainPlayerData(std::int64_t playerId, Callback<void()> onComplete, bool firstInTheRun = false);
    static void loadPvpPlayerData(std::int64_t playerId, Callback<void()> onComplete);
    static void loadLeaderboardPlayerData(std::int64_t playerId, Callback<void()> onComplete);
    /// The load of the player's records on its way, if there is one, is wanted no more: its answer is dropped, unless
    /// another load of that player is asked for before it comes, which it then answers.
    static void cancelLoad(std::int64_t playerId);
    /// Whether a load of the player's records is on its way: asked for, unanswered, and not dropped since by a purge
    /// of the channel, as a reload makes.
    static bool isLoadPending(std::int64_t playerId);

    /// The parameter of every load: the save versions that this client can read.
    static Value acceptedVersions();

    /// Applies the reply to a load, then calls the callback if there is one.
    static void onIo2LoadComplete(const Callback<void()>& onComplete, const Value& item);
    /// Tells the server, beside the player's uploads from now on until one that says it is stored, that this device
    /// heard of that raid's loss of the player's, which a load's answer named (`PvpManager::noteLossesNamedAtLoad`) and
    /// which the device has noted to tell, so that no later load names it again. A loss not yet on its way makes an
    /// upload of its own, and an upload names at most `saveFormat::kMostLossesHeardPerUpload` of them.
    static void acknowledgeLossHeard(std::int64_t playerId, const std::string& raid);
    /// What the server added, after the rows and the player, to the last answer that loaded the session's own save
    /// at a start (the raids' losses that it counted for this device, see `PvpManager::noteLossesNamedAtLoad`); null
    /// once taken, or when it added nothing. A reload reads its answers itself.
    static Value takeLoadNotes();
    /// As `takeLoadNotes`, what came after those: the raids whose loss this device's own reports counted, which the
    /// device has not said that it heard of (see `PvpManager::noteOwnLossesTakenAtLoad`).
    static Value takeLossesTakenAtLoad();

    // The registry

    template <class Record>
    static void registerClassDefinition() {
        registerClassDefinition(Record::s_ClassNameHash, [](const std::string& storedPath) -> Ref<VEZObject> {
            return make<Record>(storedPath, VEZObject::kSaveDataNullParent);
        });
    }

    static void registerClassDefinition(std::uint32_t classNameHash, RecordFactory factory);
    /// Null for a class that is not registered.
    static RecordFactory getClassDefinition(std::uint32_t classNameHash);

    static void registerSaveObject(VEZObject& record);
    /// A deleted record stays in the upload list, so that its "delete" is still sent.
    static void unregisterSaveObject(VEZObject& record);

    static Ref<VEZObject> getObjectByHash(const std::string& pathHash);
    /// Every registered record of every loaded tree, in no particular order.
    static std::vector<Ref<VEZObject>> registeredRecords();
    static Ref<VEZObject> getObjectByOldHash(const std::string& oldPathHash);

    /// Puts a read-write record into the upload list, once.
    static void saveDirty(VEZObject& record);
    /// Grows with every change of a read-write record, so that a caller can tell whether the save has changed since.
    static int changeCount();

    // Fields that the server changes too

    /// Given the server's new value of a field and the player's own change since the server last stored it: the value
    /// to keep, limited as the field's setter limits it.
    using MergeFunction = double (*)(double serverValue, double ownChange);

    /// Registers a field that the server changes by an amount in a running game's save (a raid takes lunar), so that a
    /// reload that the server forces keeps the player's own change of it as well.
    static void addServerChangeMerge(std::uint32_t classNameHash, const std::string& label, MergeFunction merge);
    /// Null for a field whose server value stands alone.
    static MergeFunction getServerChangeMerge(std::uint32_t classNameHash, const std::string& label);

    // Class versions

    static void addVersionUpgrade(std::uint32_t classNameHash, const std::string& oldVersion, UpgradeFunction upgrade);
    /// Runs the class's steps until the object is of the target version, and logs when they do not get there.
    static void upgradeData(std::uint32_t classNameHash, const std::string& targetVersion, ValueMap& object);
};

}  // namespace driftkin
