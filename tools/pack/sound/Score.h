#pragma once

#include "pack/common/Node.h"

namespace driftkin::pack {

/// How the notes of a track sound. Times are in seconds, and pitches in semitones.
struct Instrument {
    enum Wave { kSine, kTriangle, kSquare, kSaw, kNoise };
    enum Filter { kNoFilter, kLowPass, kBandPass, kHighPass };

    Wave wave = kSine;
    /// A second oscillator that bends the first one's phase, less and less as the note dies away.
    double fmRatio = 1;
    double fmDepth = 0;

    double attack = 0.004;
    /// How long the level takes to come within a twentieth of `sustain`.
    double decay = 0.3;
    double sustain = 0;
    double release = 0.05;

    /// How far the pitch moves while the note is held.
    double slide = 0;
    double vibratoHz = 0;
    double vibratoDepth = 0;

    Filter filter = kNoFilter;
    double cutoffFromHz = 0;
    double cutoffToHz = 0;
    double resonance = 0.7;
};

struct Note {
    double start = 0;
    double length = 0;
    /// 69 is the A of 440 Hz.
    double pitch = 0;
};

struct Track {
    Instrument instrument;
    std::vector<Note> notes;
    double gain = 1;
    double echoDelay = 0;
    double echoFeedback = 0;
};

/// One sound effect or piece of music, as its description gives it.
struct Score {
    std::vector<Track> tracks;
    /// 0 for a sound that plays once.
    double loopLength = 0;
    /// The level wanted for the loudest moment, in decibels below full scale.
    double loudness = 0;

    /// Takes a description whose templates are written out. Throws `SourceError`.
    static Score read(const Node& source);
};

}  // namespace driftkin::pack
