#pragma once

#include "pack/common/Problems.h"
#include "platform/codec/Image.h"

namespace driftkin::pack {

/// Pixels, and where their top left corner lies from the origin of what they show.
struct Cutout {
    Image image;
    Point corner;

    Rect bounds() const { return {corner.x, corner.y, 1.0 * image.width, 1.0 * image.height}; }
};

/// A piece of SVG markup, with where it goes and how much of it shows.
struct Stroke {
    const std::string* markup = nullptr;
    Matrix matrix;
    double alpha = 1;
    /// The width in pixels of lines that give none of their own.
    double outline = 0;
};

/// Draws the strokes in order, and cuts away the empty margins. Throws `SourceError`.
Cutout paintCutout(const std::vector<Stroke>& strokes, const Location& where);
/// Draws the strokes on an image whose top left corner is their origin.
void paintOver(Image& target, const std::vector<Stroke>& strokes, const Location& where);
/// A whole SVG document, with that many pixels along its longer side.
Image paintDocument(const std::string& svg, int side, const Location& where);
/// The smallest rectangle that holds every pixel of the image that is not wholly transparent; none for a blank image.
std::optional<Rect> visibleArea(const Image& image);

}  // namespace driftkin::pack
