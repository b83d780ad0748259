#include "engine/saves/VEZArrayObject.h"

#include "engine/saves/VEZArray.h"
#include "game/Debug.h"

namespace driftkin {
namespace {

/// A large number comes back from the server as text, and still equals that number.
bool looselyEqual(const Value& a, const Value& b) {
    if ((a.isNumber() && b.isText()) || (a.isText() && b.isNumber())) return a.asNumber() == b.asNumber();
    return a == b;
}

/// Where a growing array keeps what the server was last known to hold of its values.
constexpr char kStoredValues[] = "values";

bool checkIsList(const Value& value) {
    if (!value.isList()) Debug::log("input object was not an array.");
    return value.isList();
}

}  // namespace

VEZArrayObject::VEZArrayObject(std::string label, VEZObject& owner) : VEZObject(std::move(label), owner) {}

VEZArray VEZArrayObject::getProxyInterface() {
    return VEZArray(*this);
}

void VEZArrayObject::setFixedDimensions(int length) {
    m_Data.resize(length);
    m_Fixed = true;
}

void VEZArrayObject::setLength(int length) {
    if (length == this->length()) return;
    checkCanResize();
    m_Data.resize(length);
    reportChange();
}

int VEZArrayObject::allocate() {
    checkCanResize();
    m_Data.emplace_back();
    return length() - 1;
}

const Value& VEZArrayObject::getAtIndex(int index) const {
    checkIndex(index);
    return m_Data[index];
}

void VEZArrayObject::setAtIndex(int index, const Value& value) {
    if (looselyEqual(getAtIndex(index), value)) return;
    m_Data[index] = value;
    reportChange();
}

void VEZArrayObject::initializeElement(int index, const Value& value) {
    checkIndex(index);
    m_Data[index] = value;
}

int VEZArrayObject::indexOf(const Value& value) const {
    const auto found = std::ranges::find_if(m_Data, [&](const Value& held) { return looselyEqual(held, value); });
    return found == m_Data.end() ? -1 : static_cast<int>(found - m_Data.begin());
}

Value VEZArrayObject::loaded(const Value& value) const {
    // Numbers above one billion travel as text.
    if (!m_HoldsNumbers || !value.isText() || std::isnan(value.asNumber())) return value;
    return value.asNumber();
}

void VEZArrayObject::applyArrayValues(const Value& list) {
    if (!checkIsList(list)) return;
    const std::size_t count = std::min(list.size(), m_Data.size());
    std::transform(list.list().begin(), list.list().begin() + static_cast<std::ptrdiff_t>(count), m_Data.begin(),
                   [&](const Value& value) { return loaded(value); });
}

void VEZArrayObject::applyObject(const Value& object) {
    // Only a growing array of values is stored as an entry of its own.
    if (!checkIsList(object) || m_Fixed || holdsRecords()) return;
    m_Data.clear();
    for (const Value& value : object.list()) m_Data.push_back(loaded(value));
    noteStored(kStoredValues, m_Data);
}

void VEZArrayObject::unregister() {
    VEZObject::unregister();
    m_Data.clear();
}

Value VEZArrayObject::writeToObjectInternal() {
    noteWritten(kStoredValues, m_Data);
    return m_Data;
}

Value VEZArrayObject::figures() {
    if (m_Fixed || holdsRecords()) return Value();
    return m_Data;
}

VEZObject::ChangeBits VEZArrayObject::takeChangesTheServerMade(const Value& storedObject) {
    ChangeBits dropped;
    if (m_Fixed || holdsRecords() || !changes().test(kChangeNumberValues)) return dropped;
    const Value known = storedValues();
    if (storedObject.isList() && sameStoredValue(&storedObject, &known)) return dropped;
    dropFlags(kChangeNumberValues);
    dropped.set(kChangeNumberValues);
    return dropped;
}

void VEZArrayObject::takeBack(const Value& before, const Value& after, const ChangeBits& overtaken) {
    if (m_Fixed || holdsRecords() || !before.isList() || !after.isList()) return;
    if (overtaken.test(kChangeNumberValues)) return;
    takeBackValues(before, after);
    // Back to what the server holds: nothing of the array is left to send.
    const Value now = m_Data;
    const Value known = storedValues();
    if (sameStoredValue(&now, &known)) dropFlags(kChangeNumberValues);
}

Value VEZArrayObject::storedValues() const {
    // A growing array that the server holds no copy of loads empty.
    const Value* known = storedCopy(kStoredValues);
    return known && known->isList() ? *known : Value(ValueList());
}

void VEZArrayObject::takeBackValues(const Value& before, const Value& after) {
    VEZArray proxy = getProxyInterface();
    // Nothing changed the array since: it is what it was, in its order. Its values may make up pairs or steps in
    // order (the timed fuel speeds), which a value put back elsewhere would break.
    if (std::ranges::equal(m_Data, after.list(), looselyEqual)) {
        if (!std::ranges::equal(m_Data, before.list(), looselyEqual)) proxy.spliceValues(0, length(), before.list());
        return;
    }
    // What the reward added, and what it took out with where it stood, counted value by value.
    ValueList added = after.list();
    std::vector<std::pair<int, Value>> takenOut;
    for (int index = 0; index < static_cast<int>(before.size()); ++index) {
        const Value& value = before[index];
        const auto found = std::ranges::find_if(added, [&](const Value& held) { return looselyEqual(held, value); });
        if (found != added.end()) {
            added.erase(found);
        } else {
            takenOut.emplace_back(index, value);
        }
    }
    for (const Value& value : added) {
        // The latest of equal values is the reward's.
        for (int index = length() - 1; index >= 0; --index) {
            if (!looselyEqual(m_Data[index], value)) continue;
            proxy.splice(index, 1);
            break;
        }
    }
    // Each goes back where it stood, as near as what changed since allows.
    for (const auto& [index, value] : takenOut) proxy.spliceValues(std::min(index, length()), 0, listOf(value));
}

void VEZArrayObject::checkIndex(int index) const {
    if (!hasIndex(index)) throw std::out_of_range(kInvalidIndex);
}

void VEZArrayObject::checkCanResize() const {
    if (m_Fixed) throw std::logic_error("fixed arrays can't call extend their length");
}

void VEZArrayObject::reportChange() {
    if (!m_Updating) return;
    if (!m_Fixed) {
        raiseFlags(kChangeNumberValues);
        queueForUpload();
    } else if (const Ref<VEZObject> owner = parent()) {
        owner->markFieldDirtyByName(getSaveObjectName());
    }
}

}  // namespace driftkin
