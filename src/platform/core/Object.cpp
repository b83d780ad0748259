#include "platform/core/Object.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Log.h"

namespace driftkin {
namespace {

Object* s_Newest = nullptr;
std::uint64_t s_LastSerial = 0;

// Never destroyed, because static `Ref`s are still being released while the program exits.
std::vector<Object*>& retired() {
    static auto* objects = new std::vector<Object*>;
    return *objects;
}

void cutLink(detail::WeakLink*& link) {
    if (!link) return;
    link->object = nullptr;
    detail::ObjectAccess::unlink(std::exchange(link, nullptr));
}

}  // namespace

Object::Object() : m_Older(s_Newest), m_Serial(++s_LastSerial) {
    if (m_Older) m_Older->m_Newer = this;
    s_Newest = this;
}

Object::~Object() {
    cutLink(m_WeakLink);
    if (m_Older) m_Older->m_Newer = m_Newer;
    (m_Newer ? m_Newer->m_Older : s_Newest) = m_Older;
}

const ClassInfo& Object::classInfo() const {
    return m_Class ? *m_Class : classOf<Object>();
}

std::string Object::className() const {
    return ClassInfo::nameOf(typeid(*this));
}

void Object::retire() {
    // Without a class the object is still in its constructor, or was not created by `make`.
    if (m_Retired || !m_Class) return;
    m_Retired = true;
    retired().push_back(this);
}

void Object::collect() {
    while (!retired().empty()) {
        for (Object* object : std::exchange(retired(), {})) {
            if (object->m_Holders > 0) {
                object->m_Retired = false;
                continue;
            }
            // Cut first, so that no destructor can reach the half-destroyed object through a `Weak`.
            cutLink(object->m_WeakLink);
            delete object;
        }
    }
}

std::map<std::string, int> Object::census() {
    std::map<std::string, int> counts;
    for (const Object* object = s_Newest; object; object = object->m_Older) ++counts[object->classInfo().name()];
    return counts;
}

namespace detail {

WeakLink* ObjectAccess::link(Object* object) {
    if (!object) return nullptr;
    if (!object->m_WeakLink) object->m_WeakLink = new WeakLink{object, 1};
    ++object->m_WeakLink->holders;
    return object->m_WeakLink;
}

void ObjectAccess::unlink(WeakLink* link) {
    if (link && --link->holders == 0) delete link;
}

void throwNullReference() {
    throw std::logic_error("a null reference was followed\n" + Log::stackText());
}

}  // namespace detail
}  // namespace driftkin
