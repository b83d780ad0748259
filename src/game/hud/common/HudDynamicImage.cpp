/*
 * Replaces the contents of a placeholder with a bitmap of the same size and paints the bound
 * picture into it on each redraw.
 */
#include "game/hud/common/HudDynamicImage.h"

#include "platform/display/Bitmap.h"

namespace driftkin {

void HudDynamicImage::start() {
    if (m_Display->parent()) {
        // Measured before the scale is reset below, since the size includes that scale. Without a
        // parent the default box of 100 by 100 stays.
        m_Width = m_Display->width();
        m_Height = m_Display->height();
    }
    m_Display->setScale(1);
    // At least one pixel each way, so an empty box still gets a valid buffer.
    m_Pixels = make<display::BitmapData>(std::max(1, toInt(m_Width)), std::max(1, toInt(m_Height)), false, 0x000000u);
    getDisplayAsContainer()->removeChildren();
    getDisplayAsContainer()->addChild(make<display::Bitmap>(m_Pixels));
    HudElement::start();
}

void HudDynamicImage::updateDisplayInternal() {
    const auto source = getShownValue(m_Display->name()).object<PictureSource>();
    if (!source) return;
    const Ref<Object> picture = source->picture();
    // The type of the picture picks the way to paint it; a null picture leaves the buffer as it
    // was.
    if (const auto object = refCast<display::DisplayObject>(picture)) draw(*object);
    if (const auto pixels = refCast<display::BitmapData>(picture)) copyPixels(*pixels);
}

void HudDynamicImage::draw(const display::DisplayObject& source) {
    m_Pixels->draw(source);
}

void HudDynamicImage::copyPixels(const display::BitmapData& source, const std::optional<Rect>& sourceRect,
                                 Point destination) {
    m_Pixels->copyPixels(source, sourceRect.value_or(m_Pixels->rect()), destination);
}

}  // namespace driftkin
