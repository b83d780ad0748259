#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// How far one condition has come; only `EventManager` writes it.
struct GameConditionStatusVO : Object {
    bool complete = false;
    int startCount = 0;
    int curCount = 0;
    int reqCount = 0;
    /// At most 1; not a number before the first evaluation.
    double percentComplete = NAN;
    double lastChange = 0;

    /// The count above the baseline, never negative.
    int getRealCount() const;
    /// The required count while complete, and the real count otherwise.
    int getCount() const;

    static void describe(Members<GameConditionStatusVO>& m);
};

/// A condition on the main player, written in data.
struct GameConditionVO : Object {
    /// How the count must stand to the required count. Under `kCompareProgress` completion lasts until a reset.
    enum Comparison : int {
        kCompareProgress = 0,
        kCompareGreater = 1,
        kCompareEqual = 2,
        kCompareLess = 3,
        kCompareGreaterOrEqual = 4,
        kCompareLessOrEqual = 5,
    };

    /// One of the `ConditionTypes`.
    std::string m_Type;
    /// Made by the first evaluation. Dropping it makes the next one start afresh.
    Ref<GameConditionStatusVO> m_Status;
    double m_Count = NAN;
    double m_CountTwo = NAN;
    /// For expansions, a store item id.
    int m_TileId = 0;
    int m_TileGroupId = 0;
    int m_TutorialId = 0;
    int m_SkillPointId = 0;
    int m_Level = 0;
    int m_GameVar = 0;
    Comparison m_ComparisonFunction = kCompareProgress;
    /// For laboratory items and battle runes, a loot id.
    int m_CampaignPlanetId = 0;
    int m_CampaignBattleId = 0;
    /// Counts 1 when no mission waits to be collected.
    bool m_ZeroSkillPointCollect = false;
    /// A rarity or an element, by name.
    std::string m_BeastConditionType;
    std::string m_BeastConditionTypeTwo;
    /// Counts each evolution stage as a journal entry of its own.
    bool m_Overrider = false;
    std::uint32_t m_SpecialOffer = 0;

    static void describe(Members<GameConditionVO>& m);
};

/// A list of conditions held as one unit, such as an unlock tier of a store item.
struct GameConditionVectorVO : Object {
    std::vector<Ref<GameConditionVO>> m_Conditions;

    static void describe(Members<GameConditionVectorVO>& m);
};

/// The kept state of one condition of a list.
struct GameConditionDataVO : Object {
    int status = 0;
    int startCount = 0;

    static void describe(Members<GameConditionDataVO>& m);
};

/// The kept states of one owner's condition list: which manager, which of its ids.
struct GameConditionListDataVO : Object {
    int manager = 0;
    int id = 0;
    std::vector<Ref<GameConditionDataVO>> conditions;

    static void describe(Members<GameConditionListDataVO>& m);
};

}  // namespace driftkin
