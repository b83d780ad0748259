/*
 * Gives save records their path and place in the tree, tracks which fields the server has yet to
 * store, and turns records into upload entries and stored data back into fields. Construction only
 * notes name, origin and parent; `start()` then computes the path, registers the record with
 * `SaveDataManager`, creates its members and attaches it to its parent. A change raises a bit in
 * two flag sets and queues the record: writing the entry clears the write-pending set, and
 * confirmation then clears from the modified set what did not change again. Beside the fields,
 * `m_StoredFields` keeps what the server is known to hold, which reloads, merges and rewards taken
 * back compare against. Parent and child links are weak, so they keep no record alive.
 */
#include "engine/saves/VEZObject.h"

#include "engine/saves/VEZArray.h"
#include "engine/saves/VEZArrayObject.h"
#include "engine/util/Utils.h"
#include "managers/saves/SaveDataManager.h"
#include "platform/core/Log.h"
#include "wire/Crc.h"
#include "wire/SaveFormat.h"

namespace driftkin {
namespace {

constexpr char kPathSeparator = '/';

/// Hashes collide so rarely that running out of draws means that the ids are not random.
constexpr int kMaxNameDraws = 16;

template <class T>
Value readField(const T* field) {
    return *field;
}

// For an array this overload wins over the template, since a non-template function is preferred
// when both match equally well. The array is then read as its list of values.
Value readField(const VEZArray* field) {
    return field->getArrayValues();
}

// Writes straight into the field, past `store()`, so no flag is raised and nothing is queued.
// Callers that want the value uploaded must do both themselves.
template <class T>
void applyField(T* field, const Value& value) {
    *field = value.as<T>();
}

void applyField(VEZArray* field, const Value& value) {
    field->applyObject(value);
}

}  // namespace

VEZObject::VEZObject(std::string saveObjectName) : VEZObject(std::move(saveObjectName), Origin::kRoot, nullptr) {}

VEZObject::VEZObject(std::string saveObjectName, VEZObject& parent)
    : VEZObject(std::move(saveObjectName), Origin::kMember, parent) {}

// The parent is the array's own record, not the array's owner, so the array's name becomes part of
// the element's path.
VEZObject::VEZObject(std::string saveObjectName, VEZArray& array)
    : VEZObject(std::move(saveObjectName), Origin::kNewElement, array.arrayObject()) {}

// The name is the whole stored path. With no parent, `computePath()` takes it over unchanged.
VEZObject::VEZObject(std::string storedPath, NullParent)
    : VEZObject(std::move(storedPath), Origin::kRebuiltElement, nullptr) {}

// Nothing is registered or linked yet: `canBeRoot()` and `createMembers()` are virtual, and a call
// from this constructor would not reach a derived class. `start()` makes those calls.
VEZObject::VEZObject(std::string saveObjectName, Origin origin, const Ref<VEZObject>& parent)
    : m_SaveObjectName(std::move(saveObjectName)),
      m_Origin(origin),
      m_Parent(parent),
      m_SaveDataVersion(SaveDataManager::kVersion) {}

void VEZObject::start() {
    const bool isNamed = m_SaveObjectName != kSaveObjectNameAutoGenerate;
    if (isNamed && m_Origin == Origin::kNewElement) {
        throw std::logic_error("saveObjectName should be VEZObject.kSaveObjectNameAutoGenerate");
    }
    // A root is a record constructed with a name alone. A rebuilt element has no parent at this
    // point either, but its origin exempts it from this check.
    if (m_Origin == Origin::kRoot && !canBeRoot()) {
        throw std::logic_error("Incompatible parent: must be VEZObject or VEZArray");
    }

    if (isNamed) {
        registerWithMembers();
    } else {
        registerUnderFreshName();
    }

    // Until here the parent only lent its path, so that a failure above leaves it untouched.
    const Ref<VEZObject> futureParent = std::exchange(m_Parent, nullptr);
    if (!futureParent) return;
    // A record that joins a dropped tree is dropped as well. Otherwise its changes would still
    // pass the check in `queueForUpload()` and go up.
    if (futureParent->m_Unregistered) unregister();
    if (m_Origin == Origin::kNewElement) {
        refCast<VEZArrayObject>(futureParent)->getProxyInterface().pushValue(this);
    } else {
        // `m_Parent` was emptied above, so `linkTo()` finds no former parent to leave and adds
        // this record to the new one's children once. A member with a drawn name is queued here
        // even if none of its fields changed.
        linkTo(futureParent);
        if (!isNamed) queueForUpload();
    }
}

// The path comes first, since registration and the paths of the members build on it. If a member
// fails, `unregister()` also takes out the members that were already made and linked, and the
// exception goes on to the caller.
void VEZObject::registerWithMembers() {
    computePath();
    SaveDataManager::registerSaveObject(*this);
    try {
        createMembers();
    } catch (...) {
        unregister();
        throw;
    }
}

/// The hash that is taken may be the record's own or that of any member below it.
void VEZObject::registerUnderFreshName() {
    // A draw that meets a taken hash is undone and repeated with a new id; the sixteenth failure
    // is passed on. Any other exception ends the loop at once.
    for (int draw = 1;; ++draw) {
        m_SaveObjectName = Utils::createUid();
        try {
            registerWithMembers();
            return;
        } catch (const DuplicateSaveObject&) {
            if (draw == kMaxNameDraws) throw;
            // The failed attempt may have left links to its members and the unregistered mark.
            // With that mark still set, `queueForUpload()` would ignore the record for good, even
            // after a successful draw.
            m_Children.clear();
            m_Unregistered = false;
        }
    }
}

// The tree

std::string VEZObject::getRootName(const VEZObject& record) {
    return record.m_Parent ? getRootName(*record.m_Parent) : record.m_SaveObjectName;
}

std::string VEZObject::hashOfPath(const std::string& path) {
    return std::to_string(Crc::crc(path));
}

std::string VEZObject::getOldFieldSpecificationHash() const {
    return std::to_string(Crc::oldCrc(m_FieldObjectSpecification));
}

// The separator is part of the comparison, so "a/bc" is not below "a/b", while "a/b/c" is. A path
// is not below itself.
bool VEZObject::isPathBelow(const std::string& path, const std::string& ancestorPath) {
    return path.starts_with(ancestorPath + kPathSeparator);
}

void VEZObject::computePath() {
    m_FieldObjectSpecification =
        m_Parent ? m_Parent->m_FieldObjectSpecification + kPathSeparator + m_SaveObjectName : m_SaveObjectName;
    m_FieldObjectSpecificationHash = hashOfPath(m_FieldObjectSpecification);
}

void VEZObject::setParent(const Ref<VEZObject>& parent) {
    if (parent == m_Parent) return;
    // The link comes before `computePath()`, which reads the new parent's path from `m_Parent`.
    linkTo(parent);
    // A rebuilt element is named by its whole path, which must not be prefixed a second time.
    if (parent && !isPathBelow(m_FieldObjectSpecification, parent->m_FieldObjectSpecification)) computePath();
    raiseFlags(kModifiedBitParent);
    queueForUpload();
}

bool VEZObject::isParent(const VEZObject& record) const {
    return m_Parent.get() == &record;
}

void VEZObject::linkTo(const Ref<VEZObject>& parent) {
    if (m_Parent) {
        // Leaving the old parent also clears out its links to children that no longer exist.
        std::erase_if(m_Parent->m_Children,
                      [&](const Weak<VEZObject>& child) { return !child || child.get() == this; });
    }
    m_Parent = parent;
    if (parent) {
        parent->m_Children.emplace_back(this);
        // The whole subtree takes on the new parent's read-write state. With a null parent it
        // keeps the one it had.
        setReadWrite(parent->m_ReadWrite);
    }
}

// The result is a snapshot of strong references, so the children stay alive, and the list stays
// the same, while a caller walks it and changes the tree.
std::vector<Ref<VEZObject>> VEZObject::children() const {
    std::vector<Ref<VEZObject>> living;
    for (const Weak<VEZObject>& child : m_Children) {
        if (child) living.push_back(child);
    }
    return living;
}

void VEZObject::setReadWrite(bool readWrite) {
    m_ReadWrite = readWrite;
    for (const Ref<VEZObject>& child : children()) child->setReadWrite(readWrite);
}

void VEZObject::destroy() {
    if (m_Deleted) return;
    // Set before queueing and before the children are visited: the entry is then written as a
    // deletion without data, and a second call returns at once. `m_Unregistered` stays unset, as
    // `queueForUpload()` would otherwise skip the deletion.
    m_Deleted = true;
    queueForUpload();
    SaveDataManager::unregisterSaveObject(*this);
    for (const Ref<VEZObject>& child : children()) child->destroy();
}

void VEZObject::unregister() {
    // The children go first, each through its own override; an array record, for instance, also
    // empties its values.
    for (const Ref<VEZObject>& child : children()) child->unregister();
    m_Unregistered = true;
    SaveDataManager::unregisterSaveObject(*this);
}

// Uploading

Value VEZObject::writeToObject() {
    ValueMap entry;
    entry.set(saveFormat::kEntryPath, m_FieldObjectSpecification);
    entry.set(saveFormat::kEntryPathHash, m_FieldObjectSpecificationHash);
    if (m_SaveDataVersion == SaveDataManager::kOldVersion) {
        entry.set(saveFormat::kEntryOldPathHash, getOldFieldSpecificationHash());
    }
    if (getClassNameHash() != 0) entry.set(saveFormat::kEntryClassNameHash, getClassNameHash());
    entry.set(saveFormat::kEntryType, m_Deleted ? saveFormat::kTypeDelete : saveFormat::kTypeUpdate);
    if (!m_Deleted) entry.set(saveFormat::kEntryData, writeToObjectInternal());
    return entry;
}

Value VEZObject::writeToObjectInternal() {
    ValueMap data;
    if (m_VerboseStack) data.set(kFieldLabelDebugVerbose, *m_VerboseStack);
    // A raised parent bit without a living parent writes nothing, so a detached record sends no
    // parent link.
    if (m_ModifiedBits[kModifiedBitParent] && m_Parent) {
        data.set(kFieldLabelVEZObjectParent, m_Parent->m_FieldObjectSpecificationHash);
    }
    if (isVersioned()) data.set(kFieldLabelVersion, getClassVersion());
    for (const InlineField& field : inlineFields()) {
        // Tests the modified bits, not the write-pending ones, so a field that went up but was not
        // confirmed is written again with its present value. The copy in `m_WrittenFields` records
        // what this entry said, whatever the field becomes later.
        if (m_ModifiedBits.test(field.changeNumber)) {
            Value value = std::visit([](const auto* storage) { return readField(storage); }, field.storage);
            m_WrittenFields.set(field.label, value);
            data.set(field.label, std::move(value));
        }
    }
    return data;
}

// Files what the entry wrote under the upload's number and leaves `m_WrittenFields` empty for the
// next entry.
void VEZObject::saveWritePending(int upload) {
    m_WritePendingBits.reset();
    m_WrittenByUpload.emplace_back(upload, std::exchange(m_WrittenFields, {}));
}

void VEZObject::clearPendingBits() {
    // If field 3 was written and field 5 changed afterwards, modified holds 3 and 5 and
    // write-pending holds 5, so 5 remains. Had field 3 changed again after the write, it would be
    // in both sets and remain too.
    m_ModifiedBits &= m_WritePendingBits;
}

void VEZObject::settleWrites(int upload, bool stored) {
    std::erase_if(m_WrittenByUpload, [&](const std::pair<int, ValueMap>& written) {
        // With uploads 6, 7 and 8 waiting, a confirmed answer to 7 discards 6, copies what 7 wrote
        // into `m_StoredFields` and leaves 8 waiting. A refusal of 7 removes 6 and 7 and copies
        // nothing.
        if (written.first > upload) return false;
        if (stored && written.first == upload) {
            for (const auto& [label, value] : written.second) m_StoredFields.set(label, value);
        }
        return true;
    });
}

VEZObject::ChangeBits VEZObject::takeChangesTheServerMade(const Value& storedObject) {
    ChangeBits dropped;
    for (const InlineField& field : inlineFields()) {
        if (!m_ModifiedBits.test(field.changeNumber)) continue;
        // Stored data that is not a map counts as holding none of the fields. A field that was not
        // known to be stored either is then unchanged on the server, and this game's change stays.
        const Value* stored = storedObject.isMap() ? storedObject.map().find(field.label) : nullptr;
        if (sameStoredValue(stored, m_StoredFields.find(field.label))) continue;
        if (mergeServerChange(field, stored)) continue;
        // Both bits go, so the field is no longer written. The field itself still holds this
        // game's value here; replacing it is left to the load.
        m_ModifiedBits.reset(field.changeNumber);
        m_WritePendingBits.reset(field.changeNumber);
        dropped.set(field.changeNumber);
    }
    return dropped;
}

// The player's own change is counted from the value that the server was last known to store. An upload that still
// awaits its answer here stored nothing: the server answers the resend of a batch that ran before the session went
// stale (it changed the save, or the account logged in elsewhere), and refuses one that did not run. A field that the
// server had never stored when this game last knew it reads there as 0, which is what the server's own arithmetic
// started from (a raid reads an absent figure as 0): the server's change from 0 is added to the player's value. A field
// that the server holds no figure of now was changed by no amount there, and the player's value goes up as it is; it
// keeps counting from what was known, not from 0.
bool VEZObject::mergeServerChange(const InlineField& field, const Value* stored) {
    const SaveDataManager::MergeFunction merge = SaveDataManager::getServerChangeMerge(getClassNameHash(), field.label);
    // Returning false makes the caller drop this game's change. That also happens to a server
    // value that is neither number nor text, and to a field that is a flag, a text or an array.
    if (!merge) return false;
    if (!stored || stored->isNull()) return true;
    if (!(stored->isNumber() || stored->isText())) return false;
    const Value* known = m_StoredFields.find(field.label);
    const double base = known && !known->isNull() ? known->asNumber() : 0;
    return std::visit(
        [&]<class T>(T* storage) {
            if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
                // With 100 known, 130 in the field and 150 on the server, the own change is 30,
                // and a merge that simply adds gives 180.
                const double ownChange = static_cast<double>(*storage) - base;
                applyField(storage, Value(merge(stored->asNumber(), ownChange)));
                // The server's value becomes the new base. Counted again, the own change in the
                // example is 180 - 150 = 30, so the server's part is not added twice.
                m_StoredFields.set(field.label, *stored);
                raiseFlags(field.changeNumber);
                return true;
            } else {
                return false;
            }
        },
        field.storage);
}

void VEZObject::followServerAmounts(const Value& storedObject) {
    for (const InlineField& field : inlineFields()) {
        if (m_ModifiedBits.test(field.changeNumber)) continue;
        if (!SaveDataManager::getServerChangeMerge(getClassNameHash(), field.label)) continue;
        const Value* stored = storedObject.isMap() ? storedObject.map().find(field.label) : nullptr;
        if (!stored || !stored->isNumber() || sameStoredValue(stored, m_StoredFields.find(field.label))) continue;
        std::visit(
            [&]<class T>(T* storage) {
                if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
                    // Field and known value move together and no flag is raised, so the field does
                    // not count as a change of this game's.
                    applyField(storage, *stored);
                    m_StoredFields.set(field.label, *stored);
                }
            },
            field.storage);
    }
}

void VEZObject::takeServerAmount(const std::string& label, double amount) {
    moveByServerAmount(label, amount, true);
}

void VEZObject::noteServerAmount(const std::string& label, double amount) {
    moveByServerAmount(label, amount, false);
}

// With 50 known, 60 in the field and an amount of 5, the known value becomes 55 and the field 65,
// so the unsent change is still 10. When the field is left alone, it stays at 60 against 55. A
// field without a merge function moves by plain addition.
void VEZObject::moveByServerAmount(const std::string& label, double amount, bool alsoTheField) {
    const SaveDataManager::MergeFunction merge = SaveDataManager::getServerChangeMerge(getClassNameHash(), label);
    const auto moved = [&](double value) { return merge ? merge(value, amount) : value + amount; };
    const auto move = [&](ValueMap& fields) {
        // A copy that is missing or not a number stays as it is; no value is made up for it.
        if (const Value* value = fields.find(label); value && value->isNumber()) {
            fields.set(label, moved(value->asNumber()));
        }
    };
    for (const InlineField& field : inlineFields()) {
        if (field.label != label) continue;
        if (alsoTheField) {
            std::visit(
                [&]<class T>(T* storage) {
                    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
                        applyField(storage, Value(moved(static_cast<double>(*storage))));
                    }
                },
                field.storage);
        }
        // Entries written before the amount was heard of must move too. Otherwise `settleWrites()`
        // would later put their older figure into `m_StoredFields`, and the amount would look like
        // a change made by the server.
        move(m_StoredFields);
        move(m_WrittenFields);
        for (auto& [upload, written] : m_WrittenByUpload) move(written);
    }
}

bool VEZObject::sameStoredValue(const Value* a, const Value* b) {
    // A missing value and a null one count as the same, so two absent values are equal and an
    // absent one never equals a present one.
    if (!a || !b || a->isNull() || b->isNull()) return (!a || a->isNull()) == (!b || b->isNull());
    // The number 5 equals the text "5", but two texts are compared as they stand further down. A
    // number against a list or a map is unequal.
    if (a->isNumber() || b->isNumber())
        return (a->isNumber() || a->isText()) && (b->isNumber() || b->isText()) && a->asNumber() == b->asNumber();
    if (a->isList() && b->isList()) {
        if (a->size() != b->size()) return false;
        // Slots are compared by the same rules, so a list holding 5 equals one holding "5". Order
        // matters.
        for (std::size_t i = 0; i < a->size(); ++i) {
            if (!sameStoredValue(&a->list()[i], &b->list()[i])) return false;
        }
        return true;
    }
    return *a == *b;
}

// Rewards taken back

Value VEZObject::figures() {
    ValueMap values;
    for (const InlineField& field : inlineFields()) {
        values.set(field.label, std::visit([](const auto* storage) { return readField(storage); }, field.storage));
    }
    return values;
}

namespace {

/// The value of a field once a reward's change from `before` to `after` is taken back from `now`; none when the
/// field keeps what it holds. An amount loses the reward's share (limited by `merge`, when the field has one); a fixed
/// array is taken back slot by slot; anything else, a time or an id among them, returns to `before` only if nothing
/// changed it since.
std::optional<Value> takenBack(const Value& now, const Value& before, const Value& after, bool amount,
                               SaveDataManager::MergeFunction merge) {
    // A field that the reward left alone is not touched, even if something else changed it since.
    if (VEZObject::sameStoredValue(&before, &after)) return std::nullopt;
    const bool numbers = now.isNumber() && (before.isNumber() || before.isNull()) && after.isNumber();
    if (amount && numbers) {
        // From 100 before, 150 after and 170 now, the share is 50 and 120 remains: the 20 earned
        // since are kept. A null `before` counts as 0.
        const double share = after.asNumber() - (before.isNull() ? 0 : before.asNumber());
        return merge ? merge(now.asNumber(), -share) : now.asNumber() - share;
    }
    // Lists of differing lengths cannot be matched slot by slot and are judged as a whole below.
    // For amounts, [1, 2] before, [1, 5] after and [3, 6] now give [3, 3]: the first slot was not
    // the reward's, and the second loses 3. The slots are not limited by the field's merge
    // function.
    if (now.isList() && before.isList() && after.isList() && now.size() == before.size() &&
        now.size() == after.size()) {
        ValueList slots = now.list();
        bool changed = false;
        for (std::size_t index = 0; index < slots.size(); ++index) {
            if (std::optional<Value> slot = takenBack(slots[index], before[index], after[index], amount, nullptr)) {
                slots[index] = std::move(*slot);
                changed = true;
            }
        }
        return changed ? std::optional<Value>(Value(std::move(slots))) : std::nullopt;
    }
    if (VEZObject::sameStoredValue(&now, &after)) return before;
    return std::nullopt;
}

}  // namespace

void VEZObject::takeBack(const Value& before, const Value& after, const ChangeBits& overtaken) {
    if (!before.isMap() || !after.isMap()) return;
    for (const InlineField& field : inlineFields()) {
        // The server's value stands for these fields, and the reward's share was dropped with this
        // game's change. Taking it off again would subtract it from a value that never contained
        // it.
        if (overtaken.test(field.changeNumber)) continue;
        const Value* was = before.map().find(field.label);
        const Value* became = after.map().find(field.label);
        if (!was || !became) continue;
        const Value now = std::visit([](const auto* storage) { return readField(storage); }, field.storage);
        const std::optional<Value> back = takenBack(
            now, *was, *became, field.amount, SaveDataManager::getServerChangeMerge(getClassNameHash(), field.label));
        if (!back) continue;
        std::visit([&](auto* storage) { applyField(storage, *back); }, field.storage);
        // Read back from the field, since storing converts the value to the field's type; what
        // counts is what an upload would send.
        const Value taken = std::visit([](const auto* storage) { return readField(storage); }, field.storage);
        if (sameStoredValue(&taken, m_StoredFields.find(field.label))) {
            // Back to what the server holds: nothing of the field is left to send.
            m_ModifiedBits.reset(field.changeNumber);
            m_WritePendingBits.reset(field.changeNumber);
            continue;
        }
        // The server may already have stored the reward, so the corrected value has to go up even
        // if the field had no change waiting.
        raiseFlags(field.changeNumber);
        queueForUpload();
    }
}

void VEZObject::takeBackCreation() {
    if (m_Deleted) return;
    // `destroy()` leaves a record in its array, so the slot is removed here first. A record whose
    // parent is not a record array is just destroyed.
    if (const Ref<VEZObject> owner = m_Parent.lock()) {
        if (auto* array = dynamic_cast<VEZArrayObject*>(owner.get()); array && array->holdsRecords()) {
            if (const int index = array->indexOf(Value(*this)); index >= 0) array->getProxyInterface().splice(index, 1);
        }
    }
    destroy();
}

void VEZObject::setVerboseLogging(bool verbose) {
    m_VerboseStack = verbose ? std::optional(Log::stackText()) : std::nullopt;
}

// Loading

void VEZObject::applyObjectBase(int saveVersion, Value object) {
    Ref<VEZObject> storedParent;
    // The parent is looked up before anything is changed, so a missing one throws while the record
    // is still as it was.
    if (object.has(kFieldLabelVEZObjectParent)) {
        storedParent = SaveDataManager::getObjectByHash(object[kFieldLabelVEZObjectParent].asText());
        if (!storedParent) throw std::runtime_error("Error!");
    }

    m_SaveDataVersion = saveVersion;
    const bool upgraded = object.isMap() && upgrade(object.editMap());
    // Uses `linkTo()`, not `setParent()`: the link came from the server, so it must not be flagged
    // and sent back.
    if (storedParent) linkTo(storedParent);
    applyObject(object);

    // After an upgrade the server still holds the older form, so the fields in the upgraded object
    // are marked for upload. Labels without an inline field, such as the version, match nothing
    // and are passed over.
    if (upgraded) {
        for (const auto& [label, value] : object.map()) markFieldDirtyByName(label);
    }
}

bool VEZObject::isVersioned() const {
    // Compares the text, not the pointers. A class that keeps the default version is neither
    // upgraded nor sends a version with its data.
    return std::string_view(getClassVersion()) != kDefaultVersion;
}

bool VEZObject::upgrade(ValueMap& fields) const {
    const auto isCurrent = [&] { return fields[kFieldLabelVersion].asText() == getClassVersion(); };
    if (!isVersioned() || isCurrent()) return false;
    SaveDataManager::upgradeData(getClassNameHash(), getClassVersion(), fields);
    // The version is read again after the upgrade. If the data did not reach the class's version,
    // the result is false and nothing is marked for upload.
    return isCurrent();
}

void VEZObject::applyObject(const Value& object) {
    for (const InlineField& field : inlineFields()) {
        // A label missing from the stored object leaves both the field and its known value as they
        // were.
        if (const Value* value = object.map().find(field.label)) {
            std::visit([&](auto* storage) { applyField(storage, *value); }, field.storage);
            m_StoredFields.set(field.label, *value);
        }
    }
}

// Change flags

void VEZObject::markFieldDirtyByName(const std::string& label) {
    // A fixed array reports its changes to its owner through this method under its own name, so
    // its label here must equal that name. An unknown label does nothing.
    for (const InlineField& field : inlineFields()) {
        if (label == field.label) {
            raiseFlags(field.changeNumber);
            queueForUpload();
        }
    }
}

void VEZObject::setParentDirty() {
    raiseFlags(kModifiedBitParent);
}

// The two sets are raised together, so a bit that waits to be written is also set as modified;
// `clearPendingBits()` relies on this. `std::bitset` throws `std::out_of_range` for a number of
// 128 or more.
void VEZObject::raiseFlags(int changeNumber) {
    m_ModifiedBits.set(changeNumber);
    m_WritePendingBits.set(changeNumber);
}

void VEZObject::dropFlags(int changeNumber) {
    m_ModifiedBits.reset(changeNumber);
    m_WritePendingBits.reset(changeNumber);
}

void VEZObject::clearModifiedBits() {
    m_ModifiedBits.reset();
    m_WritePendingBits.reset();
}

void VEZObject::queueForUpload() {
    // Whoever still holds a record of a dropped tree must not overwrite the tree that replaced it.
    if (!m_Unregistered) SaveDataManager::saveDirty(*this);
}

}  // namespace driftkin
