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
    return previous + std::remainder(angle - previous, 2 * std::numbers::pi);
}

Point scaleOf(const Matrix& m) {
    return {rounded(std::hypot(m.a, m.b)), rounded(std::hypot(m.c, m.d))};
}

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
    labels.try_emplace(0);
    tovin::LayerMold layer{.name = "labels"};
    for (auto label = labels.begin(); label != labels.end(); ++label) {
        const int end = std::next(label) == labels.end() ? motion.frames() : std::next(label)->first;
        layer.keyframes.push_back({.duration = end - label->first, .label = label->second});
    }
    return layer;
}

}  // namespace

std::string MovieBaker::imageOf(const Stroke& part, Point scale) {
    const auto [entry, isNew] =
        m_Images.try_emplace(fmt::format("{} {} {} {}", scale.x, scale.y, part.outline, *part.markup),
                             fmt::format("part {}", m_Images.size()));
    if (isNew) {
        Cutout cutout = paintCutout({{part.markup, Matrix().scale(scale.x, scale.y), 1, part.outline}}, m_Where);
        m_Library.addImage(entry->second, std::move(cutout.image), Point() - cutout.corner);
    }
    return entry->second;
}

void MovieBaker::add(const std::string& name, const Rig& rig, const Motion& motion) {
    const std::vector<Stroke> rest = rig.pose({}, 0);
    std::vector<std::vector<Stroke>> poses;
    for (int frame = 0; frame < motion.frames(); ++frame) poses.push_back(rig.pose(motion, frame));

    tovin::MovieMold movie{.id = name};
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const Point scale = scaleOf(rest[i].matrix);
        if (scale.x == 0 || scale.y == 0) throw SourceError(m_Where, "a layer rests at a scale of 0");
        if (std::ranges::none_of(poses, [&](const auto& pose) { return pose[i].alpha > 0; })) continue;

        const std::string image = imageOf(rest[i], scale);
        std::vector<KeyframeMold> frames;
        for (const auto& pose : poses) {
            frames.push_back(keyframeFor(pose[i], scale, frames.empty() ? KeyframeMold() : frames.back()));
            frames.back().ref = image;
        }
        movie.layers.push_back({.name = rig.layers()[rig.drawn()[i]].name, .keyframes = thinned(frames)});
    }
    if (movie.layers.empty() || !motion.labels().empty()) movie.layers.push_back(labelLayer(motion));
    m_Library.addMovie(std::move(movie));
}

}  // namespace driftkin::pack
