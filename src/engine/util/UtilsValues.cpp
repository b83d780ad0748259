/*
 * Compares, searches, converts and copies dynamic values made of maps, lists, typed objects and
 * scalars. describeObject flattens a value into pairs of name and content, and the search, the
 * shallow copy and the comparison of records build on it. getObjectVal and searchBelow call each
 * other to go down one level at a time, passing the depth along. Deep copying runs through
 * deepCopy and copyMembers, which share one OpenClones table for the length of a call.
 */
#include "engine/util/Utils.h"

namespace driftkin {

namespace {

// Counting from depth 0, a value at depth 5 still has its children searched; those at depth 6 are
// checked for the field but not entered.
constexpr int kMaxSearchDepth = 5;

bool isCompound(const Value& value) {
    return value.isList() || value.isMap() || value.isObject() || value.isBytes();
}

/// A record or a list reads as its text does, so an empty list is 0.
double numericReading(const Value& value) {
    return value.isList() ? parseNumber(value.asText()) : value.asNumber();
}

bool readsAsNumber(const Value& value) {
    return !std::isnan(numericReading(value));
}

// Searches depth first and returns the first hit that passes the filters, in the order
// describeObject gives.
Value searchBelow(const Value& obj, const std::string& field, const Value& defaultVal, const LookupOptions& options,
                  int depth) {
    for (const auto& [name, child] : Utils::describeObject(obj)) {
        if (!isCompound(child) || std::ranges::count(options.ignoreFields, name) > 0) continue;

        const Value found = Utils::getObjectVal(child, field, defaultVal, options, depth + 1);
        // The default doubles as the sign for "not found", so a stored value that loosely equals
        // it is passed over too.
        if (Utils::looselyEqual(found, defaultVal)) continue;
        if (options.ignoreZero && Utils::looselyEqual(found, 0)) continue;
        // Below a list, a hit that does not read as a number is skipped and the next entry gets
        // its turn.
        if (obj.isList() && !readsAsNumber(found)) continue;
        return found;
    }
    return defaultVal;
}

/// The copy of each object being cloned, so that one which refers back to its holder does not recurse for ever.
using OpenClones = std::map<const Object*, Ref<Object>>;

void copyMembers(Object& dest, Object& src, OpenClones& open);

Value deepCopy(const Value& value, OpenClones& open) {
    Value copy = value;
    if (value.isList()) {
        for (Value& entry : copy.editList()) entry = deepCopy(entry, open);
    } else if (value.isMap()) {
        for (const auto& [key, entry] : value.map()) copy.editMap().set(key, deepCopy(entry, open));
    } else if (const Ref<Object> source = value.object()) {
        // This copy may still be half filled; the copyMembers call further up the stack finishes
        // it.
        if (open.contains(source.get())) return open[source.get()];
        const Ref<Object> sibling = Utils::newSibling(*source);
        // If no new instance can be made, the result is a null reference, not a share of the
        // source.
        if (sibling) copyMembers(*sibling, *source, open);
        return sibling;
    }
    return copy;
}

void copyMembers(Object& dest, Object& src, OpenClones& open) {
    // Entered before any member is read, because a member may lead back to src.
    open[&src] = dest;
    try {
        for (const Member& member : src.classInfo().members()) {
            // Members are paired by name, so dest may be of another class; names it lacks are
            // skipped.
            const Member* target = dest.classInfo().find(member.name);
            if (member.isStored() && target && target->isStored()) target->set(dest, deepCopy(member.get(src), open));
        }
    } catch (const ValueError&) {
        // The first member that does not fit ends the copy.
    }
    // Also reached after a ValueError. With the entry gone, an object that two members refer to
    // side by side is copied twice.
    open.erase(&src);
}

}  // namespace

Value Utils::getObjectVal(const Value& obj, const std::string& field, const Value& defaultVal,
                          const LookupOptions& options, int depth) {
    // A direct hit is returned unfiltered, even when it is zero; the filters act on hits from
    // below.
    if (obj.has(field)) return obj[field];
    if (!options.recursive || depth > kMaxSearchDepth) return defaultVal;
    return searchBelow(obj, field, defaultVal, options, depth);
}

Utils::Fields Utils::describeObject(const Value& obj) {
    Fields fields(obj.map().begin(), obj.map().end());
    if (const Ref<Object> object = obj.object()) {
        for (const Member& member : object->classInfo().members()) {
            if (member.isStored()) fields.emplace_back(member.name, member.get(*object));
        }
    }
    // The size grows with each entry, so a plain list gets the names 0, 1, 2 and so on.
    for (const Value& entry : obj.list()) fields.emplace_back(std::to_string(fields.size()), entry);
    return fields;
}

bool Utils::looselyEqual(const Value& a, const Value& b) {
    if (a.kind() == b.kind() || a.isNull() || b.isNull() || (isCompound(a) && isCompound(b))) return a == b;
    // Text is not compound, so this recursion goes one step at most.
    if (isCompound(a)) return looselyEqual(a.asText(), b);
    if (isCompound(b)) return looselyEqual(a, b.asText());
    // Scalars of different kinds meet as numbers: the text "5" equals 5, while text without a
    // numeric reading gives NaN, which equals nothing.
    return a.asNumber() == b.asNumber();
}

bool Utils::isNumeric(const Value& val) {
    return val != kEmptyString && readsAsNumber(val);
}

bool Utils::isPrimitiveScalar(const Value& val) {
    return !val.isNull() && !isCompound(val);
}

bool Utils::isArray(const Value& val) {
    return val.isList() && val.list().form == ValueList::kArray;
}

bool Utils::isArrayOrVector(const Value& val) {
    return val.isList();
}

bool Utils::isEmptyObject(const Value& obj) {
    return obj.size() == 0;
}

bool Utils::hasElements(const Value& obj) {
    return obj.size() > 0;
}

int Utils::getNumElements(const Value& obj) {
    return static_cast<int>(obj.size());
}

ValueList Utils::objectToArray(const Value& obj) {
    // List entries come first, then map values without their keys. Members of a typed object are
    // not taken.
    ValueList values(obj.list().begin(), obj.list().end());
    for (const auto& entry : obj.map()) values.push_back(entry.second);
    return values;
}

ValueList Utils::coerceToArray(const Value& node) {
    // A lone value is wrapped in a list of one, so callers can loop over the result in each case.
    return node.isList() || node.isNull() ? node.list() : listOf(node);
}

bool Utils::primitivesAreEqual(const Value& x, const Value& y) {
    if (x.isNull() || y.isNull() || x.size() != y.size()) return false;
    if (!x.isObject()) return true;

    // A field counts as a difference when at least one side is a scalar, at least one reads as a
    // number, and the two are not loosely equal. Two nested records therefore do not decide the
    // result.
    return std::ranges::none_of(describeObject(x), [&](const auto& field) {
        const Value& a = field.second;
        const Value b = y[field.first];
        return (isPrimitiveScalar(a) || isPrimitiveScalar(b)) && (readsAsNumber(a) || readsAsNumber(b)) &&
               !looselyEqual(a, b);
    });
}

Value Utils::shallowCopy(const Value& obj) {
    return obj.isNull() ? obj : cloneObject(obj);
}

Value Utils::cloneObject(const Value& source) {
    ValueMap copy;
    if (!source.isObject()) {
        // Entries go in as they are, with no deep copy; those of a list get their positions as
        // keys.
        for (const auto& [key, value] : describeObject(source)) copy.set(key, value);
    }
    return copy;
}

Value Utils::clone(const Value& obj) {
    return obj.asBool() ? copyObjectProperty(obj) : Value();
}

Ref<Object> Utils::newSibling(const Object& obj) {
    return obj.classInfo().create();
}

void Utils::copyObjectData(Object& dest, const Ref<Object>& src) {
    OpenClones open;
    // A null source leaves dest unchanged.
    if (src) copyMembers(dest, *src, open);
}

Value Utils::copyObjectProperty(const Value& value) {
    OpenClones open;
    return deepCopy(value, open);
}

const ClassInfo* Utils::getClassByName(const std::string& name) {
    return ClassInfo::byName(name);
}

std::string Utils::getClassName(const Value& obj) {
    return obj.isObject() ? obj.object()->className() : obj.kindName();
}

Value Utils::address(const Value& /*obj*/) {
    return nullptr;
}

}  // namespace driftkin
