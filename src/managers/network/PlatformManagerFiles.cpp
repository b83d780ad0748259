/*
 * Keeps the device's ids and the previous build identifier in two JSON files in the device's
 * storage. Loading tries the id file as JSON, falls back to a binary layout of counted strings,
 * and then makes sure that the current environment has an id. `s_Uuids` is the shared state:
 * `addUuid` changes the memory alone, and `createGuidFile` writes the whole list, so an added id
 * lasts once that has run. Failed writes of these two files are logged and swallowed, whereas a
 * failure to read the id file goes up to the caller.
 */
#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "managers/network/PlatformManager.h"
#include "platform/codec/Json.h"
#include "platform/io/Files.h"

namespace driftkin {
namespace {

using Uuids = std::vector<UuidPlayerIdPair>;

constexpr char kPreviousVersionKey[] = "previousAppVersion";
constexpr std::size_t kLegacyCountSize = 2;

/// A failure is reported, and the game goes on with what it has in memory.
void writeJson(const char* name, const Value& content) {
    try {
        const std::string path = Files::inStorage(name);
        Files::writeText(path, json::stringify(content));
        Files::excludeFromBackup(path);
    } catch (const IoError& error) {
        Debug::error(error.what());
    }
}

/// Early playtest builds wrote the wrong environment, or none.
int environmentOf(const Value& element, const std::string& version) {
    const int named = Globals::parseEnvironment(element["environment"].asText());
    // Outside the playtest profile the stored name stands. In it, a version 1 file gives
    // production whatever it names, and a version 2 file turns devel into QA. Version 3, which
    // `createGuidFile` writes, is taken as named.
    if (Globals::s_ProfileId != Globals::kProfilePlaytest) return named;
    if (version == "1") return Globals::kEnvironmentProd;
    return version == "2" && named == Globals::kEnvironmentDevel ? Globals::kEnvironmentQa : named;
}

/// Nothing when the content is not JSON of the right shape.
std::optional<Uuids> parseJsonFormat(const std::string& content) {
    Value file;
    try {
        file = json::parse(content);
    } catch (const DecodeError&) {
        return std::nullopt;
    }
    // Nothing sends `loadUuids` to the binary reader. An empty list is a valid file instead, and
    // gives an empty result.
    if (!file["uuids"].isList()) return std::nullopt;

    const std::string version = file.has("version") ? file["version"].asText() : "1";
    Uuids uuids;
    for (const Value& element : file["uuids"].list()) {
        // One bad entry rejects the whole file instead of dropping that id quietly, so that the
        // fallback can keep a copy of the content.
        if (!element["uuid"].isText() || !element["uuid"].asBool()) return std::nullopt;
        uuids.push_back({.m_Uuid = element["uuid"].asText(),
                         .m_Environment = environmentOf(element, version),
                         .m_IsSpoofing = element["spoof"].asBool()});
    }
    return uuids;
}

/// Takes whole entries off the front of `rest`. Each is a big-endian count and that many bytes.
Uuids takeLegacyEntries(std::string_view& rest) {
    Uuids uuids;
    while (rest.size() >= kLegacyCountSize) {
        // Bytes 0 and 36 give 0 << 8 | 36 = 36, so the entry takes 38 bytes. Without the casts, a
        // byte above 127 would turn negative where `char` is signed.
        const std::size_t length = static_cast<std::uint8_t>(rest[0]) << 8 | static_cast<std::uint8_t>(rest[1]);
        // What cannot be a whole entry stays in `rest`, which tells the caller that the content
        // was not fully understood.
        if (length == 0 || rest.size() < kLegacyCountSize + length) break;
        uuids.push_back({.m_Uuid = std::string(rest.substr(kLegacyCountSize, length)),
                         .m_Environment = Globals::kEnvironmentDevel});
        rest.remove_prefix(kLegacyCountSize + length);
    }
    return uuids;
}

/// The file is the only way into an account, and a person may still be able to read the id out of it.
void keepAside(const std::string& path, const std::string& content) {
    // Takes the first free name, ".damaged", then ".damaged2", ".damaged3", so an earlier copy is
    // not overwritten. Unlike `writeJson`, this lets an IoError through, which stops `loadUuids`
    // before it replaces the original.
    std::string copy = path + ".damaged";
    for (int number = 2; Files::exists(copy); ++number) copy = fmt::format("{}.damaged{}", path, number);
    Files::writeText(copy, content);
    Files::excludeFromBackup(copy);
}

Uuids recoverLegacyFormat(const std::string& path, const std::string& content) {
    Debug::log("Trying old userGuid file format");
    std::string_view rest = content;
    Uuids uuids = takeLegacyEntries(rest);
    // Damaged JSON ends up here as well: its opening `{"` reads as a count of 31522, so a shorter
    // file yields no entries and is copied whole. Entries read before the bad spot are still
    // returned.
    if (!rest.empty()) keepAside(path, content);
    return uuids;
}

}  // namespace

bool PlatformManager::needToCreateFiles() {
    return !Files::exists(Files::inStorage(kUserGuidPath)) || !Files::exists(Files::inStorage(kPreviousPlayInfo));
}

std::optional<std::string> PlatformManager::initAppVersion() {
    const std::string path = Files::inStorage(kPreviousPlayInfo);
    std::optional<std::string> previous;
    if (Files::exists(path)) {
        try {
            // An unreadable or malformed file counts as no previous version. Unlike the id file,
            // it holds nothing that must be saved.
            previous = json::parse(Files::readText(path))[kPreviousVersionKey].as<std::optional<std::string>>();
            Debug::log("Previous app version: " + previous.value_or("null"));
        } catch (const std::runtime_error& error) {
            Debug::log(fmt::format("Could not read {} error: {}", path, error.what()));
        }
    }
    // This replaces the file just read, so it has to come last. A second call in the same start
    // would return this start's own identifier.
    writeJson(kPreviousPlayInfo, ValueMap{{kPreviousVersionKey, Globals::s_BuildIdentifier}});
    return previous;
}

// A file that exists but cannot be read, or be kept aside, throws: carrying on would replace the account.
void PlatformManager::loadUuids() {
    s_Uuids.clear();
    const std::string path = Files::inStorage(kUserGuidPath);
    bool mustWrite = false;
    if (Files::exists(path)) {
        const std::string content = Files::readText(path);
        const std::optional<Uuids> parsed = parseJsonFormat(content);
        s_Uuids = parsed ? *parsed : recoverLegacyFormat(path, content);
        mustWrite = !parsed;
    }
    // Ids of other environments do not count: with devel ids alone and production running, a
    // production id is added and the devel ones stay.
    if (std::ranges::count(s_Uuids, Globals::s_Environment, &UuidPlayerIdPair::m_Environment) == 0) {
        addUuid();
        mustWrite = true;
    }
    // One write covers both reasons, a converted old layout and an added id.
    if (mustWrite) createGuidFile();
}

std::string PlatformManager::addUuid() {
    s_Uuids.push_back({.m_Uuid = Utils::createUid(), .m_Environment = Globals::s_Environment});
    return s_Uuids.back().m_Uuid;
}

void PlatformManager::deleteUuid(const std::string& uuid) {
    const auto entry = std::ranges::find(s_Uuids, uuid, &UuidPlayerIdPair::m_Uuid);
    // An unknown id leaves the file untouched. Deleting the last id of the environment adds no new
    // one here; the next `loadUuids` does that.
    if (entry == s_Uuids.end()) return;
    s_Uuids.erase(entry);
    createGuidFile();
}

void PlatformManager::createGuidFile() {
    ValueList uuids;
    for (const UuidPlayerIdPair& entry : s_Uuids) {
        uuids.emplace_back(ValueMap{{"uuid", entry.m_Uuid},
                                    {"spoof", entry.m_IsSpoofing},
                                    {"environment", Globals::environmentToString(entry.m_Environment)}});
    }
    writeJson(kUserGuidPath, ValueMap{{"version", kUserGuidVersion}, {"uuids", uuids}});
}

}  // namespace driftkin
