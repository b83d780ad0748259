#include "pack/art/ArtPiece.h"

#include "pack/art/MovieBaker.h"
#include "pack/ui/Arithmetic.h"
#include "platform/codec/Json.h"

namespace driftkin::pack {
namespace {

constexpr int kStripFrames = 8;
constexpr int kJpegQuality = 90;

std::vector<Stroke> moved(std::vector<Stroke> strokes, double scale, Point offset = {}) {
    for (Stroke& stroke : strokes) {
        stroke.matrix.scale(scale, scale).translate(offset.x, offset.y);
        stroke.outline *= scale;
    }
    return strokes;
}

Image paintArea(const std::vector<Stroke>& strokes, const Rect& area, const Location& where) {
    if (area.isEmpty() || std::max(area.width, area.height) > Image::kMaxSide)
        throw SourceError(where, fmt::format("a picture has sides of 1 to {} pixels", Image::kMaxSide));
    Image image = Image::filled(toInt(area.width), toInt(area.height));
    paintOver(image, moved(strokes, 1, {-area.x, -area.y}), where);
    return image;
}

std::vector<double> readNumbers(const Node& list, std::size_t count) {
    if (list.items().size() != count) list.fail(fmt::format("'{}' takes {} numbers", list.key, count));
    std::vector<double> numbers;
    for (const Node& item : list.items()) numbers.push_back(evaluate(item));
    return numbers;
}

/// The shares of a close-up's height kept free above the top of the head and below the chin. The room above is what
/// the outline of a small frame, such as a party slot's, takes at the top of the picture, with some air to spare, so
/// that a crest or the tips of the ears never run into it. The room below keeps a face that a tall crest pushes down
/// off the picture's foot, where the frames lay their Power band, so that the chin never seems cut off by it.
constexpr double kRoomAbove = 0.1;
constexpr double kRoomBelow = 0.15;

struct Framing {
    double scale = 1;
    Rect area;  ///< In pixels of the scaled piece.
};

/// How a still of a fixed size shows its subject: the focus layer (or the whole piece) fitted in the middle. A
/// close-up of one layer, such as a beast's face, is lowered, or drawn smaller, where the rest of the piece rises above
/// it, so that the top of the head is not cut off.
Framing frameStill(const Node& still, const Rig& rig, const Motion& motion, int frame, Point size) {
    const std::string focus = still.text("focus", "");
    const Rect subject = paintCutout(rig.pose(motion, frame, focus), still.where).bounds();
    double scale = evaluateOr(still["fill"], 0.96) * std::min(size.x / subject.width, size.y / subject.height);
    if (focus.empty()) {
        const Point center = subject.center() * scale;
        return {scale, {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y}};
    }
    const Rect whole = paintCutout(rig.pose(motion, frame), still.where).bounds();
    scale = std::min(scale, (1 - kRoomAbove - kRoomBelow) * size.y / (subject.y + subject.height - whole.y));
    const Point center = subject.center() * scale;
    const double headTop = whole.y * scale - kRoomAbove * size.y;
    return {scale, {center.x - size.x / 2, std::min(center.y - size.y / 2, headTop), size.x, size.y}};
}

/// The share of a close-up's width, at each side, over which what runs past the side fades out.
constexpr double kSideFade = 0.08;

/// A close-up is framed on a face, so a body or a tail that runs on past its left or right side is cut there. A frame
/// that shows the picture narrower than itself would show that cut as a hard edge in its middle, so whatever reaches
/// the sides fades out towards them instead. The face itself keeps clear of the bands.
void fadeSides(Image& image) {
    const double band = kSideFade * image.width;
    if (band < 1) return;
    for (int x = 0; x < image.width; ++x) {
        const double t = std::min(x + 0.5, image.width - x - 0.5) / band;
        if (t >= 1) continue;
        const double keep = t * t * (3 - 2 * t);
        for (int y = 0; y < image.height; ++y) {
            std::uint32_t& pixel = image.at(x, y);
            // The pixels are premultiplied, so every channel shrinks with the alpha.
            std::uint32_t faded = 0;
            for (int shift = 0; shift < 32; shift += 8) faded |= toUint((pixel >> shift & 0xFF) * keep) << shift;
            pixel = faded;
        }
    }
}

/// Rounds each colour to what a texture of 16 bits keeps (5 bits of red and blue, 6 of green), up or down by an even
/// pattern, so that a soft gradient shows no steps once the game has stored it so.
void ditherTo565(Image& image) {
    constexpr int kPattern[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const auto round = [](std::uint32_t channel, std::uint32_t levels, double threshold) {
        const auto step = std::min<std::uint32_t>(levels, toUint(channel * levels / 255.0 + threshold));
        return (step * 255 + levels / 2) / levels;
    };
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t& pixel = image.at(x, y);
            const double threshold = (kPattern[y % 4][x % 4] + 0.5) / 16;
            pixel = (pixel & 0xFF000000) | round(pixel >> 16 & 0xFF, 31, threshold) << 16 |
                    round(pixel >> 8 & 0xFF, 63, threshold) << 8 | round(pixel & 0xFF, 31, threshold);
        }
    }
}

std::string fileEnding(const Node& still) {
    return (still.key == "plain" ? "" : "_" + still.key) + "." + still.text("format", "png");
}

}  // namespace

ArtPiece::ArtPiece(const Node& source, const PartKit& kit, const Node& palettes) : m_Source(source) {
    source.allowOnly({"path", "kit", "palette", "outline", "at", "scale", "part", "svg", "layers", "movies", "stills"});
    if (path().empty()) source.fail("the path is empty");
    m_Rig = std::make_shared<Rig>(source, kit, palettes);
    for (const Node& movie : source["movies"].entries()) {
        if (movie) movie.allowOnly({"frames", "once", "labels", "tracks", "layers", "palette"});
        std::shared_ptr<const Rig> rig = m_Rig;
        if (movie["layers"] || movie["palette"]) {
            Node root = source;
            if (movie["layers"]) root.put(movie["layers"]);
            if (movie["palette"])
                root.put({.kind = Node::kList, .key = "palette", .children = {source["palette"], movie["palette"]}});
            rig = std::make_shared<Rig>(root, kit, palettes);
        }
        m_Movies.push_back({movie.key, Motion(movie), rig});
    }
    for (const Node& still : source["stills"].entries()) {
        if (still) still.allowOnly({"movie", "frame", "scale", "area", "size", "focus", "fill", "format", "dither"});
        if (still["movie"] && !findMovie(still["movie"].text()))
            still.fail(fmt::format("there is no movie '{}'", still["movie"].text()));
        if (const std::string format = still.text("format", "png"); format != "png" && format != "jpg")
            still.fail("'format' is png or jpg");
    }
}

const ArtPiece::Movie* ArtPiece::findMovie(const std::string& name) const {
    const auto found = std::ranges::find(m_Movies, name, &Movie::name);
    return found == m_Movies.end() ? nullptr : &*found;
}

std::string ArtPiece::fingerprint() const {
    std::string text = json::stringify(m_Source.toValue());
    const auto addParts = [&](const Rig& rig) {
        for (const Rig::Layer& layer : rig.layers()) text += layer.markup;
    };
    addParts(*m_Rig);
    for (const Movie& movie : m_Movies) {
        if (movie.rig != m_Rig) addParts(*movie.rig);
    }
    // How a close-up is framed lies in no source, so a change to it must redraw the close-ups all the same.
    for (const Node& still : m_Source["stills"].entries()) {
        if (still && !still.text("focus", "").empty())
            text += fmt::format("close-up {} {} {}\n", kRoomAbove, kRoomBelow, kSideFade);
    }
    return text;
}

Image ArtPiece::paintStill(const Node& still) const {
    Image image = paintPose(still);
    if (still.flag("dither", false)) ditherTo565(image);
    return image;
}

Image ArtPiece::paintPose(const Node& still) const {
    const Movie rest{.rig = m_Rig};
    const Movie& movie = still["movie"] ? *findMovie(still["movie"].text()) : rest;
    const int frame = toInt(evaluateOr(still["frame"], 0));
    const std::vector<Stroke> strokes = movie.rig->pose(movie.motion, frame);

    if (still["size"]) {
        const std::vector<double> size = readNumbers(still["size"], 2);
        const Framing framing = frameStill(still, *movie.rig, movie.motion, frame, {size[0], size[1]});
        Image image = paintArea(moved(strokes, framing.scale), framing.area, still.where);
        if (!still.text("focus", "").empty()) fadeSides(image);
        return image;
    }
    const double scale = evaluateOr(still["scale"], 1);
    if (!still["area"]) return paintCutout(moved(strokes, scale), still.where).image;
    const std::vector<double> area = readNumbers(still["area"], 4);
    return paintArea(moved(strokes, scale), {area[0] * scale, area[1] * scale, area[2] * scale, area[3] * scale},
                     still.where);
}

Asset ArtPiece::buildLibrary() const {
    try {
        MovieBaker baker(where());
        for (const Movie& movie : m_Movies) baker.add(movie.name, *movie.rig, movie.motion);
        return baker.build("art/" + path() + ".zip");
    } catch (const std::invalid_argument& error) {
        m_Source.fail(error.what());
    }
}

std::vector<Asset> ArtPiece::build() const {
    std::vector<Asset> assets;
    if (!m_Movies.empty()) assets.push_back(buildLibrary());
    for (const Node& still : m_Source["stills"].entries()) {
        const Image image = paintStill(still);
        const std::string ending = fileEnding(still);
        assets.push_back(
            {"art/" + path() + ending, ending.ends_with("png") ? encodePng(image) : encodeJpeg(image, kJpegQuality)});
    }
    return assets;
}

std::vector<Image> ArtPiece::pictures(const std::string& view, double scale) const {
    if (const Node* still = m_Source["stills"].find(view)) return {paintStill(*still)};
    if (view.empty()) {
        const Rig& rig = m_Movies.empty() ? *m_Rig : *m_Movies.front().rig;
        return {paintCutout(moved(rig.pose({}, 0), scale), where()).image};
    }
    const Movie* movie = findMovie(view);
    if (!movie) return {};

    const int frames = movie->motion.frames();
    const int count = std::min(kStripFrames, frames);
    std::vector<std::vector<Stroke>> poses;
    Rect area;
    for (int i = 0; i < count; ++i) {
        poses.push_back(moved(movie->rig->pose(movie->motion, i * (frames - 1) / std::max(1, count - 1)), scale));
        area = area.united(paintCutout(poses.back(), where()).bounds());
    }
    std::vector<Image> strip;
    for (const auto& pose : poses) strip.push_back(paintArea(pose, area, where()));
    return strip;
}

}  // namespace driftkin::pack
