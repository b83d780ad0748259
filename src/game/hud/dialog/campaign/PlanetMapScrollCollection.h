#pragma once

#include "game/hud/common/ScrollCollection.h"

namespace driftkin {

namespace display {
class Bitmap;
}

struct CampaignPlanetTag;

/// What an entry of the planet list shows as "player$getPlanetProgress": the stars won there out of those to win.
struct PlanetProgressVO : Object {
    Ref<CampaignPlanetTag> m_Planet;

    std::string getPlanetProgress() const;
    static void describe(Members<PlanetProgressVO>& m);
};

/// One planet of the classic planet list: its art, name, stars and lock.
class PlanetMapInfo : public HudElement {
public:
    static constexpr char kSymbol[] = "PlanetMapInfoMC";

    PlanetMapInfo(display::DisplayObject& display, const Ref<HudElement>& parent);
    static void describe(Members<PlanetMapInfo>& m);

    void onThisPlanetClicked(const display::MouseEvent& event);
    Ref<CampaignPlanetTag> planet() const;

    /// In list coordinates; empty until the art has arrived.
    Rect m_ClickRectangle;

protected:
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void onArtLoaded();
    Ref<display::MovieClip> m_Art;
};

/// The planets as one scrolling list on the classic display list, flattened into one picture once all art is in.
class PlanetMapScrollCollection : public ScrollCollection {
public:
    static constexpr char kSymbol[] = "PlanetMapScrollCollectionMC";
    static constexpr int kFewestBattles = 2;
    static constexpr int kMostBattles = 5;

    PlanetMapScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent);

    void backFromZoomPlanet();
    void scrollToPlanet(const CampaignPlanetTag& planet);
    /// An entry's art has arrived and its tap area is known.
    void loadedPlanet(const Rect& rect);

    bool isFlattened() const { return m_Flattened != nullptr; }
    const std::vector<Ref<PlanetMapInfo>>& entries() const { return m_Entries; }
    /// The entry hit by a stage point, or null.
    Ref<PlanetMapInfo> entryAt(Point stagePoint) const;

protected:
    void initCompletedInternal() override;
    void cleanupInternal() override;
    void moveScrollItemsY(double value) override;
    void onClick(display::MouseEvent& event) override;

private:
    void buildEntries();
    void flatten();

    std::vector<Ref<PlanetMapInfo>> m_Entries;
    /// Bindings hold their values weakly.
    std::vector<Ref<PlanetProgressVO>> m_Progress;
    int m_Reported = 0;
    Ref<display::Bitmap> m_Flattened;
};

}  // namespace driftkin
