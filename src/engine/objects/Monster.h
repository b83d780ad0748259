#pragma once

#include <array>

#include "engine/objects/Moby.h"

namespace driftkin {

class CrystalDataVO;
class TalismanDataVO;
struct FusionDescription;
struct MonsterDescription;
struct MonsterEvoVO;
struct MonsterModShape;
struct MonsterSkillVO;
struct MonsterTag;
struct SpawnInfoVO;

/// One beast: a species at a level, with everything that decides its stats and skills.
class Monster : public Moby {
public:
    static constexpr int MAX_LEVEL = 25;
    static constexpr int kEchelonMax = 3;
    /// Attack, defense, speed and health.
    static constexpr int kStatCount = 4;
    static constexpr double DEAFAULT_MONSTER_WALK_SPEED = 1.75;

    static constexpr char kEvolutionSkillOptionNone[] = "";
    static constexpr char kEvolutionSkillOptionA[] = "a";
    static constexpr char kEvolutionSkillOptionB[] = "b";

    static constexpr const char* kFusionStats[] = {"attack", "defense", "maxHealth"};
    static constexpr int kFusionStatsAsCombatStats[] = {0, 1, 3};
    static constexpr const char* kDescribeStats[] = {"level",   "trainingXp", "echelon",  "attack",
                                                     "defense", "speed",      "maxHealth"};

    enum Action : int {
        ACTION_IDLE,
        ACTION_WALK,
        ACTION_ATTACK,
        ACTION_HIT,
        ACTION_DEATH,
        ACTION_WAIT,
        ACTION_AGGRO,
        ACTION_GO_HOME
    };

    Ref<MonsterTag> tag;
    /// A position in the species' list of skins.
    int m_SkinIndex = 0;

    /// Both throw without a species. The skill lists stay empty until a skill option is set.
    explicit Monster(const Ref<MonsterTag>& species, int level = -1, const MobyOptions& options = {});
    explicit Monster(int monsterId, int level = -1, const MobyOptions& options = {});
    ~Monster() override;
    void start() override;
    static void describe(Members<Monster>& m);

    // The stored form, as battle records hold it

    /// Null when the record names no known species.
    static Ref<Monster> objectConstructor(const Value& record, const MobyOptions& options = {});
    Value createObject() const;
    Ref<SpawnInfoVO> createSpawnInfo() const;

    // Identity

    /// The species id.
    int id() const;
    int getElementId() const;
    bool isElement(int elementId) const;
    std::string getRarityName() const;
    /// The rarity's name as the beast's own label, in the form that agrees with "beast".
    std::string rarityLabel() const;
    /// The name with the rarity in brackets.
    virtual std::string petNameAndLevel() const;
    virtual Ref<MonsterDescription> describe() const;
    void traceDebugInfo() const override;

    // Stats

    double getBaseStat(int stat) const final;
    double getStat(int stat, bool ignoreSkills = false) const final;
    /// The passive skills' bonus, as a fraction.
    double getBonusStatFromSkills(int stat) const;
    double attack() const;
    double defense() const;
    double speed() const;
    double maxHealth() const final;
    int attacki() const;
    int defensei() const;
    int speedi() const;
    int maxHealthi() const;
    /// Seconds between attacks.
    double speedAsTime() const;
    int power() const;
    int dps() const;

    // Level and evolution

    void setLevel(int value) override;
    void incLevel() override;
    int getNextLevel() const override;
    int getEvolutionStage() const;
    virtual void setEvolutionStage(int stage);
    /// -1 asks for the current stage; null past the last.
    Ref<MonsterEvoVO> getEvolution(int stage = -1) const;
    int getMaxEvolutionStage() const;
    int getMaxLevelForEvolutionStage() const;
    virtual bool canEvolve() const;
    virtual bool mustEvolve() const;
    virtual void doEvolution();
    std::string getEvolutionSkillOption(int stage) const;
    virtual void setEvolutionSkillOption(int stage, const std::string& option);
    /// -1 examines every stage up to the current one.
    bool hasUndeterminedEvolutionSkillOption(int stage = -1) const;

    // Skills

    /// Those of the species and of the chosen options.
    const std::vector<Ref<MonsterSkillVO>>& getSkills() const;
    /// With the talisman's skill, and with groups replaced by their members.
    const std::vector<Ref<MonsterSkillVO>>& getFlattenedSkills() const;
    std::vector<Ref<MonsterSkillVO>> getSkillsByTriggerType(const std::string& triggerType) const;
    Ref<MonsterModShape> getAttackShapeFromSkills() const;
    std::string describeMonsterSkills() const;

    // Crystals

    static int crystalValue(double statValue, int level, int rarityOrder);
    /// Writes the crystal that this beast would become.
    void populateCrystal(CrystalDataVO& crystal) const;
    /// In seconds.
    int calcCrystallizationTime() const;
    int calcCrystalizationCost() const;
    void fuseCrystal(const CrystalDataVO& crystal);
    /// Splits the points between attack and defense.
    void addCampaignStatBoost(int boost);
    int getCrystalEnhancement() const;
    int getCrystalEnhancementMax() const;
    double getCrystalEnhancementProgress() const;
    virtual void incCrystalEnhancement(int amount);
    virtual void resetCrystalEnhancement();

    // Fusion

    int getEchelon() const;
    virtual void setEchelon(int echelon);
    void incEchelon();
    virtual void incStatFromFusion(int stat, int amount);
    virtual bool canFuseAsBase() const;
    virtual bool canFuseAsFeederTo(const Ref<Monster>& base) const;
    static Ref<FusionDescription> describeFusion(const Monster& base, const Monster& feeder);
    /// Tests nothing. A feeder that has an owner is deleted.
    static void fuse(Monster& base, Monster& feeder);

    // Talisman

    virtual void equipTalisman(TalismanDataVO& talisman);
    virtual void removeTalisman();
    virtual bool canEquipTalisman() const;
    virtual Ref<TalismanDataVO> getEquipedTalisman() const;

    // Art

    std::string getFilename(const std::string& anim = "", int rotation = 0) const override;
    std::string getHudFilename(const std::string& anim = "", int rotation = 0) const;
    std::string getHudFilenameFullBody() const;
    std::string getHudFilenamePortrait() const;
    int getSkinId() const;
    virtual void setSkinId(int skinId);

    // On the playfield

    void setAction(int action, const std::string& anim = "", const PlayAnimOptions& options = {}) override;
    void update() override;
    void qvRender(double scale = 1) override;
    virtual void updateAttackTransitions();
    void walkTo(const IsoVec& goal, const Ref<GameObj>& target = nullptr);
    void die();
    void bury();
    /// A negative radius stands for the usual one.
    std::vector<Ref<Monster>> getAggroMonstersInRange(double radius = -1) const;

protected:
    virtual void incStatFromCrystal(int stat, int amount);
    void updateSkills();

    int m_Echelon = 0;
    /// Not capped; `getCrystalEnhancement` applies the echelon's cap.
    int m_CrystalEnhancement = 0;
    std::array<int, kStatCount> m_CrystalStats = {};
    std::array<int, kStatCount> m_EchelonStats = {};
    int m_EvolutionStage = 0;
    std::vector<std::string> m_EvolutionSkillOptions;
    Ref<TalismanDataVO> m_EquipedTalismanData;

private:
    static Value talismanAsObject(const TalismanDataVO& talisman);
    static Ref<TalismanDataVO> talismanFromObject(const Value& record);

    int getTalismanBonus(int stat) const;
    void enterAction();
    void stepAction();
    void stepAggro();
    void stepGoHome();
    void followPathTo(const IsoVec& goal);

    Weak<GameObj> m_TargetObj;
    IsoVec m_AggroStartPos;
    std::int64_t m_AggroStartTime = 0;
    std::vector<Ref<MonsterSkillVO>> m_Skills;
    std::vector<Ref<MonsterSkillVO>> m_FlattenedSkills;
};

}  // namespace driftkin
