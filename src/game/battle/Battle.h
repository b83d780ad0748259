#pragma once

#include "game/battle/BattleGrid.h"
#include "platform/scene/Container.h"

namespace driftkin {

namespace scene {
class TouchEvent;
}
class BattleEntity;
class BattleItem;
class BattleMonster;
class BattleView;
class BuildingAppointmentDataVO;
class IBattleAttacker;
class IBattleTarget;
class Model;
class Monster;
class TimeActiveSimulation;
struct ModelParams;
struct MonsterSkillVO;
struct MonsterStatusVO;
struct SpawnInfoVO;
struct StartBattleActionVO;

/// One battle from its building to its end: it keeps a simulation and a view in step, and loads their art beforehand.
class Battle : public scene::Container, public BattleGrid {
public:
    /// How long an ended battle stays on screen, unless the player taps.
    static constexpr int kFinishTimerMs = 2000;

    static constexpr char kMonsterAttackAnimName[] = "idle";
    static constexpr char kBattleEffectAnimName[] = "idle";
    static constexpr char kBattleReadyAnimName[] = "default";
    static constexpr char kEffectPool[] = "battleEffectPool";
    static constexpr int kModelsPerEffect = 3;

    static constexpr char kCooldownFontName[] = "itemCooldownFont";
    static constexpr char kStatChangeFontName[] = "battleScroll";
    static constexpr char kStatChangeCFontName[] = "battleScrollC";

    // Played as a battle ends; loaded with its art.
    static constexpr char kVictorySound[] = "battle_victory";
    static constexpr char kDefeatSound[] = "battle_defeat";

    // The bits of a star rating
    static constexpr std::uint32_t kStarVictory = 1;
    static constexpr std::uint32_t kStarAllLunar = 2;
    static constexpr std::uint32_t kStarInTime = 4;

    /// Whether tapping an enemy gives a target; off until a tutorial has taught it.
    static inline bool s_AllowClickTarget = true;

    /// Registers the record's class aliases and the bitmap fonts.
    static void init();
    /// The milliseconds in which a victory over these enemies earns the third star.
    static int thirdStarTime(const std::vector<Ref<SpawnInfoVO>>& spawns = {});
    static int thirdStarTimeFromMonsters(const std::vector<Ref<Monster>>& monsters);

    // Setting up

    void setThreeStarTime(int milliseconds) { m_ThreeStarTime = milliseconds; }
    void setStartActions(const std::vector<Ref<StartBattleActionVO>>& actions);
    /// Also counts as the main player's encounter with the species.
    void addMonster(Monster& monster, int side, int position);
    /// By slot; null leaves one empty.
    void addMonsters(const std::vector<Ref<Monster>>& monsters, int side);
    void addItem(BuildingAppointmentDataVO& appointment);
    void addItems(const std::vector<Ref<BuildingAppointmentDataVO>>& appointments);
    void addBattleItem(BattleItem& item);
    void setLunarTreasure(int side, int lunar, int options = kDefaultChestOptions);
    void setPlayersNames(const std::string& leftName, const std::string& rightName);

    // Loading art ahead

    void addItemEffects(const BattleItem& item);
    void addSkillEffects(const MonsterSkillVO& skill);
    void addToEffectPool(const std::string& file, const std::string& animName = kBattleEffectAnimName,
                         int count = kModelsPerEffect);

    // Running

    /// Once a frame. Waits until every model has loaded.
    virtual void update();
    /// Starts the view's intro, which starts the simulation.
    void startBattle();
    virtual void restart();
    /// Skips the wait after the end.
    void setBattleEnded() { m_Finished = true; }
    virtual void destroy();

    // The grid; each gives null unless the slot holds that kind.

    Ref<BattleEntity> removeEntity(int side, int position);
    Ref<BattleEntity> getEntity(int side, int position) const;
    Ref<IBattleAttacker> getAttacker(int side, int position) const;
    Ref<IBattleTarget> getTarget(int side, int position) const;
    Ref<BattleMonster> getMonster(int side, int position) const;

    // Results

    bool isStarted() const;
    /// The battle may be left. The wait after its end counts from the first time that this is asked.
    bool isFinished();
    bool isVictory() const;
    std::uint32_t getVictoryTimeInMilliseconds() const;
    /// For a victory only.
    void calculateStarRating();
    std::uint32_t getStarRating() const { return m_StarRating; }
    int getStarCount() const;
    int getLunarJacked(int side) const;
    /// From 0 to 1.
    double getLunarJackPercent(int side) const;

protected:
    /// A subclass calls this from `start`, with the two that it has built.
    void setUp(TimeActiveSimulation& simulation, BattleView& view);
    virtual void updateBattle();

private:
    void onStageTouch(const scene::TouchEvent& event);
    void addMonsterEffects(const BattleMonster& monster);
    void addStatusEffects(const MonsterStatusVO& status);
    /// The sounds that every battle plays.
    static void loadSounds();
    void keepModel(const std::string& key, const std::string& file, const std::string& animName,
                   const ModelParams& params);

    Ref<TimeActiveSimulation> m_Simulation;
    Ref<BattleView> m_View;
    bool m_Loaded = false;
    bool m_Finished = false;
    bool m_Destroyed = false;
    /// When the end was first seen.
    std::optional<std::int64_t> m_FinishedTimer;
    std::uint32_t m_StarRating = 0;
    int m_ThreeStarTime = 0;
    /// Never shown: holding them keeps their art loaded.
    std::map<std::string, Ref<Model>> m_Effects;
};

}  // namespace driftkin
