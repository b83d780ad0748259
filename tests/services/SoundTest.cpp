#include "platform/audio/Sound.h"

#include <sndfile.h>

#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioStream.h"
#include "platform/io/Files.h"
#include "services/ServiceTest.h"

namespace driftkin::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kToneRate = 22050;

/// 200 ms, or as long as asked, of a tone at half of the full level.
Bytes oggTone(double seconds = 0.2) {
    constexpr int kRate = kToneRate;
    std::vector<double> samples(static_cast<std::size_t>(kRate * seconds));
    for (int i = 0; i < std::ssize(samples); ++i) samples[i] = 0.5 * std::sin(2 * std::numbers::pi * 440 * i / kRate);
    const std::string path = Files::inStorage("tone.ogg");
    SF_INFO format{.samplerate = kRate, .channels = 1, .format = SF_FORMAT_OGG | SF_FORMAT_VORBIS};
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &format);
    sf_write_double(file, samples.data(), std::ssize(samples));
    sf_close(file);
    return Files::read(path);
}

class Sounds : public ServiceTest {
protected:
    void SetUp() override { m_Sound->loadCompressed(oggTone()); }

    Ref<SoundChannel> play(const std::string& name, double volume = 1) {
        const auto channel = m_Sound->play(volume);
        channel->addEventListener(SoundChannel::kEventSoundComplete, note(name));
        return channel;
    }

    void playToTheEndOn(const char* driver, double volume) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        Clock::useRealTime();
        play("done", volume);
        for (const auto limit = Clock::millis() + 10000; m_Heard.empty() && Clock::millis() < limit; RunLoop::turn()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_THAT(heard(), ElementsAre("done"));
    }

    Ref<Sound> m_Sound = make<Sound>();
};

TEST_F(Sounds, AChannelCompletesAfterTheLengthUnlessStopped) {
    play("first");
    play("stopped")->stop();
    m_Sound.reset();
    Clock::advance(199);
    EXPECT_THAT(heard(), IsEmpty());
    Clock::advance(1);
    EXPECT_THAT(heard(), ElementsAre("first"));
    EXPECT_EQ(SoundChannel::playingCount(), 0);
}

TEST_F(Sounds, ThereIsNoChannelWithoutDataOrBeyondTheLimit) {
    const auto broken = make<Sound>();
    Bytes cut = oggTone();
    cut.resize(100);
    for (const Bytes& file : {Bytes(), Bytes(500, 'x'), cut}) EXPECT_THROW(broken->loadCompressed(file), DecodeError);
    EXPECT_FALSE(broken->play());

    for (int i = 0; i < SoundChannel::kMaxChannels; ++i) play("one of many");
    EXPECT_FALSE(m_Sound->play());
}

TEST_F(Sounds, TheDeviceGetsTheSamplesAtTheChannelsVolume) {
    const std::string recording = Files::inStorage("output.raw");
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    Clock::useRealTime();
    // Stopped while its samples are still being decoded: it is neither heard nor completes.
    play("stopped")->stop();
    playToTheEndOn("disk", 0.5);

    const Bytes output = Files::read(recording);
    int peak = 0;
    for (std::size_t i = 1; i < output.size(); i += 2) peak = std::max<int>(peak, static_cast<std::int8_t>(output[i]));
    EXPECT_NEAR(peak, 128 / 4, 4);
}

/// A worker frees nothing: the device may be closing meanwhile, and the mixer's decoders share its state. What it
/// decoded for a clip that is gone waits for the main thread.
TEST_F(Sounds, ASoundDestroyedWhileItDecodesIsFreedBetweenFrames) {
    setenv("SDL_DISKAUDIOFILE", Files::inStorage("output.raw").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    Clock::useRealTime();
    const int before = AudioClip::decodedCount();
    {
        // Held until the clip is gone, between frames, so that the worker cannot finish first.
        const std::unique_lock decoding(AudioClip::decoderLock());
        play("dropped")->stop();
        m_Sound.reset();
        RunLoop::turn();
    }
    for (const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         AudioClip::decodedCount() == before && std::chrono::steady_clock::now() < limit;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(AudioClip::decodedCount(), before + 1);
    RunLoop::turn();
    EXPECT_EQ(AudioClip::decodedCount(), before);
    EXPECT_THAT(heard(), IsEmpty());
}

/// The largest sample of each channel of signed 16-bit stereo, and whether the two channels agree throughout.
struct Levels {
    int left = 0;
    int right = 0;
    bool equal = true;
};

/// How many samples there are from the first that is not silent to the last.
std::size_t heardLength(std::span<const std::int16_t> samples) {
    const auto isHeard = [](std::int16_t sample) { return sample != 0; };
    const auto first = std::ranges::find_if(samples, isHeard);
    const auto last = std::find_if(samples.rbegin(), samples.rend(), isHeard);
    return first == samples.end() ? 0 : static_cast<std::size_t>(last.base() - first);
}

void fill(AudioStream& stream, std::vector<std::int16_t>& piece) {
    stream.fill({reinterpret_cast<std::uint8_t*>(piece.data()), piece.size() * sizeof(std::int16_t)});
}

Levels levelsOf(std::span<const std::int16_t> samples) {
    Levels levels;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        levels.left = std::max<int>(levels.left, samples[i]);
        levels.right = std::max<int>(levels.right, samples[i + 1]);
        levels.equal = levels.equal && samples[i] == samples[i + 1];
    }
    return levels;
}

TEST(AudioStreams, HandOutTheFileInTheDevicesFormatThenSilence) {
    AudioStream stream(std::make_shared<const Bytes>(oggTone()), 2 * kToneRate, 2);
    std::vector<std::int16_t> played;
    std::vector<std::int16_t> piece(1000);
    while (!stream.hasEnded() && played.size() < 100'000) {
        fill(stream, piece);
        played.insert(played.end(), piece.begin(), piece.end());
    }
    ASSERT_TRUE(stream.hasEnded());
    // 200 ms at twice the rate, and in two channels: the last piece is padded with silence.
    EXPECT_NEAR(static_cast<double>(heardLength(played)) / 2, 2 * kToneRate / 5, 100);
    const Levels levels = levelsOf(played);
    EXPECT_NEAR(levels.left, 32767 / 2, 1000);
    EXPECT_TRUE(levels.equal);
    fill(stream, piece);
    EXPECT_THAT(piece, testing::Each(0));

    EXPECT_THROW(AudioStream(std::make_shared<const Bytes>(Bytes(500, 'x')), 44100, 2), DecodeError);
}

TEST_F(Sounds, AStreamedClipIsHeardWholeAtTheChannelsVolume) {
    constexpr double kSeconds = AudioClip::kStreamedFromMs / 1000 + 0.5;
    m_Sound->loadCompressed(oggTone(kSeconds));
    const std::string recording = Files::inStorage("output.raw");
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    // The recording goes as fast as the machine can, not in real time.
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    playToTheEndOn("disk", 0.5);

    const Bytes output = Files::read(recording);
    const std::span samples(reinterpret_cast<const std::int16_t*>(output.data()), output.size() / 2);
    EXPECT_NEAR(static_cast<double>(heardLength(samples)) / 2 / 44100, kSeconds, 0.1);
    const Levels levels = levelsOf(samples);
    EXPECT_NEAR(levels.left, 32767 / 4, 1000);
    EXPECT_EQ(levels.right, levels.left);
}

TEST_F(Sounds, WithoutADeviceTheSoundStillCompletes) {
    playToTheEndOn("no such driver", 1);
}

}  // namespace
}  // namespace driftkin::test
