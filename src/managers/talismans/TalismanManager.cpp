/*
 * Keeps the talisman recipe, type and name tags, tracks which recipes the player owns, and rolls
 * new talismans from recipes. init() loads the tags and builds the lookup maps;
 * onGameLoadComplete() then copies the player's saved progress onto the recipe tags, so it needs
 * both init() and a player. Ownership questions read the status on the tag, while later changes go
 * through forceSetRecipeStatus(), which writes the save record and the tag together. Talismans
 * stay in the player's own list, which is sorted in place with the highest rarity order first.
 */
#include "managers/talismans/TalismanManager.h"

#include "engine/tags/TalismanRecipeTag.h"
#include "engine/util/MathUtils.h"
#include "game/Debug.h"
#include "game/player/Player.h"
#include "game/tracked/TalismanCrystalDataVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "generated/io2/ItemRecipeSaveData.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/data/RegisterClassAliases.h"
#include "platform/core/Unicode.h"
#include "utils/RollTable.h"

namespace driftkin {
namespace {

constexpr char kRecipesKey[] = "TalismanManager.s_AllTalismanRecipes";
constexpr char kTypesKey[] = "TalismanManager.s_AllTalismanTypes";
constexpr char kNamesKey[] = "TalismanManager.s_AllTalismanNames";
constexpr char kPercentPowerKey[] = "talismanCrystalRarityPercentPower";
// The number of crystal kinds that the slots of a new talisman rotate through. It must match the
// cases of the switch in createTalismanDataFromRecipe().
constexpr int kSlotKinds = 3;

bool s_Inited = false;
std::vector<Ref<TalismanRecipeTag>> s_AllTalismanRecipes;
std::vector<Ref<TalismanTypeTag>> s_AllTalismanTypes;
std::vector<Ref<TalismanNameTag>> s_AllTalismanNames;
std::unordered_map<int, Ref<TalismanRecipeTag>> s_AllTalismanRecipeTagsHash;
std::unordered_map<std::string, Ref<TalismanNameTag>> s_AllTalismanNameTagsHash;
std::unordered_map<std::string, Ref<TalismanTypeTag>> s_AllTalismanTypeTagsHash;
// Points at the player's own list, not at a copy, and also marks which list was sorted last. Null
// until the first sort.
std::vector<Ref<TalismanDataVO>>* s_SortedTalismans = nullptr;
const std::vector<int> s_AllCrystalModifiers{TalismanManager::kCrystalModifierAttack,
                                             TalismanManager::kCrystalModifierDefense};

// Reads the status cached on the tag, not the save, so it reflects the player's progress once
// onGameLoadComplete() has run.
bool isOwned(const TalismanRecipeTag& recipe) {
    return recipe.m_ProgressStatus == TalismanManager::kStatusOwnedButNotSeen ||
           recipe.m_ProgressStatus == TalismanManager::kStatusOwned;
}

// A missing recipe gives -1, which sorts its talisman behind those whose order is 0 or more.
int rarityOrderOf(const Ref<TalismanRecipeTag>& recipe) {
    return recipe ? MonsterRarityManager::getRarityOrder(recipe->m_Rarity) : -1;
}

// Null when the rarity has no recipes, or when unownedOnly is set and the player owns them all.
// The table stores positions in candidates rather than recipe ids: with four candidates of which 0
// and 2 are owned, it holds 1 and 3, and the rolled value indexes candidates directly.
Ref<TalismanRecipeTag> weightedPick(int rarityId, bool unownedOnly) {
    const std::vector<Ref<TalismanRecipeTag>> candidates = TalismanManager::getRecipeTagsByRarity(rarityId);
    if (candidates.empty()) return nullptr;
    RollTable roll;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (unownedOnly && isOwned(*candidates[i])) continue;
        roll.addElem(static_cast<int>(i), candidates[i]->m_RollRarity, 0);
    }
    // With each candidate skipped there is nothing to roll, and no valid index could come back.
    if (roll.length() == 0) return nullptr;
    return candidates[static_cast<std::size_t>(roll.roll())];
}

// The values must not be empty: the range runs from 0 to size - 1, so an empty list would have no
// valid index.
template <class T>
T pickOne(const std::vector<T>& values) {
    return values[static_cast<std::size_t>(MathUtils::randInRangeInt(0, static_cast<int>(values.size()) - 1))];
}

void sortTalismans(std::vector<Ref<TalismanDataVO>>& talismans) {
    // Stable, so talismans of equal rarity order keep their sequence from one sort to the next.
    // The three-way result becomes "comes before" by testing for less than 0, which makes equal
    // orders compare as false, as the sort requires.
    std::ranges::stable_sort(talismans, [](const Ref<TalismanDataVO>& a, const Ref<TalismanDataVO>& b) {
        return TalismanManager::sortTalismansByRarity(*a, *b) < 0;
    });
}

}  // namespace

// ---- Start-up ----

void TalismanManager::registerClassAliases() {
    RegisterClassAliases::add<TalismanRecipeTag>("engine.TalismanRecipeTag");
    RegisterClassAliases::add<TalismanTypeTag>("engine.TalismanTypeTag");
    RegisterClassAliases::add<TalismanNameTag>("engine.TalismanNameTag");
    RegisterClassAliases::add<TalismanDataVO>("game.tracked.TalismanDataVO");
    RegisterClassAliases::add<TalismanCrystalDataVO>("game.tracked.TalismanCrystalDataVO");
}

void TalismanManager::init() {
    s_AllTalismanRecipes = GlobalDataManager::getList<TalismanRecipeTag>(kRecipesKey);
    s_AllTalismanTypes = GlobalDataManager::getList<TalismanTypeTag>(kTypesKey);
    s_AllTalismanNames = GlobalDataManager::getList<TalismanNameTag>(kNamesKey);
    // The maps are filled by assignment per key, so without clearing them a second init() would
    // keep tags that the new lists no longer hold.
    s_AllTalismanRecipeTagsHash.clear();
    s_AllTalismanNameTagsHash.clear();
    s_AllTalismanTypeTagsHash.clear();
    for (const Ref<TalismanRecipeTag>& recipe : s_AllTalismanRecipes) s_AllTalismanRecipeTagsHash[recipe->id] = recipe;
    for (const Ref<TalismanNameTag>& tag : s_AllTalismanNames) {
        // Keys are stored in lower case, and getLocalizedName() and getLocalizedType() look a name
        // up exactly as given, so callers pass it in lower case.
        s_AllTalismanNameTagsHash[unicode::toLower(tag->name)] = tag;
    }
    for (const Ref<TalismanTypeTag>& tag : s_AllTalismanTypes) {
        s_AllTalismanTypeTagsHash[unicode::toLower(tag->name)] = tag;
    }
    s_Inited = true;
}

bool TalismanManager::inited() {
    return s_Inited;
}

void TalismanManager::onGameLoadComplete() {
    for (const Ref<TalismanRecipeTag>& recipe : s_AllTalismanRecipes) {
        const Ref<ItemRecipeSaveData> record = Player::player->getItemRecipeProgress(recipe->id);
        // A recipe without a record is set back to kStatusNone rather than skipped, so no status
        // from an earlier player stays on the shared tag.
        recipe->m_ProgressStatus = record ? record->getState() : kStatusNone;
    }
}

// ---- Recipes ----

Ref<TalismanRecipeTag> TalismanManager::getRecipeTag(int id) {
    const auto found = s_AllTalismanRecipeTagsHash.find(id);
    return found == s_AllTalismanRecipeTagsHash.end() ? nullptr : found->second;
}

const std::vector<Ref<TalismanRecipeTag>>& TalismanManager::getAllRecipes() {
    return s_AllTalismanRecipes;
}

std::vector<Ref<TalismanRecipeTag>> TalismanManager::getRecipeTagsByRarity(int rarityId) {
    std::vector<Ref<TalismanRecipeTag>> recipes;
    for (const Ref<TalismanRecipeTag>& recipe : s_AllTalismanRecipes) {
        if (recipe->m_Rarity == rarityId) recipes.push_back(recipe);
    }
    return recipes;
}

std::vector<Ref<TalismanRecipeTag>> TalismanManager::getOwnedRecipes() {
    std::vector<Ref<TalismanRecipeTag>> owned;
    for (const Ref<TalismanRecipeTag>& recipe : s_AllTalismanRecipes) {
        if (isOwned(*recipe)) owned.push_back(recipe);
    }
    // Recipes of the same rarity order stay in the order in which they were loaded.
    std::ranges::stable_sort(owned, [](const auto& a, const auto& b) { return sortRecipesByRarity(*a, *b) < 0; });
    return owned;
}

bool TalismanManager::doesOwnRecipe(int id) {
    const Ref<TalismanRecipeTag> recipe = getRecipeTag(id);
    return recipe && isOwned(*recipe);
}

void TalismanManager::ownRecipe(int id) {
    const Ref<TalismanRecipeTag> recipe = getRecipeTag(id);
    // A recipe that is already owned is left alone, so gaining it again does not mark it as
    // unseen.
    if (recipe && (recipe->m_ProgressStatus == kStatusNone || recipe->m_ProgressStatus == kStatusLocked)) {
        forceSetRecipeStatus(id, kStatusOwnedButNotSeen);
    }
}

void TalismanManager::setSeenRecipe(int id) {
    const Ref<TalismanRecipeTag> recipe = getRecipeTag(id);
    if (recipe && recipe->m_ProgressStatus == kStatusOwnedButNotSeen) forceSetRecipeStatus(id, kStatusOwned);
}

// Despite its name, this moves a status upwards only: statuses compare as numbers, and one equal
// to or below the saved state is ignored. The save record and the tag change together, since
// isOwned() reads the tag and the next load reads the record.
void TalismanManager::forceSetRecipeStatus(int id, RecipeStatus status) {
    Player& player = *Player::player;
    Ref<ItemRecipeSaveData> record = player.getItemRecipeProgress(id);
    if (!record) {
        player.addItemRecipeProgress(id);
        // Fetched again because the record did not exist at the first lookup; if it is still
        // absent, the check below gives up.
        record = player.getItemRecipeProgress(id);
    }
    const Ref<TalismanRecipeTag> recipe = getRecipeTag(id);
    if (!record || !recipe || record->getState() >= status) return;
    record->setState(status);
    recipe->m_ProgressStatus = status;
}

Ref<TalismanRecipeTag> TalismanManager::getRandomRecipeTagByRarity(int rarityId) {
    return weightedPick(rarityId, false);
}

Ref<TalismanRecipeTag> TalismanManager::getNewRandomRecipeTagByRarity(int rarityId) {
    return weightedPick(rarityId, true);
}

// Negative when a goes first, which is when its rarity order is higher: orders 3 and 1 give -1, so
// the rarer recipe leads.
int TalismanManager::sortRecipesByRarity(const TalismanRecipeTag& a, const TalismanRecipeTag& b) {
    const int orderA = MonsterRarityManager::getRarityOrder(a.m_Rarity);
    const int orderB = MonsterRarityManager::getRarityOrder(b.m_Rarity);
    return orderA == orderB ? 0 : (orderA > orderB ? -1 : 1);
}

// ---- Talismans ----

Ref<TalismanDataVO> TalismanManager::createTalismanDataFromRecipe(int recipeId, bool createData) {
    const Ref<TalismanRecipeTag> recipe = getRecipeTag(recipeId);
    if (!recipe) return nullptr;
    const Ref<MonsterRarityTagVO> rarity = MonsterRarityManager::getRarity(recipe->m_Rarity);
    // Used as an index into the macro's values, so a negative order is raised to 0.
    const int order = std::max(0, MonsterRarityManager::getRarityOrder(recipe->m_Rarity));

    // With createData the talisman gets a record in the player's save; without it there is no
    // record behind it, and the save is left untouched.
    const auto talisman = make<TalismanDataVO>(createData ? Player::player->addNewTalismanData() : nullptr);
    talisman->setRecipeId(recipeId);

    // A recipe whose rarity has no tag still gives a talisman, but one without slots.
    const int slots =
        rarity ? MathUtils::randInRangeInt(rarity->m_MinTalismanCrystalSlots, rarity->m_MaxTalismanCrystalSlots) : 0;
    // A random starting kind and a fixed rotation keep neighbouring slots different. With
    // startKind 2 and four slots, the switch sees 2, 0, 1, 2: prismatic, power, elemental,
    // prismatic.
    const int startKind = MathUtils::randInRangeInt(0, kSlotKinds - 1);
    // The macro holds three values per rarity order: 0 and 1 bound the rolled power, and 2 names
    // the crystal type that does not receive it.
    const int exemptType = toInt(Macro::getVal(kPercentPowerKey, order, 2));
    const std::vector<int> elements = ElementManager::getAllIds();
    for (int i = 0; i < slots; ++i) {
        Ref<TalismanCrystalSaveData> record;
        // The record is added to the talisman's save data before the slot wraps it. Without
        // createData it stays null.
        if (createData) record = talisman->getSaveData()->m_TalismanCrystals.add();
        const auto slot = make<TalismanCrystalDataVO>(record);
        slot->setUnlocked(true);
        // Rolled afresh for each slot, so two crystals of one talisman can differ in power. The
        // power kind ignores the roll and takes kFullPower.
        const int power = MathUtils::randInRangeInt(toInt(Macro::getVal(kPercentPowerKey, order, 0)),
                                                    toInt(Macro::getVal(kPercentPowerKey, order, 1)));
        switch ((i + startKind) % kSlotKinds) {
            case 0:
                slot->setType(kCrystalTypePower);
                slot->setPercentPower(TalismanCrystalDataVO::kFullPower);
                break;
            case 1:
                slot->setType(kCrystalTypeElemental);
                if (!elements.empty()) slot->setElementLock(pickOne(elements));
                slot->setTypeModifiers(pickOne(s_AllCrystalModifiers));
                if (exemptType != kCrystalTypeElemental) slot->setPercentPower(power);
                break;
            default:
                slot->setType(kCrystalTypePrismatic);
                slot->setTypeModifiers(pickOne(s_AllCrystalModifiers));
                if (exemptType != kCrystalTypePrismatic) slot->setPercentPower(power);
                break;
        }
        talisman->setTalismanCrystalData(*slot);
    }
    return talisman;
}

// Sorting happens only when the player's list is a different object from the last one sorted. A
// talisman added to the same list is not noticed here; updateTalismanList() puts it in its place.
// The caller gets a copy of the list that shares the talismans themselves.
std::vector<Ref<TalismanDataVO>> TalismanManager::getTalismans() {
    // A player that replaced the previous one brings its own list.
    if (s_SortedTalismans != &Player::player->getTalismansList()) {
        s_SortedTalismans = &Player::player->getTalismansList();
        sortTalismans(*s_SortedTalismans);
    }
    return *s_SortedTalismans;
}

std::vector<Ref<TalismanDataVO>> TalismanManager::getEquipableTalismans() {
    std::vector<Ref<TalismanDataVO>> free;
    for (const Ref<TalismanDataVO>& talisman : getTalismans()) {
        // An m_EquipedPet of -1 means that no pet wears the talisman. The result keeps the rarity
        // order of getTalismans().
        if (talisman->m_EquipedPet == -1) free.push_back(talisman);
    }
    return free;
}

// Sorts unconditionally, unlike getTalismans(), so this is the call to make after the contents of
// the list or a talisman's recipe change.
void TalismanManager::updateTalismanList() {
    s_SortedTalismans = &Player::player->getTalismansList();
    sortTalismans(*s_SortedTalismans);
}

bool TalismanManager::hasModifiableTalismans() {
    return std::ranges::any_of(getTalismans(), [](const auto& talisman) { return talisman->canAddCrystals(); });
}

int TalismanManager::sortTalismansByRarity(const TalismanDataVO& a, const TalismanDataVO& b) {
    const int orderA = rarityOrderOf(a.getRecipe());
    const int orderB = rarityOrderOf(b.getRecipe());
    return orderA == orderB ? 0 : (orderA > orderB ? -1 : 1);
}

// ---- Names ----

std::string TalismanManager::getLocalizedName(const std::string& name) {
    const auto found = s_AllTalismanNameTagsHash.find(name);
    if (found == s_AllTalismanNameTagsHash.end()) {
        // An unknown name is logged and returned unchanged, so the player sees the raw name rather
        // than an empty text.
        Debug::log("couldn't find the tag for talisman name: " + name);
        return name;
    }
    return LocalizationManager::msg(found->second->m_LocName);
}

std::string TalismanManager::getLocalizedType(const std::string& name) {
    const auto found = s_AllTalismanTypeTagsHash.find(name);
    if (found == s_AllTalismanTypeTagsHash.end()) {
        Debug::log("couldn't find the tag for talisman type: " + name);
        return name;
    }
    return LocalizationManager::msg(found->second->m_LocName);
}

}  // namespace driftkin
