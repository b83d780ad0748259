/*
 * Renders small scores written as YAML text and measures the samples, then builds the game's real
 * sound content and measures that too. The synthesiser tests compare the amplitude of single
 * frequencies or the mean level of a stretch with values worked out by hand, and expect mistakes
 * in a score to be named. The content test decodes the finished Ogg files instead of using the raw
 * samples, so that what the encoder changes is measured as well.
 */
#include "pack/sound/Synthesiser.h"

#include <sndfile.h>

#include <numbers>
#include <span>

#include "pack/sound/SoundJobs.h"
#include "platform/io/Files.h"

namespace driftkin::pack {
namespace {

using testing::HasSubstr;

Samples play(const std::string& yaml) {
    return synthesise(Score::read(Node::parse(yaml, "test.yaml")));
}

// Both values are in seconds. The stretch must lie inside the samples, because subspan does not
// check its bounds.
std::span<const float> stretch(const Samples& samples, double from, double seconds) {
    return std::span(samples).subspan(toInt(from * kSampleRate), toInt(seconds * kSampleRate));
}

/// The amplitude of one frequency.
double strength(std::span<const float> samples, double hz) {
    // Correlates the samples with a cosine and a sine, so the phase of the tone does not matter.
    // Doubling and dividing by the count makes a steady sine of amplitude 0.1 give 0.1, as long as
    // the stretch holds many cycles.
    double real = 0;
    double imaginary = 0;
    for (int i = 0; i < std::ssize(samples); ++i) {
        real += samples[i] * std::cos(2 * std::numbers::pi * hz * i / kSampleRate);
        imaginary += samples[i] * std::sin(2 * std::numbers::pi * hz * i / kSampleRate);
    }
    return 2 * std::hypot(real, imaginary) / static_cast<double>(samples.size());
}

// Mean power relative to 1: a sine of amplitude 0.1 has a mean square of 0.005, about -23 dB.
// Digital silence gives minus infinity, and an empty stretch has no meaningful result.
double decibels(std::span<const float> samples) {
    double energy = 0;
    for (const float sample : samples) energy += sample * sample;
    return 10 * std::log10(energy / static_cast<double>(samples.size()));
}

Samples decode(const Bytes& ogg) {
    const std::string path = Files::inStorage("decoded.ogg");
    Files::write(path, ogg);
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // One float for each frame fits mono files, where a frame is a single sample.
    Samples samples(info.frames);
    sf_read_float(file, samples.data(), info.frames);
    sf_close(file);
    return samples;
}

TEST(Synthesiser, NotesAndPatternsSoundAtTheirPitchAndLoudness) {
    // Both spellings must give the same three tones. The chord has two notes, so the pattern's 3
    // wraps round to the first one an octave higher: A4, Db5 (the same pitch as C#5), A5.
    for (const std::string part : {"notes: A4 C#5 A5", "pattern: 1 2 3"}) {
        const Samples samples = play(
            "{step: 0.5, loudness: -23, chords: 'A4+Db5:3', tracks: [{sustain: 1, release: 0.001, " + part + "}]}");
        double start = 0.1;
        for (const double hz : {440.0, 554.37, 880.0}) {
            // The windows start at 0.1, 0.6 and 1.1 s, inside each half-second step and clear of
            // its edges. A sine at -23 dB has an amplitude of 0.1.
            EXPECT_NEAR(strength(stretch(samples, std::exchange(start, start + 0.5), 0.3), hz), 0.1, 0.002) << part;
        }
    }
}

TEST(Synthesiser, AFilterTakesTheOvertonesAway) {
    const auto tenthHarmonic = [](const std::string& filter) {
        const Samples samples = play("{step: 1, tracks: [{wave: saw, notes: A3, sustain: 1" + filter + "}]}");
        // Dividing by the fundamental cancels the overall loudness.
        return strength(stretch(samples, 0.2, 0.5), 2200) / strength(stretch(samples, 0.2, 0.5), 220);
    };
    // The tenth harmonic of a saw has a tenth of the fundamental's amplitude. With the filter at
    // 700 Hz it falls by about (700 / 2200)^2 = 0.1 more, to 0.01.
    EXPECT_NEAR(tenthHarmonic(""), 0.1, 0.005);
    EXPECT_NEAR(tenthHarmonic(", lowpass: 700"), 0.01, 0.001);
}

TEST(Synthesiser, AnEchoPastTheEndOfALoopIsHeardAtItsStart) {
    // The note starts after three rests, at 0.75 s. Its echo comes two steps later, at 1.25 s,
    // which in a loop of one second is 0.25 s; a gain of 0.1 is 20 dB less.
    const Samples samples = play("{loop: true, step: 0.25, tracks: [{notes: '.:3 A4', decay: 0.1, echo: [2, 0.1]}]}");
    ASSERT_EQ(samples.size(), kSampleRate);
    EXPECT_NEAR(decibels(stretch(samples, 0.25, 0.2)), decibels(stretch(samples, 0.75, 0.2)) - 20, 0.1);
}

TEST(Synthesiser, MistakesAreNamed) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{tracks: [{notes: C4 H4}]}", "test.yaml:1: 'H4' is not a note"},
        {"{tracks: [{notes: 'C4:0'}]}", "has no length"},
        {"{bar: 4, tracks: [{notes: C4 C4 C4 | C4}]}", "a bar ends after 3 steps"},
        {"{loop: true, tracks: [{notes: x x x}, {notes: x x}]}", "2 steps do not repeat evenly in 3"},
        {"{tracks: [{pattern: 1 2}]}", "needs the sound's chords"},
        {"{tracks: [{notes: x, echo: [1, 1]}]}", "from 0.01 to 0.8"},
        {"{tracks: [{notes: x, atack: 1}]}", "atack"}};
    for (const auto& [yaml, message] : cases) {
        // The matcher calls its argument without parameters, so the text is bound to the function
        // first. The last case shows that an unknown key is refused and not skipped.
        EXPECT_THAT(std::bind(play, yaml), testing::ThrowsMessage<SourceError>(HasSubstr(message)));
    }
}

TEST(SoundContent, EveryFileIsAudibleUnclippedAndFreeOfClicksAtItsEnds) {
    constexpr double kWindow = 0.05;
    constexpr double kShortestMusic = 15;
    Problems problems;
    std::vector<AssetJob> jobs;
    addSoundJobs(DRIFTKIN_SOURCE_DIR "/content/sound", jobs, problems);
    EXPECT_THAT(problems.messages(), testing::IsEmpty());
    ASSERT_FALSE(jobs.empty());

    for (const AssetJob& job : jobs) {
        const Asset asset = job.build().at(0);
        SCOPED_TRACE(asset.path);
        const Samples samples = decode(asset.bytes);
        const double seconds = static_cast<double>(samples.size()) / kSampleRate;
        std::vector<double> levels;
        // A window is taken when it ends before the last sample, so a file must be longer than
        // 0.05 s to have a level at all.
        for (double time = 0; time + kWindow < seconds; time += kWindow)
            levels.push_back(decibels(stretch(samples, time, kWindow)));

        const auto [lowest, highest] = std::ranges::minmax(samples);
        // The larger of the two is the peak, whichever side of zero it lies on.
        EXPECT_LT(std::max(-lowest, highest), 0.9);
        EXPECT_THAT(std::ranges::max(levels), testing::AllOf(testing::Gt(-26), testing::Lt(-9)));
        // A file that begins or ends far from zero makes a jump against the silence around it,
        // which is heard as a click.
        EXPECT_LT(std::max(std::abs(samples.front()), std::abs(samples.back())), 0.02);
        if (seconds > kShortestMusic) {
            EXPECT_GT(std::ranges::min(levels), -55) << "the music falls silent";
        }
    }
}

}  // namespace
}  // namespace driftkin::pack
