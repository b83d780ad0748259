/*
 * Holds the steps that convert stored objects of older class versions, and registers each under
 * its class and the version that it starts from. SaveDataManager::upgradeData picks steps by the
 * version inside the object, so a step has to write the new version once it is done; otherwise it
 * would match again in the next round.
 */
#include "managers/saves/SaveUpgrades.h"

#include "game/Debug.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/saves/SaveDataManager.h"

namespace driftkin {
namespace {

void setVersion(ValueMap& object, const char* version) {
    object.set(VEZObject::kFieldLabelVersion, version);
}

void dropField(ValueMap& object, const char* label, const char* logLine) {
    if (object.erase(label)) Debug::log(logLine);
}

/// A count per rarity, as every such array of the save holds.
constexpr std::size_t kRarityCounts = 6;

// Builds a new list on each call, so the fields set from it start out separate.
ValueList rarityZeros() {
    return ValueList(kRarityCounts, Value(0));
}

/// Version 1 gave the second star for speed; that star has since become the third.
void updateCampaignProgress1To2(ValueMap& object) {
    // Each star is a bit: 0b011 (3) is the first and second star, 0b101 (5) the first and third.
    // Only an exact 3 is converted; 0b001 and 0b111 keep their value.
    constexpr int kOldWonInTime = 0b011;
    constexpr int kWonInTime = 0b101;
    constexpr const char* kLabel = CampaignPlanetProgressSaveData::kFieldLabelBattleStarRankings;

    // An object without this list has nothing to convert, but still moves on to version 2.
    if (object[kLabel].isList()) {
        for (Value& stars : object.edit(kLabel).editList()) {
            if (stars.asNumber() != kOldWonInTime) continue;
            stars = kWonInTime;
            Debug::log("Upgraded campaign progress 1->2");
        }
    }
    setVersion(object, "2");
}

void updatePlayerSaveDataFrom1To2(ValueMap& object) {
    dropField(object, "breedingCount", "Upgraded breedingCount progress 1->2");
    dropField(object, "hatchingCount", "Upgraded hatching progress 1->2");
    setVersion(object, "2");
}

void updatePlayerSaveDataFrom2To3(ValueMap& object) {
    dropField(object, PlayerSaveData::kFieldLabelGivenGiftPlayerId, "Upgraded gifting ids 2->3");
    dropField(object, PlayerSaveData::kFieldLabelGivenGiftTimeStamp, "Upgraded gifting times 2->3");
    setVersion(object, "3");
}

void updatePlayerStatsSaveDataFrom1To2(ValueMap& object) {
    // Whatever the object held under these three labels is replaced by six zeros.
    object.set(PlayerStatsSaveData::kFieldLabelTotalCrystalsUsed, rarityZeros());
    object.set(PlayerStatsSaveData::kFieldLabelTotalCrystalsCreated, rarityZeros());
    object.set(PlayerStatsSaveData::kFieldLabelTotalPetsThatReachedMax, rarityZeros());
    setVersion(object, "2");
    Debug::log("PlayerStatsSaveData 1->2 upgraded");
}

/// Does not run while the class is at version 1.
void updatePromotionSaveDataFrom1To2(ValueMap& object) {
    setVersion(object, "2");
}

}  // namespace

void registerSaveUpgrades() {
    SaveDataManager::addVersionUpgrade(CampaignPlanetProgressSaveData::s_ClassNameHash, "1",
                                       updateCampaignProgress1To2);
    // The two steps stand in ascending order, so a single round of upgradeData can run both.
    SaveDataManager::addVersionUpgrade(PlayerSaveData::s_ClassNameHash, "1", updatePlayerSaveDataFrom1To2);
    SaveDataManager::addVersionUpgrade(PlayerSaveData::s_ClassNameHash, "2", updatePlayerSaveDataFrom2To3);
    SaveDataManager::addVersionUpgrade(PlayerStatsSaveData::s_ClassNameHash, "1", updatePlayerStatsSaveDataFrom1To2);
    SaveDataManager::addVersionUpgrade(PromotionSaveData::s_ClassNameHash, "2", updatePromotionSaveDataFrom1To2);
}

}  // namespace driftkin
