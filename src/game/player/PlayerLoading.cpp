// Turns the applied save records into the player's state, and repairs what disagrees.

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/MonsterTag.h"
#include "engine/util/MathUtils.h"
#include "engine/vo/CostVO.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "game/tracked/CrystalDataVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/Macro.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/raids/PvpManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/store/StoreIapVO.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "managers/talismans/TalismanManager.h"
#include "managers/tutorial/TipsManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

constexpr double kFirstPositionX = -7;
constexpr double kFirstPositionY = -5;
constexpr int kGlowBugColorCount = 5;
constexpr double kDefaultPetLevelFactor = 1.5;
constexpr int kDefaultPetMinLevel = 5;

/// A kind of building job that keeps beasts busy, and the flag that they carry meanwhile.
struct Occupation {
    const char* buildingType;
    const char* jobName;
    const char* stateName;
    bool takesTwo;
    bool (Pet::*isFlagged)() const;
    void (Pet::*setFlagged)(bool);
};

constexpr Occupation kOccupations[] = {
    {BuildingManager::kBuildingTypeBreeding, "breed", "breeding", true, &Pet::inBreeding, &Pet::setInBreeding},
    {BuildingManager::kBuildingTypeCryo, "cryo", "cryo", false, &Pet::inCryo, &Pet::setInCryo},
    {BuildingManager::kBuildingTypeFusion, "fusion", "fusion", true, &Pet::inFusion, &Pet::setInFusion},
    {BuildingManager::kBuildingTypeIncubation, "incubation", "incubation", false, &Pet::inIncubation,
     &Pet::setInIncubation},
};

void repairFlag(Pet& pet, const Occupation& occupation, const BuildingManager::Appointments& jobs) {
    const bool found = std::ranges::any_of(jobs, [&](const auto& job) {
        return job->getPetIndex() == pet.getIndex() ||
               (occupation.takesTwo && job->getParentTwoPetIndex() == pet.getIndex());
    });
    if (found == (pet.*occupation.isFlagged)()) return;
    Debug::logf(found ? "IO2 error: Found scheduled % appointment but pet not in %: %"
                      : "IO2 error: Could not find scheduled % appointment and pet in %: %",
                occupation.jobName, occupation.stateName, pet.petName());
    (pet.*occupation.setFlagged)(found);
}

bool lacksABeast(const BuildingAppointmentDataVO& job) {
    return job.getParentOnePetIndex() == -1 || job.getParentTwoPetIndex() == -1;
}

bool lacksAnEgg(const BuildingAppointmentDataVO& job) {
    return !job.getEggData() || !job.getEggData()->isValid();
}

void fitSavedTalisman(const Player& owner, Pet& pet, int talismanIndex) {
    if (const auto talisman = owner.getTalismanByIndex(talismanIndex)) {
        pet.equipTalisman(*talisman);
        talisman->setEquipPet(pet.getIndex());
    } else {
        Debug::logf("bad talisman index of: %", talismanIndex);
    }
}

/// This run's last load of the main player's data: a reload of the same save counts its idle days from there, since
/// the log-in's last activity time is not renewed by a reload.
struct MainPlayerLoad {
    std::int64_t playerId = 0;
    double serverTime = 0;
};
std::optional<MainPlayerLoad> s_MainPlayerLastLoad;

/// Counts one more load, and the days between this play and the last one: the log-in reply tells when that was, or
/// an earlier load of the same run when it is later.
void countLoad(PlayerStatsSaveData& stats, double now, double lastActive) {
    stats.setTotalLogins(stats.getTotalLogins() + 1);
    const double idleDays = std::floor(std::max(0.0, now - lastActive) / TimeManager::kTwentyFourHoursInSeconds);
    if (idleDays < 1) return;
    stats.setDaysPlayed(stats.getDaysPlayed() + 1);
    stats.setConsecutiveDaysPlayed(idleDays == 1 ? stats.getConsecutiveDaysPlayed() + 1 : 1);
}

/// NaN when a price cannot be read.
double dollarPriceOf(const StoreItemVO& item) {
    double dollars = 0;
    for (const auto& cost : item.m_Costs) {
        if (cost->m_Type != CostVO::kCostTypeIap) continue;
        if (const auto product = StoreManager::getStoreIap(cost->itemID)) {
            dollars += parseNumber(product->m_UsdPriceString);
        }
    }
    return dollars;
}

}  // namespace

bool Player::loadedInThisRun(std::int64_t playerId) {
    return s_MainPlayerLastLoad && s_MainPlayerLastLoad->playerId == playerId;
}

void Player::loadPlayerHandler() {
    if (m_Destroyed) {
        Debug::error("loadPlayerHandler called on destroyed player");
        return;
    }
    Debug::log(fmt::format("Player.loadPlayerHandler: {}", fmt::ptr(this)));
    loadSavedData();

    // A raid that was never finished counts as lost. The player is told of it also when the loss cost no medals, which
    // the risk alone cannot tell from no raid at all. A raid that another device of the player's may still fight is
    // left to it, whose results or whose next start settle it: counted here as well, a raid won there would also count
    // lost, and this report would settle it so before that device's came.
    const bool reloadedHere = s_MainPlayerLastLoad && s_MainPlayerLastLoad->playerId == playerID;
    const PlayerSaveData& marked = *m_PlayerSaveData;
    const bool anotherDevicesRaid =
        isMainPlayer() &&
        PvpManager::leaveRaidToItsDevice(marked.getPvpBattleDevice(), marked.getPvpBattleSts(), reloadedHere);
    if (const int risk = m_PlayerSaveData->getPvpMedalRisk();
        !anotherDevicesRaid && (risk != 0 || m_PlayerSaveData->getPvpBattleOpen())) {
        if (isMainPlayer()) PvpManager::setRaidUnderWayHere(false);
        if (isMainPlayer() && !marked.getPvpBattleDevice().empty() && marked.getPvpBattleId() != 0) {
            // Both devices may find this raid so: it counts once the server takes its loss. A mark without the
            // battle's field is that of an older game, which counts the raid lost at once, as it always did.
            PvpManager::reportRaidCountedLost(
                PvpManager::raidOfMark(marked.getPvpBattleDevice(), marked.getPvpBattleSts()), marked.getPvpBattleId(),
                risk);
        } else {
            const int before = getMedals();
            adjustMedals(risk);
            m_PlayerSaveData->setPvpMedalRisk(0);
            setPvpBattleOpen(false);
            if (isMainPlayer()) {
                m_UnfinishedRaidMedalsLost = before - getMedals();
                reportUnfinishedRaid();
            }
        }
    }
    if (isMainPlayer()) {
        PvpManager::noteOwnLossesTakenAtLoad(SaveDataManager::takeLossesTakenAtLoad());
        PvpManager::noteLossesToTellAtLoad(*m_PlayerSaveData, playerID);
        // At a start, the losses that the server counted for this device, which its answer names; a reload takes
        // those of each of its rounds itself.
        PvpManager::noteLossesNamedAtLoad(SaveDataManager::takeLoadNotes());
    }
    const double now = TimeManager::getServerTime();
    double lastActive = Globals::m_LastActiveTime;
    if (isMainPlayer()) {
        // Only an earlier load of this same save was play of it: the device may have moved to another save since.
        if (s_MainPlayerLastLoad && s_MainPlayerLastLoad->playerId == playerID)
            lastActive = std::max(lastActive, s_MainPlayerLastLoad->serverTime);
        s_MainPlayerLastLoad = MainPlayerLoad{.playerId = playerID, .serverTime = now};
    }
    countLoad(*m_PlayerSaveData->m_PlayerStatsSaveData, now, lastActive);
    m_PlayerDataLoaded = true;
    m_PlayerDataLoadedServerTime = now;
    if (homeLevelID <= 0) homeLevelID = kHomeLevelId;
    initFirstTimePlayerData();
    if (levelUpSTS <= 0) levelUpSTS = now;
    if (isMainPlayer()) {
        setMutedMusic(m_PlayerSaveData->m_RuntimeOptions->getMutedMusic());
        setMutedSound(m_PlayerSaveData->m_RuntimeOptions->getMutedSound());
    }
    populateRewardGifts();
    dispatchEventWith(EVENT_PLAYER_DATA_LOADED);
    Debug::log("Player.loadPlayerHandler end");
}

// The order matters: tiles find their data in the building table, and the repairs read tiles, buildings and beasts.
void Player::loadSavedData() {
    Debug::log("Player.loadSavedData");
    PlayerSaveData& save = *m_PlayerSaveData;
    m_LastPromotionPurchased = save.getLastPromotionPurchased();
    planetPos = {save.m_PlanetPos->getX(), save.m_PlanetPos->getY(), save.m_PlanetPos->getZ()};
    loadPartyAndQueues();
    loadTalismans();
    loadTiles();
    calculatePartyLength();
    activePlanetID = save.getActivePlanetId();
    planetID = save.getPlanetId();
    homeworldExpansions = save.m_ExpansionStoreItemIds.values();
    std::erase(homeworldExpansions, 0);
    for (const auto& record : save.m_BuildingTable.values()) buildingTable.push_back(make<BuildingDataVO>(*record));
    loadPets();
    restoreFuelAndHabitats();
    TipsManager::startListening(*this);

    for (const auto& record : save.m_StoreItems.values()) {
        if (record->getStoreItemId() <= 0) save.m_StoreItems.erase(*record);
    }
    repairPetStates();
    cancelBrokenAppointments();
    if (save.getBattleStyle() == kBattleStyleTotalControl && !TutorialManager::showTotalControlButton()) {
        save.setBattleStyle(kBattleStyleNormal);
    }
    m_LastLoggedInTime = save.getLastPlayTime();
    restoreDollarTotal();
    if (isMainPlayer() && StoreManager::inited()) getPurchases();
}

void Player::loadPartyAndQueues() {
    const PlayerSaveData& save = *m_PlayerSaveData;
    for (int slot = 0; slot < kMaxPetsInParty; ++slot) m_PartyPetIds[kPartyIdDefault][slot] = save.m_Party[slot];
    for (const auto& record : save.m_BattleEggQueue.values()) m_BattleEggQueue.push_back(make<EggDataVO>(record));
    for (const auto& record : save.m_BattleCrystalQueue.values()) {
        m_BattleCrystalQueue.push_back(make<CrystalDataVO>(record));
    }
}

void Player::loadTalismans() {
    auto& records = m_PlayerSaveData->m_Talismans;
    for (const auto& record : records.values()) {
        if (record->getRecipeId() != 0 && TalismanManager::getRecipeTag(record->getRecipeId())) {
            addTalismanData(*make<TalismanDataVO>(record));
        } else {
            records.erase(*record);
        }
    }
}

void Player::loadTiles() {
    for (const auto& record : m_PlayerSaveData->m_Tiles.values()) {
        const auto tile = Tile::io2Constructor(*record);
        tile->levelID = m_PlayerSaveData->getPlanetId();
        buildTable.push_back(tile);
        checkTileItemUpgradeDatas(tile->id());
    }
}

void Player::loadPets() {
    int highestRarity = 0;
    for (const auto& record : m_PlayerSaveData->m_Pets.values()) {
        try {
            const auto pet = make<Pet>(*record, playerID);
            pets.push_back(pet);
            if (record->getEquipedTalisman() > -1) fitSavedTalisman(*this, *pet, record->getEquipedTalisman());
            highestRarity = std::max(highestRarity, MonsterRarityManager::getRarityOrder(pet->tag->rarityId));
        } catch (const std::exception&) {
            // One unusable record, such as a species that this version lacks, must not cost the player the others.
        }
    }
    updateHighestRarityHatched(highestRarity);
}

void Player::restoreFuelAndHabitats() {
    PlayerSaveData& save = *m_PlayerSaveData;
    if (getFuel() < 0) setFuel(Macro::getVal(Macro::kSeededFuel));
    if (save.getFuelSts() == 0) save.setFuelSts(toUint(TimeManager::getServerTime()));

    // The server leaves these two after a raid on the habitats.
    if (save.getHabitatTimestamp() != -1 && save.getHabitatPercent() != -1) {
        setHabitatPercent(save.getHabitatPercent(), save.getHabitatTimestamp());
        save.setHabitatTimestamp(-1);
        save.setHabitatPercent(-1);
    }
}

void Player::repairPetStates() {
    for (const Occupation& occupation : kOccupations) {
        const auto jobs = getAllAppointmentDataByBuildingType(occupation.buildingType);
        for (const auto& pet : pets) repairFlag(*pet, occupation, jobs);
    }
    for (const auto& job : getAllAppointmentDataByBuildingType(BuildingManager::kBuildingTypeFusion)) {
        if (const auto feeder = getPetByPetIndex(job->getFeederPetIndex())) feeder->setInFusionAsFeeder(true);
    }
}

void Player::cancelBrokenAppointments() {
    const auto cancel = [&](const BuildingAppointmentDataVO& job) {
        if (const auto tile = getTileFromBuildTable(job.getTileLuid())) {
            BuildingManager::cancelAppointment(*tile, job.getType(), job.getSlot());
        }
    };
    for (const auto& job : getAllAppointmentDataByBuildingType(BuildingManager::kBuildingTypeBreeding)) {
        if (job->isScheduled() && (lacksABeast(*job) || lacksAnEgg(*job))) cancel(*job);
    }
    for (const auto& job : getAllAppointmentDataByBuildingType(BuildingManager::kBuildingTypeFusion)) {
        if (job->isScheduled() && lacksABeast(*job)) cancel(*job);
    }
}

// Saves from before the total was kept hold only the list of purchases.
void Player::restoreDollarTotal() {
    if (!getHasMonetized() || getUsdBought() != 0) return;
    double dollars = 0;
    for (const int itemId : m_PlayerSaveData->m_IapSaveData->m_ItemIds.values()) {
        if (const auto item = StoreManager::getItemById(itemId)) dollars += dollarPriceOf(*item);
    }
    if (dollars > 0) incUsdBought(dollars);
}

void Player::initFirstTimePlayerData() {
    if (!getFirstTimePlayer() || playerID != Globals::playerID) return;
    m_FirstSession = true;
    m_PlayerSaveData->setFirstTimePlayer(false);
    setCurrency(toInt(Macro::getVal(Macro::kSeededCurrency)));
    setCurrency2(toInt(Macro::getVal(Macro::kSeededCurrency2)));
    setFuel(Macro::getVal(Macro::kSeededFuel));
    setPlanetPos(kFirstPositionX, kFirstPositionY);
    setTotalCurrency2Earned(getCurrency2());
}

bool Player::getFirstTimePlayer() const {
    return !m_PlayerSaveData || m_PlayerSaveData->getFirstTimePlayer();
}

void Player::checkForNoPets() {
    if (player && player->pets.empty()) HudCreationManager::selectFirstPetDialog();
}

void Player::createDefaultPet() {
    const auto& starters = MonsterTag::STARTER_PET_IDS;
    const int petLevel = clampTo(toInt(level() * kDefaultPetLevelFactor), kDefaultPetMinLevel, Monster::MAX_LEVEL);
    newPetById(starters[MathUtils::randInRangeInt(0, static_cast<int>(starters.size()) - 1)], petLevel);
}

// Fields that the server keeps outside the save

void Player::updateLastActive() {
    m_WaitingOnLastActiveSTS = true;
    TransactionManager::queue("getLastActiveTime", completion(this, &Player::updateLastActiveHandler), playerID);
    TransactionManager::flush();
}

void Player::updateLastActiveHandler(const Value& reply) {
    m_LastActiveSTS = reply[1].asNumber();
    Debug::logf("Last active time for player ID % updated to %", playerID, m_LastActiveSTS);
    m_WaitingOnLastActiveSTS = false;
}

void Player::setServerField(const std::string& field, const Value& value) {
    TransactionManager::queue("updatePlayerFields", nullptr, ValueMap{{field, value}});
}

void Player::assignGlowbugColor() {
    if (glowBugColorIndex < 0 || glowBugColorIndex >= kGlowBugColorCount) {
        glowBugColorIndex = MathUtils::randInRangeInt(0, kGlowBugColorCount - 1);
    }
    setServerField("glowBugColorIndex", glowBugColorIndex);
}

}  // namespace driftkin
