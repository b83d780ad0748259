/*
 * Counts the holders of objects through small handles: a Ref adds to the count, while a Weak
 * follows a shared link that loses its object when that is destroyed. Each keeps the typed pointer
 * beside what the bookkeeping in ObjectAccess needs, an Object pointer or the link, so copying and
 * releasing need no conversion from T. Equality and hashing go by the underlying Object, so
 * handles of different types to one object agree.
 */
#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/core/Object.h"

namespace driftkin {

template <class T>
class Weak;

namespace detail {

/// `T` is a class derived from `Object`, or an interface that such a class implements.
template <class T>
Object* objectOf(T* pointer) {
    // The dynamic cast also finds the Object beside an interface that does not derive from it, and
    // gives null for null. Const is dropped because const objects are counted too.
    return const_cast<Object*>(dynamic_cast<const Object*>(pointer));
}

}  // namespace detail

/// Keeps an object alive. Copying, comparing and destroying one needs only a declaration of `T`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* pointer) : Ref(pointer, detail::objectOf(pointer)) {}
    Ref(T& object) : Ref(&object) {}
    Ref(const Ref& other) : Ref(other.m_Pointer, other.m_Object) {}
    // Swapping with the empty members takes over the other's hold, so the count stays as it is and
    // the other ends up null.
    Ref(Ref&& other) noexcept { swap(other); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.m_Pointer, other.m_Object) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Weak<U>& other) : Ref(other.get(), other.object()) {}
    ~Ref() { detail::ObjectAccess::release(m_Object); }

    // Taken by value, so the old object is released when the parameter goes, after this handle
    // already holds the new one. Assigning a handle to itself therefore does not drop the count to
    // zero.
    Ref& operator=(Ref other) noexcept {
        swap(other);
        return *this;
    }

    T* get() const { return m_Pointer; }
    Object* object() const { return m_Object; }
    explicit operator bool() const { return m_Pointer != nullptr; }
    T& operator*() const { return *operator->(); }
    T* operator->() const {
        if (!m_Pointer) detail::throwNullReference();
        return m_Pointer;
    }

    void reset() { *this = nullptr; }
    void swap(Ref& other) noexcept {
        std::swap(m_Pointer, other.m_Pointer);
        std::swap(m_Object, other.m_Object);
    }

private:
    template <class>
    friend class Ref;

    Ref(T* pointer, Object* object) : m_Pointer(pointer), m_Object(object) { detail::ObjectAccess::retain(object); }

    T* m_Pointer = nullptr;
    Object* m_Object = nullptr;
};

/// Points at an object without keeping it alive, and turns null when the object is destroyed.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* pointer) : Weak(pointer, detail::objectOf(pointer)) {}
    Weak(T& object) : Weak(&object) {}
    Weak(const Weak& other) : Weak(other.get(), other.object()) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Weak(const Weak<U>& other) : Weak(other.get(), other.object()) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Weak(const Ref<U>& other) : Weak(other.get(), other.object()) {}
    ~Weak() { detail::ObjectAccess::unlink(m_Link); }

    Weak& operator=(Weak other) noexcept {
        std::swap(m_Pointer, other.m_Pointer);
        std::swap(m_Link, other.m_Link);
        return *this;
    }

    // Asks the link first, because m_Pointer keeps its old address after the object is destroyed.
    T* get() const { return object() ? m_Pointer : nullptr; }
    Object* object() const { return m_Link ? m_Link->object : nullptr; }
    // Null once the object is destroyed. Until then it also works for an object whose last Ref has
    // gone, and the new hold keeps that object from being collected.
    Ref<T> lock() const { return *this; }
    explicit operator bool() const { return object() != nullptr; }
    T& operator*() const { return *operator->(); }
    T* operator->() const {
        if (!object()) detail::throwNullReference();
        return m_Pointer;
    }

    void reset() { *this = nullptr; }

private:
    Weak(T* pointer, Object* object) : m_Pointer(pointer), m_Link(detail::ObjectAccess::link(object)) {}

    T* m_Pointer = nullptr;
    detail::WeakLink* m_Link = nullptr;
};

namespace detail {

template <class>
inline constexpr bool kIsHandle = false;
template <class T>
inline constexpr bool kIsHandle<Ref<T>> = true;
template <class T>
inline constexpr bool kIsHandle<Weak<T>> = true;

/// A `Ref` or a `Weak`.
template <class H>
concept Handle = kIsHandle<H>;

}  // namespace detail

// Compares the Object and not the typed pointers, whose addresses may differ between a class and
// its interface. A Weak whose object is destroyed equals null.
template <detail::Handle A, detail::Handle B>
bool operator==(const A& a, const B& b) {
    return a.object() == b.object();
}
template <detail::Handle A, class T>
bool operator==(const A& a, T* b) {
    return a.object() == detail::objectOf(b);
}
template <detail::Handle A>
bool operator==(const A& a, std::nullptr_t) {
    return !a;
}

/// Orders by creation, so that a map keyed by objects runs in the same order every time.
template <class T>
std::strong_ordering operator<=>(const Ref<T>& a, const Ref<T>& b) {
    return (a ? a.object()->serial() : 0) <=> (b ? b.object()->serial() : 0);
}

/// The same object as a `T`, or null when it is not one.
template <class T, detail::Handle H>
Ref<T> refCast(const H& handle) {
    return dynamic_cast<T*>(handle.object());
}
template <class T, class U>
Ref<T> refCast(U* pointer) {
    return dynamic_cast<T*>(pointer);
}
template <class T>
Ref<T> refCast(Object& object) {
    // Casts the address, since a failed cast of a reference would throw instead of giving null.
    return dynamic_cast<T*>(&object);
}

}  // namespace driftkin

template <class T>
struct std::hash<driftkin::Ref<T>> {
    // Equal handles share an object and so a serial, which keeps the hash in step with equality.
    std::size_t operator()(const driftkin::Ref<T>& ref) const { return ref ? ref.object()->serial() : 0; }
};
