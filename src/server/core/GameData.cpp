#include "server/core/GameData.h"

#include <fstream>

#include "platform/codec/Amf3.h"
#include "platform/codec/Deflate.h"
#include "platform/codec/Json.h"
#include "wire/PackedData.h"

namespace driftkin::server {
namespace {

namespace fs = std::filesystem;

Bytes readRange(const fs::path& file, std::streamoff offset, std::size_t length) {
    Bytes bytes(length);
    std::ifstream stream(file, std::ios::binary);
    stream.seekg(offset).read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes));
    if (!stream) throw std::runtime_error("Cannot read " + file.string());
    return bytes;
}

std::optional<Bytes> readIfPresent(const fs::path& folder, const std::string& name) {
    if (folder.empty() || !fs::is_regular_file(folder / name)) return std::nullopt;
    return readRange(folder / name, 0, fs::file_size(folder / name));
}

}  // namespace

GameData::GameData(fs::path appDir) : m_Folder(std::move(appDir)) {
    if (const auto bytes = readIfPresent(m_Folder, AssetStash::kContentsFile)) {
        m_Contents = AssetStash::decodeContents(*bytes);
    }
}

std::optional<Bytes> GameData::asset(const std::string& path) const {
    const auto found = m_Contents.find(path);
    if (found == m_Contents.end()) return std::nullopt;
    const AssetStash::Entry& entry = found->second;
    Bytes stored = readRange(m_Folder / AssetStash::kStashFile, entry.offset, static_cast<std::size_t>(entry.length));
    return entry.deflated ? inflateRaw(stored) : std::move(stored);
}

const Value& GameData::loadedTable(const std::string& key) {
    if (const Value* kept = m_Tables.find(key)) return *kept;
    if (!m_GlobalDataRead) splitGlobalData();
    const auto packed = m_Packed.find(key);
    if (packed == m_Packed.end()) return *m_Tables.set(key, nullptr).find(key);
    m_Tables.set(key, amf3::decode(inflateRaw(packed->second), {.typedAsMaps = true}));
    // Dropped only once decoded, so that a table that failed is not taken for one that the file lacks.
    m_Packed.erase(packed);
    return *m_Tables.find(key);
}

void GameData::splitGlobalData() {
    if (const std::optional<Bytes> packed = asset(kGlobalDataPath)) {
        Value file = amf3::decode(unpackData(*packed), {.typedAsMaps = true});
        if (file.isMap()) packTables(file.editMap());
    }
    // Set only once the file was read whole, so that a file that fails is tried again by the next request.
    m_GlobalDataRead = true;
}

void GameData::packTables(ValueMap& tables) {
    std::vector<std::string> names;
    for (const auto& [name, table] : tables) names.push_back(name);
    for (const std::string& name : names) {
        m_Packed[name] = deflateRaw(amf3::encode(*tables.find(name)));
        // Each table is let go as soon as it is packed, so that the decoded file and its packed tables are never held
        // whole at once, and the allocator is left with less to hand back.
        tables.set(name, nullptr);
    }
}

Value GameData::table(const std::string& key) {
    return loadedTable(key);
}

Value GameData::find(const std::string& key, const std::string& field, const Value& value) {
    for (const Value& record : loadedTable(key).list()) {
        if (record[field] == value) return record;
    }
    return nullptr;
}

void GameData::setTable(const std::string& key, Value table) {
    m_Tables.set(key, std::move(table));
}

double GameData::tuning(const std::string& name, std::size_t row, std::size_t column) {
    return find("Macro.s_AllTags", "name", name)["valArr"][row][column].asNumber();
}

Value GameData::file(const std::string& name) {
    if (!m_Files.contains(name)) {
        const std::optional<Bytes> text = readIfPresent(m_Folder, "server/" + name + ".json");
        m_Files.set(name, text ? json::parse(std::string(text->begin(), text->end())) : Value());
    }
    return m_Files[name];
}

}  // namespace driftkin::server
