/*
 * Renders a Score into samples and encodes them as Ogg Vorbis. synthesise() lets mixTracks() add
 * the notes of each track into a buffer, apply its echo and fold it into the mix; then it trims,
 * scales and fades the result. One noise generator serves all tracks and starts from its default
 * seed on each call, so the order of the notes decides which noise each one gets.
 */
#include "pack/sound/Synthesiser.h"

#include <sndfile.h>

#include <numbers>
#include <random>

#include "platform/io/Files.h"

namespace driftkin::pack {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kSampleTime = 1.0 / kSampleRate;
/// Pitch and cutoff move slowly enough to be worked out once for this many samples.
constexpr int kControlBlock = 32;
/// Leaves room for the overshoot of the lossy encoding.
constexpr double kHighestPeak = 0.75;
/// As a share of the peak.
constexpr double kInaudible = 0.003;
constexpr double kLoudnessWindow = 0.2;
constexpr double kFadeIn = 0.002;
constexpr double kFadeOut = 0.01;

int samplesIn(double seconds) {
    return toInt(roundHalfUp(seconds * kSampleRate));
}

/// Rounds off a wave's jump, whose sharp corner would otherwise sound as false tones.
double jumpCorrection(double phase, double step) {
    // Acts only within one sample of the jump, where `step` is the part of a turn that a sample
    // covers. It is -1 just after the jump and nears 1 just before it, so sawAt() passes through 0
    // there instead of leaping from 1 to -1.
    if (phase < step) return -std::pow(phase / step - 1, 2);
    if (phase > 1 - step) return std::pow((phase - 1) / step + 1, 2);
    return 0;
}

double sawAt(double phase, double step) {
    // Callers add half turns and a bend that can be negative; floor() brings either back into 0 to
    // 1.
    phase -= std::floor(phase);
    return 2 * phase - 1 - jumpCorrection(phase, step);
}

/// `phase` and its `step` for each sample count in turns.
double waveAt(Instrument::Wave wave, double phase, double step, std::minstd_rand& noise) {
    switch (wave) {
        case Instrument::kSine: return std::sin(kTurn * phase);
        // Starts at 0 and rises like the sine: 1 at a quarter turn, -1 at three quarters.
        case Instrument::kTriangle: return 1 - 4 * std::abs(phase + 0.25 - std::floor(phase + 0.25) - 0.5);
        // Two saws half a turn apart differ by a constant. At phase 0.25 that is 0.5 - -0.5 = 1,
        // and at 0.75 it is -1, with both jumps already rounded off.
        case Instrument::kSquare: return sawAt(phase + 0.5, step) - sawAt(phase, step);
        case Instrument::kSaw: return sawAt(phase + 0.5, step);
        case Instrument::kNoise: break;
    }
    return 2.0 * static_cast<double>(noise()) / std::minstd_rand::max() - 1;
}

/// A two-pole filter that stays stable while its cutoff moves.
class SweptFilter {
public:
    explicit SweptFilter(const Instrument& instrument)
        : m_Kind(instrument.filter), m_Damping(1 / instrument.resonance) {}

    // Has to be called before the first pass(), since a gain of 0 lets nothing into the band and
    // low outputs. The cutoff must be below half the sample rate, where the tangent runs off to
    // infinity.
    void tune(double cutoffHz) { m_Gain = std::tan(std::numbers::pi * cutoffHz * kSampleTime); }

    double pass(double input) {
        // Solves for the high output from the input and the two stored states, so that all three
        // outputs agree within the same sample. The states move on only after the outputs are
        // worked out.
        const double high = (input - (m_Damping + m_Gain) * m_Band - m_Low) / (1 + m_Gain * (m_Damping + m_Gain));
        const double band = m_Gain * high + m_Band;
        const double low = m_Gain * band + m_Low;
        m_Band = band + m_Gain * high;
        m_Low = low + m_Gain * band;
        return m_Kind == Instrument::kLowPass ? low : m_Kind == Instrument::kBandPass ? band : high;
    }

private:
    Instrument::Filter m_Kind;
    double m_Damping;
    double m_Gain = 0;
    double m_Band = 0;
    double m_Low = 0;
};

double frequencyAt(const Instrument& instrument, const Note& note, double time) {
    // The slide is complete when the note ends and holds through the release. With pitch 69 and a
    // slide of 12, the note goes from 440 Hz to 880 Hz.
    const double pitch = note.pitch + instrument.slide * std::min(time / note.length, 1.0) +
                         instrument.vibratoDepth * std::sin(kTurn * instrument.vibratoHz * time);
    return 440 * std::exp2((pitch - 69) / 12);
}

double cutoffAt(const Instrument& instrument, const Note& note, double time) {
    // Moves by equal ratios rather than equal steps: from 200 Hz to 800 Hz, it is at 400 Hz
    // halfway.
    return instrument.cutoffFromHz *
           std::pow(instrument.cutoffToHz / instrument.cutoffFromHz, std::min(time / note.length, 1.0));
}

/// The level after the attack and during the release, to be multiplied with the decay.
double gateAt(const Instrument& instrument, const Note& note, double time) {
    if (time < instrument.attack && time < note.length) return time / instrument.attack;
    if (time <= note.length) return 1;
    const double left = std::max(1 - (time - note.length) / instrument.release, 0.0);
    // The release starts from the level that the attack reached, which avoids a leap in short
    // notes: 0.002 s with an attack of 0.004 s releases from 0.5. Halfway through the release a
    // quarter of that is left.
    return std::min(note.length / instrument.attack, 1.0) * left * left;
}

void addNote(const Instrument& instrument, const Note& note, std::minstd_rand& noise, Samples& track) {
    const int first = samplesIn(note.start);
    const int count = samplesIn(note.length + instrument.release);
    // Only ever grows, as an earlier note may ring longer. The pointer below must be taken
    // afterwards, because resizing can move the samples.
    track.resize(std::max<std::size_t>(track.size(), first + count));
    float* const out = track.data() + first;

    const bool filtered = instrument.filter != Instrument::kNoFilter;
    // Multiplied up over `decay` seconds this comes to 0.05, the twentieth that Instrument
    // promises.
    const double decayPerSample = std::pow(0.05, kSampleTime / instrument.decay);
    SweptFilter filter(instrument);
    double phase = 0;
    double step = 0;
    double undecayed = 1;
    for (int i = 0; i < count; ++i) {
        const double time = i * kSampleTime;
        // Holds for the first sample too, so the step and the filter are set before they are used.
        if (i % kControlBlock == 0) {
            step = frequencyAt(instrument, note, time) * kSampleTime;
            if (filtered) filter.tune(cutoffAt(instrument, note, time));
        }
        if (time > instrument.attack) undecayed *= decayPerSample;
        const double level = instrument.sustain + (1 - instrument.sustain) * undecayed;
        const double bend =
            instrument.fmDepth > 0 ? instrument.fmDepth * level * std::sin(kTurn * phase * instrument.fmRatio) : 0;
        // The bend is in radians and the phase in turns, hence the division.
        const double value = waveAt(instrument.wave, phase + bend / kTurn, step, noise);
        out[i] += static_cast<float>((filtered ? filter.pass(value) : value) * level * gateAt(instrument, note, time));
        // Adding up steps keeps the wave unbroken when the frequency changes; time multiplied by
        // frequency would make it leap.
        phase += step;
    }
}

void addEcho(Samples& samples, double delaySeconds, double feedback) {
    const auto delay = static_cast<std::size_t>(samplesIn(delaySeconds));
    // The number of repeats until the echo is inaudible: a feedback of 0.5 gives 8.38, so 9. The
    // buffer grows to hold them all.
    const int repeats = toInt(std::ceil(std::log(kInaudible) / std::log(feedback)));
    samples.resize(samples.size() + delay * repeats);
    // Running forwards reads samples that already hold their own echo, and this is what makes the
    // echo repeat.
    for (std::size_t i = delay; i < samples.size(); ++i)
        samples[i] += static_cast<float>(feedback) * samples[i - delay];
}

Samples mixTracks(const Score& score) {
    const auto loop = static_cast<std::size_t>(samplesIn(score.loopLength));
    Samples mix(loop);
    std::minstd_rand noise;
    for (const Track& track : score.tracks) {
        Samples samples;
        for (const Note& note : track.notes) addNote(track.instrument, note, noise, samples);
        if (track.echoFeedback > 0) addEcho(samples, track.echoDelay, track.echoFeedback);
        if (loop == 0) mix.resize(std::max(mix.size(), samples.size()));
        // In a loop of 10 s, what sounds at 10.5 s is added at 0.5 s. For a sound that plays once
        // the mix is at least as long as the track, so nothing wraps.
        for (std::size_t i = 0; i < samples.size(); ++i)
            mix[i % mix.size()] += static_cast<float>(track.gain) * samples[i];
    }
    return mix;
}

double peakOf(const Samples& samples) {
    // Needs at least one sample. Score::read() sees to that by refusing a phrase without notes.
    const auto [lowest, highest] = std::ranges::minmax(samples);
    return std::max(-lowest, highest);
}

/// The root mean square of the loudest stretch.
double loudestLevel(const Samples& samples) {
    const auto window = static_cast<std::size_t>(samplesIn(kLoudnessWindow));
    double energy = 0;
    double most = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        energy += samples[i] * samples[i];
        // Keeps a running sum over the last 0.2 s by dropping the sample that leaves the window. A
        // shorter sound is still divided by the whole window, so 0.1 s at a steady 1 counts as
        // 0.71.
        if (i >= window) energy -= samples[i - window] * samples[i - window];
        most = std::max(most, energy);
    }
    return std::sqrt(most / static_cast<double>(window));
}

/// The player starts a loop again a frame after it ended, so a loop too must meet silence without a click.
void fadeEdges(Samples& samples) {
    // Given a reverse iterator, the same steps fade the end. The outermost sample is multiplied by
    // 0.
    const auto fade = [&](auto edge, double seconds) {
        const int count = std::min(samplesIn(seconds), toInt(samples.size()));
        for (int i = 0; i < count; ++i) edge[i] *= static_cast<float>(i) / static_cast<float>(count);
    };
    fade(samples.begin(), kFadeIn);
    fade(samples.rbegin(), kFadeOut);
}

}  // namespace

Samples synthesise(const Score& score) {
    Samples mix = mixTracks(score);
    const double peak = peakOf(mix);
    // Silence would otherwise lead to a division by 0 below. The trimming that follows leaves
    // loops alone, because their length has to stay as it is.
    if (peak == 0) return mix;

    while (score.loopLength == 0 && std::abs(mix.back()) < peak * kInaudible) mix.pop_back();
    // The smaller gain wins. At -17 dB the target is 0.141; with a loudest level of 0.2 and a peak
    // of 0.9, the choice is between 0.71 and 0.83, so 0.71 is used.
    const double gain = std::min(std::pow(10, score.loudness / 20) / loudestLevel(mix), kHighestPeak / peak);
    for (float& sample : mix) sample *= static_cast<float>(gain);
    fadeEdges(mix);
    return mix;
}

Bytes encodeOgg(const Samples& samples) {
    // The encoder keeps each write on its stack.
    constexpr sf_count_t kWriteBlock = 4096;

    const std::string path = Files::createTemporary();
    SF_INFO format{};
    format.samplerate = kSampleRate;
    format.channels = 1;
    format.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &format);
    bool written = file != nullptr;
    for (sf_count_t done = 0; written && done < std::ssize(samples); done += kWriteBlock) {
        const sf_count_t count = std::min<sf_count_t>(kWriteBlock, std::ssize(samples) - done);
        written = sf_write_float(file, samples.data() + done, count) == count;
    }
    // Closing can fail as well, and this counts as a failed write.
    if (file && sf_close(file) != 0) written = false;

    Bytes bytes = Files::read(path);
    // Removed before the throw, so that a failed encoding leaves no temporary file behind.
    Files::remove(path);
    if (!written) throw IoError("Cannot write an Ogg file to " + path);
    return bytes;
}

}  // namespace driftkin::pack
