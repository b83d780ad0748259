/*
 * Reads the description of a sound into a Score. Notes are first read into phrases timed in steps;
 * readTrack() then turns steps into seconds and adds the instrument. Score::read() reads the
 * phrases of all tracks before it finishes any, because a loop repeats the shorter ones to fill
 * the longest. Bad input ends in Node::fail(), and the code after such a call relies on it not
 * returning.
 */
#include "pack/sound/Score.h"

#include <sstream>

namespace driftkin::pack {
namespace {

constexpr int kOctave = 12;
constexpr int kConcertA = 69;
constexpr double kDefaultStep = 0.1;
constexpr double kDefaultLoudness = -17;
constexpr double kMaxSeconds = 180;
// Lengths are sums of fractions and carry rounding errors: 0.1 + 0.2 is not exactly 0.3. This is
// the slack allowed, in steps.
constexpr double kTolerance = 1e-6;

/// A line of notes, timed in steps.
struct Phrase {
    // Times are in steps. In a pattern, `pitch` holds a place in the chord until accompany()
    // replaces it with a real pitch.
    std::vector<Note> notes;
    // Where the next word would start. Rests count, so it can lie past the end of the last note.
    double length = 0;
};

/// What the tracks of a sound have in common.
struct Meter {
    double step = kDefaultStep;
    /// The steps in a bar; 0 when bars are not checked.
    double bar = 0;
    // Has no notes when the sound gives no chords, which accompany() checks for.
    Phrase chords = {};
};

bool isMultiple(double length, double unit) {
    // remainder() measures from the nearest multiple, so 7.9999999 and 8.0000001 both pass as
    // multiples of 4. With fmod() the first would leave almost 4 and be refused.
    return std::abs(std::remainder(length, unit)) < kTolerance;
}

double within(const Node& source, double low, double high) {
    const double value = source.number();
    // Written as a negation so that a NaN, for which every comparison is false, is refused too.
    if (!(value >= low && value <= high)) source.fail(fmt::format("expected a number from {} to {}", low, high));
    return value;
}

double setting(const Node& owner, std::string_view name, double fallback, double low, double high) {
    const Node* source = owner.find(name);
    // The fallback is not held to the range. "bar" depends on this: its range starts at 1, but it
    // falls back to 0 for no check.
    return source ? within(*source, low, high) : fallback;
}

const std::vector<Node>& pairOf(const Node& source) {
    if (source.items().size() != 2) source.fail("expected a list of two numbers");
    return source.items();
}

/// "C4", "F#3", "Bb5", or "x" for a hit whose pitch does not matter.
double readPitch(const std::string& word, const Node& source) {
    if (word == "x") return kConcertA;
    // The position in the string is the number of semitones above C, with dots for the black keys.
    // `word` must not be empty; readPhrase() skips empty tones.
    const auto semitone = std::string_view("C.D.EF.G.A.B").find(word.front());
    // What stands between the letter and the last character: "#" in "F#3", nothing in "C4". "C10"
    // is refused, as its middle is "1".
    const std::string accidental = word.size() > 2 ? word.substr(1, word.size() - 2) : "";
    const bool wellFormed = semitone != std::string_view::npos && word.front() != '.' && word.size() > 1 &&
                            std::isdigit(static_cast<unsigned char>(word.back())) &&
                            (accidental.empty() || accidental == "#" || accidental == "b");
    if (!wellFormed) source.fail(fmt::format("'{}' is not a note", word));
    // C4 gives 0 + 5 * 12 = 60, A4 gives 9 + 60 = 69, and F#3 gives 5 + 4 * 12 + 1 = 54.
    return static_cast<double>(semitone) + (word.back() - '0' + 1) * kOctave + (accidental == "#") -
           (accidental == "b");
}

/// A place in a chord, from 0.
double readChordPlace(const std::string& word, const Node& source) {
    if (word.size() != 1 || word[0] < '1' || word[0] > '9')
        source.fail(fmt::format("'{}' is no place in a chord", word));
    return word[0] - '1';
}

// Words are separated by white space, '+' joins tones that start together, and ":N" gives a length
// other than 1. "C4:2 . E4" puts C4 at step 0 for 2 steps, rests for one and puts E4 at step 3,
// which makes a length of 4.
Phrase readPhrase(const Node& source, double bar, double (*readTone)(const std::string&, const Node&)) {
    Phrase phrase;
    std::istringstream words(source.text());
    for (std::string word; words >> word;) {
        if (word == "|") {
            // A bar line takes no time. It is a check that the steps so far fill whole bars.
            if (bar == 0 || isMultiple(phrase.length, bar)) continue;
            source.fail(fmt::format("a bar ends after {} steps, which is no multiple of {}", phrase.length, bar));
        }
        const auto colon = word.find(':');
        const double length = colon == std::string::npos ? 1 : parseNumber(word.substr(colon + 1));
        if (!(length > 0)) source.fail(fmt::format("'{}' has no length", word));

        std::istringstream tones(word.substr(0, colon));
        for (std::string tone; std::getline(tones, tone, '+');) {
            if (!tone.empty() && tone != ".") phrase.notes.push_back({phrase.length, length, readTone(tone, source)});
        }
        phrase.length += length;
    }
    // With this and the check of each length, a phrase that is returned is longer than 0, which
    // the loop in repeated() needs to come to an end.
    if (phrase.notes.empty()) source.fail("there are no notes");
    return phrase;
}

Phrase repeated(const Phrase& phrase, double length, const Node& source) {
    if (!isMultiple(length, phrase.length)) {
        source.fail(fmt::format("{} steps do not repeat evenly in {}", phrase.length, length));
    }
    Phrase whole{{}, length};
    // The tolerance keeps rounding from adding a copy: a start of 15.9999999 in a length of 16
    // counts as the end. A phrase of 4 steps starts at 0, 4, 8 and 12.
    for (double start = 0; start < length - kTolerance; start += phrase.length) {
        for (const Note& note : phrase.notes) whole.notes.push_back({start + note.start, note.length, note.pitch});
    }
    return whole;
}

/// Plays a pattern of places over the chords. Places past a chord's last note go on an octave higher.
Phrase accompany(const Node& pattern, const Meter& meter) {
    if (meter.chords.notes.empty()) pattern.fail("a pattern needs the sound's chords");
    // The pattern has to fit a whole number of times into the chords, and is repeated until it
    // covers them.
    Phrase phrase = repeated(readPhrase(pattern, meter.bar, readChordPlace), meter.chords.length, pattern);
    for (Note& note : phrase.notes) {
        std::vector<double> chord;
        for (const Note& tone : meter.chords.notes) {
            // The tolerance lets a tone count from its very start despite rounding, and drops one
            // that ends just as the note begins.
            const double held = note.start + kTolerance - tone.start;
            if (held >= 0 && held < tone.length) chord.push_back(tone.pitch);
        }
        if (chord.empty()) pattern.fail(fmt::format("there is no chord at step {}", note.start));
        const int place = toInt(note.pitch);
        const int size = toInt(chord.size());
        // Places follow the order in which the chord is written. For C4+E4+G4, which is 60, 64 and
        // 67, a written "5" is place 4: 4 % 3 picks 64, and the whole-number 4 / 3 adds one
        // octave, giving 76.
        note.pitch = chord[place % size] + place / size * kOctave;
    }
    return phrase;
}

Instrument::Wave readWave(const Node& source) {
    // The order must match Instrument::Wave, since the index found is cast to it.
    constexpr std::array kNames{"sine", "triangle", "square", "saw", "noise"};
    const auto found = std::ranges::find(kNames, source.text());
    if (found == kNames.end()) source.fail("a wave is sine, triangle, square, saw or noise");
    return static_cast<Instrument::Wave>(found - kNames.begin());
}

void readFilter(const Node& track, Instrument& instrument) {
    // cutoffAt() divides by the starting cutoff, so it must be above 0. The upper limit stays
    // under half the sample rate, which the tangent in SweptFilter::tune() needs.
    constexpr double kLowestHz = 20;
    constexpr double kHighestHz = 16000;
    for (const auto& [name, filter] : {std::pair{"lowpass", Instrument::kLowPass},
                                       {"bandpass", Instrument::kBandPass},
                                       {"highpass", Instrument::kHighPass}}) {
        const Node* cutoff = track.find(name);
        if (!cutoff) continue;
        if (instrument.filter != Instrument::kNoFilter) cutoff->fail("a track has one filter at most");
        instrument.filter = filter;
        // A single number holds the cutoff still; a pair sweeps it from the first to the second
        // over the note.
        instrument.cutoffFromHz = within(cutoff->isList() ? pairOf(*cutoff)[0] : *cutoff, kLowestHz, kHighestHz);
        instrument.cutoffToHz = within(cutoff->isList() ? pairOf(*cutoff)[1] : *cutoff, kLowestHz, kHighestHz);
    }
    instrument.resonance = setting(track, "resonance", instrument.resonance, 0.5, 20);
}

Instrument readInstrument(const Node& track) {
    Instrument instrument;
    if (const Node* wave = track.find("wave")) instrument.wave = readWave(*wave);
    if (const Node* fm = track.find("fm")) {
        instrument.fmRatio = within(pairOf(*fm)[0], 0, 20);
        instrument.fmDepth = within(pairOf(*fm)[1], 0, 20);
    }
    if (const Node* vibrato = track.find("vibrato")) {
        instrument.vibratoHz = within(pairOf(*vibrato)[0], 0, 200);
        instrument.vibratoDepth = within(pairOf(*vibrato)[1], 0, 24);
    }
    // What the track leaves out keeps the default from Instrument. Attack, decay and release must
    // stay above 0, because the synthesiser divides by them.
    instrument.attack = setting(track, "attack", instrument.attack, 0.001, 10);
    instrument.decay = setting(track, "decay", instrument.decay, 0.001, 10);
    instrument.sustain = setting(track, "sustain", instrument.sustain, 0, 1);
    instrument.release = setting(track, "release", instrument.release, 0.001, 10);
    instrument.slide = setting(track, "slide", instrument.slide, -60, 60);
    readFilter(track, instrument);
    return instrument;
}

Phrase readTrackPhrase(const Node& track, const Meter& meter) {
    // Also covers the settings that readTrack() and readInstrument() look up, so a new setting has
    // to be listed here as well.
    track.allowOnly({"notes", "pattern", "at", "transpose", "gain", "echo", "wave", "fm", "vibrato", "attack", "decay",
                     "sustain", "release", "slide", "lowpass", "bandpass", "highpass", "resonance"});
    const Node* pattern = track.find("pattern");
    Phrase phrase = pattern ? accompany(*pattern, meter) : readPhrase(track.at("notes"), meter.bar, readPitch);
    if (phrase.length * meter.step > kMaxSeconds) track.fail(fmt::format("a sound lasts {} s at most", kMaxSeconds));
    return phrase;
}

Track readTrack(const Node& source, const Phrase& phrase, double step) {
    Track track{readInstrument(source), {}, setting(source, "gain", 1, 0, 10)};
    if (const Node* echo = source.find("echo")) {
        // Written in steps but limited in seconds, from 0.01 to 2. At 0.1 s a step, that allows
        // 0.1 to 20 steps.
        track.echoDelay = within(pairOf(*echo)[0], 0.01 / step, 2 / step) * step;
        // addEcho() divides by the logarithm of this, so it must lie strictly between 0 and 1.
        track.echoFeedback = within(pairOf(*echo)[1], 0.01, 0.8);
    }
    const double delay = setting(source, "at", 0, 0, kMaxSeconds / step);
    const double transpose = setting(source, "transpose", 0, -48, 48);
    for (const Note& note : phrase.notes) {
        // At 0.1 s a step and "at" 2, a note at step 3 that lasts 2 steps starts at 0.5 s and
        // lasts 0.2 s. In a loop the delay may carry notes past the end, and mixTracks() wraps
        // them round.
        track.notes.push_back({(note.start + delay) * step, note.length * step, note.pitch + transpose});
    }
    return track;
}

}  // namespace

Score Score::read(const Node& source) {
    source.allowOnly({"step", "bar", "chords", "loop", "loudness", "tracks"});
    Meter meter{setting(source, "step", kDefaultStep, 0.005, 4), setting(source, "bar", 0, 1, 64)};
    if (const Node* chords = source.find("chords")) meter.chords = readPhrase(*chords, meter.bar, readPitch);

    const std::vector<Node>& tracks = source.at("tracks").items();
    if (tracks.empty()) source.fail("there are no tracks");
    std::vector<Phrase> phrases;
    for (const Node& track : tracks) phrases.push_back(readTrackPhrase(track, meter));
    const double longest = std::ranges::max(phrases, {}, &Phrase::length).length;
    const bool loops = source.flag("loop", false);

    Score score{{}, loops ? longest * meter.step : 0, setting(source, "loudness", kDefaultLoudness, -60, 0)};
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        // In a loop whose longest track has 16 steps, one of 4 steps plays four times and one of 6
        // is refused. Without a loop each track keeps its own length.
        const Phrase phrase = loops ? repeated(phrases[i], longest, tracks[i]) : phrases[i];
        score.tracks.push_back(readTrack(tracks[i], phrase, meter.step));
    }
    return score;
}

}  // namespace driftkin::pack
