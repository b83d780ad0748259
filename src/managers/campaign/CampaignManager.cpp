/*
 * Loads the campaign's planets, battles, formations and backgrounds from the global data, and
 * answers lookups on them. `init` fills the lists, indexes them, then links battles to their
 * backgrounds and translates the texts. Class aliases are registered separately by
 * `registerClassAliases`. The state is static and shared by all callers, and the lookup tables
 * refer to the same objects as the lists, so a change to a tag shows through both. The file also
 * draws the star field behind the maps, and picks the egg that stands for a spawn.
 */
#include "managers/campaign/CampaignManager.h"

#include "engine/display/DisposableImage.h"
#include "engine/display/GpuUtils.h"
#include "engine/tags/TagLookup.h"
#include "engine/util/Rand.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/Globals.h"
#include "game/campaign/CampaignPlanetsScrollMap.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "managers/campaign/BattleTag.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/loot/LootManager.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/scene/Texture.h"

#include <vector>

namespace driftkin {

namespace {

constexpr char kPlanetsKey[] = "CampaignManager.m_PlanetTags";
constexpr char kFormationsKey[] = "CampaignManager.m_FormationTags";
constexpr char kBattlesKey[] = "CampaignManager.m_BattleTags";
constexpr char kBackgroundsKey[] = "CampaignManager.m_BattleBackgrounds";
constexpr char kSettingsKey[] = "CampaignManager.m_CampaignManagerSettings";
/// The point type of the platform layer, as the data file names it.
constexpr char kPointAlias[] = "driftkin.geom.Point";
/// The egg shown when no egg matches a spawn.
constexpr int kFallbackEggLootId = 326;
// The spawn names one monster; other types are matched by rarity and element.
constexpr int kSpawnTypeSpecific = 0;

std::vector<Ref<BattleFormationTag>> s_FormationTags;
std::vector<Ref<CampaignBattleTag>> s_BattleTags;
std::vector<Ref<BattleBackgroundVO>> s_BattleBackgrounds;
std::vector<Ref<CampaignManagerSettingsVO>> s_Settings;

// These tables are derived from the lists and hold nothing of their own. `buildIndexes` must run
// again whenever a list is replaced.
TagLookup<CampaignPlanetTag> s_PlanetTagHash;
TagLookup<CampaignBattleTag> s_BattleTagHash;
TagLookup<BattleFormationTag> s_FormationHash;
std::unordered_map<int, Ref<BattleBackgroundVO>> s_BackgroundHash;
bool s_Inited = false;

// ---- The space behind the maps: a star field drawn once, so that it ships with the program ----

// At least this wide, and wider on a stage wider than the design's proportions (see spaceWidth).
constexpr int kSpaceWidth = 1024;
constexpr int kSpaceHeight = 1024;
// Fixed, because the picture may be drawn more than once: each drawing at the same width must put
// the stars in the same places.
constexpr std::uint32_t kSpaceSeed = 0x5EED5;
/// Stars on a picture of kSpaceWidth; a wider one has as many on each stretch of its width.
constexpr int kSpaceStars = 1800;
constexpr std::uint32_t kSpaceTop = 0xFF050A1E;
constexpr std::uint32_t kSpaceBottom = 0xFF160B2E;

/// The texture keeps 5 bits of red and blue and 6 of green: an ordered dither of that step hides the bands.
constexpr std::array<double, 16> kDither = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
// 8 bits cut to 5 leave steps of 256 / 32 = 8, and cut to 6 leave steps of 256 / 64 = 4.
constexpr double kFiveBitStep = 8;
constexpr double kSixBitStep = 4;

// Blends one 8-bit channel and shifts it back into place. The dither entry, 0 to 15, becomes an
// offset centred near zero: with a step of 8, entry 0 gives -4, 8 gives 0 and 15 gives 3.5. The
// clamp keeps the result within its byte, so that it can't spill into the next channel.
std::uint32_t mixChannel(std::uint32_t from, std::uint32_t to, int shift, double t, double dither, double step) {
    const double a = (from >> shift) & 0xFF;
    const double b = (to >> shift) & 0xFF;
    const double value = a + (b - a) * t + (dither / kDither.size() - 0.5) * step;
    return static_cast<std::uint32_t>(std::clamp(toInt(value), 0, 255)) << shift;
}

// The same dither entry serves all three channels, scaled to the step of each. Alpha is always
// full.
std::uint32_t mixColor(std::uint32_t from, std::uint32_t to, double t, double dither) {
    return 0xFF000000 | mixChannel(from, to, 16, t, dither, kFiveBitStep) |
           mixChannel(from, to, 8, t, dither, kSixBitStep) | mixChannel(from, to, 0, t, dither, kFiveBitStep);
}

/// Wide enough that, scaled as the campaign map scales it, it covers the whole width of the stage: a stage wider than
/// the design's proportions is scaled by its height, and the design-wide picture would leave its sides black.
int spaceWidth() {
    // Without a stage or a positive scale there is nothing to divide by, so the base width is
    // used.
    if (!Globals::nativeStage || Globals::s_GlobalScale <= 0) return kSpaceWidth;
    const double shownScale = CampaignPlanetsScrollMap::kBackgroundScale * Globals::s_GlobalScale;
    // Rounded up, so that no partial column stays uncovered. With a shown scale of 1.25, a stage
    // 1500 wide needs 1200 pixels; one 1000 wide needs 800 and still gets 1024.
    return std::max(kSpaceWidth, toInt(std::ceil(Globals::nativeStage->stageWidth() / shownScale)));
}

/// Written straight into the pixels: a million calls that each change one pixel of a bitmap took a tenth of a second
/// of the start-up.
Ref<display::BitmapData> drawPveSpaceBackgroundData(int width) {
    constexpr int kDitherSide = 4;
    auto pixels = Image::filled(width, kSpaceHeight);
    for (int y = 0; y < kSpaceHeight; ++y) {
        // Runs from 0 on the first row to exactly 1 on the last, hence the height less one.
        const double t = static_cast<double>(y) / (kSpaceHeight - 1);
        // A row has one gradient value and the dither repeats every 4 pixels, so four colours,
        // worked out once, fill the whole row.
        std::array<std::uint32_t, kDitherSide> row;
        for (int x = 0; x < kDitherSide; ++x) {
            row[x] = mixColor(kSpaceTop, kSpaceBottom, t, kDither[(y % kDitherSide) * kDitherSide + x]);
        }
        for (int x = 0; x < width; ++x) pixels.at(x, y) = row[x % kDitherSide];
    }
    Rand rand(kSpaceSeed);
    // Multiplied before the division, to keep the integer result exact: a width of 2048 gets 1800
    // * 2048 / 1024 = 3600 stars.
    const int stars = kSpaceStars * width / kSpaceWidth;
    for (int star = 0; star < stars; ++star) {
        // The order of the draws is part of the picture: swapping or adding one changes every star
        // after it.
        const int x = rand.randInRangeInt(0, width - 1);
        const int y = rand.randInRangeInt(0, kSpaceHeight - 1);
        const auto light = static_cast<std::uint32_t>(rand.randInRangeInt(90, 255));
        // Slightly blue, with a cap at the top of the byte: a light of 100 gives a blue of 130,
        // and 240 gives 255.
        const std::uint32_t blue = std::min<std::uint32_t>(255, light + 30);
        pixels.at(x, y) = 0xFF000000 | (light << 16) | (light << 8) | blue;
    }
    return make<display::BitmapData>(std::move(pixels));
}

void makeSpaceBackground() {
    // An existing background is kept, so a repeated `init` doesn't replace it, even if the stage
    // has changed its width since.
    if (CampaignManager::s_Background) return;
    // Drawn whenever the GPU needs it, so that it holds no pixels of its own while the campaign is not shown.
    const int width = spaceWidth();
    // The width is captured by value, because the drawing can run after this function has
    // returned, and it must match the size given to the texture.
    const auto draw = [width] { return drawPveSpaceBackgroundData(width)->image(); };
    CampaignManager::s_Background = make<DisposableImage>(
        scene::Texture::fromDrawing(width, kSpaceHeight, draw, {.format = GpuUtils::Format::kBgr565}));
}

// ---- Loading ----

void buildIndexes() {
    // Each table is cleared before it is filled, so a second `init` leaves no entries of the
    // earlier data. Planets and battles are entered by id and name, formations by id alone.
    s_PlanetTagHash.clear();
    for (const Ref<CampaignPlanetTag>& planet : CampaignManager::m_PlanetTags)
        s_PlanetTagHash.put(planet->id, planet->name, planet);
    s_FormationHash.clear();
    for (const Ref<BattleFormationTag>& formation : s_FormationTags) s_FormationHash.put(formation->id, formation);
    s_BattleTagHash.clear();
    for (const Ref<CampaignBattleTag>& battle : s_BattleTags) s_BattleTagHash.put(battle->id, battle->name, battle);
    // When two backgrounds share an id, the later one takes the entry.
    s_BackgroundHash.clear();
    for (const Ref<BattleBackgroundVO>& background : s_BattleBackgrounds)
        s_BackgroundHash[background->m_Id] = background;
}

// Needs `s_BackgroundHash`, so it runs after `buildIndexes`. A battle with no positive id keeps
// the background it was loaded with; one with an unknown id gets null.
void attachBattleBackgrounds() {
    for (const Ref<CampaignBattleTag>& battle : s_BattleTags) {
        if (battle->m_BattleBackgroundId <= 0) continue;
        const auto found = s_BackgroundHash.find(battle->m_BattleBackgroundId);
        battle->m_BattleBackground = found == s_BackgroundHash.end() ? nullptr : found->second->m_FilenameTagVO;
    }
}

// The first settings record with the default name, or null when the data has none; callers must
// allow for that.
Ref<CampaignManagerSettingsVO> mainSettings() {
    for (const Ref<CampaignManagerSettingsVO>& settings : s_Settings)
        if (settings->m_Name == CampaignManager::kDefaultSettingsName) return settings;
    return nullptr;
}

/// The background that the settings name, else the one that always exists.
Ref<BattleBackgroundVO> backgroundOrDefault(int id) {
    // An id of 0 or less means that none was named, and goes straight to the default. An id that
    // matches nothing ends there too.
    if (id > 0) {
        if (Ref<BattleBackgroundVO> background = CampaignManager::getBattleBackground(id)) return background;
    }
    return CampaignManager::getBattleBackground(CampaignManager::s_DefaultBackgroundId);
}

}  // namespace

// ---- Start-up ----

void CampaignManager::registerClassAliases() {
    // Each line ties a type to its name in the data, so these strings must change only together
    // with the data.
    RegisterClassAliases::add<CampaignMapPlanetVO>("managers.CampaignMapPlanetVO");
    RegisterClassAliases::add<SpawnInfoDynamicElementVO>("managers.SpawnInfoDynamicElementVO");
    RegisterClassAliases::add<SpawnInfoVO>("managers.SpawnInfoVO");
    RegisterClassAliases::add<CampaignPlanetTag>("engine.CampaignPlanetTag");
    RegisterClassAliases::add<BattleFormationTag>("engine.BattleFormationTag");
    RegisterClassAliases::add<CampaignBattleTag>("engine.CampaignBattleTag");
    RegisterClassAliases::add<BattleBackgroundVO>("engine.BattleBackgroundVO");
    RegisterClassAliases::add<CampaignManagerSettingsVO>("managers.vo.CampaignManagerSettingsVO");
    registerClassAlias<PointVO>(kPointAlias);
}

void CampaignManager::init() {
    m_PlanetTags = GlobalDataManager::getList<CampaignPlanetTag>(kPlanetsKey);
    s_FormationTags = GlobalDataManager::getList<BattleFormationTag>(kFormationsKey);
    s_BattleTags = GlobalDataManager::getList<CampaignBattleTag>(kBattlesKey);
    s_BattleBackgrounds = GlobalDataManager::getList<BattleBackgroundVO>(kBackgroundsKey);
    s_Settings = GlobalDataManager::getList<CampaignManagerSettingsVO>(kSettingsKey);
    // The indexes come before `attachBattleBackgrounds`, which looks ids up in them. The flag is
    // set last, so `inited` doesn't report true while the tags are half prepared.
    buildIndexes();
    makeSpaceBackground();
    attachBattleBackgrounds();
    localizeTags();
    s_Inited = true;
}

bool CampaignManager::inited() {
    return s_Inited;
}

// Each text is overwritten by its translation, so afterwards the key is gone. `firstLocalization`
// guards against passing a text that is already translated back in as a key.
void CampaignManager::localizeTags() {
    for (const Ref<CampaignPlanetTag>& planet : m_PlanetTags)
        if (LocalizationManager::firstLocalization(planet))
            planet->m_LocName = LocalizationManager::msg(planet->m_LocName);
    for (const Ref<CampaignBattleTag>& battle : s_BattleTags) {
        if (!LocalizationManager::firstLocalization(battle)) continue;
        for (std::string* text : {&battle->m_LocName, &battle->m_NpcBattleGreeting, &battle->m_NpcBattleDefeated,
                                  &battle->m_NpcBattleVictory, &battle->m_NpcName})
            *text = LocalizationManager::msg(*text);
    }
}

// ---- Lookups ----

Ref<CampaignPlanetTag> CampaignManager::getCampaignPlanetTagById(int id) {
    return s_PlanetTagHash.get(id);
}

// Searches the battle ids of each planet in list order. The first planet that lists the battle
// wins, and null means that none does.
Ref<CampaignPlanetTag> CampaignManager::getPlanetFromBattle(int battleId) {
    for (const Ref<CampaignPlanetTag>& planet : m_PlanetTags)
        if (std::ranges::find(planet->m_BattleIds, battleId) != planet->m_BattleIds.end()) return planet;
    return nullptr;
}

Ref<CampaignBattleTag> CampaignManager::getBattleTagById(int id) {
    return s_BattleTagHash.get(id);
}

// Compares the place in the campaign, not the id. Battles without a place carry -1, so asking for
// -1 can return the first of those rather than null.
Ref<CampaignBattleTag> CampaignManager::getBattleByIndex(int index) {
    for (const Ref<CampaignBattleTag>& battle : s_BattleTags)
        if (battle->m_BattleIndex == index) return battle;
    return nullptr;
}

Ref<BattleFormationTag> CampaignManager::getFormationTagById(int id) {
    return s_FormationHash.get(id);
}

// Scans the list rather than the table, so the first background with the id is returned, or null.
Ref<BattleBackgroundVO> CampaignManager::getBattleBackground(int id) {
    for (const Ref<BattleBackgroundVO>& background : s_BattleBackgrounds)
        if (background->m_Id == id) return background;
    return nullptr;
}

// Missing settings count as an id of 0, which `backgroundOrDefault` turns into the default
// background.
Ref<BattleBackgroundVO> CampaignManager::getDefaultBattleBackground() {
    const Ref<CampaignManagerSettingsVO> settings = mainSettings();
    return backgroundOrDefault(settings ? settings->m_DefaultBackgroundId : 0);
}

// Falls back in the same way, so a player battle without its own background shows the default one.
Ref<BattleBackgroundVO> CampaignManager::getPvpBattleBackground() {
    const Ref<CampaignManagerSettingsVO> settings = mainSettings();
    return backgroundOrDefault(settings ? settings->m_PvpBackgroundId : 0);
}

// `draw` is passed on to the loot lookup, so the caller decides where the random numbers come
// from. A negative result means that no egg matched: -1 becomes 326, while an id of 0 or more is
// returned as it is.
int CampaignManager::getEggLootId(const SpawnInfoVO& spawnInfo, double (*draw)()) {
    const int eggId = spawnInfo.m_SpawnType == kSpawnTypeSpecific
                          ? LootManager::getEggIdByMonsterId(spawnInfo.m_MonsterId, draw)
                          : LootManager::getEggIdByRarityAndElement(spawnInfo.m_RarityId, spawnInfo.m_ElementId, draw);
    return eggId < 0 ? kFallbackEggLootId : eggId;
}

// ---- Member tables ----

void BattleTag::describe(Members<BattleTag>& m) {
    // Tags include the members of `DefsTag`, so the fields they share are listed in one place.
    m.include<DefsTag>()
        .field("m_SpawnInfo", &BattleTag::m_SpawnInfo)
        .field("m_FormationId", &BattleTag::m_FormationId);
}

void BattleFormationTag::describe(Members<BattleFormationTag>& m) {
    m.include<DefsTag>().field("m_Positions", &BattleFormationTag::m_Positions);
}

// Derives from `Object` rather than `DefsTag`, so it includes no base members and lists its own
// id.
void BattleBackgroundVO::describe(Members<BattleBackgroundVO>& m) {
    m.field("m_Id", &BattleBackgroundVO::m_Id).field("m_FilenameTagVO", &BattleBackgroundVO::m_FilenameTagVO);
}

// `m_Name` must load for `mainSettings` to find the record; the two background ids are read
// through it.
void CampaignManagerSettingsVO::describe(Members<CampaignManagerSettingsVO>& m) {
    m.field("m_Id", &CampaignManagerSettingsVO::m_Id)
        .field("m_Name", &CampaignManagerSettingsVO::m_Name)
        .field("m_PvpBackgroundId", &CampaignManagerSettingsVO::m_PvpBackgroundId)
        .field("m_DefaultBackgroundId", &CampaignManagerSettingsVO::m_DefaultBackgroundId);
}

}  // namespace driftkin
