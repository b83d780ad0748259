#pragma once

#include "engine/saves/VEZObject.h"

namespace driftkin {

/// The contents of an array field, as a record of its own, so that stored rows can find it by its path.
///
/// An empty slot holds the null value.
class VEZArrayObject final : public VEZObject {
public:
    static constexpr char kInvalidIndex[] = "Invalid index";

    VEZArrayObject(std::string label, VEZObject& owner);

    VEZArray getProxyInterface();

    /// Whether changes are reported. Those of a record array are not: its elements have entries of their own.
    void setUpdating(bool updating) { m_Updating = updating; }
    bool holdsRecords() const { return !m_Updating; }

    /// The class-name hash of a record array's elements; 0 for an array of values.
    std::uint32_t elementClass() const { return m_ElementClass; }
    void setElementClass(std::uint32_t classNameHash) { m_ElementClass = classNameHash; }

    /// Loaded values of an array of numbers may arrive as their decimal text, which they are then read as.
    void setHoldsNumbers(bool holdsNumbers) { m_HoldsNumbers = holdsNumbers; }

    void setFixedDimensions(int length);
    bool isFixed() const { return m_Fixed; }

    int length() const { return static_cast<int>(m_Data.size()); }
    bool hasIndex(int index) const { return index >= 0 && index < length(); }
    /// Throws for a fixed array, as do `setLength` and `allocate`.
    void checkCanResize() const;
    void setLength(int length);
    /// Appends an empty slot and returns its index.
    int allocate();

    const Value& getAtIndex(int index) const;
    void setAtIndex(int index, const Value& value);
    /// Stores without reporting a change.
    void initializeElement(int index, const Value& value);
    int indexOf(const Value& value) const;

    /// Copies as many of a stored list's leading values as fit.
    void applyArrayValues(const Value& list);
    const ValueList& getArrayValues() const { return m_Data; }

    void unregister() override;
    Value writeToObjectInternal() override;
    /// A growing array of values: its values. Those of the other arrays are their owners' figures, or records.
    Value figures() override;
    /// A growing array of values that this game changed, and that the server now holds otherwise than this game last
    /// knew it, was changed there meanwhile (by another device of the player's): this game's change is dropped, and
    /// the server's values stand. Values do not add up, so the array has no merge.
    ChangeBits takeChangesTheServerMade(const Value& storedObject) override;
    /// A growing array of values loses the values that the reward added, and gets back those that it took out. One
    /// that the server's values overtook keeps them. Back to what the server holds, it has nothing left to send.
    void takeBack(const Value& before, const Value& after, const ChangeBits& overtaken) override;

    /// The change number of a growing array's values, which travel together in its own entry.
    static constexpr int kChangeNumberValues = 1;

private:
    void applyObject(const Value& object) override;
    void checkIndex(int index) const;
    void reportChange();
    void takeBackValues(const Value& before, const Value& after);
    /// What the server was last known to hold of the values.
    Value storedValues() const;
    /// A loaded value as this array holds it.
    Value loaded(const Value& value) const;

    ValueList m_Data;
    std::uint32_t m_ElementClass = 0;
    bool m_Fixed = false;
    bool m_Updating = true;
    bool m_HoldsNumbers = false;
};

}  // namespace driftkin
