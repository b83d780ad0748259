#pragma once

#include "game/hud/HudElement.h"
#include "platform/display/BitmapData.h"

namespace driftkin {

/// The bound value of a `HudDynamicImage`: a function that gives a display object or a `BitmapData`.
struct PictureSource : Object {
    explicit PictureSource(Callback<Ref<Object>()> function) : picture(std::move(function)) {}

    Callback<Ref<Object>()> picture;
};

/// An opaque pixel buffer, into which each redraw draws the picture of its bound `PictureSource`.
class HudDynamicImage : public HudElement {
public:
    using HudElement::HudElement;
    void start() override;

    /// Draws over what the buffer holds.
    void draw(const display::DisplayObject& source);
    /// Without a rectangle, copies an area as large as the box.
    void copyPixels(const display::BitmapData& source, const std::optional<Rect>& sourceRect = {},
                    Point destination = {});

protected:
    void updateDisplayInternal() override;

private:
    double m_Width = 100;
    double m_Height = 100;
    Ref<display::BitmapData> m_Pixels;
};

}  // namespace driftkin
