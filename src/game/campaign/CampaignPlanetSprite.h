#pragma once

#include "platform/scene/Container.h"

namespace driftkin {

namespace display {
class DisplayObject;
class MovieClip;
class Sprite;
}  // namespace display

class DisposableImage;
struct CampaignPlanetTag;

/// Where a planet of the map takes taps, in map design units.
struct PlanetRectangle {
    Rect m_ClickArea;
    Ref<CampaignPlanetTag> m_PlanetTag;
};

/// One planet of the campaign map: its art, name, stars and lock or "new" mark, drawn once into one texture.
class CampaignPlanetSprite : public scene::Container {
public:
    /// Starts composing at once; the image appears once the planet's art has arrived.
    explicit CampaignPlanetSprite(const Ref<CampaignPlanetTag>& planet);
    ~CampaignPlanetSprite() override;

    /// Draws the piece again from the main player's current progress.
    void reloadPlanets();
    /// 0 when the planet is this piece's, else -1.
    int hasPlanet(const CampaignPlanetTag& planet) const;
    /// Its last drawing shows the planet closed.
    bool isDrawnLocked() const { return m_DrawnLocked; }
    /// Where its last drawing put the name with the stars, and the lock or "new" mark, in the piece's own units; empty
    /// until the drawing is done.
    const std::vector<Rect>& labelBoxes() const { return m_LabelBoxes; }

    Ref<CampaignPlanetTag> m_CampaignPlanetTag;
    std::vector<PlanetRectangle> m_LoadedPlanets;
    /// Minus half the planet picture's width.
    double m_PlanetOffset = 0;

private:
    void build();
    void onPictureLoaded(const Ref<display::MovieClip>& holder);
    void finishIfComplete();
    void recordLabelBoxes();
    void releaseImages();

    int m_PendingLoads = 0;
    bool m_DrawnLocked = false;
    Ref<display::Sprite> m_Panel;
    Ref<display::DisplayObject> m_Lock;
    Ref<display::DisplayObject> m_NewTag;
    Ref<display::MovieClip> m_PictureHolder;
    std::vector<Ref<DisposableImage>> m_Images;
    std::vector<Rect> m_LabelBoxes;
    /// Tells a picture that arrives after a redraw began that it is no longer wanted.
    int m_Generation = 0;
};

}  // namespace driftkin
