/*
 * Compiles the level sources and the data tables into stored records, encodes them as AMF3 and
 * adds them, packed, to the assets. The tables are loaded first, because levels and records alike
 * look up rows in them. Each level, and each row of a table, is attempted on its own, so a faulty
 * one is reported and left out while the rest go on. Checks that span rows or tables run beside
 * the compiler and report without stopping it.
 */
#include "pack/data/GameData.h"

#include "managers/campaign/BattleTag.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "pack/data/ClientLimits.h"
#include "pack/data/CurrencyCaps.h"
#include "pack/data/RecordCompiler.h"
#include "platform/codec/Amf3.h"
#include "platform/core/Unicode.h"
#include "wire/PackedData.h"

namespace driftkin::pack {
namespace {

constexpr char kLevelFolder[] = "assets/xml/levels/";
constexpr int kLevelFormatVersion = 2;
/// The save has this many slots for the buildings that a level hands to the player.
constexpr int kMostPlayerTiles = 32;

constexpr char kFormationsTable[] = "formations";
/// The lists of beasts that a party may place by its formation.
constexpr const char* kSpawnLists[] = {"m_SpawnInfo", "m_HardSpawnInfo"};

// Decodes what it has just encoded, to prove that it can be read back. A decoding failure is
// rethrown as a `SourceError`, the one kind of error that `Problems::attempt` keeps; another kind
// would end the run.
void addPacked(AssetSet& assets, const std::string& path, const Value& data, const Location& source) {
    const Bytes plain = amf3::encode(data);
    try {
        amf3::decode(plain);
    } catch (const std::runtime_error& error) {
        throw SourceError(source, fmt::format("the client could not read {}: {}", path, error.what()));
    }
    assets.add({path, packData(plain)}, source);
}

// `isInstance` needs an object, so a sample is made; a class that yields none counts as no party.
bool isParty(const ClassInfo& info) {
    const Ref<Object> sample = info.create();
    return sample && classOf<BattleTag>().isInstance(*sample);
}

/// The client puts the i-th beast of a party into entry i of its formation, so it could not place a party without one.
void checkFormation(const Node& source, const ValueMap& party, const Tables& tables, Problems& problems) {
    const int formationId = party["m_FormationId"].asInt();
    const Tables::Row* formation = tables.find(kFormationsTable, std::to_string(formationId));
    if (!formation) {
        problems.add(source.where,
                     fmt::format("the party needs a formation; there is none with the id {}", formationId));
        return;
    }
    // A formation without positions has no slots, so a single beast is already too many. Each list
    // is measured on its own: with 5 positions, lists of 5 and 6 beasts give one problem, for the
    // second.
    const Node* positions = formation->source.find("m_Positions");
    const std::size_t slots = positions ? positions->items().size() : 0;
    for (const char* spawns : kSpawnLists) {
        const std::size_t beasts = party[spawns].list().size();
        if (beasts > slots) {
            problems.add(source.where, fmt::format("the formation {} has {} slots for the {} beasts of {}", formationId,
                                                   slots, beasts, spawns));
        }
    }
}

ValueMap globalData(const Tables& tables, const RecordCompiler& compiler, const Texts& texts, Problems& problems) {
    ValueMap data{{LocalizationManager::kMessagesKey, texts.messages()},
                  {LocalizationManager::kDialogsKey, ValueMap()},
                  {"FilenameTagVO.filenameVersionLookup", ValueMap()}};
    // Both live across all tables, since they gather expansions, caps and grants from many rows.
    ClientLimits limits;
    CurrencyCaps caps;
    for (const auto& table : tables.schema().tables()) {
        const TableRule& rule = table.second;
        ValueList records;
        records.form = ValueList::kObjectVector;
        const ClassInfo* info = ClassInfo::byName(rule.className);
        // With an unknown class the alias stays unset, and the compiler then refuses each row of
        // the table.
        if (info) records.elementAlias = info->alias();
        const bool parties = info && isParty(*info);
        for (const Tables::Row& row : tables.rows(table.first)) {
            problems.attempt([&] {
                ValueMap record = compiler.record(row.source, rule.className);
                if (parties) checkFormation(row.source, record, tables, problems);
                records.emplace_back(std::move(record));
                // The record has been moved into the list by now, so the checks read it from
                // there.
                limits.check(rule.className, row, records.back(), problems);
                caps.look(rule.className, row, records.back());
            });
        }
        data.set(rule.storedKey, std::move(records));
    }
    // Has to wait for the last table, as a cap may be set by a later table than the grant it
    // limits.
    caps.check(problems);
    return data;
}

/// Whether the tile becomes the player's own when the level is a homeworld.
bool isPlayerTile(const Value& tile, const Tables& tables) {
    // A tile that the table does not know is not counted here.
    const Tables::Row* definition = tables.find("tiles", tile["id"].asText());
    if (!definition) return false;
    return definition->source.find("buildingID") || tile["gameData"]["homeworldMove"].asText() == "true";
}

ValueMap level(const Node& source, const Tables& tables, const RecordCompiler& compiler) {
    ValueMap stored = compiler.record(tables.templates().expand(source), "PlayfieldDozadVO");
    // Tiles and game objects share one range of luids. Starting with 0 gives a level without any
    // luid a highest one of 0. Luids of 0 or less are skipped and may repeat. With 3 and 7 among
    // the tiles and 4 among the objects the highest is 7; another 7 in either list fails the
    // level.
    std::set<int> uniqueIds{0};
    for (const char* list : {"m_TileDozads", "m_GameObjDozads"}) {
        for (const Value& object : stored[list].list()) {
            const int luid = object["luid"].asInt();
            if (luid > 0 && !uniqueIds.insert(luid).second)
                source.at(list).fail(fmt::format("luid {} is used twice", luid));
        }
    }
    const auto playerTiles = std::ranges::count_if(stored["m_TileDozads"].list(),
                                                   [&](const Value& tile) { return isPlayerTile(tile, tables); });
    if (playerTiles > kMostPlayerTiles)
        source.fail(fmt::format("a level has room for {} tiles of the player's", kMostPlayerTiles));
    stored.set("m_Version", kLevelFormatVersion).set("m_HighestLuid", *uniqueIds.rbegin());
    return stored;
}

void checkLevelFiles(const Tables& tables, const AssetSet& assets, Problems& problems) {
    for (const Tables::Row& row : tables.rows("levels")) {
        const std::string name = row.source.text("filename", "");
        // A name without ".xml" is kept whole. "Cave.xml" becomes "assets/xml/levels/cave.sno",
        // and this must match the path that `addGameData` builds from the name of the source file.
        const std::string path = kLevelFolder + unicode::toLower(name.substr(0, name.find(".xml"))) + ".sno";
        if (!assets.find(path)) problems.add(row.source.where, fmt::format("there is no level file for '{}'", name));
    }
}

}  // namespace

void addGameData(const std::filesystem::path& content, const Texts& texts, AssetSet& assets, Problems& problems) {
    RegisterClassAliases::registerClassAliases();
    Tables tables;
    tables.load(content / "data", problems);
    const RecordCompiler compiler(tables, texts, assets, problems);

    for (const auto& file : filesBelow(content / "levels", ".yaml")) {
        const std::string path = kLevelFolder + unicode::toLower(file.stem().string()) + ".sno";
        problems.attempt([&] { addPacked(assets, path, level(Node::load(file), tables, compiler), {file}); });
    }
    // Runs after the loop, because it looks for the files that the loop has added. A row that
    // names a level which failed to compile is therefore reported here as well.
    checkLevelFiles(tables, assets, problems);
    problems.attempt(
        [&] { addPacked(assets, kGlobalDataPath, globalData(tables, compiler, texts, problems), {content / "data"}); });
}

}  // namespace driftkin::pack
