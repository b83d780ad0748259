/*
 * Reads keyframed motion from a description and tells how far a layer has moved at a given frame.
 * Reading turns each property of a track into a channel of keys over a cycle from 0 to 1, with the
 * track's ease, repeat and phase copied into it. A query maps the frame to a time in the cycle,
 * asks each channel of the layer for its value there, and folds the values into one matrix and an
 * optional alpha.
 */
#include "pack/art/Motion.h"

#include <cmath>
#include <numbers>

#include "pack/ui/Arithmetic.h"

namespace driftkin::pack {
namespace {

constexpr int kMostFrames = 2000;

/// A list is spread evenly over the cycle; a map gives each value's time in percent.
std::map<double, double> readKeys(const Node& source) {
    // Three listed values land at 0, 0.5 and 1. A single one lands at 0, where the maximum avoids
    // a division by zero.
    std::map<double, double> keys;
    if (source.isMap()) {
        for (const Node& key : source.entries()) keys[Node::ofText(key.key, key.where).number() / 100] = evaluate(key);
    } else {
        const std::vector<Node> values = source.oneOrMany();
        for (std::size_t i = 0; i < values.size(); ++i)
            keys[i / std::max(1.0, values.size() - 1.0)] = evaluate(values[i]);
    }
    // valueAt reads a key without checking that there is one, so a channel must not be empty.
    if (keys.empty()) source.fail(fmt::format("'{}' has no keys", source.key));
    return keys;
}

}  // namespace

Motion::Motion(const Node& source)
    : m_Frames(toInt(evaluateOr(source["frames"], 1))), m_Once(source.flag("once", false)) {
    if (m_Frames < 1 || m_Frames > kMostFrames) source.fail(fmt::format("a movie has 1 to {} frames", kMostFrames));
    // A movie of one frame has ended as soon as it starts, whatever plays inside it.
    if (m_Once && m_Frames < 2) source.fail("a movie that plays once needs 2 frames or more");
    for (const Node& label : source["labels"].entries()) {
        if (label.integer() < 0 || label.integer() >= m_Frames)
            label.fail(fmt::format("the label '{}' is outside the movie", label.key));
        if (!m_Labels.emplace(label.integer(), label.key).second) label.fail("the frame has a label already");
    }
    addTracks(source["tracks"]);
}

// A list holds further groups of tracks, so a layer may be named more than once. Its channels then
// add up, each with the ease, repeat and phase of its own track.
void Motion::addTracks(const Node& tracks) {
    for (const Node& child : tracks.children) tracks.isList() ? addTracks(child) : addTrack(child);
}

void Motion::addTrack(const Node& track) {
    track.allowOnly({"x", "y", "rotate", "scale", "scaleX", "scaleY", "alpha", "ease", "repeat", "phase"});
    const std::map<std::string, Ease> kEases{{"smooth", kSmooth}, {"linear", kLinear}, {"out", kOut}, {"step", kStep}};
    const auto ease = kEases.find(track.text("ease", "smooth"));
    if (ease == kEases.end()) track.fail("'ease' is one of smooth, linear, out and step");

    for (const Node& entry : track.entries()) {
        if (entry.key == "ease" || entry.key == "repeat" || entry.key == "phase") continue;
        m_Tracks[track.key].push_back(
            {entry.key, readKeys(entry), ease->second, evaluateOr(track["repeat"], 1), evaluateOr(track["phase"], 0)});
    }
}

double Motion::Channel::valueAt(double time) const {
    // This is the first key after the time. Before the first key and after the last one, the
    // nearest value holds.
    const auto next = keys.upper_bound(time);
    if (next == keys.begin()) return next->second;
    const auto last = std::prev(next);
    if (next == keys.end() || ease == kStep) return last->second;

    double share = (time - last->first) / (next->first - last->first);
    // A quarter of the way becomes about 0.15 when smooth; half of the way becomes 0.75 with kOut.
    if (ease == kSmooth) share = (1 - std::cos(share * std::numbers::pi)) / 2;
    if (ease == kOut) share = 1 - (1 - share) * (1 - share);
    return std::lerp(last->second, next->second, share);
}

Movement Motion::movement(const std::string& layer, int frame, double phase) const {
    const auto track = m_Tracks.find(layer);
    if (track == m_Tracks.end()) return {};

    // A loop of 4 frames samples 0, 0.25, 0.5 and 0.75, since the first frame follows again.
    // Played once, the 4 frames run 0, 1/3, 2/3 and 1, so the last one reaches the end.
    const double cycle = frame / std::max(1.0, m_Once ? m_Frames - 1.0 : m_Frames);
    Point offset;
    Point scale{1, 1};
    double degrees = 0;
    Movement result;
    for (const Channel& channel : track->second) {
        double time = cycle * channel.repeat + channel.phase + phase;
        // The floor also brings a negative time into range: -0.25 becomes 0.75. A single pass is
        // not wrapped, or its last frame at time 1 would fall back to 0.
        if (!m_Once || channel.repeat != 1) time -= std::floor(time);
        const double value = channel.valueAt(time);
        const std::string& property = channel.property;
        if (property == "x") offset.x += value;
        if (property == "y") offset.y += value;
        if (property == "rotate") degrees += value;
        if (property == "scale" || property == "scaleX") scale.x *= value;
        if (property == "scale" || property == "scaleY") scale.y *= value;
        if (property == "alpha") result.alpha = result.alpha.value_or(1) * value;
    }
    // Translating last keeps the offset from being scaled or turned.
    result.matrix.scale(scale.x, scale.y).rotate(degrees * std::numbers::pi / 180).translate(offset.x, offset.y);
    return result;
}

}  // namespace driftkin::pack
