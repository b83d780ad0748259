/*
 * Reads, writes and measures movies, their layers and keyframes. The JSON and XML of a keyframe
 * share `writeContent`, which omits defaults that `fromJSON` then restores from a fresh mold.
 * Layers are checked as they are read, because `frames` and `keyframeForFrame` count on ascending
 * keyframes. `fillLabels` is a separate step that has to run before `labels` is used.
 */
#include "tovin/mold/MovieMold.h"

#include <fmt/format.h>

#include "platform/codec/DecodeError.h"
#include "tovin/mold/MoldFields.h"

namespace driftkin::tovin {
namespace {

// Keeps four decimals: 1.23456 becomes 12346 / 10000 = 1.2346.
double rounded(double value) {
    constexpr double kSteps = 10000;
    return roundHalfUp(value * kSteps) / kSteps;
}

// An absent pair leaves both numbers at the defaults they came with.
void readPair(const Value& object, const char* key, double& first, double& second) {
    if (!object.has(key)) return;
    const Value pair = object[key];
    // A plain 0 is also a null pointer constant and could match a lookup by text, so the index has
    // an explicit type.
    first = pair[std::size_t{0}].asNumber();
    second = pair[std::size_t{1}].asNumber();
}

void writePair(ValueMap& fields, const char* key, double first, double second, double usual) {
    // Both numbers are written as soon as one differs, since `readPair` expects two: scales of 1
    // and 2 give [1, 2].
    if (first != usual || second != usual) fields.set(key, listOf(rounded(first), rounded(second)));
}

/// Leaves out whatever has its default value.
void writeContent(ValueMap& fields, const KeyframeMold& keyframe) {
    // Written even when 0, because `fromJSON` requires it.
    fields.set("duration", keyframe.duration);
    // An empty keyframe shows nothing, so its placement is dropped and reads back as defaults. Its
    // label is still kept.
    if (!keyframe.isEmpty()) {
        fields.set("ref", keyframe.ref);
        writePair(fields, "loc", keyframe.x, keyframe.y, 0);
        writePair(fields, "scale", keyframe.scaleX, keyframe.scaleY, 1);
        writePair(fields, "skew", keyframe.skewX, keyframe.skewY, 0);
        writePair(fields, "pivot", keyframe.pivotX, keyframe.pivotY, 0);
        if (keyframe.alpha != 1) fields.set("alpha", rounded(keyframe.alpha));
        if (!keyframe.visible) fields.set("visible", false);
        if (!keyframe.tweened) fields.set("tweened", false);
        if (keyframe.ease != 0) fields.set("ease", rounded(keyframe.ease));
    }
    if (!keyframe.label.empty()) fields.set("label", keyframe.label);
}

}  // namespace

void KeyframeMold::rotate(double delta) {
    // Changing both skews by the same angle turns the content and keeps the difference between
    // them.
    skewX += delta;
    skewY += delta;
}

KeyframeMold KeyframeMold::fromJSON(const Value& object) {
    KeyframeMold mold;
    mold.index = require(object, "index").asInt();
    mold.duration = require(object, "duration").asInt();
    mold.ref = object["ref"].asText();
    readPair(object, "loc", mold.x, mold.y);
    readPair(object, "scale", mold.scaleX, mold.scaleY);
    readPair(object, "skew", mold.skewX, mold.skewY);
    readPair(object, "pivot", mold.pivotX, mold.pivotY);
    // The fallback is the mold's own value, so the defaults are stated in the struct alone.
    mold.alpha = optional(object, "alpha", mold.alpha).asNumber();
    mold.visible = optional(object, "visible", mold.visible).asBool();
    mold.ease = optional(object, "ease", mold.ease).asNumber();
    mold.tweened = optional(object, "tweened", mold.tweened).asBool();
    mold.label = object["label"].asText();
    return mold;
}

Value KeyframeMold::toJSON() const {
    ValueMap fields{{"index", index}};
    writeContent(fields, *this);
    return fields;
}

XmlNode KeyframeMold::toXML() const {
    ValueMap fields;
    writeContent(fields, *this);
    return xmlElement("kf", fields);
}

int LayerMold::frames() const {
    // The last keyframe ends the layer, as they ascend: index 10 with duration 5 gives 15 frames.
    return keyframes.empty() ? 0 : keyframes.back().index + keyframes.back().duration;
}

const KeyframeMold& LayerMold::keyframeForFrame(int frame) const {
    // Starting at 1 makes the first keyframe serve frames before it as well. With keyframes at 0,
    // 5 and 10, frame 7 stops at `next` = 2 and gives the one at 5.
    std::size_t next = 1;
    while (next < keyframes.size() && keyframes[next].index <= frame) ++next;
    return keyframes.at(next - 1);
}

void LayerMold::checkKeyframes() const {
    int earliest = 0;
    for (const KeyframeMold& keyframe : keyframes) {
        // The first test ensures an index of at least 0, so the subtraction cannot overflow, while
        // index + duration could. An index of 99,990 allows a duration of up to 10. Equal indexes
        // pass.
        if (keyframe.index < earliest || keyframe.duration < 0 || keyframe.duration > kMaxFrames - keyframe.index) {
            throw DecodeError(fmt::format("Layer '{}' has an invalid keyframe [index={} duration={}]", name,
                                          keyframe.index, keyframe.duration));
        }
        earliest = keyframe.index;
    }
}

LayerMold LayerMold::fromJSON(const Value& object) {
    LayerMold mold{.name = require(object, "name").asText(),
                   .keyframes = readList(require(object, "keyframes"), &KeyframeMold::fromJSON),
                   .flipbook = object.has("flipbook")};
    mold.checkKeyframes();
    return mold;
}

Value LayerMold::toJSON() const {
    ValueMap fields{{"name", name}, {"keyframes", listToJSON(keyframes)}};
    // Written only when true, because `fromJSON` looks at the presence of the key: a stored false
    // would read back as true.
    if (flipbook) fields.set("flipbook", true);
    return fields;
}

XmlNode LayerMold::toXML() const {
    ValueMap fields{{"name", name}};
    if (flipbook) fields.set("flipbook", true);
    return xmlElement("layer", fields, keyframes);
}

int MovieMold::frames() const {
    int longest = 0;
    for (const LayerMold& layer : layers) longest = std::max(longest, layer.frames());
    return longest;
}

void MovieMold::fillLabels() {
    // A flipbook plays its first layer alone, so its frames are that layer's, whatever the others hold.
    const int count = flipbook() ? layers.front().frames() : frames();
    // Clears labels from an earlier call, so running this again does not double them.
    labels.assign(count, {});
    if (count == 0) return;
    // In a movie of one frame, both labels go to the same entry.
    labels.front().emplace_back(kFirstFrameLabel);
    labels.back().emplace_back(kLastFrameLabel);
    for (const LayerMold& layer : layers) {
        for (const KeyframeMold& keyframe : layer.keyframes) {
            if (keyframe.label.empty()) continue;
            // This covers the layers a flipbook does not play, too: their labels must also fit
            // within the first layer's frames.
            if (keyframe.index < 0 || keyframe.index >= count) {
                throw DecodeError(fmt::format("Label '{}' lies outside movie '{}'", keyframe.label, id));
            }
            labels[keyframe.index].push_back(keyframe.label);
        }
    }
}

MovieMold MovieMold::scale(double factor) const {
    // Going through JSON drops `labels`, but also rounds to four decimals before multiplying:
    // 1.23456 doubled gives 2.4692.
    MovieMold copy = fromJSON(toJSON());
    for (LayerMold& layer : copy.layers) {
        for (KeyframeMold& keyframe : layer.keyframes) {
            // Only distances are multiplied; scales are ratios and skews are angles, so they stay
            // as they are.
            keyframe.x *= factor;
            keyframe.y *= factor;
            keyframe.pivotX *= factor;
            keyframe.pivotY *= factor;
        }
    }
    return copy;
}

MovieMold MovieMold::fromJSON(const Value& object) {
    return {.id = require(object, "id").asText(), .layers = readList(require(object, "layers"), &LayerMold::fromJSON)};
}

Value MovieMold::toJSON() const {
    return ValueMap{{"id", id}, {"layers", listToJSON(layers)}};
}

XmlNode MovieMold::toXML() const {
    return xmlElement("movie", {{"name", id}}, layers);
}

}  // namespace driftkin::tovin
