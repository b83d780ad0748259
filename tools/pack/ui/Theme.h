#pragma once

#include "pack/common/Node.h"
#include "platform/display/Drawing.h"

namespace driftkin::pack {

/// The colours, text styles and values that all symbols share.
class Theme {
public:
    explicit Theme(const Node& source);

    /// A colour or a gradient, fitted to the box that it fills.
    display::Paint paint(const Node& value, const Rect& box) const;
    /// Of a gradient, the first.
    display::GradientStop color(const Node& value) const;
    /// The settings that a text of this style starts with.
    const Node& textStyle(const Node& name) const;
    /// Absent when the theme has no such value.
    const Node& value(std::string_view name) const { return m_Values[name]; }

private:
    display::Paint paint(const Node& value, const Rect& box, int depth) const;
    display::Paint namedPaint(const Node& value, const Rect& box, int depth) const;
    std::vector<display::GradientStop> stops(const Node& colors, int depth) const;

    Node m_Colors;
    Node m_TextStyles;
    Node m_Values;
};

}  // namespace driftkin::pack
