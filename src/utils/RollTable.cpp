/*
 * Draws entries at random by percentage chances, one at a time or as a multi-roll that first draws
 * how many picks to make. The first single roll builds the table: entries without a chance share
 * what the others leave, then all are sorted by falling chance and given thresholds. A roll
 * compares one random number with those thresholds, starting from the rarest entry. An additive
 * multi-roll instead tests each entry separately.
 */
#include "utils/RollTable.h"

#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "platform/core/Random.h"
#include "utils/RollDataVO.h"

#include <cmath>
#include <limits>

namespace driftkin {

namespace {

constexpr double kWholePercent = 100;
constexpr double kDefaultTaperFactor = 0.5;

/// Under a rarity multiplier no roll number lies below multiplier / 20, up to this limit.
constexpr double kRollFloorDivisor = 20;
constexpr double kMaxRollFloor = 0.75;

double drawRollNumber(double rarityMultiplier) {
    const double number = Random::next();
    if (rarityMultiplier == 1) return number;
    // With a multiplier of 2, a draw of 0.5 becomes 0.75. With 0.5, a draw of 0.2 would become
    // -0.6, and the floor lifts it to 0.025.
    return MathUtils::maxf(1 - (1 - number) / rarityMultiplier,
                           MathUtils::minf(rarityMultiplier / kRollFloorDivisor, kMaxRollFloor));
}

int drawTaperedCount(int least, int most, double taperFactor) {
    int count = least;
    // A factor of 0.5 gives the extra picks chances of 0.5, 0.25, 0.125 and so on, each drawn only
    // if the one before succeeded.
    for (double chance = taperFactor; count < most; chance *= taperFactor) {
        if (Random::next() > chance) break;
        ++count;
    }
    return count;
}

int drawExplicitCount(int least, const std::vector<double>& chances) {
    int count = least;
    for (const double chance : chances) {
        if (Random::next() > chance) break;
        ++count;
    }
    return count;
}

int drawRollCount(const RollDataVO& rollData, double countMultiplier) {
    const int least = toInt(rollData.min * countMultiplier);
    const int most = toInt(rollData.max * countMultiplier);
    switch (rollData.rollType) {
        case RollTable::ROLL_TYPE_LINEAR: return MathUtils::randInRangeInt(least, most);
        case RollTable::ROLL_TYPE_TAPER: return drawTaperedCount(least, most, rollData.taperFactor);
        case RollTable::ROLL_TYPE_EXPLICIT: return drawExplicitCount(least, rollData.explicitChances);
        default: return 1;
    }
}

}  // namespace

void RollTable::addElem(int index, double rarity, double chance) {
    m_Table.push_back({.index = index, .rarity = rarity, .chance = chance});
    // Shares from an earlier build now count as given chances, so an entry added later without one
    // finds next to nothing left.
    m_Built = false;
}

void RollTable::buildTable() {
    double sum = 0;
    for (const RollElemVO& elem : m_Table) sum += elem.chance;
    // A sum above 100 is not scaled down: of 80 and 40, the second keeps 0.4 and the first gets
    // the other 0.6.
    if (sum > kWholePercent) Debug::log("WARNING: Roll table had chance sum of " + numberToText(sum));
    if (sum < kWholePercent) shareRemainder(kWholePercent - sum);

    sortByChance();
    setThresholds();
    m_Built = true;
}

void RollTable::shareRemainder(double remainder) {
    // Whole numerators keep simple shares exact. Past this limit they are not exact anyway, and a long table's common
    // denominator would overflow.
    constexpr double kMaxCommonDenominator = 1e15;

    double common = 1;
    std::vector<RollElemVO*> sharers;
    for (RollElemVO& elem : m_Table) {
        elem.numerator = 1;
        elem.denominator = elem.rarity >= 1 ? std::floor(elem.rarity) : 1;
        if (elem.chance != 0) continue;
        sharers.push_back(&elem);
        if (common < kMaxCommonDenominator && std::fmod(common, elem.denominator) != 0) common *= elem.denominator;
    }

    double total = 0;
    for (RollElemVO* elem : sharers) {
        // If rarities 1 and 3 share 80 percent, the common denominator is 3, the numerators are 3
        // and 1, and the chances become 60 and 20.
        const double factor = common / elem->denominator;
        elem->numerator *= factor;
        elem->denominator *= factor;
        total += elem->numerator;
    }
    for (RollElemVO* elem : sharers) elem->chance = remainder / total * elem->numerator;
}

// A selection sort, not a stable one: the breeding preview shows equal chances in the order that it leaves.
void RollTable::sortByChance() {
    // Each swap can carry an entry past its equals: A 10, B 10, C 30 ends as C, B, A.
    for (auto position = m_Table.begin(); position != m_Table.end(); ++position) {
        std::iter_swap(position, std::ranges::max_element(position, m_Table.end(), {}, &RollElemVO::chance));
    }
}

void RollTable::setThresholds() {
    double threshold = 1;
    // Chances of 60, 30 and 10 give the last entry the threshold 0.9 and the second 0.6. The first
    // needs none, because a roll falls back on it.
    for (int i = length() - 1; i > 0; --i) {
        threshold -= m_Table[i].chance / kWholePercent;
        m_Table[i].chanceThresh = threshold;
    }
}

int RollTable::roll(RollOptions options) {
    if (m_Table.empty()) return 0;
    if (!m_Built) buildTable();

    const double number = drawRollNumber(options.rarityMultiplier);
    // With those thresholds, 0.95 takes the last entry, 0.7 the second and 0.3 the first, which
    // also absorbs any shortfall in the sum.
    int position = length() - 1;
    while (position > 0 && number <= m_Table[position].chanceThresh) --position;
    return m_Table[position].index;
}

std::vector<int> RollTable::multiRoll(const RollDataVO& rollData, RollOptions options) {
    std::vector<int> picks;
    if (rollData.rollType == ROLL_TYPE_ADDITIVE) {
        for (const RollElemVO& elem : m_Table) {
            if (drawRollNumber(options.rarityMultiplier) < elem.chance / kWholePercent) picks.push_back(elem.index);
        }
    } else {
        for (int left = drawRollCount(rollData, options.countMultiplier); left > 0; --left) picks.push_back(roll());
    }
    return picks;
}

const RollElemVO* RollTable::find(int index) const {
    // Among entries with the same index the first in the current order wins. The pointer holds
    // only until the table is next extended or sorted.
    const auto found = std::ranges::find(m_Table, index, &RollElemVO::index);
    return found == m_Table.end() ? nullptr : &*found;
}

bool RollTable::hasIndexChance(int index) const {
    const RollElemVO* elem = find(index);
    return elem && (elem->chance > 0 || elem->rarity > 0);
}

double RollTable::getIndexChanceThresh(int index) const {
    const RollElemVO* elem = find(index);
    return elem ? elem->chanceThresh : std::numeric_limits<double>::quiet_NaN();
}

double RollTable::minThreshToRarityMultiplier(double thresh) {
    // A threshold of 0.75 gives 4, since 1 - (1 - number) / 4 cannot fall below 0.75.
    return thresh < 1 ? 1 / (1 - thresh) : std::numeric_limits<double>::max();
}

Ref<RollDataVO> RollTable::parseRollData(const XmlNode& element) {
    const auto data = make<RollDataVO>();
    data->min = toInt(parseNumber(Utils::parseXmlNode(element, "min_spawn", "1")));
    data->max = toInt(parseNumber(Utils::parseXmlNode(element, "max_spawn", "1")));

    const std::string valuesText = Utils::parseXmlNode(element, "roll_values");
    const std::vector<std::string> values = Utils::split(valuesText, ' ');
    const std::string type = Utils::parseXmlNode(element, "roll_type");
    if (type == "additive") {
        data->rollType = ROLL_TYPE_ADDITIVE;
    } else if (type == "taper") {
        data->rollType = ROLL_TYPE_TAPER;
        // The text holds a percentage, so "25" becomes 0.25.
        data->taperFactor = valuesText.empty() ? kDefaultTaperFactor : parseNumber(values.front()) / kWholePercent;
    } else if (type == "explicit") {
        data->rollType = ROLL_TYPE_EXPLICIT;
        for (const std::string& value : values) data->explicitChances.push_back(parseNumber(value));
    }
    return data;
}

}  // namespace driftkin
