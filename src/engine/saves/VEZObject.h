#pragma once

#include "platform/core/Core.h"

#include <bitset>
#include <variant>

namespace driftkin {

class VEZArray;

/// The base of every save record: its place in a player's tree, and which of its fields the server has yet to store.
///
/// A root is `make<PlayerSaveData>(playerIdText)`; an element of a record array comes from that array's `add()`.
class VEZObject : public Object {
public:
    /// The parent of an element that is being rebuilt, until its stored data names the real one.
    struct NullParent {};
    static constexpr NullParent kSaveDataNullParent{};

    /// The name of a record that takes a fresh unique id.
    static constexpr char kSaveObjectNameAutoGenerate[] = "";

    static constexpr int kModifiedBitParent = 0;
    static constexpr int kChangeNumberCount = 128;

    static constexpr char kFieldLabelVEZObjectParent[] = "vezObjectParent";
    static constexpr char kFieldLabelClassNameHash[] = "classNameHash";
    static constexpr char kFieldLabelVersion[] = "version";
    static constexpr char kFieldLabelDebugVerbose[] = "debugVerbose";
    static constexpr char kDefaultVersion[] = "1";

    explicit VEZObject(std::string saveObjectName);
    VEZObject(std::string saveObjectName, VEZObject& parent);
    VEZObject(std::string saveObjectName, VEZArray& array);
    VEZObject(std::string storedPath, NullParent);

    /// Names, registers and attaches the record. When it throws, nothing of the record is left behind.
    void start() override;

    // The tree

    /// The name of the topmost record above this one: for a player's tree, the player id.
    static std::string getRootName(const VEZObject& record);

    const std::string& getSaveObjectName() const { return m_SaveObjectName; }
    /// The path: the names from the root down to this record, joined by "/".
    const std::string& getFieldSpecification() const { return m_FieldObjectSpecification; }
    const std::string& getFieldSpecificationHash() const { return m_FieldObjectSpecificationHash; }
    /// The hash under which the older save version stored this path.
    std::string getOldFieldSpecificationHash() const;

    /// Whether two stored values are the same; a number equals the same number of another kind, and a missing value
    /// equals only a missing one.
    static bool sameStoredValue(const Value* a, const Value* b);

    static std::string hashOfPath(const std::string& path);
    static bool isPathBelow(const std::string& path, const std::string& ancestorPath);

    void setParent(const Ref<VEZObject>& parent);
    bool isParent(const VEZObject& record) const;

    /// Only the main player's tree is read-write; no other is ever uploaded.
    bool isReadWrite() const { return m_ReadWrite; }
    /// Applies to everything below this record too.
    void setReadWrite(bool readWrite);

    /// Deletes the stored copies of this record and of everything below it. It stays in its array.
    void destroy();
    bool getIsDeleted() const { return m_Deleted; }

    /// Forgets this record and everything below it, with their unsent changes. The stored copies stay.
    virtual void unregister();
    bool isUnregistered() const { return m_Unregistered; }

    // The class

    virtual std::uint32_t getClassNameHash() const { return 0; }
    virtual const char* getClassVersion() const { return kDefaultVersion; }

    // Uploading and loading

    int getSaveDataVersion() const { return m_SaveDataVersion; }
    void setSaveDataVersion(int version) { m_SaveDataVersion = version; }

    /// The record's entry in an upload.
    Value writeToObject();
    /// The data of an "update" entry: the changed fields.
    virtual Value writeToObjectInternal();

    /// Takes in a stored object, upgrading it first if it is of an older class version.
    void applyObjectBase(int saveVersion, Value object);

    // Change flags

    /// Has the field with this label uploaded, if it is one that travels in the record's own entry.
    void markFieldDirtyByName(const std::string& label);
    /// Has the parent link sent with the next entry, without causing one.
    void setParentDirty();

    /// The fields that have changed, by change number.
    using ChangeBits = std::bitset<kChangeNumberCount>;

    /// The entry has been written, for the upload of that number.
    void saveWritePending(int upload);
    /// What changed since the entry was last written.
    ChangeBits unwrittenChanges() const { return m_WritePendingBits; }
    /// What waits for an upload, or for its confirmation.
    ChangeBits changes() const { return m_ModifiedBits; }
    /// The upload was confirmed: only what changed after the write is still modified.
    void clearPendingBits();
    /// The answer to the upload of that number has come: what it wrote of this record is stored, unless it was refused,
    /// even while a later upload that carries the record again still awaits its answer. What earlier uploads wrote and
    /// no answer confirmed was not stored, their batches having been dropped.
    void settleWrites(int upload, bool stored);
    void clearModifiedBits();
    /// Whether a change waits for an upload, or for its confirmation.
    bool hasChanges() const { return m_ModifiedBits.any(); }
    /// For a reload that the server forced, with the object that the server stores for this record now. Of the fields
    /// that this game changed and the server holds otherwise than this game last knew them, since the server changed
    /// them meanwhile: one whose changes add up (`SaveDataManager::addServerChangeMerge`) takes the server's value
    /// with this game's own change added, to go up; any other drops this game's change, and the server's value
    /// stands. The other changes stay, to go up again. Gives the changes dropped.
    virtual ChangeBits takeChangesTheServerMade(const Value& storedObject);
    /// For the same reload, of the fields whose changes add up and that this game has not changed: each takes the value
    /// that the server stores now, as the load that follows would give it, so that a change made on top of them
    /// before that load (a reported change applied again) adds to what the server holds, not to what this game last
    /// knew of it.
    void followServerAmounts(const Value& storedObject);
    /// The server changed a field whose changes add up by `amount` in a step of its own, and this game hears of it:
    /// the field and what the server is known to hold both move by it, so nothing goes up for it. The entries that
    /// wrote the field before and have not been answered yet were written without it, and the server adds it to what
    /// they store: what this game will know of them moves by it as well.
    void takeServerAmount(const std::string& label, double amount);
    /// As `takeServerAmount` for what the server is known to hold and what the entries awaiting their answers wrote,
    /// while the field itself stays: it holds a change of this game's own that stands for the server's until it is
    /// taken back, and the field then moves by `amount` on its own.
    void noteServerAmount(const std::string& label, double amount);

    // Rewards taken back

    /// What a reward can change of this record, to tell later what it changed: the fields that travel in the
    /// record's own entry, by label.
    virtual Value figures();
    /// A reward that changed this record from the figures `before` to `after` is taken back by its amounts: a field
    /// that holds an amount loses what the reward added to it and keeps what anything else changed since; another
    /// field returns to what it held before, if it still holds what the reward left. The fields whose change numbers
    /// are in `overtaken` keep the server's value, which stands. What is taken back goes up with the next upload.
    virtual void takeBack(const Value& before, const Value& after, const ChangeBits& overtaken);
    /// A reward that made this record is taken back: it leaves its array and its stored copy is deleted.
    void takeBackCreation();

protected:
    /// A field that travels in its record's own entry: a scalar or a fixed array.
    struct InlineField {
        int changeNumber;
        const char* label;
        std::variant<int*, std::uint32_t*, std::int64_t*, double*, bool*, std::string*, VEZArray*> storage;
        /// A quantity that changes by amounts (currency, a count, a total), which a reward taken back loses its share
        /// of. Any other number (a time, an id, a level) is only put back when nothing changed it since.
        bool amount = false;
    };

    virtual bool canBeRoot() const { return false; }
    /// Creates the nested records and the arrays.
    virtual void createMembers() {}
    /// In the order of their change numbers.
    virtual std::vector<InlineField> inlineFields() { return {}; }
    virtual void applyObject(const Value& object);

    /// The body of every setter.
    template <class T>
    void store(T& field, const T& value, int changeNumber) {
        if (field != value) {
            field = value;
            raiseFlags(changeNumber);
            queueForUpload();
        }
    }

    void queueForUpload();
    Ref<VEZObject> parent() const { return m_Parent; }

    void raiseFlags(int changeNumber);
    void dropFlags(int changeNumber);
    /// For a record whose entry is written otherwise than by its inline fields: what the entry wrote under that label,
    /// known as stored once its upload is confirmed; what the server was last known to hold under it.
    void noteWritten(const std::string& label, const Value& value) { m_WrittenFields.set(label, value); }
    void noteStored(const std::string& label, const Value& value) { m_StoredFields.set(label, value); }
    const Value* storedCopy(const std::string& label) const { return m_StoredFields.find(label); }

    /// Sends the call stack of this moment with every update, to find out who made a record.
    void setVerboseLogging(bool verbose);

private:
    enum class Origin { kRoot, kMember, kNewElement, kRebuiltElement };

    VEZObject(std::string saveObjectName, Origin origin, const Ref<VEZObject>& parent);

    void registerWithMembers();
    void registerUnderFreshName();
    void computePath();
    void linkTo(const Ref<VEZObject>& parent);
    std::vector<Ref<VEZObject>> children() const;
    /// For a field whose changes add up: whether this game's change of it stands, added to the server's value, or as it
    /// is where the server holds no figure of it (`stored` absent or null).
    bool mergeServerChange(const InlineField& field, const Value* stored);
    void moveByServerAmount(const std::string& label, double amount, bool alsoTheField);
    bool isVersioned() const;
    /// Whether the stored object was of an older class version and now is of the current one.
    bool upgrade(ValueMap& fields) const;

    std::string m_SaveObjectName;
    std::string m_FieldObjectSpecification;
    std::string m_FieldObjectSpecificationHash;

    /// Raised by a change, until the server confirms an upload that carried it.
    ChangeBits m_ModifiedBits;
    /// Raised by a change, until the entry is written.
    ChangeBits m_WritePendingBits;

    bool m_Deleted = false;
    bool m_Unregistered = false;
    bool m_ReadWrite = true;
    Origin m_Origin;

    Weak<VEZObject> m_Parent;
    std::vector<Weak<VEZObject>> m_Children;

    int m_SaveDataVersion;
    std::optional<std::string> m_VerboseStack;

    /// The fields as the server holds them, as far as this game knows: as loaded, then as confirmed uploads wrote them.
    ValueMap m_StoredFields;
    /// The fields that the latest entry wrote, until it goes up.
    ValueMap m_WrittenFields;
    /// The fields that each upload awaiting its answer wrote, by the upload's number, in order.
    std::vector<std::pair<int, ValueMap>> m_WrittenByUpload;
};

}  // namespace driftkin
