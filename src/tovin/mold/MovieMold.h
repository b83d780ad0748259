#pragma once

#include "platform/codec/XmlNode.h"
#include "platform/core/Core.h"

// The description of a movie. Molds are plain values, so they can be used on any thread.

namespace driftkin::tovin {

inline constexpr char kFirstFrameLabel[] = "tovin.movie.FIRST_FRAME";
inline constexpr char kLastFrameLabel[] = "tovin.movie.LAST_FRAME";

/// What a layer shows, and where, for a run of frames.
struct KeyframeMold {
    int index = 0;
    int duration = 0;
    /// An image or a movie of the same library; without one the keyframe is empty.
    std::string ref = {};
    std::string label = {};
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    /// In radians. Equal skews are a rotation.
    double skewX = 0;
    double skewY = 0;
    /// Takes the place of an image's origin.
    double pivotX = 0;
    double pivotY = 0;
    double alpha = 1;
    bool visible = true;
    /// Moves towards the next keyframe; the pivot does not.
    bool tweened = true;
    /// From -1 (starts fast) to 1 (starts slowly).
    double ease = 0;

    bool isEmpty() const { return ref.empty(); }
    double rotation() const { return skewX; }
    void rotate(double delta);

    static KeyframeMold fromJSON(const Value& object);
    Value toJSON() const;
    XmlNode toXML() const;

    bool operator==(const KeyframeMold&) const = default;
};

/// One depth of a movie: its keyframes in ascending order.
struct LayerMold {
    /// No layer is longer; it bounds what a damaged file can make the loader allocate.
    static constexpr int kMaxFrames = 100'000;

    std::string name = {};
    std::vector<KeyframeMold> keyframes = {};
    bool flipbook = false;

    int frames() const;
    /// Throws `std::out_of_range` for a layer without keyframes.
    const KeyframeMold& keyframeForFrame(int frame) const;
    /// Throws `DecodeError` for a keyframe that is out of order or out of range.
    void checkKeyframes() const;

    static LayerMold fromJSON(const Value& object);
    Value toJSON() const;
    XmlNode toXML() const;

    bool operator==(const LayerMold&) const = default;
};

/// An animated symbol: its layers from back to front.
struct MovieMold {
    std::string id = {};
    std::vector<LayerMold> layers = {};
    /// By frame, once `fillLabels` has run.
    std::vector<std::vector<std::string>> labels = {};

    int frames() const;
    /// A flipbook shows its first layer alone.
    bool flipbook() const { return !layers.empty() && layers.front().flipbook; }
    /// One entry for each frame that the movie plays. Throws `DecodeError` for a label beyond the last of them.
    void fillLabels();
    /// A copy without labels, whose positions and pivots are multiplied.
    MovieMold scale(double factor) const;

    static MovieMold fromJSON(const Value& object);
    Value toJSON() const;
    XmlNode toXML() const;

    bool operator==(const MovieMold&) const = default;
};

}  // namespace driftkin::tovin
