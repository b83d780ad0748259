#pragma once

#include "game/battle/entities/BattleEntity.h"

namespace driftkin {

/// The lunar that the chests of one side share. Later hits take more than earlier ones, and the last takes the rest.
class BattleTreasureSource : public Object {
public:
    BattleTreasureSource(int lunar, int options);
    void restart();

    int getTotalLunar() const { return m_TotalLunar; }
    int getOptions() const { return m_Options; }
    int chestHits() const;
    int getLunarJacked() const { return m_LunarTaken; }
    /// What the next hit takes.
    int getLunarOnHit() const;
    void addHit();

private:
    int m_Options;
    int m_LunarTaken = 0;
    int m_TotalLunar;
    /// The number of the next hit.
    int m_HitCount = 1;
    int m_TotalHitCount;
};

/// A row's lunar chest. It opens once, for a while, when its row has no beast left. Its health is the hits left.
class BattleTreasure final : public BattleEntity, public IBattleTarget {
public:
    static constexpr int kNeverOpened = -1;
    static constexpr double kDefense = 100;

    /// The lunar that the latest hit took.
    int m_LastHitAmount = 0;

    explicit BattleTreasure(BattleTreasureSource& source);
    void restart() override;
    void setSource(BattleTreasureSource& source) { m_Source = source; }

    IBattleTarget* asTarget() override { return this; }
    BattleTreasure* asTreasure() override { return this; }

    /// Opens or shuts it; called in each tick in which its row is empty.
    void updateTreasure(int time);
    /// The last tick on which it is open.
    int getActiveTime() const { return m_ActiveTime; }

    int getElementId() const override;
    double getHealth() const override { return m_Health; }
    int getMaxHealth() const override { return m_Source->chestHits(); }
    /// Any amount is one hit.
    double adjustHealth(double delta) override;
    void revive(double /*health*/) override {}
    double getDefense() const override { return kDefense; }
    double getBonusDefenseFromElement(int /*elementId*/) const override { return 0; }
    bool canHaveStatusEffect() const override { return false; }

    std::string getFilename() const override;
    static std::string getFilenameAtLife(int life, int maxLife);

private:
    double m_Health;
    int m_ActiveTime = kNeverOpened;
    Ref<BattleTreasureSource> m_Source;
};

}  // namespace driftkin
