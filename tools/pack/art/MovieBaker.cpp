/*
 * Samples every motion frame by frame and turns the resulting strokes into images and as few
 * keyframes as the tolerances allow. Building takes two passes: the first poses all movies and
 * counts how many of them show each part, and the second uses these counts to draw a movie either
 * as one picture or as a layer per part. Parts of equal look and scale share one image across
 * movies. The library is filled while building, so building a second time would claim the same
 * names again and throw.
 */
#include "pack/art/MovieBaker.h"

#include <cmath>
#include <numbers>

namespace driftkin::pack {
namespace {

using tovin::KeyframeMold;

/// A tweened value, and how far it may stray from the motion before it gets a keyframe of its own.
struct Property {
    double KeyframeMold::* field;
    double tolerance;
};

constexpr Property kProperties[] = {{&KeyframeMold::x, 0.3},        {&KeyframeMold::y, 0.3},
                                    {&KeyframeMold::scaleX, 0.006}, {&KeyframeMold::scaleY, 0.006},
                                    {&KeyframeMold::skewX, 0.008},  {&KeyframeMold::skewY, 0.008},
                                    {&KeyframeMold::alpha, 0.02}};

double rounded(double value) {
    constexpr double kSteps = 1000;
    return std::floor(value * kSteps + 0.5) / kSteps;
}

/// The same direction, no more than half a turn from `previous`.
double nearest(double angle, double previous) {
    // Without this, a tween across the half turn would spin the long way round: after 3.1, an
    // angle of -3.1 becomes about 3.18.
    return previous + std::remainder(angle - previous, 2 * std::numbers::pi);
}

Point scaleOf(const Matrix& m) {
    return {rounded(std::hypot(m.a, m.b)), rounded(std::hypot(m.c, m.d))};
}

// Splits the matrix into the values that a keyframe tweens. The image is already painted at
// drawnScale, so that is divided out: a stroke at 2.2 whose image was drawn at 2 gets 1.1. Scales
// come out positive, and a mirrored stroke shows as skews half a turn apart. drawnScale must not
// be 0, which pose makes sure of.
KeyframeMold keyframeFor(const Stroke& stroke, Point drawnScale, const KeyframeMold& previous) {
    const Matrix& m = stroke.matrix;
    KeyframeMold key{.duration = 1,
                     .x = m.tx,
                     .y = m.ty,
                     .scaleX = std::hypot(m.a, m.b) / drawnScale.x,
                     .scaleY = std::hypot(m.c, m.d) / drawnScale.y,
                     .skewX = nearest(std::atan2(-m.c, m.d), previous.skewX),
                     .skewY = nearest(std::atan2(m.b, m.a), previous.skewY),
                     .alpha = clampTo(stroke.alpha, 0.0, 1.0)};
    for (const Property& property : kProperties) key.*property.field = rounded(key.*property.field);
    return key;
}

// Tells whether a straight line between two frames passes near enough to those in between, for all
// properties at once. With x at 0, 1.2 and 2 the line gives 1 in the middle, which is 0.2 off and
// fits; 1.4 would not. It needs from < to.
bool tweenFits(const std::vector<KeyframeMold>& frames, std::size_t from, std::size_t to) {
    for (const auto& [field, tolerance] : kProperties) {
        const double start = frames[from].*field;
        const double step = (frames[to].*field - start) / static_cast<double>(to - from);
        for (std::size_t i = from + 1; i < to; ++i) {
            if (std::abs(start + step * static_cast<double>(i - from) - frames[i].*field) > tolerance) return false;
        }
    }
    return true;
}

/// Keeps the frames that tweening would not give.
std::vector<KeyframeMold> thinned(const std::vector<KeyframeMold>& frames) {
    std::vector<KeyframeMold> keys;
    // Stretches each tween until the next frame would no longer fit. With x at 0, 1, 2, 3, 0 the
    // keyframes fall on frames 0, 3 and 4, with durations 3, 1 and 1. The last frame gets a
    // keyframe of its own, as the tween before it needs a value to end on, and the durations add
    // up to the number of frames.
    for (std::size_t from = 0, to = 1; from < frames.size(); from = to++) {
        while (to + 1 < frames.size() && tweenFits(frames, from, to + 1)) ++to;
        keys.push_back(frames[from]);
        keys.back().duration = static_cast<int>(to - from);
    }
    return keys;
}

/// An empty layer as long as the movie, which carries its labels.
tovin::LayerMold labelLayer(const Motion& motion) {
    std::map<int, std::string> labels = motion.labels();
    // The layer has to start at frame 0 even if the first label comes later: a label at 10 in a
    // movie of 30 frames gives keyframes of 10 and 20 frames. A label already at 0 is kept.
    labels.try_emplace(0);
    tovin::LayerMold layer{.name = "labels"};
    for (auto label = labels.begin(); label != labels.end(); ++label) {
        const int end = std::next(label) == labels.end() ? motion.frames() : std::next(label)->first;
        layer.keyframes.push_back({.duration = end - label->first, .label = label->second});
    }
    return layer;
}

/// What tells one part's image from another's.
std::string partKey(const Stroke& part, Point scale) {
    // Position, rotation and alpha are left out, because keyframes carry them; parts that differ
    // in nothing else share an image.
    return fmt::format("{} {} {} {}", scale.x, scale.y, part.outline, *part.markup);
}

bool sameStroke(const Stroke& a, const Stroke& b) {
    return a.markup == b.markup && a.matrix == b.matrix && a.alpha == b.alpha && a.outline == b.outline;
}

bool isStill(const std::vector<std::vector<Stroke>>& poses) {
    return std::ranges::all_of(
        poses, [&](const std::vector<Stroke>& pose) { return std::ranges::equal(pose, poses.front(), sameStroke); });
}

}  // namespace

std::string MovieBaker::imageOf(const Stroke& part, Point scale) {
    // The size is read before the entry goes in, so the names run "part 0", "part 1" and so on.
    // They share the library's names with the movies, so a movie must not be called the same.
    const auto [entry, isNew] = m_Images.try_emplace(partKey(part, scale), fmt::format("part {}", m_Images.size()));
    if (isNew) {
        Cutout cutout = paintCutout({{part.markup, Matrix().scale(scale.x, scale.y), 1, part.outline}}, m_Where);
        // The origin is where the part's own zero point lies in the image: a corner at {-12, -20}
        // gives {12, 20}. The keyframes' x and y can then be taken straight from the matrix.
        m_Library.addImage(entry->second, std::move(cutout.image), Point() - cutout.corner);
    }
    return entry->second;
}

void MovieBaker::add(const std::string& name, const Rig& rig, const Motion& motion) {
    m_Movies.push_back({name, {&rig, &motion}});
}

MovieBaker::Posed MovieBaker::pose(const std::string& name, const Rig& rig, const Motion& motion,
                                   const Location& where) {
    // An empty motion moves nothing, so this is the rig at rest. Stroke i of the rest and of each
    // pose must be the same part, since the index is used across them.
    Posed movie{.name = name, .rig = &rig, .motion = &motion, .rest = rig.pose({}, 0), .poses = {}, .shown = {}};
    for (int frame = 0; frame < motion.frames(); ++frame) movie.poses.push_back(rig.pose(motion, frame));
    for (std::size_t i = 0; i < movie.rest.size(); ++i) {
        const Point scale = scaleOf(movie.rest[i].matrix);
        // keyframeFor divides by this scale. It is already rounded, so a scale below 0.0005 is
        // refused as well.
        if (scale.x == 0 || scale.y == 0) throw SourceError(where, "a layer rests at a scale of 0");
        if (std::ranges::any_of(movie.poses, [&](const auto& pose) { return pose[i].alpha > 0; })) {
            movie.shown.push_back(i);
        }
    }
    return movie;
}

/// A movie that never moves, and none of whose parts another movie shows, is drawn as one picture: that takes less
/// room than its parts, which overlap, and fewer quads, and it looks the same. The parts of a movie that another
/// shows too stay apart, so that the two share their images.
bool MovieBaker::bakesWhole(const Posed& movie, const std::map<std::string, int>& showings) const {
    if (movie.shown.empty() || !isStill(movie.poses)) return false;
    return std::ranges::all_of(movie.shown, [&](std::size_t i) {
        // The count is of movies, not of uses: a part that appears twice in a single movie still
        // counts as 1. Each shown part was counted in build, so the lookup finds it.
        return showings.at(partKey(movie.rest[i], scaleOf(movie.rest[i].matrix))) == 1;
    });
}

tovin::MovieMold MovieBaker::inLayers(const Posed& movie) {
    tovin::MovieMold mold{.id = movie.name};
    for (const std::size_t i : movie.shown) {
        const Point scale = scaleOf(movie.rest[i].matrix);
        const std::string image = imageOf(movie.rest[i], scale);
        std::vector<KeyframeMold> frames;
        for (const auto& pose : movie.poses) {
            // The frames must be taken in order, because each one's angles are chosen to lie near
            // those of the frame before.
            frames.push_back(keyframeFor(pose[i], scale, frames.empty() ? KeyframeMold() : frames.back()));
            frames.back().ref = image;
        }
        mold.layers.push_back({.name = movie.rig->layers()[movie.rig->drawn()[i]].name, .keyframes = thinned(frames)});
    }
    return mold;
}

tovin::MovieMold MovieBaker::whole(const Posed& movie) {
    std::vector<Stroke> strokes;
    for (const std::size_t i : movie.shown) strokes.push_back(movie.poses.front()[i]);
    const std::string image = fmt::format("part {}", m_Images.size());
    // Nothing looks this entry up; it moves the count on, so that the next image gets another
    // number. Its key cannot match a part's key, which starts with a number.
    m_Images.emplace("whole " + movie.name, image);
    Cutout cutout = paintCutout(strokes, m_Where);
    m_Library.addImage(image, std::move(cutout.image), Point() - cutout.corner);
    // The strokes were painted where the movie has them, so the keyframe needs no position or
    // scale of its own.
    return {.id = movie.name,
            .layers = {{.name = movie.name, .keyframes = {{.duration = movie.motion->frames(), .ref = image}}}}};
}

Asset MovieBaker::build(const std::string& path) {
    std::vector<Posed> movies;
    std::map<std::string, int> showings;
    for (const auto& [name, source] : m_Movies) {
        movies.push_back(pose(name, *source.first, *source.second, m_Where));
        // A set, so that a part used twice in this movie adds only 1 to its count.
        std::set<std::string> keys;
        for (const std::size_t i : movies.back().shown) {
            keys.insert(partKey(movies.back().rest[i], scaleOf(movies.back().rest[i].matrix)));
        }
        for (const std::string& key : keys) ++showings[key];
    }
    for (const Posed& movie : movies) {
        tovin::MovieMold mold = bakesWhole(movie, showings) ? whole(movie) : inLayers(movie);
        // The library refuses a movie without layers, so one that shows nothing still gets this
        // layer and keeps its length.
        if (mold.layers.empty() || !movie.motion->labels().empty()) mold.layers.push_back(labelLayer(*movie.motion));
        m_Library.addMovie(std::move(mold));
    }
    return m_Library.build(path);
}

}  // namespace driftkin::pack
