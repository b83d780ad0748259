#include "game/battle/entities/BattleTreasure.h"

#include "game/battle/simulation/TimeActiveSimulation.h"
#include "managers/battle/ElementManager.h"
#include "managers/data/Macro.h"
#include "managers/data/UIManager.h"

namespace driftkin {

namespace {

constexpr char kChestImages[] = "battle_treasure";

/// The share of the lunar that has been taken, at equal steps from no hit to the last.
constexpr double kTakenShare[] = {0, 0.097, 0.195, 0.295, 0.4, 0.51, 0.625, 0.745, 0.87, 1};

double takenShareAt(double progress) {
    if (progress >= 1) return 1;
    const double place = progress * (std::size(kTakenShare) - 1);
    const int step = toInt(place);
    return kTakenShare[step] + (kTakenShare[step + 1] - kTakenShare[step]) * (place - step);
}

}  // namespace

BattleTreasureSource::BattleTreasureSource(int lunar, int options)
    : m_Options(options), m_TotalLunar(lunar), m_TotalHitCount(chestHits() * BattleGrid::chestCount(options)) {}

void BattleTreasureSource::restart() {
    m_HitCount = 1;
    m_LunarTaken = 0;
}

int BattleTreasureSource::chestHits() const {
    return BattleGrid::chestHits(m_Options);
}

int BattleTreasureSource::getLunarOnHit() const {
    const double progress = static_cast<double>(m_HitCount) / m_TotalHitCount;
    return toInt(std::floor(takenShareAt(progress) * m_TotalLunar) - m_LunarTaken);
}

void BattleTreasureSource::addHit() {
    m_LunarTaken += getLunarOnHit();
    ++m_HitCount;
}

BattleTreasure::BattleTreasure(BattleTreasureSource& source) : m_Health(source.chestHits()), m_Source(source) {
    m_Active = false;
}

void BattleTreasure::restart() {
    BattleEntity::restart();
    m_Health = m_Source->chestHits();
    m_ActiveTime = kNeverOpened;
    m_Active = false;
}

void BattleTreasure::updateTreasure(int time) {
    if (!m_Active && m_ActiveTime == kNeverOpened) {
        m_Active = true;
        m_ActiveTime =
            time + toInt(TimeActiveSimulation::kTreasureActiveTime * Macro::getVal(Macro::kBattleSpeedAdjust));
    } else if (time > m_ActiveTime) {
        m_Active = false;
    }
}

int BattleTreasure::getElementId() const {
    return ElementManager::kElementIdNone;
}

double BattleTreasure::adjustHealth(double delta) {
    // Every blow counts as one hit, whatever its damage, even none; a gain is never a blow.
    if (m_Health <= 0 || delta > 0) return m_Health;
    m_LastHitAmount = m_Source->getLunarOnHit();
    m_Source->addHit();
    m_Health -= 1;
    if (m_Health <= 0) m_Active = false;
    return m_Health;
}

std::string BattleTreasure::getFilename() const {
    return getFilenameAtLife(toInt(m_Health), getMaxHealth());
}

std::string BattleTreasure::getFilenameAtLife(int life, int /*maxLife*/) {
    // The pictures go by the hits left, so a chest that takes fewer starts at a later one.
    return UIManager::getImageFilename(kChestImages, BattleGrid::kMaxChestHits - life);
}

}  // namespace driftkin
