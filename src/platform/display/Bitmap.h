/*
 * Declares a display object that refers to a pixel buffer, or to none, instead of holding pixels
 * of its own.
 */
#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"

namespace driftkin::display {

/// Shows a pixel buffer, and follows its changes.
class Bitmap : public DisplayObject {
public:
    // Only stores its arguments: a buffer given here is listened to from `start` on, whereas
    // `setBitmapData` listens at once.
    explicit Bitmap(const Ref<BitmapData>& data = nullptr, bool smoothing = false)
        : m_Data(data), m_Smoothing(smoothing) {}

    Ref<BitmapData> bitmapData() const { return m_Data; }
    void setBitmapData(const Ref<BitmapData>& data);
    bool smoothing() const { return m_Smoothing; }
    void setSmoothing(bool smoothing);

    void start() override;

protected:
    std::optional<Rect> ownBounds() const override;
    void paint(Canvas& canvas) const override;

private:
    void onPixelsChanged() { contentChanged(); }

    Ref<BitmapData> m_Data;
    bool m_Smoothing;
};

}  // namespace driftkin::display
