/*
 * Draws a pixel buffer as a display object and passes its `changed` signal on to `contentChanged`.
 * Without a buffer it has no bounds and paints nothing.
 */
#include "platform/display/Bitmap.h"

#include "platform/display/detail/Canvas.h"

namespace driftkin::display {

void Bitmap::start() {
    DisplayObject::start();
    if (m_Data) m_Data->changed.add(this, &Bitmap::onPixelsChanged);
}

void Bitmap::setBitmapData(const Ref<BitmapData>& data) {
    // Must come before `m_Data` is replaced, or the old buffer would go on calling this object.
    if (m_Data) m_Data->changed.remove(this, &Bitmap::onPixelsChanged);
    m_Data = data;
    if (m_Data) m_Data->changed.add(this, &Bitmap::onPixelsChanged);
    contentChanged();
}

void Bitmap::setSmoothing(bool smoothing) {
    if (std::exchange(m_Smoothing, smoothing) != smoothing) contentChanged();
}

std::optional<Rect> Bitmap::ownBounds() const {
    return m_Data ? std::optional(m_Data->rect()) : std::nullopt;
}

void Bitmap::paint(Canvas& canvas) const {
    if (m_Data) canvas.drawImage(m_Data->image(), m_Smoothing);
}

}  // namespace driftkin::display
