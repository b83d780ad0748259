#pragma once

#include "engine/tags/DefsTag.h"

namespace driftkin {

struct CostVO;
struct TimeLengthVO;

/// How the laboratory crafts one kind of talisman.
struct TalismanRecipeTag : DefsTag {
    enum Status : int {
        kStatusNone = 0,
        kStatusLocked = 1,
        kStatusOwnedUnseen = 2,
        kStatusOwned = 3,
    };

    int m_SkillId = 0;
    int m_Rarity = 0;
    /// The recipe's weight when one of its rarity is rolled.
    int m_RollRarity = 0;
    /// A `Status`, kept equal to the player's recipe record.
    int m_ProgressStatus = kStatusNone;
    std::string m_TalismanName;
    /// Also the frame label of the type's symbol.
    std::string m_TalismanType;
    std::vector<Ref<CostVO>> m_Costs;
    Ref<TimeLengthVO> m_ConstructionTime;

    std::string getIconPath() const;
    int getConstructionTimeInSeconds() const;
    std::string skillName() const;
    std::string recipeName() const;
    std::string rarityName() const;

    static void describe(Members<TalismanRecipeTag>& m);
};

/// Gives a talisman type its display text.
struct TalismanTypeTag : DefsTag {
    std::string m_LocName;

    static void describe(Members<TalismanTypeTag>& m);
};

/// Gives a talisman name its display text.
struct TalismanNameTag : DefsTag {
    std::string m_LocName;

    static void describe(Members<TalismanNameTag>& m);
};

}  // namespace driftkin
