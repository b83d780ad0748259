#pragma once

using PangoLayout = struct _PangoLayout;

namespace driftkin::display {

struct Canvas;

/// Strokes the outlines of a text's glyphs with the canvas's source and a line `lineWidth` wide, as stroking the whole
/// text's path would, from outlines that are stroked once for each font, glyph, line width and quarter of a pixel at
/// which a glyph stands, and then kept: stroking is what makes outlined text slow to draw. Where lines of neighbouring
/// glyphs meet, their soft edges add up as overlapping layers do, and the lines stand at most an eighth of a pixel from
/// where the path would put them. False, with nothing drawn, for a text that only its path can give: one with a glyph
/// that its font lacks.
bool strokeGlyphOutlines(Canvas& canvas, PangoLayout* layout, double lineWidth);

}  // namespace driftkin::display
