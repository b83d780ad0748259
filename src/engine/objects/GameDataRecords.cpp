/*
 * Connects the game data of tiles, rectangles and moons with their fields by name, and starts
 * custom tile behaviours. For each kind of record, formatArray lists how a level editor shows the
 * fields, while describe ties field names to the record's members. Names, conditions and lookup
 * functions are plain text, so the compiler does not check that they agree: a renamed field has to
 * change in both methods, and a renamed action in the conditions that quote it. The tables are
 * built once, on first use, and handed out by reference.
 */
#include "engine/objects/CustomTileClass.h"
#include "engine/objects/MoonGameDataVO.h"
#include "engine/objects/RectGameDataVO.h"
#include "engine/objects/Tile.h"
#include "engine/objects/TileGameDataVO.h"

namespace driftkin {

namespace {

using Entry = GameDataFormatEntry;
// Used for the entries that set a width; the others keep the width of 0 that GameDataFormatEntry
// gives them.
constexpr int kFieldWidth = 40;
// The text after the equals sign has to match a name in TileGameDataVO::ACTION_OPTION_NAMES
// exactly, or the entries that use it would not be shown for that action.
constexpr char kShowForSwitch[] = "action=switch";
constexpr char kShowForGate[] = "action=gate";
// This condition and the tint one belong to rectangles; the tiles' list of actions has neither.
constexpr char kShowForSpawn[] = "action=spawndef";
constexpr char kShowForTint[] = "action=tint";

}  // namespace

// Tiles

const std::vector<std::string> TileGameDataVO::ACTION_OPTION_NAMES = {
    "gate", "teleport", "expand", "conveyor", "switch", "arena", "dungeon", "dungeon exit", "mailbox", "debug"};
// The default of switchType in formatArray has to be one of these names; it is the first.
const std::vector<std::string> TileGameDataVO::SWITCH_TYPE_NAMES = {"normal", "pressure"};
// Yes-or-no fields are offered as these two words, because a format entry knows only whole
// numbers, numbers and text. The rectangles' table uses the same list.
const std::vector<std::string> TileGameDataVO::BOOLEAN_NAMES = {"true", "false"};
const std::vector<std::string> TileGameDataVO::DEBUG_OPTION_NAMES = {"gc"};

// Returns the same table on each call, and the reference stays valid until the program ends, so
// callers need no copy.
const GameDataFormat& TileGameDataVO::formatArray() {
    // Built on the first call because it copies the option lists above. Those are filled during
    // start-up, so a static initialiser in another source file must not rely on this table.
    static const GameDataFormat kFormat = [] {
        // Makes one of a gate's three item entries. The default of -1 has to be written out, since
        // a numeric entry without one counts as "0". The class and function names tell the editor
        // where the id is looked up, here among the loot tags, whereas lootTable looks its id up
        // among the loot tables.
        const auto lootItem = [](const char* field) {
            return Entry{.field = field,
                         .defaultVal = "-1",
                         .visCon = kShowForGate,
                         .nameToIdClass = "LootManager",
                         .getTagFunc = "getLootTag",
                         .getAllNamesFunc = "getAllLootNames"};
        };
        // The count that goes with each item entry. It shares the gate condition, so item and
        // count appear and vanish together.
        const auto gateCount = [](const char* field) {
            return Entry{.field = field, .defaultVal = "0", .visCon = kShowForGate};
        };
        // An entry names only what differs from the defaults of GameDataFormatEntry: initState,
        // for example, is a whole number without conditions. The initialisers must follow the
        // order in which the struct declares its fields, so type comes before defaultVal and
        // options before visCon. Most conditions use visCon, which decides whether an entry is
        // shown; oneTimeUse, noPlayerMoveTimeInSecs and lockoutTimeInSecs use condition instead,
        // which decides whether it applies.
        return GameDataFormat{
            {.field = "action", .type = Entry::kString, .defaultVal = "", .options = ACTION_OPTION_NAMES},
            {.field = "hoverName", .type = Entry::kString, .defaultVal = ""},
            {.field = "initState", .defaultVal = "0"},
            {.field = "actionTrigger", .type = Entry::kString, .defaultVal = "", .visCon = kShowForSwitch},
            {.field = "actionGroup",
             .type = Entry::kString,
             .defaultVal = "",
             .visCon = kShowForSwitch,
             .optionsFunc = "getAllGroups"},
            {.field = "deactivateTime", .type = Entry::kNumber, .defaultVal = "0", .visCon = kShowForSwitch},
            {.field = "deactivateGroup",
             .type = Entry::kString,
             .defaultVal = "",
             .visCon = kShowForSwitch,
             .optionsFunc = "getAllGroups"},
            {.field = "switchType",
             .type = Entry::kString,
             .defaultVal = "normal",
             .options = SWITCH_TYPE_NAMES,
             .visCon = kShowForSwitch},
            {.field = "oneTimeUse",
             .type = Entry::kString,
             .defaultVal = "false",
             .options = BOOLEAN_NAMES,
             .condition = kShowForSwitch},
            {.field = "lootTable",
             .defaultVal = "0",
             .nameToIdClass = "LootManager",
             .getTagFunc = "getLootTable",
             .getAllNamesFunc = "getAllTableNames"},
            {.field = "gateGlowbugIndex", .defaultVal = "-1", .visCon = kShowForGate},
            {.field = "customGate", .defaultVal = "-1", .visCon = kShowForGate},
            lootItem("gateItem"),
            gateCount("gateItemCount"),
            lootItem("gateItem2"),
            gateCount("gateItemCount2"),
            lootItem("gateItem3"),
            gateCount("gateItemCount3"),
            {.field = "tileLink", .defaultVal = "0"},
            {.field = "pathLink", .defaultVal = "0", .visCon = "action=conveyor"},
            {.field = "region", .width = kFieldWidth, .defaultVal = "0", .visCon = "action=expand"},
            {.field = "animStartFrame", .defaultVal = "0"},
            {.field = "arena",
             .defaultVal = "-1",
             .visCon = "action=arena",
             .nameToIdClass = "PvpManager",
             .getTagFunc = "getArenaTag",
             .getAllNamesFunc = "getAllArenaNames"},
            {.field = "debugOption",
             .type = Entry::kString,
             .defaultVal = "gc",
             .options = DEBUG_OPTION_NAMES,
             .visCon = "action=debug"},
            {.field = "debugOptionLabel", .type = Entry::kString, .defaultVal = "", .visCon = "action=debug"},
            {.field = "homeworldMove", .type = Entry::kString, .defaultVal = "true", .options = BOOLEAN_NAMES},
            {.field = "noPlayerMoveTimeInSecs", .type = Entry::kNumber, .defaultVal = "0", .condition = kShowForSwitch},
            {.field = "lockoutTimeInSecs", .type = Entry::kNumber, .defaultVal = "0", .condition = kShowForSwitch},
            {.field = "showMeRoute",
             .type = Entry::kString,
             .defaultVal = "true",
             .options = BOOLEAN_NAMES,
             .visCon = "action=teleport"},
            {.field = "storeItemId", .defaultVal = "0"},
        };
    }();
    return kFormat;
}

// Covers more than formatArray does: lastActionTime and dungeon are tied to members here but have
// no entry there, so the editor's table does not offer them. A new field that is to be edited
// needs a line in both.
void TileGameDataVO::describe(Members<TileGameDataVO>& m) {
    m.field("action", &TileGameDataVO::action)
        .field("hoverName", &TileGameDataVO::hoverName)
        .field("initState", &TileGameDataVO::initState)
        .field("actionTrigger", &TileGameDataVO::actionTrigger)
        .field("actionGroup", &TileGameDataVO::actionGroup)
        .field("deactivateTime", &TileGameDataVO::deactivateTime)
        .field("lastActionTime", &TileGameDataVO::lastActionTime)
        .field("deactivateGroup", &TileGameDataVO::deactivateGroup)
        .field("switchType", &TileGameDataVO::switchType)
        .field("oneTimeUse", &TileGameDataVO::oneTimeUse)
        .field("lootTable", &TileGameDataVO::lootTable)
        .field("gateGlowbugIndex", &TileGameDataVO::gateGlowbugIndex)
        .field("customGate", &TileGameDataVO::customGate)
        .field("gateItem", &TileGameDataVO::gateItem)
        .field("gateItemCount", &TileGameDataVO::gateItemCount)
        .field("gateItem2", &TileGameDataVO::gateItem2)
        .field("gateItemCount2", &TileGameDataVO::gateItemCount2)
        .field("gateItem3", &TileGameDataVO::gateItem3)
        .field("gateItemCount3", &TileGameDataVO::gateItemCount3)
        .field("tileLink", &TileGameDataVO::tileLink)
        .field("pathLink", &TileGameDataVO::pathLink)
        .field("region", &TileGameDataVO::region)
        .field("animStartFrame", &TileGameDataVO::animStartFrame)
        .field("arena", &TileGameDataVO::arena)
        .field("debugOption", &TileGameDataVO::debugOption)
        .field("debugOptionLabel", &TileGameDataVO::debugOptionLabel)
        .field("dungeon", &TileGameDataVO::dungeon)
        .field("homeworldMove", &TileGameDataVO::homeworldMove)
        .field("noPlayerMoveTimeInSecs", &TileGameDataVO::noPlayerMoveTimeInSecs)
        .field("lockoutTimeInSecs", &TileGameDataVO::lockoutTimeInSecs)
        .field("showMeRoute", &TileGameDataVO::showMeRoute)
        .field("storeItemId", &TileGameDataVO::storeItemId);
}

// Rectangles

const std::vector<std::string> RectGameDataVO::ACTION_OPTION_NAMES = {
    ACTION_SPAWNDEF, ACTION_SPROUTDEF,   ACTION_EVENT,      ACTION_COLLISION, ACTION_TINT,
    ACTION_PVP,      ACTION_BOUNDINGBOX, ACTION_ARENA_SLOT, ACTION_DEBUG_WARP};
// spawnGemType starts as the empty text, which is not in this list, so an untouched field names no
// gem type. The metal types work the same way.
const std::vector<std::string> RectGameDataVO::GEM_TYPE_OPTIONS = {"rare", "diamond"};
const std::vector<std::string> RectGameDataVO::METAL_TYPE_OPTIONS = {"rare", "platinum"};

// Built on first use, like the tiles' table. It also copies BOOLEAN_NAMES of the tiles, which is
// filled earlier because the definitions in one source file are initialised from top to bottom.
const GameDataFormat& RectGameDataVO::formatArray() {
    static const GameDataFormat kFormat = [] {
        // Whole-number entries shown only while the action is spawndef. respawnMins is written out
        // separately below because it is a kNumber and starts at -1 instead of 0.
        const auto spawnInt = [](const char* field) {
            return Entry{.field = field, .width = kFieldWidth, .defaultVal = "0", .visCon = kShowForSpawn};
        };
        // shownFor is a whole condition such as "action=sproutdef", not just the name of an
        // action. Both texts are copied into the entry, so the pointers need not outlive the call.
        const auto yesNo = [](const char* field, const char* shownFor) {
            return Entry{.field = field,
                         .type = Entry::kString,
                         .defaultVal = "false",
                         .options = TileGameDataVO::BOOLEAN_NAMES,
                         .visCon = shownFor};
        };
        // The three tint entries start at 1, unlike the spawn numbers, which start at 0.
        const auto tint = [](const char* field) {
            return Entry{.field = field, .width = kFieldWidth, .defaultVal = "1", .visCon = kShowForTint};
        };
        // The first three entries carry no condition, since they apply to a rectangle of whatever
        // action; each later one is tied to a single action. With the action tint, the editor
        // shows width, height, action and the three tint entries; with spawndef, the same first
        // three and the spawn entries.
        return GameDataFormat{
            {.field = "width", .width = kFieldWidth, .defaultVal = "1"},
            {.field = "height", .width = kFieldWidth, .defaultVal = "1"},
            {.field = "action", .type = Entry::kString, .defaultVal = "", .options = ACTION_OPTION_NAMES},
            spawnInt("val"),
            tint("tintR"),
            tint("tintG"),
            tint("tintB"),
            spawnInt("spawnCnt"),
            spawnInt("spawnMinLevel"),
            spawnInt("spawnMaxLevel"),
            {.field = "spawnGemType",
             .type = Entry::kString,
             .defaultVal = "",
             .options = GEM_TYPE_OPTIONS,
             .visCon = kShowForSpawn},
            {.field = "spawnMetalType",
             .type = Entry::kString,
             .defaultVal = "",
             .options = METAL_TYPE_OPTIONS,
             .visCon = kShowForSpawn},
            {.field = "respawnMins",
             .type = Entry::kNumber,
             .width = kFieldWidth,
             .defaultVal = "-1",
             .visCon = kShowForSpawn},
            yesNo("clearable", kShowForSpawn),
            yesNo("forceSpawn", kShowForSpawn),
            yesNo("autoActive", "action=sproutdef"),
            {.field = "arenaSlot", .width = kFieldWidth, .defaultVal = "0", .visCon = "action=arena slot"},
            {.field = "pvpSpawnChance", .defaultVal = "100", .visCon = "action=pvp"},
            {.field = "debugWarpName", .type = Entry::kString, .defaultVal = "", .visCon = "action=debug warp"},
        };
    }();
    return kFormat;
}

// sproutTable and lastRespawnTime are tied to members here without an entry in formatArray, so
// they are part of the record but not of the editor's table.
void RectGameDataVO::describe(Members<RectGameDataVO>& m) {
    m.field("width", &RectGameDataVO::width)
        .field("height", &RectGameDataVO::height)
        .field("action", &RectGameDataVO::action)
        .field("val", &RectGameDataVO::val)
        .field("sproutTable", &RectGameDataVO::sproutTable)
        .field("tintR", &RectGameDataVO::tintR)
        .field("tintG", &RectGameDataVO::tintG)
        .field("tintB", &RectGameDataVO::tintB)
        .field("spawnCnt", &RectGameDataVO::spawnCnt)
        .field("spawnMinLevel", &RectGameDataVO::spawnMinLevel)
        .field("spawnMaxLevel", &RectGameDataVO::spawnMaxLevel)
        .field("spawnGemType", &RectGameDataVO::spawnGemType)
        .field("spawnMetalType", &RectGameDataVO::spawnMetalType)
        .field("respawnMins", &RectGameDataVO::respawnMins)
        .field("lastRespawnTime", &RectGameDataVO::lastRespawnTime)
        .field("clearable", &RectGameDataVO::clearable)
        .field("forceSpawn", &RectGameDataVO::forceSpawn)
        .field("autoActive", &RectGameDataVO::autoActive)
        .field("arenaSlot", &RectGameDataVO::arenaSlot)
        .field("pvpSpawnChance", &RectGameDataVO::pvpSpawnChance)
        .field("debugWarpName", &RectGameDataVO::debugWarpName);
}

// Moons

const GameDataFormat& MoonGameDataVO::formatArray() {
    // The outer braces make the list and the inner ones its single entry. The level is an id of
    // the class LevelTag; unlike the loot entries, this one names no lookup functions and leaves
    // those texts empty.
    static const GameDataFormat kFormat = {{.field = "level", .defaultVal = "0", .nameToIdClass = "LevelTag"}};
    return kFormat;
}

void MoonGameDataVO::describe(Members<MoonGameDataVO>& m) {
    // The name is the same as in the entry above, so for moons the table and the members match one
    // to one.
    m.field("level", &MoonGameDataVO::level);
}

// Custom tile behaviours

void CustomTileClass::init(Tile& owner) {
    // Stored before the hook runs, so that an override of onInitComplete can already use tile. The
    // reference is weak: a behaviour does not keep its tile alive, and later uses have to allow
    // for the tile being gone.
    tile = owner;
    // Derived behaviours do their start-up work in this hook, because init itself is not virtual.
    onInitComplete();
}

// Empty, so a behaviour without start-up work need not override it, and an override loses nothing
// by not calling it.
void CustomTileClass::onInitComplete() {}

}  // namespace driftkin
