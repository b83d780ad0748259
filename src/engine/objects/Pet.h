#pragma once

#include "engine/objects/Monster.h"

namespace driftkin {

class PetSaveData;
class Player;
struct CostVO;

/// A beast that a player owns. It reads its save record once and writes every change back.
class Pet final : public Monster {
public:
    static constexpr int kTrainingXpPerLevel = 4;
    /// By rarity id.
    static constexpr double PET_VALUE_RARITY_MULTIPLIERS[] = {1, 1.1, 1.25, 3, 7, 25, 25};

    static constexpr char PET_NAME_CHANGED[] = "petNameChanged";
    static constexpr char PET_EVOLUTION_CHANGED[] = "petEvolutionChanged";
    static constexpr char PET_SKILLS_CHANGED[] = "petSkillsChanged";
    static constexpr char PET_ECHELON_CHANGED[] = "petEchelonChanged";
    static constexpr char PET_LEVEL_CHANGED[] = "petLevelChanged";
    static constexpr char PET_XP_CHANGED[] = "petXpChanged";
    static constexpr char PET_ATTACK_CHANGED[] = "petAttackChanged";
    static constexpr char PET_DEFENSE_CHANGED[] = "petDefenseChanged";
    static constexpr char PET_SPEED_CHANGED[] = "petSpeedChanged";
    static constexpr char PET_MAX_HEALTH_CHANGED[] = "petMaxHealthChanged";

    enum Status : int {
        kPetStatusOk = 0,
        kPetStatusInCryo = -1,
        kPetStatusInBreeding = -2,
        kPetStatusInHabitat = -3,
        kPetStatusInIncubation = -4,
        kPetStatusInFusion = -5,
        kPetStatusInParty = -6,
        kPetStatusMaxLevel = -7,
        kPetStatusMaxCrystals = -8,
        kPetStatusCantBreed = -9,
        kPetStatusMustEvolve = -10,
    };

    /// An owner of -1 means the main player. Throws when the record names no known species.
    explicit Pet(PetSaveData& data, std::int64_t ownerId = -1, const MobyOptions& options = {});
    ~Pet() override;
    void start() override;
    void update() override;
    void updateAttackTransitions() override;
    void cleanup() override;
    static void describe(Members<Pet>& m);

    // Identity

    /// The number by which parties, appointments and talismans refer to the beast.
    int getIndex() const;
    std::int64_t getOwnerId() const;
    /// The main player when the owner is not loaded.
    Ref<Player> getOwner() const;
    /// Null after `cleanup`.
    Ref<PetSaveData> getSaveData() const;
    std::string petName() const;
    /// The name changes only once the server's filter has accepted it.
    void setPetName(const std::string& proposed);
    void onSetPetNameComplete(const Value& reply);
    std::string petNameAndLevel() const override;
    void setSkinId(int skinId) override;
    Ref<MonsterDescription> describe() const override;
    void traceDebugInfo() const override;

    // Sort orders: -1 when the first sorts first, which is the greater one

    static int sortPetsByTagId(const Pet& a, const Pet& b);
    static int sortPetsByDps(const Pet& a, const Pet& b);
    static int petSortByRarity(const Pet& a, const Pet& b);
    static int petSortByRarityThenDps(const Pet& a, const Pet& b);

    // What the beast is busy with

    bool inCryo() const;
    void setInCryo(bool value);
    bool inBreeding() const;
    void setInBreeding(bool value);
    bool inIncubation() const;
    void setInIncubation(bool value);
    bool inFusion() const;
    void setInFusion(bool value);
    /// Not saved: loading restores it from the fusion appointments.
    bool inFusionAsFeeder() const;
    void setInFusionAsFeeder(bool value);

    // What it may do. Compare with `kPetStatusOk`, which is 0.

    Status canBreed() const;
    Status canCrystallize() const;
    Status canFuseCrystal() const;
    Status canFreeze() const;
    Status canHarvest() const;
    Status canMove() const;
    Status canSell() const;
    Status canTrain() const;

    // Training

    /// Banked towards the next level; a full bar at the top level.
    int trainingXp() const;
    void setTrainingXp(int value);
    /// Charges nothing: the caller pays `getTrainingCosts`.
    void train();
    void addXP(int value, const std::string& source);
    void setXP(int value, const std::string& source);
    void setLevel(int value) override;
    void incLevel() override;
    int calcLevelingCost() const;
    int calcTrainingCost() const;
    std::vector<Ref<CostVO>> getTrainingCosts() const;

    // Evolution

    bool mustEvolve() const override;
    bool canEvolveWithoutRunes() const;
    /// Also tests the owner's lunar and runes.
    bool canEvolve() const override;
    /// Pays for it, or does nothing without the means.
    void doEvolution() override;
    int calcEvolutionCost() const;
    void setEvolutionStage(int stage) override;
    void setEvolutionSkillOption(int stage, const std::string& option) override;

    // Fusion and crystals

    bool canFuseAsBase() const override;
    bool canFuseAsFeederTo(const Ref<Monster>& base) const override;
    void setEchelon(int echelon) override;
    void incStatFromFusion(int stat, int amount) override;
    void incCrystalEnhancement(int amount) override;
    void resetCrystalEnhancement() override;

    // Worth and production

    int calcPetValue() const;
    int calcSellValue() const;
    int lunarProductionPerHour() const;
    int lunarProductionPerMinute() const;
    double lunarProductionPerSecond() const;
    /// What a booster on its island adds.
    int lunarProductionBoostPerHour() const;

    // Talisman and parties

    /// Destroys the talisman worn before.
    void equipTalisman(TalismanDataVO& talisman) override;
    /// Destroys the talisman.
    void removeTalisman() override;
    bool canEquipTalisman() const override;
    Ref<TalismanDataVO> getEquipedTalisman() const override;
    bool inParty(int partyId) const;
    void removeFromParty(int partyId);

protected:
    void incStatFromCrystal(int stat, int amount) override;

private:
    void readProgress();
    void readIndex();
    void checkForLevelUp();
    bool needsTrainingAtCap() const;
    void destroyTalisman();

    Ref<PetSaveData> m_SaveData;
    std::int64_t m_OwnerId = -1;
    int m_PetIndex = -1;
    int m_TrainingXp = 0;
    int m_EquipedTalisman = -1;
    bool m_InBreeding = false;
    bool m_InCryo = false;
    bool m_InFusion = false;
    bool m_InFusionAsFeeder = false;
    bool m_InIncubation = false;
};

}  // namespace driftkin
