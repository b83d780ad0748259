#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace driftkin {

class ClassInfo;
class Object;

namespace detail {

/// What the weak pointers to one object share; it outlives the object.
struct WeakLink {
    Object* object = nullptr;
    int holders = 0;
};

struct ObjectAccess;

}  // namespace detail

/// The base of everything that has identity: created by `make`, held by `Ref` or `Weak`, used on one thread.
///
/// An object whose last `Ref` goes is only destroyed by `collect`, between frames. So `this` and reference arguments
/// stay valid whatever a callback did, and taking a new `Ref` before then keeps the object.
class Object {
public:
    Object();
    /// A copy is a new object: it shares neither holders nor identity with the original.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    /// Runs once, after the constructor, when overrides work and the object can be handed around.
    virtual void start() {}

    const ClassInfo& classInfo() const;
    /// The name of the most derived class, without namespaces.
    std::string className() const;
    /// Rises with each object created, which gives objects an order that does not depend on addresses.
    std::uint64_t serial() const { return m_Serial; }

    /// Destroys the objects that nothing holds any more. Must not be called from inside a callback.
    static void collect();
    /// How many objects of each class are alive.
    static std::map<std::string, int> census();

private:
    friend struct detail::ObjectAccess;

    void retire();

    const ClassInfo* m_Class = nullptr;
    detail::WeakLink* m_WeakLink = nullptr;
    Object* m_Older = nullptr;
    Object* m_Newer = nullptr;
    std::uint64_t m_Serial;
    int m_Holders = 0;
    bool m_Retired = false;
};

namespace detail {

/// The bookkeeping that `Ref`, `Weak` and `make` share, kept out of their templates.
struct ObjectAccess {
    static void retain(Object* object) {
        if (object) ++object->m_Holders;
    }
    static void release(Object* object) {
        if (object && --object->m_Holders == 0) object->retire();
    }
    static void adopt(Object& object, const ClassInfo& info) { object.m_Class = &info; }
    static WeakLink* link(Object* object);
    static void unlink(WeakLink* link);
};

[[noreturn]] void throwNullReference();

}  // namespace detail
}  // namespace driftkin
