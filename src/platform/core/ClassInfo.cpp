#include "platform/core/ClassInfo.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/core/Value.h"

namespace driftkin {
namespace {

using ClassTable = std::map<std::string, const ClassInfo*, std::less<>>;

struct Registry {
    ClassTable byAlias;
    ClassTable byName;
};

Registry& registry() {
    static Registry tables;
    return tables;
}

const ClassInfo* lookUp(const ClassTable& table, std::string_view key) {
    const auto found = table.find(key);
    return found == table.end() ? nullptr : found->second;
}

}  // namespace

struct ClassInfo::State {
    std::string name;
    Operations operations;
    std::string alias;
    std::vector<Member> members;
    std::map<std::string, std::size_t, std::less<>> positions;
};

ClassInfo::ClassInfo(const std::type_info& type, Operations operations) : m_State(std::make_unique<State>()) {
    m_State->name = nameOf(type);
    m_State->operations = operations;
}

ClassInfo::~ClassInfo() = default;

const std::string& ClassInfo::name() const {
    return m_State->name;
}

const std::string& ClassInfo::alias() const {
    return m_State->alias;
}

Ref<Object> ClassInfo::create() const {
    return m_State->operations.create ? m_State->operations.create() : nullptr;
}

bool ClassInfo::isInstance(const Object& object) const {
    return m_State->operations.isInstance(object);
}

const std::vector<Member>& ClassInfo::members() const {
    // Filled at first use, when every class that the table mentions can be named.
    if (const auto describe = std::exchange(m_State->operations.describe, nullptr)) {
        describe(const_cast<ClassInfo&>(*this));
    }
    return m_State->members;
}

const Member* ClassInfo::find(std::string_view name) const {
    const auto& all = members();
    const auto found = m_State->positions.find(name);
    return found == m_State->positions.end() ? nullptr : &all[found->second];
}

void ClassInfo::add(Member member) {
    const auto [position, isNew] = m_State->positions.emplace(member.name, m_State->members.size());
    if (isNew) m_State->members.emplace_back();
    m_State->members[position->second] = std::move(member);
}

void ClassInfo::registerAlias(const std::string& alias) {
    m_State->alias = alias;
    registry().byAlias[alias] = this;
    registry().byName[name()] = this;
}

const ClassInfo* ClassInfo::byAlias(std::string_view alias) {
    return lookUp(registry().byAlias, alias);
}

const ClassInfo* ClassInfo::byName(std::string_view name) {
    return lookUp(registry().byName, name);
}

std::string ClassInfo::nameOf(const std::type_info& type) {
    const std::string full = Log::demangle(type.name());
    const auto scope = full.rfind("::", full.find('<'));
    return scope == std::string::npos ? full : full.substr(scope + 2);
}

}  // namespace driftkin
