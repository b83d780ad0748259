#include "platform/audio/Sound.h"

#include <sndfile.h>

#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/io/Files.h"
#include "services/ServiceTest.h"

namespace driftkin::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// 200 ms of a tone at half of the full level.
Bytes oggTone() {
    constexpr int kRate = 22050;
    std::vector<double> samples(kRate / 5);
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

TEST_F(Sounds, WithoutADeviceTheSoundStillCompletes) {
    playToTheEndOn("no such driver", 1);
}

}  // namespace
}  // namespace driftkin::test
