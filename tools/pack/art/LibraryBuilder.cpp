/*
 * Collects named images and movies and packs them into one zip of PNG atlases with an AMF
 * description. Adding a symbol checks it on its own and takes its name; references between symbols
 * are checked in build, so images and movies may be added in any order. Building leaves the
 * collected data alone: it links copies of the movies, sorts the pictures into groups for the
 * layout, draws the atlas pages one by one, and writes the description last.
 */
#include "pack/art/LibraryBuilder.h"

#include <fmt/format.h>

#include <numeric>

#include "pack/art/AtlasLayout.h"
#include "pack/art/Painter.h"
#include "platform/codec/Md5.h"
#include "platform/codec/Zip.h"
#include "tovin/mold/AMF.h"
#include "tovin/mold/Archive.h"

namespace driftkin::pack {
namespace {

using Mask = tovin::AtlasTextureAlphaMaskMold;

// maskFor multiplies this by the scale factor, so a cell keeps its size on the screen: at 2 pixels
// per point it is 8 pixels.
constexpr double kPointsPerMaskCell = 4;

Rect areaOf(const Image& image) {
    return {0, 0, static_cast<double>(image.width), static_cast<double>(image.height)};
}

// Copies row by row. Nothing here clips: the area must lie within the source, and the target must
// have room for it at x, y.
void copyArea(const Image& source, const Rect& area, Image& target, int x, int y) {
    for (int row = 0; row < area.height; ++row) {
        // The product is taken in std::size_t, so a large image does not overflow int. In an image
        // 10 wide, an area at {3, 2} starts at 2 * 10 + 3 = 23.
        const std::size_t start = static_cast<std::size_t>(toInt(area.y) + row) * source.width + toInt(area.x);
        std::copy_n(&source.pixels[start], toInt(area.width), &target.at(x, y + row));
    }
}

// A null mask stands for the whole rectangle, and a bare mask of one cell for an image that no
// touch finds.
std::shared_ptr<const Mask> maskFor(const Image& pixels, HitArea hitArea, int scaleFactor) {
    if (hitArea == HitArea::kRectangle) return nullptr;
    if (hitArea == HitArea::kNone) return std::make_shared<Mask>(Mask{.width = 1, .height = 1});
    return std::make_shared<Mask>(Mask::fromBitmapData(pixels, areaOf(pixels), kPointsPerMaskCell * scaleFactor));
}

Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

}  // namespace

// Images and movies share one set of names, because a keyframe refers to either by name alone.
// Callers claim after their own checks, so a refused symbol leaves its name free.
void LibraryBuilder::claim(const std::string& symbol) {
    if (symbol.empty()) throw std::invalid_argument("a symbol needs a name");
    if (!m_Symbols.insert(symbol).second) throw std::invalid_argument("two symbols are named '" + symbol + "'");
}

void LibraryBuilder::addImage(const std::string& name, Image pixels, Point origin, const LibraryImageOptions& options) {
    if (pixels.empty()) throw std::invalid_argument("image '" + name + "' has no pixels");
    if (options.trim) {
        // A blank image keeps one pixel.
        const Rect area = visibleArea(pixels).value_or(Rect{0, 0, 1, 1});
        Image trimmed = Image::filled(toInt(area.width), toInt(area.height));
        copyArea(pixels, area, trimmed, 0, 0);
        pixels = std::move(trimmed);
        // The origin now counts from the new corner, so the drawing stays where it was: {32, 60}
        // with 5 columns and 8 rows cut off becomes {27, 52}. It may fall outside the trimmed
        // image.
        origin = origin - area.topLeft();
    }
    // Checked after trimming, so a large canvas with a small drawing can pass. The gap counts on
    // both sides of the picture.
    if (std::max(pixels.width, pixels.height) + 2 * AtlasLayout::kGap > m_Options.maxAtlasSide) {
        throw std::invalid_argument(fmt::format("image '{}' of {} x {} does not fit into an atlas of {}", name,
                                                pixels.width, pixels.height, m_Options.maxAtlasSide));
    }
    claim(name);
    m_Pictures.push_back({name, std::move(pixels), origin, options.hitArea});
}

void LibraryBuilder::addMovie(tovin::MovieMold movie) {
    const auto refuse = [&](const char* fault) { throw std::invalid_argument("movie '" + movie.id + "' " + fault); };
    if (movie.layers.empty()) refuse("has no layers");
    for (tovin::LayerMold& layer : movie.layers) {
        if (layer.keyframes.empty()) refuse("has a layer without keyframes");
        int frames = 0;
        for (tovin::KeyframeMold& keyframe : layer.keyframes) {
            if (keyframe.duration < 1) refuse("has a keyframe without a duration");
            // Subtracting keeps the sum from overflowing however long the keyframe is. A layer of
            // exactly kMaxFrames passes.
            if (keyframe.duration > tovin::LayerMold::kMaxFrames - frames) refuse("is too long");
            // Durations of 15, 15 and 1 give the indexes 0, 15 and 30. An index set by the caller
            // is overwritten.
            keyframe.index = frames;
            frames += keyframe.duration;
        }
    }
    claim(movie.id);
    m_Movies.push_back(std::move(movie));
}

void LibraryBuilder::addStill(const std::string& movie, const std::string& symbol) {
    addMovie({.id = movie, .layers = {{.name = symbol, .keyframes = {{.duration = 1, .ref = symbol}}}}});
}

/// A stored pivot replaces the image's origin, so the origin is folded into it.
std::vector<tovin::MovieMold> LibraryBuilder::linkedMovies() const {
    std::map<std::string, Point> origins;
    // Origins are in pixels and pivots in points: at a scale factor of 2, {32, 60} becomes {16,
    // 30}.
    for (const Picture& picture : m_Pictures) origins[picture.name] = picture.origin * (1.0 / m_Options.scaleFactor);

    // Works on a copy, so m_Movies keeps the pivots it was given and a second build does not add
    // the origins twice.
    std::vector<tovin::MovieMold> movies = m_Movies;
    for (tovin::MovieMold& movie : movies) {
        for (tovin::LayerMold& layer : movie.layers) {
            for (tovin::KeyframeMold& keyframe : layer.keyframes) {
                if (keyframe.isEmpty()) continue;
                if (!has(keyframe.ref)) {
                    throw std::invalid_argument("movie '" + movie.id + "' shows the unknown '" + keyframe.ref + "'");
                }
                // A movie has no entry among the origins, so for a nested one the lookup inserts
                // {0, 0} and the pivot stays as it is.
                keyframe.pivotX += origins[keyframe.ref].x;
                keyframe.pivotY += origins[keyframe.ref].y;
            }
        }
    }
    return movies;
}

/// Pictures that one movie shows, itself or through the movies that it shows, fall into one group, and so do the
/// pictures that no movie shows. Each group gets atlases of its own: an atlas is uploaded whole when any of it is
/// drawn, and movies that share no picture are mostly shown apart, as an island's open and locked looks are.
std::vector<int> LibraryBuilder::pictureGroups() const {
    std::map<std::string, std::size_t> pictureIndex;
    for (std::size_t i = 0; i < m_Pictures.size(); ++i) pictureIndex[m_Pictures[i].name] = i;
    std::map<std::string, const tovin::MovieMold*> movieNamed;
    for (const tovin::MovieMold& movie : m_Movies) movieNamed[movie.id] = &movie;

    // Joined sets of pictures; the last stands for the pictures that no movie shows.
    std::vector<std::size_t> parent(m_Pictures.size() + 1);
    std::iota(parent.begin(), parent.end(), 0);
    // Finds the entry that stands for the whole set, and shortens the path on the way, so even a
    // lookup changes parent.
    const auto root = [&](std::size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    std::vector<bool> shown(m_Pictures.size());
    for (const tovin::MovieMold& movie : m_Movies) {
        // Holds the movies already queued, so that one reached by two paths is walked once and the
        // walk must end.
        std::set<std::string> visited{movie.id};
        std::vector<const tovin::MovieMold*> open{&movie};
        std::optional<std::size_t> first;
        while (!open.empty()) {
            const tovin::MovieMold* next = open.back();
            open.pop_back();
            for (const tovin::LayerMold& layer : next->layers) {
                for (const tovin::KeyframeMold& keyframe : layer.keyframes) {
                    if (keyframe.isEmpty()) continue;
                    if (const auto picture = pictureIndex.find(keyframe.ref); picture != pictureIndex.end()) {
                        shown[picture->second] = true;
                        if (!first) first = picture->second;
                        // Joins each picture to the first that this movie shows. Sets made by
                        // earlier movies merge too: if one movie shows pictures 0 and 1 and
                        // another 1 and 2, all three end up together.
                        parent[root(picture->second)] = root(*first);
                    } else if (const auto nested = movieNamed.find(keyframe.ref);
                               nested != movieNamed.end() && visited.insert(keyframe.ref).second) {
                        open.push_back(nested->second);
                    }
                }
            }
        }
    }
    for (std::size_t i = 0; i < m_Pictures.size(); ++i) {
        if (!shown[i]) parent[root(i)] = root(m_Pictures.size());
    }
    std::map<std::size_t, int> numbers;
    std::vector<int> groups;
    for (std::size_t i = 0; i < m_Pictures.size(); ++i) {
        // Groups are numbered in the order of their first pictures, without gaps: roots 4, 4 and 7
        // give 0, 0 and 1. A root that has a number keeps it.
        groups.push_back(numbers.try_emplace(root(i), static_cast<int>(numbers.size())).first->second);
    }
    return groups;
}

Asset LibraryBuilder::build(const std::string& path) const {
    tovin::LibraryMold library{.frameRate = m_Options.frameRate, .movies = linkedMovies()};
    try {
        library.checkNesting();
    } catch (const DecodeError& error) {
        // The nesting check reports a DecodeError, which becomes the exception that the class
        // promises its callers.
        throw std::invalid_argument(error.what());
    }

    std::vector<AtlasLayout::Size> sizes;
    for (const Picture& picture : m_Pictures) sizes.push_back({picture.pixels.width, picture.pixels.height});
    // Sizes, groups and the resulting places all follow the order of m_Pictures, so one index
    // serves for all of them below.
    const AtlasLayout layout = AtlasLayout::arrange(sizes, m_Options.maxAtlasSide, pictureGroups());

    std::vector<ZipEntry> entries{{tovin::Archive::VERSION_LOCATION, bytesOf(tovin::Archive::VERSION)}};
    tovin::TextureGroupMold& group = library.textureGroups.emplace_back();
    group.scaleFactor = m_Options.scaleFactor;
    for (int page = 0; page < std::ssize(layout.pages); ++page) {
        tovin::AtlasMold& atlas = group.atlases.emplace_back();
        atlas.file = fmt::format("atlas{}{}.png", page, tovin::AtlasMold::scaleFactorSuffix(group.scaleFactor));
        Image sheet = Image::filled(layout.pages[page].width, layout.pages[page].height);
        for (std::size_t i = 0; i < m_Pictures.size(); ++i) {
            const auto& [name, pixels, origin, hitArea] = m_Pictures[i];
            const AtlasLayout::Place& place = layout.places[i];
            if (place.page != page) continue;
            copyArea(pixels, areaOf(pixels), sheet, place.x, place.y);
            // The texture's origin stays in pixels, unlike the pivots of the keyframes.
            atlas.textures.push_back({name, areaOf(pixels).translated(place.x, place.y), origin,
                                      maskFor(pixels, hitArea, group.scaleFactor)});
        }
        entries.push_back({atlas.file, encodePng(sheet)});
        // Each page's digest is hashed together with the result so far, so the value depends on
        // the bytes and the order of all pages.
        library.md5 = md5Hex(library.md5 + md5Hex(entries.back().bytes));
    }
    // Has to follow the loop, which fills in the atlases and the digest that are written here.
    entries.push_back({tovin::Archive::LIBRARY_LOCATION_AMF, tovin::AMF::write(library)});

    Asset asset{path, writeZip(entries), {}};
    for (const tovin::MovieMold& movie : m_Movies) asset.contents.push_back(movie.id);
    return asset;
}

}  // namespace driftkin::pack
