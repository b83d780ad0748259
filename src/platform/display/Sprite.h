#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace driftkin::display {

/// A container with a drawing of its own beneath its children.
class Sprite : public DisplayObjectContainer {
public:
    Graphics& graphics() { return m_Graphics; }

protected:
    std::optional<Rect> ownBounds() const override { return m_Graphics.bounds(); }
    bool ownContentContains(Point local) const override { return m_Graphics.contains(local); }
    void paint(Canvas& canvas) const override { m_Graphics.paint(canvas); }
    void traceMask(Canvas& canvas) const override { m_Graphics.traceFills(canvas); }

private:
    Graphics m_Graphics{*this};
};

}  // namespace driftkin::display
