/*
 * Turns the rows of a load's reply into live save records. The rows are decoded first and those of
 * other players dropped; then each row either fills the registered record that it belongs to or
 * becomes a new element of the array that it names as its parent. An element must exist before
 * rows beneath it can find their parent, so the passes repeat until one attaches nothing. What is
 * still open then goes back to the caller.
 */
#include "managers/saves/SaveTreeLoader.h"

#include "engine/saves/VEZArray.h"
#include "game/Debug.h"
#include "managers/saves/SaveDataManager.h"
#include "platform/codec/Amf3.h"
#include "wire/FastBase64.h"
#include "wire/SaveFormat.h"

namespace driftkin {
namespace {

Value stringToObject(const std::string& data) {
    // Empty data is a valid, empty object, whereas undecodable data gives null. The two must stay
    // distinct, because attach turns away null only.
    if (data.empty()) return ValueMap();
    try {
        return amf3::decode(FastBase64::decode(data), {.typedAsMaps = true});
    } catch (const DecodeError&) {
        return nullptr;
    }
}

/// Older rows name their class inside the object, as a number or in hexadecimal.
std::uint32_t classNameHashOf(const Value& row, const Value& object) {
    if (const Value hash = row[saveFormat::kRowClassNameHash]; !hash.isNull()) return hash.asUint();
    const Value hash = object[VEZObject::kFieldLabelClassNameHash];
    if (!hash.isText()) return hash.asUint();
    const std::string digits = hash.asText();
    // Digits without a prefix are hexadecimal too: "1f" becomes "0x1f" and reads as 31, while
    // "0x1f" is passed on unchanged.
    return toUint(parseNumber(digits.starts_with("0x") || digits.starts_with("0X") ? digits : "0x" + digits));
}

}  // namespace

StoredRow SaveTreeLoader::readRow(const Value& row) {
    const Value object = stringToObject(row[saveFormat::kRowData].asText());
    return {
        .path = row[saveFormat::kRowPath].asText(),
        .storedPathHash = row[saveFormat::kRowPathHash].asText(),
        .saveVersion = row[saveFormat::kRowVersion].asInt(),
        .appVersion = row[saveFormat::kRowAppVersion].asUint(),
        .classNameHash = classNameHashOf(row, object),
        .object = object,
    };
}

namespace {

/// The registered record that a row names as its parent.
struct ParentLink {
    Ref<VEZObject> parent;
    bool isByOldHash = false;
};

/// A parent must lie above the row's path, which also keeps a hash from leading into another player's tree.
ParentLink findParent(const StoredRow& row) {
    const std::string hash = row.object[VEZObject::kFieldLabelVEZObjectParent].asText();
    const auto isAbove = [&](const Ref<VEZObject>& record) {
        return record && VEZObject::isPathBelow(row.path, record->getFieldSpecification());
    };
    // The older hash is tried first, and the link remembers which kind matched. A match that does
    // not lie above the row is ignored, and the other table still gets its turn.
    if (const Ref<VEZObject> record = SaveDataManager::getObjectByOldHash(hash); isAbove(record)) return {record, true};
    if (const Ref<VEZObject> record = SaveDataManager::getObjectByHash(hash); isAbove(record)) return {record, false};
    return {};
}

void applyRow(const StoredRow& row, const ParentLink& link, VEZObject& record) {
    Value object = row.object;
    if (link.parent) {
        // The record receives the parent's current hash even when the row named the parent by its
        // older one; setParentDirty below then marks that field as changed.
        object.editMap().set(VEZObject::kFieldLabelVEZObjectParent, link.parent->getFieldSpecificationHash());
    }
    record.applyObjectBase(row.saveVersion, std::move(object));
    if (link.isByOldHash) record.setParentDirty();
}

// All tests come before applyRow, so a refused row leaves the record untouched and can be tried
// again in a later pass.
bool fillRecord(const StoredRow& row, VEZObject& record) {
    if (record.getFieldSpecification() != row.path) return false;
    // Only an array record may be filled from data that is not a map.
    if (!row.object.isMap() && !refCast<VEZArrayObject>(record)) return false;

    const ParentLink link = findParent(row);
    // A row that names no parent needs no link; one that does has to wait until that parent is
    // registered.
    if (row.object.has(VEZObject::kFieldLabelVEZObjectParent) && !link.parent) return false;
    applyRow(row, link, record);
    return true;
}

bool createElement(const StoredRow& row) {
    const ParentLink link = findParent(row);
    const Ref<VEZArrayObject> array = refCast<VEZArrayObject>(link.parent);
    const SaveDataManager::RecordFactory create = SaveDataManager::getClassDefinition(row.classNameHash);
    // A load creates records only inside arrays, and only of the class that the array holds. A
    // parent that is missing or no array ends here as well.
    if (!array || !create || array->elementClass() != row.classNameHash) return false;

    Ref<VEZObject> element;
    try {
        element = create(row.path);
    } catch (const DuplicateSaveObject&) {
        return false;
    }
    // The element is filled before it is pushed, so the array never receives an empty one.
    applyRow(row, link, *element);
    array->getProxyInterface().pushValue(element);
    return true;
}

bool attach(const StoredRow& row) {
    if (row.object.isNull()) return false;
    // Rows of the older version carry the older kind of hash, so the current one is worked out
    // from their path.
    const bool hasOldHash = row.saveVersion == SaveDataManager::kOldVersion;
    const Ref<VEZObject> record =
        SaveDataManager::getObjectByHash(hasOldHash ? VEZObject::hashOfPath(row.path) : row.storedPathHash);
    return record ? fillRecord(row, *record) : createElement(row);
}

std::vector<StoredRow> rowsOfPlayer(std::int64_t playerId, const ValueList& rows) {
    const std::string rootPath = std::to_string(playerId);
    std::vector<StoredRow> own;
    for (const Value& value : rows) {
        StoredRow row = SaveTreeLoader::readRow(value);
        if (row.path == rootPath || VEZObject::isPathBelow(row.path, rootPath)) {
            own.push_back(std::move(row));
        } else {
            Debug::warning(fmt::format("The save of player {} came with the foreign row {}", playerId, row.path));
        }
    }
    return own;
}

}  // namespace

std::vector<StoredRow> SaveTreeLoader::load(std::int64_t playerId, const ValueList& rows) {
    std::vector<StoredRow> open = rowsOfPlayer(playerId, rows);
    // A row that comes before its parent's has to wait for the next pass.
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        std::vector<StoredRow> stillOpen;
        for (StoredRow& row : open) {
            if (!attach(row)) stillOpen.push_back(std::move(row));
        }
        const bool attachedAny = stillOpen.size() < open.size();
        open = std::move(stillOpen);
        if (!attachedAny) break;
    }
    return open;
}

}  // namespace driftkin
