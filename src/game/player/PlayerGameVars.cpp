// The game variables: where each one lives, its limits, and the one way to change it.

#include "engine/events/CustomEvent.h"
#include "engine/objects/Tile.h"
#include "engine/vo/CostVO.h"
#include "game/Debug.h"
#include "game/player/GameVarSounds.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingUpgradeVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/telemetry/StatsManager.h"

namespace driftkin {
namespace {

// Each game variable has one row in a constant table that ties its name and cost type to a getter
// and a setter of Player. Lookups by name or by cost type end in that table, and the adjust
// methods funnel into adjustGameVar, which reads the balance, reports telemetry and plays effects
// for the main player, stores the new sum through the row's setter and then announces it. The
// setters hold the limits and send their own events, so direct callers get the same limits but no
// telemetry. Some values live in the save data, others in plain members. Server merges of Lunar
// and medals repeat the setters' limits.
constexpr char kSourceStorePurchase[] = "store purchase";
constexpr char kSourceCrm[] = "CRM";

/// How one game variable is reached.
struct GameVarAccess {
    // Rows are matched on this exact text; it has to be unique, because the search stops at the
    // first match.
    std::string_view name;
    // Rows marked kCostTypeNone can be reached by name but not by cost type.
    CostVO::Type costType;
    // Localization key of the display name; null makes getGameVarName return an empty string.
    const char* nameKey;
    int (Player::*get)() const;
    void (*set)(Player&, int);
};

// Wraps a member setter in a plain function, so that all rows share one pointer type even where a
// setter takes another type that an int converts to.
template <auto Setter>
void callSetter(Player& owner, int value) {
    (owner.*Setter)(value);
}

// A new variable needs a row here before the by-name and by-cost-type methods can see it.
// Telemetry is chosen by name in trackGain and trackSpend, so it needs a branch there as well.
constexpr GameVarAccess kGameVars[] = {
    {Player::GAME_VAR_CURRENCY, CostVO::kCostTypeCurrency, "Coins", &Player::currency,
     &callSetter<&Player::setCurrency>},
    {Player::GAME_VAR_CURRENCY2, CostVO::kCostTypeCurrency2, "GAME_VAR_CURRENCY2", &Player::getCurrency2,
     &callSetter<&Player::setCurrency2>},
    {Player::GAME_VAR_CURRENCY_TOKEN, CostVO::kCostTypeChallengeToken, nullptr, &Player::getChallengeTokens,
     &callSetter<&Player::setChallengeTokens>},
    {Player::GAME_VAR_FOOD, CostVO::kCostTypeNone, "Food", &Player::food, &callSetter<&Player::setFood>},
    {Player::GAME_VAR_NECTAR, CostVO::kCostTypeNectar, "Nectar", &Player::nectar, &callSetter<&Player::setNectar>},
    {Player::GAME_VAR_XP, CostVO::kCostTypeNone, "XP", &Player::getXp, &callSetter<&Player::setXp>},
    {Player::GAME_VAR_FUEL, CostVO::kCostTypeFuel, "Fuel", &Player::getFuelInt, &callSetter<&Player::setFuel>},
    {Player::GAME_VAR_BATTLE_POINTS, CostVO::kCostTypeNone, "Battle Points", &Player::battlePoints,
     &callSetter<&Player::setBattlePoints>},
    {Player::kGameVarDust, CostVO::kCostTypeDust, nullptr, &Player::getDust, &callSetter<&Player::setDust>},
};

// The result points into the constant table, so it stays valid for the whole run; null means that
// no row has the name.
const GameVarAccess* findByName(std::string_view name) {
    const auto found = std::ranges::find(kGameVars, name, &GameVarAccess::name);
    return found == std::end(kGameVars) ? nullptr : found;
}

const GameVarAccess* findByCostType(int costType) {
    // Several rows carry kCostTypeNone. Without this test the search would stop at the first of
    // them, and a free cost would be taken for food.
    if (costType == CostVO::kCostTypeNone) return nullptr;
    const auto found = std::ranges::find(kGameVars, costType, &GameVarAccess::costType);
    return found == std::end(kGameVars) ? nullptr : found;
}

/// A cap of 0 or less is no cap.
int limited(int value, int cap) {
    // The floor comes last and holds with or without a cap: with a cap of 100, 120 becomes 100 and
    // -5 becomes 0; with a cap of 0, 120 stays 120.
    return std::max(cap > 0 ? std::min(value, cap) : value, 0);
}

/// One change of a game variable, as telemetry sees it.
struct Change {
    // A reference, so a Change must not outlive the string it was built from. Here it lives for
    // one adjustGameVar call.
    const std::string& source;
    // The size of the change without its sign; the choice between gain and spend event carries the
    // direction.
    double amount;
    // The balance before the change is applied.
    int balance;
};

// Takes stats by value because it appends to them: first the extra entries, then the place.
void sendWithPlace(const std::string& record, StatsManager::Stats stats, const StatsManager::Stats& more = {}) {
    stats.insert(stats.end(), more.begin(), more.end());
    // The current level is asked for only while a Game exists; -1 stands for no place.
    stats.emplace_back("planet_ID", Game::getInstance() ? Game::getCurLevel() : -1);
    stats.emplace_back("feature_id", -1);
    StatsManager::event(record, stats);
}

// Food, nectar, tokens, battle points and dust have no branch here, so gaining them sends no
// event.
void trackGain(const std::string& name, const Change& gain) {
    const auto& [source, amount, balance] = gain;
    if (name == Player::GAME_VAR_XP) {
        sendWithPlace("xp_player_gain", {{"xp_source", source}, {"xp_gain_amount", amount}, {"xp_sbal", balance}});
    } else if (name == Player::GAME_VAR_CURRENCY) {
        sendWithPlace(
            "coin_gain",
            {{"coin_source", source}, {"coin_gain_amount", amount}, {"coin_sbal", balance}, {"at_friends_map", 0}});
    } else if (name == Player::GAME_VAR_CURRENCY2) {
        sendWithPlace("cash_gain", {{"cash_source", source}, {"cash_gain_amount", amount}, {"cash_sbal", balance}});
    } else if (name == Player::GAME_VAR_FUEL) {
        sendWithPlace(
            "fuel_gain",
            {{"fuel_source", source}, {"fuel_gain_amount", amount}, {"fuel_sbal", balance}, {"at_friends_map", 0}});
    }
}

// Names without a branch, such as food and XP, send nothing when they fall. The branches compare
// with the same name constants that the table uses.
void trackSpend(const std::string& name, const Change& spend, const SourceInfo& info) {
    const auto& [source, amount, balance] = spend;
    // Built once for the branches that report what was bought; dust reports the recipe instead.
    const StatsManager::Stats bought = {{"item_id", info.itemId},
                                        {"item_quantity", info.itemQuantity},
                                        {"loot_id", info.lootId},
                                        {"loot_quantity", info.lootQuantity}};
    if (name == Player::GAME_VAR_CURRENCY) {
        sendWithPlace(
            "coin_spend",
            {{"coin_spend_source", source}, {"coin_spend_amount", amount}, {"coin_sbal", balance}, {"in_battle", 0}},
            bought);
    } else if (name == Player::GAME_VAR_CURRENCY2) {
        sendWithPlace("cash_spend",
                      {{"cash_spend_source", source},
                       {"cash_spend_amount", amount},
                       {"cash_pur_sbal", 0},
                       {"cash_promo_sbal", 0},
                       {"sale_pct", info.salePct},
                       {"in_battle", 0}},
                      bought);
    } else if (name == Player::GAME_VAR_FUEL) {
        sendWithPlace("fuel_spend",
                      {{"fuel_spend_source", source}, {"fuel_spend_amount", amount}, {"fuel_sbal", balance}}, bought);
    } else if (name == Player::GAME_VAR_CURRENCY_TOKEN) {
        // Like the other spends it names what was bought, though it says nothing of the place.
        StatsManager::Stats stats = {
            {"token_spend_source", source}, {"token_spend_amount", amount}, {"token_sbal", balance}};
        stats.insert(stats.end(), bought.begin(), bought.end());
        StatsManager::event("token_spend", stats);
    } else if (name == Player::kGameVarDust) {
        StatsManager::event("dust_spend", {{"dust_spend_source", source},
                                           {"dust_spend_amount", amount},
                                           {"dust_sbal", balance},
                                           {"recipe_id", info.recipeId},
                                           {"recipe_quality", info.recipeQuality}});
    }
}

}  // namespace

// By name

int Player::getGameVar(const std::string& name) const {
    // -1 marks an unknown name, but a stored value can be -1 too, as with locked dust, so the
    // result alone does not prove that the name is missing.
    const GameVarAccess* access = findByName(name);
    return access ? (this->*access->get)() : -1;
}

// An unknown name is ignored silently. This path applies the setter's limits but sends no
// telemetry, plays no sound and does not send EVENT_GAME_VAR_CHANGE.
void Player::setGameVar(const std::string& name, int value) {
    if (const GameVarAccess* access = findByName(name)) access->set(*this, value);
}

// The order matters: the old balance is read first because telemetry reports it, and the general
// change event goes out last so that listeners read the stored value. For a player other than the
// main one the value is still changed, without telemetry, stargem totals, sound or the general
// event.
int Player::adjustGameVar(const std::string& name, int delta, const std::string& source, const SourceInfo& info) {
    // Refused before anything is read or written, so a call without a source leaves the balance as
    // it was.
    if (source.empty()) {
        Debug::error(
            "Player.adjustGameVar(): We MUST have a valid source for the game var change so our stat events remain "
            "integral.");
        return -1;
    }
    const int before = getGameVar(name);
    if (isMainPlayer()) {
        // The delta is widened before std::abs because the lowest int has no positive counterpart
        // in int.
        const Change change{source, std::abs(static_cast<double>(delta)), before};
        // A delta of 0 matches neither test and sends no telemetry, though the setter and the
        // change event below still run.
        if (delta > 0) trackGain(name, change);
        if (delta < 0) trackSpend(name, change, info);
        // Lifetime totals are kept apart from the balance, which is why this runs beside the
        // setter and not inside it: setting a balance directly must not count as earning or
        // spending.
        if (name == GAME_VAR_CURRENCY2) countStargems(delta, source);
        doGameVarChangeEffects(name, delta);
    }

    // Dust that is still locked is stored as -1, which is none of it: a first gift of dust must arrive whole.
    const int base = name == kGameVarDust && before < 0 ? 0 : before;
    // A sum that wrapped around would wipe the balance.
    using Limits = std::numeric_limits<int>;
    // Added as doubles, which hold any sum of two ints exactly: 2,000,000,000 + 500,000,000 is
    // clamped to 2,147,483,647 and does not turn negative.
    const int sum = toInt(clampTo(static_cast<double>(base) + delta, Limits::min(), Limits::max()));
    setGameVar(name, sum);
    if (isMainPlayer()) {
        dispatchEvent(CustomEvent(EVENT_GAME_VAR_CHANGE, {.varName = name, .changeCount = static_cast<double>(delta)}));
    }
    // This is the sum before the setter's own limits. With 90 held, a cap of 100 and a delta of 20
    // it is 110, while 100 is stored; read the variable again for the real balance.
    return sum;
}

void Player::doGameVarChangeEffects(const std::string& name, int delta) {
    GameVarSounds::play(name, delta);
}

// An unknown name reads as -1, so it fails for an amount of 0 or more. Locked dust, also -1, fails
// even for an amount of 0.
bool Player::hasEnoughGameVar(const std::string& name, int amount) const {
    return getGameVar(name) >= amount;
}

// Empty both for an unknown name and for a row without a key, such as dust or tokens.
std::string Player::getGameVarName(const std::string& name) {
    const GameVarAccess* access = findByName(name);
    return access && access->nameKey ? LocalizationManager::msg(access->nameKey) : "";
}

int Player::getCurrencyByType(const std::string& name) const {
    return getGameVar(name);
}

// Passes no SourceInfo, so spend events sent from here carry the default item and loot details.
int Player::adjustCurrencyByType(const std::string& name, int delta, const std::string& source) {
    return adjustGameVar(name, delta, source);
}

bool Player::hasEnoughCurrency(const std::string& name, int amount) const {
    return hasEnoughGameVar(name, amount);
}

// Takes the integer id of a variable, not the name used by the table. Fuel is the one variable
// with upgrades; others give 0.
int Player::getGameVarCapUpgrade(int gameVar) const {
    return gameVar == kGameVarFuel ? getFuelCapUpgrade() : 0;
}

int Player::getGameVarSpeedUpgrade(int gameVar) const {
    return gameVar == kGameVarFuel ? getFuelSpeedUpgrade() : 0;
}

// By cost type

int Player::getGameVarByCostType(int costType) const {
    const GameVarAccess* access = findByCostType(costType);
    return access ? (this->*access->get)() : -1;
}

int Player::getCurrencyByCostType(int costType) const {
    return getGameVarByCostType(costType);
}

// Translates the cost type to a name and hands over to adjustGameVar, so sources, telemetry and
// limits work as they do by name. Without a row nothing changes and -1 comes back.
int Player::adjustGameVarByCostType(int costType, int delta, const std::string& source, const SourceInfo& info) {
    const GameVarAccess* access = findByCostType(costType);
    return access ? adjustGameVar(std::string(access->name), delta, source, info) : -1;
}

// Lunar

int Player::currency() const {
    return toInt(m_PlayerSaveData->getCurrency());
}

void Player::setCurrency(int value) {
    // The cap depends on the ship upgrade and is read at each write, so a balance above it is cut
    // the next time it is set.
    m_PlayerSaveData->setCurrency(limited(value, getMaxCurrency()));
    // Silent until the player data is loaded; announceFigures can send the figure afterwards. The
    // event carries the value read back, after limiting.
    if (m_PlayerDataLoaded) dispatchEvent(CustomEvent(EVENT_CURRENCY_CHANGE, currency()));
}

// A table value of 0 or less means no cap to limited().
int Player::getMaxCurrency() const {
    return toInt(Macro::getVal(Macro::kGameVarCapCurrency, getShipUpgrade()));
}

bool Player::hasMaxCurrency() const {
    return player->currency() >= player->getMaxCurrency();
}

// Stargems

int Player::getCurrency2() const {
    return toInt(m_PlayerSaveData->getCurrency2());
}

void Player::setCurrency2(int value) {
    // Stargems have a floor of 0 but no cap.
    m_PlayerSaveData->setCurrency2(std::max(value, 0));
    if (m_PlayerDataLoaded) dispatchEvent(CustomEvent(EVENT_CURRENCY2_CHANGE, getCurrency2()));
}

// Sorts a change into one of four lifetime totals: any negative delta is spent, and a gain is
// bought, CRM or earned by its source text. The source must match the constants exactly, since any
// other text counts as earned.
void Player::countStargems(int delta, const std::string& source) {
    if (delta < 0) {
        // Negated as a double, because negating the lowest int would overflow.
        const int spent = toInt(-static_cast<double>(delta));
        incTotalCurrency2Spent(spent);
        // The same amount feeds the tutorial's own count, besides the lifetime total.
        addTutorialStargems(spent);
    } else if (source == kSourceStorePurchase) {
        incTotalCurrency2Bought(delta);
    } else if (source == kSourceCrm) {
        incTotalCurrency2Crm(delta);
    } else {
        incTotalCurrency2Earned(delta);
    }
}

int Player::getTotalCurrency2Bought() const {
    return m_PlayerSaveData->m_PlayerStatsSaveData->getTotalCurrency2Bought();
}

void Player::setTotalCurrency2Earned(int value) {
    m_PlayerSaveData->m_PlayerStatsSaveData->setTotalCurrency2Earned(value);
}

void Player::setTotalCurrency2Spent(int value) {
    m_PlayerSaveData->m_PlayerStatsSaveData->setTotalCurrency2Spent(value);
}

void Player::incTotalCurrency2Bought(int amount) {
    m_PlayerSaveData->m_PlayerStatsSaveData->setTotalCurrency2Bought(getTotalCurrency2Bought() + amount);
}

void Player::incTotalCurrency2Crm(int amount) {
    PlayerStatsSaveData& stats = *m_PlayerSaveData->m_PlayerStatsSaveData;
    stats.setTotalCurrency2Crm(stats.getTotalCurrency2Crm() + amount);
}

void Player::incTotalCurrency2Earned(int amount) {
    setTotalCurrency2Earned(m_PlayerSaveData->m_PlayerStatsSaveData->getTotalCurrency2Earned() + amount);
}

void Player::incTotalCurrency2Spent(int amount) {
    setTotalCurrency2Spent(m_PlayerSaveData->m_PlayerStatsSaveData->getTotalCurrency2Spent() + amount);
}

// Dust

int Player::getDust() const {
    return toInt(m_PlayerSaveData->getDust());
}

void Player::setDust(int value) {
    // The floor of 0 also applies to -1, so the mark for locked dust cannot be written through
    // this setter.
    m_PlayerSaveData->setDust(limited(value, getMaxDust()));
    // Sent whether or not the player data is loaded, unlike the Lunar and stargem events.
    dispatchEvent(CustomEvent(kEventDustChange, getDust()));
}

// Without a forge the capacity of its first level applies, so dust can be limited before the
// building stands. If that level is not found either, the result is 0, which setDust treats as no
// cap.
int Player::getMaxDust() const {
    if (const auto forge = getCosmicForge()) return forge->getCapacity();
    const auto forgeTag = BuildingManager::getTag(BuildingManager::kBuildingTagIdCosmicForge);
    const auto firstLevel = BuildingManager::getUpgrade(forgeTag, nullptr, 0);
    return firstLevel ? firstLevel->m_Capacity : 0;
}

bool Player::hasMaxDust() const {
    return player->getDust() >= player->getMaxDust();
}

// Values that live only in memory

int Player::food() const {
    return m_Food;
}

void Player::setFood(int value) {
    m_Food = std::max(value, 0);
    // A plain "change" event without a value; listeners have to read food() themselves.
    dispatchEventWith("change");
}

int Player::nectar() const {
    return m_Nectar;
}

void Player::setNectar(int value) {
    m_Nectar = std::max(value, 0);
    // Carries the floored value and does not wait for the player data to be loaded.
    dispatchEvent(CustomEvent(EVENT_NECTAR_CHANGE, m_Nectar));
}

int Player::battlePoints() const {
    return m_BattlePoints;
}

void Player::setBattlePoints(int value) {
    m_BattlePoints = std::max(value, 0);
    // Held back until loading is done. Battle points are not among the figures that
    // announceFigures repeats.
    if (m_PlayerDataLoaded) dispatchEvent(CustomEvent(EVENT_BATTLE_POINTS_CHANGE, m_BattlePoints));
}

int Player::skillPoints() const {
    return m_SkillPoints;
}

void Player::setSkillPoints(int value) {
    m_SkillPoints = std::max(value, 0);
    if (m_PlayerDataLoaded) dispatchEvent(CustomEvent(EVENT_SKILL_POINTS_CHANGE, m_SkillPoints));
}

int Player::livePvpWins() const {
    return m_LivePvpWins;
}

// Sends no event, so a display of the wins has to read them again.
void Player::setLivePvpWins(int value) {
    m_LivePvpWins = std::max(value, 0);
}

// Medals

int Player::getMedals() const {
    return m_PlayerSaveData->getMedals();
}

std::string Player::getMedalsText() const {
    return std::to_string(getMedals());
}

void Player::adjustMedals(int delta) {
    // Added as doubles so that the int addition cannot overflow, then floored: 3 medals with a
    // delta of -10 leave 0.
    m_PlayerSaveData->setMedals(std::max(toInt(static_cast<double>(getMedals()) + delta), 0));
    // Carries no number; listeners call getMedals, so the save must be written first.
    dispatchEvent(CustomEvent(kEventMedalChange));
}

// Repeats the change events with the present values and alters no balance, so displays catch up
// with figures that changed without a setter or before loading was done. Food, nectar and battle
// points are left out.
void Player::announceFigures() {
    if (!m_PlayerDataLoaded) return;
    dispatchEvent(CustomEvent(EVENT_CURRENCY_CHANGE, currency()));
    dispatchEvent(CustomEvent(EVENT_CURRENCY2_CHANGE, getCurrency2()));
    dispatchEvent(CustomEvent(kEventDustChange, getDust()));
    // The experience bar draws the level beside it.
    dispatchEvent(CustomEvent(EVENT_XP_CHANGE, getXpTowardNextLevel()));
    dispatchEvent(CustomEvent(kEventMedalChange));
    dispatchEvent(CustomEvent(EVENT_SKILL_POINTS_CHANGE, m_SkillPoints));
    // The inbox mirrors saved records too, so it is brought in line along with the figures.
    followSavedRewardGifts();
}

// Fields that a raid changes too. Each merged value is limited as the field's own setter above limits it.

namespace {

// Adds the player's own change to the server's value and limits the result. With a server value of
// 900, an own change of 200 and a cap of 1,000, the result is 1,000.
double mergedLunar(double serverValue, double ownChange) {
    const int merged = toInt(serverValue + ownChange);
    // The cap comes from the current player's ship; while there is no player, just the floor of 0
    // applies.
    return Player::player ? limited(merged, Player::player->getMaxCurrency()) : std::max(merged, 0);
}

double mergedMedals(double serverValue, double ownChange) {
    return std::max(toInt(serverValue + ownChange), 0);
}

}  // namespace

// Ties each merge function to a class hash and a field label. If the limits in setCurrency or
// adjustMedals change, the matching merge function has to follow.
void Player::registerServerChangeMerges() {
    SaveDataManager::addServerChangeMerge(PlayerSaveData::s_ClassNameHash, PlayerSaveData::kFieldLabelCurrency,
                                          &mergedLunar);
    SaveDataManager::addServerChangeMerge(PlayerSaveData::s_ClassNameHash, PlayerSaveData::kFieldLabelMedals,
                                          &mergedMedals);
}

}  // namespace driftkin
