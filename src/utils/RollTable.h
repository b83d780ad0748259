#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct RollDataVO;
class XmlNode;

/// One entry of a roll table.
struct RollElemVO {
    /// The caller's identifier, which a roll returns.
    int index = 0;
    /// Weighs an entry without a chance: its share is proportional to 1 / floor(rarity).
    double rarity = 1;
    /// In percent. Building replaces 0 by the entry's share of what the others leave.
    double chance = 0;
    double numerator = 1;
    double denominator = 1;
    /// A roll number above this reaches the entry.
    double chanceThresh = 0;
};

struct RollOptions {
    /// Above 1 favours the least likely entries. Of the multi-rolls, only additive ones use it.
    double rarityMultiplier = 1;
    /// Scales the least and the most picks of a multi-roll.
    double countMultiplier = 1;
};

/// Weighted random choice among entries, from the unseeded source. Fill it completely before the first roll.
class RollTable {
public:
    enum RollType : int { ROLL_TYPE_LINEAR = 0, ROLL_TYPE_TAPER = 1, ROLL_TYPE_EXPLICIT = 2, ROLL_TYPE_ADDITIVE = 3 };

    void addElem(int index, double rarity, double chance = 0);
    int length() const { return static_cast<int>(m_Table.size()); }
    /// Fills in the missing chances and sorts by chance. The first roll does this by itself.
    void buildTable();

    /// The index of one entry, or 0 for an empty table.
    int roll(RollOptions options = {});
    std::vector<int> multiRoll(const RollDataVO& rollData, RollOptions options = {});

    /// After a build, the highest chance comes first.
    std::vector<RollElemVO> getTable() const { return m_Table; }
    bool hasIndexChance(int index) const;
    /// NaN for an unknown index.
    double getIndexChanceThresh(int index) const;

    /// The rarity multiplier under which every roll number is at least `thresh`.
    static double minThreshToRarityMultiplier(double thresh);
    static Ref<RollDataVO> parseRollData(const XmlNode& element);

private:
    const RollElemVO* find(int index) const;
    void shareRemainder(double remainder);
    void sortByChance();
    void setThresholds();

    std::vector<RollElemVO> m_Table;
    bool m_Built = false;
};

}  // namespace driftkin
