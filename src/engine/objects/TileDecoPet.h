#pragma once

#include "engine/objects/TileDeco.h"
#include "engine/playfield/IsoVec.h"

namespace driftkin {

namespace scene {
class Tween;
}

class Model;
class Pet;

/// A beast that hops about the top of its habitat: a shadow, its idle animation and a landing puff.
class TileDecoPet final : public TileDeco {
public:
    static constexpr double kPetModelScale = 0.8;
    // Seconds.
    static constexpr double kFadeDurationAdd = 0.125;
    static constexpr double kFadeDurationRemove = 0.0625;
    /// By evolution stage.
    static constexpr std::array<double, 3> kMoveTimeSeconds = {1.125, 2.25, 3};
    static constexpr std::array<double, 3> kMoveChance = {0.0625, 0.03375, 0.0175};

    TileDecoPet(Tile& tile, Pet& pet);
    ~TileDecoPet() override;
    void start() override;

    /// Keeps the two shared pictures loaded for the rest of the run.
    static void cacheModels();

    void qvRender() override;
    /// Fades out, then removes itself.
    void removeFromTile() override;
    void cleanup() override;
    void arriveBounce(double height, double duration);
    void fade(double destAlpha, double duration, bool exterminate = false);
    void startDropAnimation();
    /// Runs about eagerly for that many of the next hops.
    void aggro(int count);
    /// One tick of the once-a-second timer: perhaps a hop to a free neighbouring spot.
    void onSecondTick();

    /// The spot held on the tile; none once the figure leaves.
    std::optional<IsoVec> posOnTile() const { return m_PosOnTile; }
    bool isHopping() const;

private:
    void buildModels();
    void onAnimChanged();
    void updateVisibility();
    void rebuildMoveTween();
    void onDropComplete();
    void onHopLanded();
    void removeFromTileAtOnce();
    int evolutionStage() const;
    double figureScale() const;

    Weak<Pet> m_Pet;
    Ref<Model> m_PetModel;
    Ref<Model> m_ShadowModel;
    Ref<Model> m_DropAnimation;
    std::optional<IsoVec> m_PosOnTile;
    IsoVec m_PrevPosOnTile;
    std::int32_t m_MoveStartTimeMs = 0;
    double m_MoveTimeSeconds = 0;
    Ref<scene::Tween> m_MoveTween;
    Ref<scene::Tween> m_FallTween;
    Ref<scene::Tween> m_SquashTween;
    Ref<scene::Tween> m_FadeTween;
    std::int32_t m_MoveAggroCount = 0;
    double m_MoveAggroChance = 0;
    double m_MoveAggroDegradeRate = 0;
    bool m_Listening = false;
};

}  // namespace driftkin
