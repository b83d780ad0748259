#pragma once

#include "pack/common/Node.h"

namespace driftkin::pack {

/// How far a layer is from its rest, in its own axes.
struct Movement {
    Matrix matrix;
    /// Stands in for the layer's own.
    std::optional<double> alpha;
};

/// Keyframes for the layers of any rig, by their names.
class Motion {
public:
    /// One frame at rest.
    Motion() = default;
    explicit Motion(const Node& source);

    int frames() const { return m_Frames; }
    const std::map<int, std::string>& labels() const { return m_Labels; }
    /// `phase` puts the layer ahead by that share of a cycle.
    Movement movement(const std::string& layer, int frame, double phase) const;

private:
    enum Ease { kSmooth, kLinear, kOut, kStep };

    struct Channel {
        std::string property;
        /// Values by their time, from 0 to 1.
        std::map<double, double> keys;
        Ease ease = kSmooth;
        double repeat = 1;
        double phase = 0;

        double valueAt(double time) const;
    };

    void addTracks(const Node& tracks);
    void addTrack(const Node& track);

    int m_Frames = 1;
    bool m_Once = false;
    std::map<int, std::string> m_Labels;
    std::map<std::string, std::vector<Channel>> m_Tracks;
};

}  // namespace driftkin::pack
