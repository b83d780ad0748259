/*
 * Loads the table of made-up opponents and finds entries by id or full name. `init` fills the
 * shared `tagsArray` from the global data, and until then each lookup returns null. `getTag` takes
 * either kind of key and passes it to the matching search, both of which go through the list in
 * order.
 */
#include "managers/campaign/DummyPlayerTag.h"

#include "game/player/Player.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/RegisterClassAliases.h"

#include <charconv>

namespace driftkin {

namespace {

constexpr char kTagsKey[] = "DummyPlayerTag.tagsArray";
bool s_Inited = false;

// The whole text must be a number: "12" gives 12, while "12a", an empty text or a number too large
// for an int gives nothing.
std::optional<int> asNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string DummyPlayerTag::name() const {
    return firstName + " " + lastName;
}

void DummyPlayerTag::registerClassAliases() {
    RegisterClassAliases::add<DummyPlayerTag>("engine.DummyPlayerTag");
}

void DummyPlayerTag::init() {
    // Replaces the whole list, so a second call does not add entries twice.
    tagsArray = GlobalDataManager::getList<DummyPlayerTag>(kTagsKey);
    s_Inited = true;
}

bool DummyPlayerTag::inited() {
    return s_Inited;
}

Ref<DummyPlayerTag> DummyPlayerTag::getTag(const std::string& nameOrId) {
    const std::optional<int> id = asNumber(nameOrId);
    // A numeric text is looked up by id only; if no entry has that id, the names are not tried.
    return id ? getTagByID(*id) : getTagByName(nameOrId);
}

// The match is exact, including case and the single space between first and last name. Among equal
// names the first entry wins.
Ref<DummyPlayerTag> DummyPlayerTag::getTagByName(const std::string& name) {
    for (const Ref<DummyPlayerTag>& tag : tagsArray)
        if (tag->name() == name) return tag;
    return nullptr;
}

Ref<DummyPlayerTag> DummyPlayerTag::getTagByID(int id) {
    for (const Ref<DummyPlayerTag>& tag : tagsArray)
        if (tag->id == id) return tag;
    return nullptr;
}

std::vector<std::string> DummyPlayerTag::getAllNames() {
    std::vector<std::string> names;
    for (const Ref<DummyPlayerTag>& tag : tagsArray) names.push_back(tag->name());
    return names;
}

void DummyPlayerTag::describe(Members<DummyPlayerTag>& m) {
    m.field("id", &DummyPlayerTag::id)
        .field("playerID", &DummyPlayerTag::playerID)
        .field("firstName", &DummyPlayerTag::firstName)
        .field("lastName", &DummyPlayerTag::lastName)
        .field("level", &DummyPlayerTag::level)
        .field("battleRanking", &DummyPlayerTag::battleRanking)
        .getter("name", &DummyPlayerTag::name);
}

}  // namespace driftkin
