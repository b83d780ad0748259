/*
 * Gathers what the features declare and plays it back: the declarations fill lists and maps, which
 * the const methods then only read. A start brings every feature's tables up to date before the
 * first start hook runs, so a hook may use the tables of any feature. Schemas and hooks run in the
 * order they were added.
 */
#include "server/core/Registry.h"

namespace driftkin::server {
namespace {

// The stored version counts the scripts already run: with 2 stored and 3 in the list, only the
// third runs, and 3 is stored. The position of a script is thus its identity, and old ones must
// keep their places.
void migrate(Database& db, const std::string& feature, const std::vector<Sql>& steps) {
    const std::size_t version = db.value("SELECT version FROM schema_versions WHERE feature = ?", feature).asUint();
    // Has to come before `subspan`, whose offset may not exceed the size.
    if (version > steps.size()) throw StartError("The saved games were written by a newer version of Driftkin.");
    for (const Sql& step : std::span(steps).subspan(version)) db.runScript(step);
    db.run("REPLACE INTO schema_versions (feature, version) VALUES (?, ?)", feature, steps.size());
}

}  // namespace

void Registry::schema(const std::string& feature, std::vector<Sql> steps) {
    // Two schemas of one name would share a version row, so scripts of the second would be skipped
    // as already run.
    const auto isTaken = [&](const auto& schema) { return schema.first == feature; };
    if (std::ranges::any_of(m_Schemas, isTaken)) throw std::logic_error("two schemas are named " + feature);
    m_Schemas.emplace_back(feature, std::move(steps));
}

void Registry::addHandler(const std::string& name, Handler handler) {
    if (!m_Handlers.emplace(name, std::move(handler)).second) {
        throw std::logic_error("two transactions are named " + name);
    }
}

// The handler has to be added first; a second limit for a name replaces the earlier one.
void Registry::limitPerBatch(const std::string& name, int most) {
    if (!m_Handlers.contains(name)) throw std::logic_error("no transaction is named " + name);
    m_MostPerBatch[name] = most;
}

void Registry::answerOncePerBatch(const std::string& name) {
    if (!m_Handlers.contains(name)) throw std::logic_error("no transaction is named " + name);
    m_AnsweredOncePerBatch.insert(name);
}

void Registry::start(Context& context) const {
    context.db.run("CREATE TABLE IF NOT EXISTS schema_versions (feature TEXT PRIMARY KEY, version INTEGER NOT NULL)");
    for (const auto& [feature, steps] : m_Schemas) migrate(context.db, feature, steps);
    for (const StartHook hook : m_StartHooks) hook(context);
}

ValueList Registry::run(const std::string& name, Call& call) const {
    const auto found = m_Handlers.find(name);
    if (found == m_Handlers.end()) throw Refusal("unknown transaction");
    return found->second(call);
}

int Registry::mostPerBatch(const std::string& name) const {
    const auto found = m_MostPerBatch.find(name);
    return found == m_MostPerBatch.end() ? std::numeric_limits<int>::max() : found->second;
}

bool Registry::hasPages(const std::string& path) const {
    return std::ranges::any_of(m_PageHooks, [&](const auto& entry) { return path.starts_with(entry.first); });
}

std::optional<std::string> Registry::page(Context& context, const std::string& path) const {
    // The first matching folder decides, even when its hook returns nothing.
    for (const auto& [folder, hook] : m_PageHooks) {
        if (path.starts_with(folder)) return hook(context, path);
    }
    return std::nullopt;
}

void Registry::arrive(Context& context, std::int64_t playerId) const {
    for (const ArrivalHook hook : m_ArrivalHooks) hook(context, playerId);
}

void Registry::completeProfile(Context& context, std::int64_t playerId, ValueMap& profile) const {
    for (const ProfileHook hook : m_ProfileHooks) hook(context, playerId, profile);
}

}  // namespace driftkin::server
