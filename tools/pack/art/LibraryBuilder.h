#pragma once

#include "pack/common/AssetSet.h"
#include "platform/codec/Image.h"
#include "tovin/mold/MovieMold.h"

namespace driftkin::pack {

struct LibraryOptions {
    double frameRate = 30;
    /// Pixels of the images per point on the screen. Keyframes are always in points.
    int scaleFactor = 1;
    int maxAtlasSide = 2048;
};

/// Which touches find an image.
enum class HitArea { kOpaquePixels, kRectangle, kNone };

struct LibraryImageOptions {
    HitArea hitArea = HitArea::kOpaquePixels;
    /// Cuts off transparent margins, which then do not count towards a movie's size.
    bool trim = true;
};

/// Writes an animation library from images and movies. It makes no `Object`, so each thread may have its own.
/// Whatever the client could not play throws `std::invalid_argument`.
///
///     LibraryBuilder library;
///     library.addImage("body", pixels, {32, 60});
///     library.addMovie({.id = "idle", .layers = {{.name = "body", .keyframes = {
///         {.duration = 15, .ref = "body"}, {.duration = 15, .ref = "body", .y = -4}, {.duration = 1, .ref =
///         "body"}}}}});
///     Asset asset = library.build("art/beasts/emberkit_1.zip");
class LibraryBuilder {
public:
    explicit LibraryBuilder(const LibraryOptions& options = {}) : m_Options(options) {}

    /// The origin, in pixels from the top left corner, is the point that keyframes place, turn and scale around.
    void addImage(const std::string& name, Image pixels, Point origin, const LibraryImageOptions& options = {});
    /// Keyframes follow one another, so their indexes are filled in from their durations. A pivot counts from the
    /// origin of the symbol shown, which may be added later.
    void addMovie(tovin::MovieMold movie);
    /// A movie of one frame that shows one symbol.
    void addStill(const std::string& movie, const std::string& symbol);
    bool has(const std::string& symbol) const { return m_Symbols.contains(symbol); }

    /// The zip archive, with the movies' names as its contents. The same input always gives the same bytes.
    Asset build(const std::string& path) const;

private:
    struct Picture {
        std::string name;
        Image pixels;
        Point origin;
        HitArea hitArea;
    };

    void claim(const std::string& symbol);
    std::vector<tovin::MovieMold> linkedMovies() const;
    std::vector<int> pictureGroups() const;

    LibraryOptions m_Options;
    std::set<std::string> m_Symbols;
    std::vector<Picture> m_Pictures;
    std::vector<tovin::MovieMold> m_Movies;
};

}  // namespace driftkin::pack
