#include "platform/core/Convert.h"

#include <fmt/format.h>

namespace driftkin {

ValueMap storedMembersOf(Object& object) {
    ValueMap values;
    values.alias = object.classInfo().alias();
    for (const Member& member : object.classInfo().members()) {
        if (member.isStored()) values.set(member.name, member.get(object));
    }
    return values;
}

void assignMembers(Object& object, const ValueMap& values) {
    for (const auto& [name, value] : values) {
        const Member* member = object.classInfo().find(name);
        if (!member || !member->isStored()) continue;
        try {
            member->set(object, value);
        } catch (const ValueError& error) {
            throw ValueError(fmt::format("{}.{}: {}", object.className(), name, error.what()));
        }
    }
}

namespace detail {

void requireKind(const Value& value, Value::Kind kind, const char* expected) {
    if (value.isNull() || value.kind() == kind) return;
    throw ValueError(fmt::format("expected {}, found {}", expected, value.kindName()));
}

Ref<Object> objectFrom(const Value& value, const ClassInfo& info) {
    if (value.isNull()) return nullptr;
    Ref<Object> object = value.object();
    if (value.isMap()) {
        const ClassInfo* named = ClassInfo::byAlias(value.map().alias);
        object = (named ? *named : info).create();
    }
    if (!object || !info.isInstance(*object)) {
        throw ValueError(
            fmt::format("expected a {}, found {}", info.name(), object ? object->className() : value.kindName()));
    }
    assignMembers(*object, value.map());
    return object;
}

ValueList emptyListOf(const TypeInfo& element) {
    ValueList list;
    switch (element.kind) {
        case TypeInfo::kAny: break;
        case TypeInfo::kInt: list.form = ValueList::kIntVector; break;
        case TypeInfo::kUint: list.form = ValueList::kUintVector; break;
        case TypeInfo::kReal: list.form = ValueList::kNumberVector; break;
        default: list.form = ValueList::kObjectVector; break;
    }
    if (element.kind == TypeInfo::kText) list.elementAlias = "String";
    if (element.kind == TypeInfo::kObject) list.elementAlias = element.objectClass().alias();
    return list;
}

}  // namespace detail
}  // namespace driftkin
