#pragma once

#include "platform/core/Core.h"
#include "platform/core/Random.h"

namespace driftkin {

namespace scene {
class Image;
}

class Battle;
class CampaignHud;
class CampaignPlanetsScrollMap;
class Monster;
class Player;
class Rand;
struct BattleBackgroundVO;
struct BattleFormationTag;
struct BattleTag;
struct CampaignBattleTag;
struct CampaignPlanetTag;
struct RewardTag;
struct SpawnInfoVO;

/// The backgrounds of battles that have none of their own.
struct CampaignManagerSettingsVO : Object {
    int m_Id = 0;
    std::string m_Name;
    int m_PvpBackgroundId = 0;
    int m_DefaultBackgroundId = 0;

    static void describe(Members<CampaignManagerSettingsVO>& m);
};

/// The campaign's definitions and rules.
class CampaignManager {
public:
    using Monsters = std::vector<Ref<Monster>>;

    static constexpr char kDefaultSettingsName[] = "main";
    static constexpr int s_DefaultBackgroundId = 613;
    static constexpr std::array<int, 6> kPositions = {0, 1, 2, 3, 4, 5};

    static inline std::vector<Ref<CampaignPlanetTag>> m_PlanetTags;
    /// The one picture of space that the maps place in turn.
    static inline Ref<scene::Image> s_Background;
    /// The player went from the map to the raid screen.
    static inline bool s_EnteredPvp = false;

    // ---- Definitions ----

    static void registerClassAliases();
    static void init();
    static bool inited();
    static void localizeTags();

    static Ref<CampaignPlanetTag> getCampaignPlanetTagById(int id);
    static Ref<CampaignPlanetTag> getPlanetFromBattle(int battleId);
    static Ref<CampaignBattleTag> getBattleTagById(int id);
    static Ref<CampaignBattleTag> getBattleByIndex(int index);
    static Ref<BattleFormationTag> getFormationTagById(int id);
    static Ref<BattleBackgroundVO> getBattleBackground(int id);
    static Ref<BattleBackgroundVO> getDefaultBattleBackground();
    static Ref<BattleBackgroundVO> getPvpBattleBackground();
    /// The loot id of the egg that stands for this spawn; `draw` chooses among eggs alike (see `LootManager`).
    static int getEggLootId(const SpawnInfoVO& spawnInfo, double (*draw)() = &Random::next);

    // ---- Rules ----

    static bool isUnlocked(const Player& player, const CampaignPlanetTag& planet);
    /// For the main player; the planet itself is not tested.
    static bool isBattleUnlocked(const CampaignPlanetTag& planet, const CampaignBattleTag& battleTag);

    // Each gives the six grid slots, null where one is empty.
    static Monsters createMonstersFromCampaignBattleTag(const CampaignBattleTag& battleTag, const Ref<Player>& player,
                                                        bool loadAnims = true);
    static Monsters createMonstersFromBattleTag(const BattleTag& battleTag, const Ref<Player>& player,
                                                Rand* rand = nullptr, bool loadAnims = true);
    static Monsters positionMonsters(const Monsters& monsters, const BattleFormationTag& formation);
    /// Dresses every beast that has a second skin in it, as bosses and trials' enemies are.
    static void wearBossSkins(Monsters& monsters);

    /// Records the fight, and returns the rewards for the caller to grant.
    static std::vector<Ref<RewardTag>> endBattleCallback(Battle& battle, const Monsters& monsters, int starRating,
                                                         const CampaignPlanetTag& planet,
                                                         const CampaignBattleTag& battleTag);
    /// The rewards for a mask of newly earned stars.
    static std::vector<Ref<RewardTag>> giveVictoryAwards(int newStars, const CampaignBattleTag& battleTag);
    static double getBonusRuneDropRate(const CampaignBattleTag& battleTag);

    // ---- Map ----

    /// The open campaign screen and the open map, or null.
    static inline Ref<CampaignHud> s_CampaignHud;
    static inline Ref<CampaignPlanetsScrollMap> s_CampaignPlanets;

    /// Rebuilds the map's planets if the player's stars have changed.
    static void onGameLoadComplete();
    /// Given the planet and battle just fought, the map returns there. Does nothing while the game loads.
    static void showMap(const Ref<CampaignPlanetTag>& campaignTag = nullptr,
                        const Ref<CampaignBattleTag>& battleTag = nullptr, bool removePvpFlag = false,
                        bool firstTimeBossDefeated = false);
    /// Behind the curtain; `initHideMap` closes the map at once.
    static void hideMap();
    static void initHideMap();
    static void showSelectedPlanet(CampaignPlanetTag& planet);
    static bool isCampaignHudCovered();
    /// The argument is not used.
    static void showPvpScreen(bool startSearch = true);
    static void hidePvpScreen();
    static void disableCampaignPlanets();
    static void enableCampaignPlanets();
};

}  // namespace driftkin
