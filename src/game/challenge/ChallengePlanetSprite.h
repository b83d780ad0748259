#pragma once

#include "game/campaign/CampaignPlanetSprite.h"
#include "platform/scene/Container.h"

namespace driftkin {

namespace display {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
class Sprite;
}  // namespace display

namespace scene {
class Image;
class Texture;
}  // namespace scene

class ChallengePlanet;
class DisposableImage;
struct AllianceVO;
struct ChallengePlanetStateVO;

/// One hexagonal cell of the challenge map, empty or holding a planet, drawn into one texture: the planet's art,
/// name, stars and rarity cap, its holder tinted by side, and the time before the player may attack it again.
class ChallengePlanetSprite final : public scene::Container {
public:
    static constexpr std::uint32_t kTeamOrangeRed = 0x009966;
    static constexpr std::uint32_t kTeamPeriwinkle = 0xED9B21;
    static constexpr std::uint32_t kPlayerOwnerColor = 0xFFD700;
    static constexpr char kEmptySymbol[] = "EmptyChallengeHexMC";
    static constexpr char kBadgeSymbol[] = "PlanetMapInfoChallengeMC";
    static constexpr double kShieldScale = 1.4;
    static constexpr double kArtScale = 1.5;
    static constexpr double kNeutralAlpha = 0.5;
    static constexpr double kOwnedAlpha = 0.8;

    using ReadyCallback = Callback<void()>;

    /// The cell draws itself at once; `callback` runs once, after the first drawing.
    explicit ChallengePlanetSprite(const Ref<ChallengePlanet>& planet = nullptr, ReadyCallback callback = {});
    void start() override;
    void dispose() override;

    /// Draws again when the planet's holder has changed since the last drawing.
    void updateDisplay();
    void updateCooldownTimer();
    /// The cooldown as the cell writes it: whole minutes, rounded up, one more on a whole minute.
    static std::string cooldownText(double remaining);
    bool isReady() const { return m_Reported; }

    Ref<ChallengePlanet> m_ChallengePlanet;
    Ref<ChallengePlanetStateVO> m_ChallengePlanetStateAtRender;
    PlanetRectangle m_PlanetRectangle;

private:
    void draw();
    void drawEmpty();
    void prepareBadge();
    void findHolder();
    void onHolder(const Ref<AllianceVO>& alliance);
    void loadArt();
    void onArt(const Ref<display::DisplayObject>& art);
    void composeIfComplete();
    void removeCooldown();
    void reportReady();

    bool m_Rendering = false;
    bool m_Reported = false;
    bool m_Disposed = false;
    ReadyCallback m_OnLoadCallback;
    Ref<display::MovieClip> m_PlanetBadge;
    Ref<display::DisplayObject> m_PlanetImage;
    Ref<display::DisplayObjectContainer> m_OwnerBadge;
    Ref<display::MovieClip> m_LoadingClip;
    Point m_ShieldPos;
    Point m_ShieldTextPos;
    Rect m_PlanetImageRect;
    Ref<scene::Image> m_CooldownShield;
    Ref<DisposableImage> m_CooldownTimer;
    std::string m_CooldownTimerText;
    /// Tells a load or a lookup that belongs to an earlier drawing that it is no longer wanted.
    int m_Generation = 0;

    static inline Ref<scene::Texture> s_CachedHexTexture;
    static inline Ref<scene::Texture> s_CachedShieldTexture;
};

}  // namespace driftkin
