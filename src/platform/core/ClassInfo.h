#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Ref.h"

namespace driftkin {

class Value;
template <class T>
class Members;

/// The declared type of a member, as the codecs and the content checks need to know it.
struct TypeInfo {
    enum Kind { kAny, kBool, kInt, kUint, kReal, kText, kBytes, kList, kMap, kObject };

    Kind kind = kAny;
    /// What a list or a map holds.
    const TypeInfo* element = nullptr;
    /// The class of an object; a function, because a class may refer to itself.
    const ClassInfo& (*objectClass)() = nullptr;
};

/// One row of a class's member table.
struct Member {
    std::string name;
    const TypeInfo* type = nullptr;
    std::function<Value(Object&)> get;
    /// Empty for a member that is only read. Throws `ValueError` for a value that does not fit.
    std::function<void(Object&, const Value&)> set;

    bool isStored() const { return static_cast<bool>(set); }
};

/// What is known of a class at run time: its name, its stored alias, how to create one, and its member table.
class ClassInfo {
public:
    struct Operations {
        Ref<Object> (*create)() = nullptr;
        bool (*isInstance)(const Object&) = nullptr;
        void (*describe)(ClassInfo&) = nullptr;
    };

    ClassInfo(const std::type_info& type, Operations operations);
    ~ClassInfo();

    const std::string& name() const;
    /// The name under which instances are stored; empty until one is registered.
    const std::string& alias() const;
    /// A new default instance, or null when the class has no default constructor.
    Ref<Object> create() const;
    bool isInstance(const Object& object) const;

    /// In the order listed, those of base classes first.
    const std::vector<Member>& members() const;
    const Member* find(std::string_view name) const;
    /// Replaces an earlier member of the same name, so that a class can redefine one of its base.
    void add(Member member);

    void registerAlias(const std::string& alias);
    static const ClassInfo* byAlias(std::string_view alias);
    /// Finds only classes that have an alias.
    static const ClassInfo* byName(std::string_view name);
    static std::string nameOf(const std::type_info& type);

private:
    struct State;
    std::unique_ptr<State> m_State;
};

template <class T>
ClassInfo& classInfoOf();

/// Constructs a `T` and then calls its `start`.
template <class T, class... Args>
Ref<T> make(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    Object& base = *object;
    detail::ObjectAccess::adopt(base, classInfoOf<T>());
    Ref<T> result(object);
    base.start();
    return result;
}

namespace detail {

/// `Owner` is the class that declares `describe`, which may be a base of the class being described.
template <class Owner>
void runDescribe(void (*describe)(Members<Owner>&), ClassInfo& info) {
    Members<Owner> members(info);
    describe(members);
}

template <class T>
ClassInfo::Operations operationsOf() {
    ClassInfo::Operations operations;
    operations.isInstance = [](const Object& object) {
        const Object* candidate = &object;
        return dynamic_cast<const T*>(candidate) != nullptr;
    };
    if constexpr (std::is_default_constructible_v<T> && std::is_base_of_v<Object, T>) {
        operations.create = []() -> Ref<Object> { return make<T>(); };
    }
    if constexpr (requires { runDescribe(&T::describe, std::declval<ClassInfo&>()); }) {
        operations.describe = [](ClassInfo& info) { runDescribe(&T::describe, info); };
    }
    return operations;
}

}  // namespace detail

template <class T>
ClassInfo& classInfoOf() {
    // Never destroyed: objects that outlive `main` still point at it.
    static auto* info = new ClassInfo(typeid(T), detail::operationsOf<T>());
    return *info;
}

template <class T>
const ClassInfo& classOf() {
    return classInfoOf<T>();
}

/// Makes `T` known to the codecs under the class name that files and the wire use for it.
template <class T>
void registerClassAlias(const std::string& alias) {
    classInfoOf<T>().registerAlias(alias);
}

}  // namespace driftkin
