#pragma once

#include "engine/saves/VEZArrayObject.h"

namespace driftkin {

/// An array field of a save record. It is a handle: a copy refers to the same contents.
///
/// Game code uses the two typed forms below; the operations on `Value` serve them and the loader.
class VEZArray {
public:
    enum ArrayType : int { kArrayTypeNative = 0, kArrayTypeAggregate = 1 };

    static constexpr int kArrayDimensionsDynamic = 0;

    VEZArray() = default;
    explicit VEZArray(VEZArrayObject& contents) : m_VEZArrayObject(contents) {}

    int length() const { return m_VEZArrayObject->length(); }

    /// Takes elements out. A record that is taken out must also be destroyed, or its stored copy comes back.
    void splice(int index, int removeCount) { spliceValues(index, removeCount, {}); }

    VEZArrayObject& arrayObject() const { return *m_VEZArrayObject; }
    const ValueList& getArrayValues() const { return m_VEZArrayObject->getArrayValues(); }
    void applyObject(const Value& list) { m_VEZArrayObject->applyArrayValues(list); }

    /// A write outside the array is logged and refused.
    bool setValue(int index, const Value& value);
    void pushValue(const Value& value);
    void spliceValues(int index, int removeCount, const ValueList& items);
    /// Null when the array is empty.
    Value popValue();

protected:
    void create(ArrayType type, int length, const std::string& label, VEZObject& owner);

private:
    void checkKind(const Value& value) const;
    void storeInSlot(int index, const Value& value);
    void moveSlot(int from, int to);

    Ref<VEZArrayObject> m_VEZArrayObject;
};

/// An array of numbers or texts. An empty slot reads as 0 or as the empty text.
template <class T>
class VEZValueArray : public VEZArray {
public:
    void create(const std::string& label, VEZObject& owner, int length = kArrayDimensionsDynamic) {
        VEZArray::create(kArrayTypeNative, length, label, owner);
        arrayObject().setHoldsNumbers(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    }

    void create(const std::string& label, VEZObject& owner, int length, const T& initial) {
        create(label, owner, length);
        for (int index = 0; index < length; ++index) {
            initializeElement(index, initial);
        }
    }

    /// Throws outside the array. The result is constant so that assigning to it, in place of `set`, does not compile.
    const T operator[](int index) const { return arrayObject().getAtIndex(index).template as<T>(); }

    /// A write outside the array is logged and refused.
    bool set(int index, const T& value) { return setValue(index, value); }
    void initializeElement(int index, const T& value) { arrayObject().initializeElement(index, value); }

    void push(const T& value) { pushValue(value); }

    std::optional<T> pop() { return length() > 0 ? std::optional(popValue().template as<T>()) : std::nullopt; }

    /// -1 when no slot holds the value. An empty slot matches nothing.
    int indexOf(const T& value) const { return arrayObject().indexOf(value); }

    std::vector<T> values() const {
        std::vector<T> copy;
        for (const Value& value : getArrayValues()) {
            copy.push_back(value.as<T>());
        }
        return copy;
    }
};

/// An array of records. Its order is not stored; a load returns the elements in the order of their creation.
template <class T>
class VEZRecordArray : public VEZArray {
public:
    void create(const std::string& label, VEZObject& owner) {
        VEZArray::create(kArrayTypeAggregate, kArrayDimensionsDynamic, label, owner);
        arrayObject().setElementClass(T::s_ClassNameHash);
    }

    /// Throws outside the array.
    const Ref<T> operator[](int index) const { return recordIn(arrayObject().getAtIndex(index)); }

    /// Appends a new record, which goes out with the next upload.
    Ref<T> add() { return make<T>(VEZObject::kSaveObjectNameAutoGenerate, *this); }

    /// Takes a record out and destroys it. Does nothing for one that is not in the array.
    void erase(T& record) {
        if (const int index = indexOf(record); index >= 0) {
            splice(index, 1);
            record.destroy();
        }
    }

    /// Last first, so that no record has to move.
    void eraseAll() {
        while (length() > 0) erase(*(*this)[length() - 1]);
    }

    Ref<T> pop() { return recordIn(popValue()); }

    int indexOf(T& record) const { return arrayObject().indexOf(record); }

    /// The first record that passes the test, or null.
    template <class Test>
    Ref<T> find(Test test) const {
        for (const Value& value : getArrayValues()) {
            if (Ref<T> record = recordIn(value); test(*record)) {
                return record;
            }
        }
        return nullptr;
    }

    /// A copy, so that a loop over it may add and erase.
    std::vector<Ref<T>> values() const {
        std::vector<Ref<T>> copy;
        for (const Value& value : getArrayValues()) {
            copy.push_back(recordIn(value));
        }
        return copy;
    }

private:
    static Ref<T> recordIn(const Value& value) { return value.object<T>(); }
};

}  // namespace driftkin
