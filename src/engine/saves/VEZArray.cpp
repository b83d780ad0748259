/*
 * Edits an array field of a save record while keeping each stored record's parent link in step
 * with its slot. Values are checked for kind first and then stored through one routine that
 * detaches the old record and adopts the new one.
 */
#include "engine/saves/VEZArray.h"

#include "game/Debug.h"

namespace driftkin {

void VEZArray::create(ArrayType type, int length, const std::string& label, VEZObject& owner) {
    m_VEZArrayObject = make<VEZArrayObject>(label, owner);
    m_VEZArrayObject->setUpdating(type == kArrayTypeNative);
    if (length != kArrayDimensionsDynamic) m_VEZArrayObject->setFixedDimensions(length);
}

bool VEZArray::setValue(int index, const Value& value) {
    if (!m_VEZArrayObject->hasIndex(index)) {
        Debug::warning(fmt::format("{}: {} in {}", VEZArrayObject::kInvalidIndex, index,
                                   m_VEZArrayObject->getFieldSpecification()));
        return false;
    }
    checkKind(value);
    storeInSlot(index, value);
    return true;
}

// The check comes before the allocation, so a refused value leaves no empty slot behind.
void VEZArray::pushValue(const Value& value) {
    checkKind(value);
    storeInSlot(m_VEZArrayObject->allocate(), value);
}

void VEZArray::spliceValues(int index, int removeCount, const ValueList& items) {
    const int oldLength = length();
    // Subtracting avoids overflow and also catches an index past the end: with length 5, index 6
    // and nothing to remove, 0 > -1 throws. Index 5 is allowed and appends.
    if (index < 0 || removeCount < 0 || removeCount > oldLength - index) {
        throw std::out_of_range(VEZArrayObject::kInvalidIndex);
    }
    // All items are checked before any slot changes, so a wrong kind leaves the array as it was.
    for (const Value& item : items) checkKind(item);

    const int tailStart = index + removeCount;
    const int shift = static_cast<int>(items.size()) - removeCount;
    if (shift > 0) {
        m_VEZArrayObject->setLength(oldLength + shift);
        // Goes from the end so that no unmoved slot is overwritten. Replacing one element at index
        // 1 of 5 with three shifts slots 4, 3 and 2 to 6, 5 and 4.
        for (int from = oldLength - 1; from >= tailStart; --from) moveSlot(from, from + shift);
    } else if (shift < 0) {
        m_VEZArrayObject->checkCanResize();
        for (int from = tailStart; from < oldLength; ++from) moveSlot(from, from + shift);
    }
    for (const Value& item : items) storeInSlot(index++, item);
    // Cuts the surplus slots after a shrink; after growth the length is already this.
    m_VEZArrayObject->setLength(oldLength + shift);
}

Value VEZArray::popValue() {
    if (length() == 0) return {};
    Value last = m_VEZArrayObject->getAtIndex(length() - 1);
    splice(length() - 1, 1);
    return last;
}

void VEZArray::checkKind(const Value& value) const {
    if (m_VEZArrayObject->holdsRecords()) {
        if (!value.object<VEZObject>()) throw std::logic_error("aggregate arrays are only for object types!");
    } else if (value.isObject() || value.isList() || value.isMap() || value.isBytes()) {
        throw std::logic_error("native arrays are only for native primitive types!");
    }
}

void VEZArray::storeInSlot(int index, const Value& value) {
    const Ref<VEZObject> replaced = m_VEZArrayObject->getAtIndex(index).object<VEZObject>();
    const Ref<VEZObject> record = value.object<VEZObject>();
    // A replaced record is detached only while this array is still its parent, so one that has
    // since been adopted elsewhere keeps its new parent.
    if (replaced && replaced != record && replaced->isParent(*m_VEZArrayObject)) replaced->setParent(nullptr);
    if (record) record->setParent(m_VEZArrayObject);
    m_VEZArrayObject->setAtIndex(index, value);
}

/// Empties the old slot, so that whatever is stored there next does not detach the moved record.
void VEZArray::moveSlot(int from, int to) {
    storeInSlot(to, m_VEZArrayObject->getAtIndex(from));
    m_VEZArrayObject->setAtIndex(from, nullptr);
}

}  // namespace driftkin
