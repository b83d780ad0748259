/*
 * Plays four-second sounds through the sound manager on a clock that the tests move by hand, and
 * checks channels, volumes, fades, loops and banks. The fixture writes the audio files and the
 * sound, category and bank tables into a temporary package first and starts the manager after
 * that, so its data is in place. A test starts a sound, runs a round of updates, and keeps the
 * channel it gets, so volume and playing state can still be read after the sound has ended. The
 * manager is reached through static calls, so its state outlives a test, and the setup puts the
 * mute options back each time.
 */
#include "managers/sound/SoundManager.h"

#include "data/DataFixtures.h"
#include "managers/assets/AssetManager.h"
#include "managers/sound/SoundRecords.h"
#include "pack/sound/Synthesiser.h"
#include "platform/audio/Sound.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/io/Files.h"
#include "support/TempFolder.h"

namespace driftkin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr int kLengthMs = 4000;
const SoundPlayOptions kAsMusic{.type = SoundManager::kAudioTypeLevelMusic};

// The id is the character code of the name's first letter, so two sounds in one table must not
// begin with the same letter: a, b, music and damaged give four different ids.
ValueMap sound(const std::string& name, ValueMap tag = {}) {
    tag.set("m_Id", name[0]);
    tag.set("m_Name", name);
    tag.set("m_Filenames", listOf(test::file(name == "damaged" ? "damaged.ogg" : "tone.ogg")));
    return {{"m_SoundTagVO", tag}};
}

// Equal bounds take the chance out of the repeat count, so the order in which a bank plays can be
// compared with a fixed string.
ValueMap chunk(const std::string& name, int repeats) {
    return {{"soundNames", listOf(name)}, {"repeatMin", repeats}, {"repeatMax", repeats}};
}

class Sounds : public testing::Test {
protected:
    void SetUp() override {
        Files::setApplicationDirectory(m_Package.path());
        Files::write(Files::inApplication("assets/tone.ogg"),
                     pack::encodeOgg(pack::Samples(pack::kSampleRate * kLengthMs / 1000)));
        // This is no Ogg data, so the sound named damaged has a file that exists but cannot be
        // decoded.
        Files::writeText(Files::inApplication("assets/damaged.ogg"), "rubbish");
        test::storeTable<SoundObjVO>(
            "SoundManager.soundArray",
            {sound("a", {{"m_Category", "half"}}), sound("b", {{"m_Category", "half"}, {"m_Volume", 1}}),
             sound("music", {{"m_Type", 1}, {"m_Looping", true}}), sound("damaged")});
        test::storeTable<SoundCategoryVO>("SoundManager.categories", {{{"name", "half"}, {"volume", 0.5}}});
        test::storeTable<AudioBankVO>(
            "SoundManager.banks",
            {{{"name", "Round"}, {"looping", true}, {"chunks", listOf(chunk("a", 1), chunk("b", 0))}}});
        test::reportedErrors();
        SoundManager::init();
        // False leaves a kind of sound audible and true mutes it; both start audible here.
        SoundManager::setSound(false);
        SoundManager::setMusic(false);
    }

    // One round of the program's loop. The clock moves first, so that the updates after it see the
    // new time; with 0 the round handles waiting work and no time passes.
    static void wait(int milliseconds = 0) {
        Clock::advance(milliseconds);
        RunLoop::turn();
        AssetManager::update(milliseconds);
        SoundManager::update();
    }

    // The name must be in the sound table, because the sound object is used without a check. The
    // channel itself may be null, as for a sound that could not start.
    static Ref<SoundChannel> channelOf(const std::string& name) {
        return SoundManager::getSoundObjById(SoundManager::getSoundId(name))->latestChannel;
    }

    static Ref<SoundChannel> start(const std::string& name, const SoundPlayOptions& options = {}) {
        SoundManager::play(name, 0, options);
        wait();
        return channelOf(name);
    }

private:
    test::TempFolder m_Package;
};

// Three plays at the same moment leave one channel. A play after 199 ms is dropped and one after
// exactly 200 ms is accepted; the call that skips the check adds a third channel at that same
// moment.
TEST_F(Sounds, ARepeatWithinAFifthOfASecondIsDropped) {
    for (int i = 0; i < 3; ++i) SoundManager::play("a");
    wait();
    wait(199);
    SoundManager::play("a");
    EXPECT_EQ(SoundManager::getNumActiveChannels(), 1);
    wait(1);
    SoundManager::play("a");
    SoundManager::playIgnoreSoundCheck("a");
    EXPECT_EQ(SoundManager::getNumActiveChannels(), 3);
}

// The expected base volume is 0.6. The sound b, which has both a volume of 1 and the category at
// 0.5, starts at 0.3, while a, with the category alone, starts at 0.6. After the suspension both
// are expected at 0.6.
TEST_F(Sounds, VolumeFollowsTheTagTheCategoryAndTheMuteOptions) {
    SoundManager::setMusic(true);
    const std::array channels{start("a"), start("b"), start("music")};
    const auto volumes = [&] {
        return std::array{channels[0]->volume(), channels[1]->volume(), channels[2]->volume()};
    };
    EXPECT_THAT(volumes(), ElementsAre(0.6, 0.3, 0));
    SoundManager::suspendAudio();
    EXPECT_THAT(volumes(), ElementsAre(0, 0, 0));
    SoundManager::resumeAudio();
    EXPECT_THAT(volumes(), ElementsAre(0.6, 0.6, 0));
    SoundManager::setSound(true);
    // While effects are muted no new channel starts, even past the repeat check, so the count
    // stays at the three that were already there.
    SoundManager::playIgnoreSoundCheck("a");
    EXPECT_EQ(SoundManager::getNumActiveChannels(), 3);
    SoundManager::setMusic(false);
    EXPECT_THAT(volumes(), ElementsAre(0, 0, 0.6));
}

TEST_F(Sounds, FadesAreCubicAndMutingTakesThemToTheirEnd) {
    const auto music = start("music", {.fadeInMs = 2000});
    const auto first = start("a");
    const auto second = start("b");
    SoundManager::stopSoundByName("a");
    wait(500);
    // A stopped sound fades out over one second: halfway, 0.6 * 0.5^3 = 0.075. The music is a
    // quarter of the way into its two seconds: 0.6 * 0.25^3 = 0.6 / 64.
    EXPECT_DOUBLE_EQ(first->volume(), 0.075);
    EXPECT_DOUBLE_EQ(music->volume(), 0.6 / 64);
    wait(501);
    EXPECT_FALSE(first->isPlaying());

    SoundManager::stopSoundByName("b");
    // Muting ends running fades at once: b, on its way out, stops, and the music, about halfway
    // in, jumps to its full 0.6.
    SoundManager::setSound(true);
    EXPECT_FALSE(second->isPlaying());
    EXPECT_EQ(music->volume(), 0.6);

    SoundManager::stopSoundByName("music");
    SoundManager::suspendAudio();
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(Sounds, AChannelStoppedWhileItFadesInOnlyFadesOut) {
    const auto music = start("music", {.fadeInMs = 3000});
    wait(1500);
    const double reached = music->volume();
    SoundManager::stopSoundByName("music");
    double last = reached;
    for (int step = 0; step < 4; ++step) {
        wait(250);
        EXPECT_LT(music->volume(), last) << "the fade-in no longer pulls it up";
        last = music->volume();
    }
    wait(1);
    EXPECT_FALSE(music->isPlaying());
    // The clock now stands 3501 ms after the start, past the 3000 ms at which the fade-in would
    // have reached full volume.
    wait(1000);
    EXPECT_LT(music->volume(), 0.01) << "a stopped channel is not raised again";
}

// Both starts give no channel during the suspension. After it the music begins without a new call,
// and the effect stays dropped.
TEST_F(Sounds, OnlyLevelMusicWaitsForTheAppToComeBack) {
    SoundManager::suspendAudio();
    EXPECT_FALSE(start("a"));
    EXPECT_FALSE(start("music", kAsMusic));
    SoundManager::resumeAudio();
    wait();
    EXPECT_EQ(SoundManager::getNumActiveChannels(), 1);
    EXPECT_TRUE(SoundManager::isSoundPlayingByType(kAsMusic.type));
}

TEST_F(Sounds, ALoopingTagPlaysOnAndAStreamRepeatsOnce) {
    SoundManager::stream("a");
    start("music", kAsMusic);
    // After 4 s the stream is in its second run beside the music, after 8 s it has ended, and
    // after 12 s the looping music still plays.
    for (const int expected : {2, 1, 1}) {
        wait(kLengthMs);
        EXPECT_EQ(SoundManager::getNumActiveChannels(), expected);
    }
    EXPECT_TRUE(SoundManager::isSoundPlayingByType(kAsMusic.type));
}

TEST_F(Sounds, ExclusivePlayReplacesAndStoppingByTypeSilencesOnlyThatType) {
    const auto music = start("music", kAsMusic);
    // The same sound is already playing under this type, and the next call names a sound that does
    // not exist; neither may interrupt the channel.
    SoundManager::playExclusive("music", kAsMusic.type);
    SoundManager::playExclusive("unknown", kAsMusic.type);
    EXPECT_TRUE(music->isPlaying());
    SoundManager::playExclusive("a", kAsMusic.type);
    EXPECT_FALSE(music->isPlaying());

    const auto effect = start("b");
    // A type with no channel touches nothing.
    SoundManager::stopSoundsByType(SoundManager::kAudioTypeMusicString);
    // The platform's own count is compared with the manager's, so a channel that one of them
    // forgot would show up.
    EXPECT_EQ(SoundChannel::playingCount(), 2);
    EXPECT_EQ(SoundManager::getNumActiveChannels(), 2);

    SoundManager::stopSoundsByType(kAsMusic.type);
    EXPECT_EQ(SoundChannel::playingCount(), 1);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_FALSE(SoundManager::isSoundPlayingByType(kAsMusic.type));
    EXPECT_EQ(SoundManager::getNumActiveChannels(), 1);
    wait(kLengthMs);
    EXPECT_EQ(SoundManager::getNumActiveChannels(), 0);
}

TEST_F(Sounds, ABankWalksItsChunks) {
    SoundManager::preloadSound("b");
    // The bank is stored as Round, so the lookup has to ignore case.
    SoundManager::playBank("ROUND");
    wait();
    std::string played;
    for (int piece = 0; piece < 7; ++piece, wait(kLengthMs)) {
        played += channelOf("a") && channelOf("a")->isPlaying() ? 'a' : channelOf("b")->isPlaying() ? 'b' : '?';
    }
    // In the first pass a sounds once before b; in later passes its one repeat makes it sound
    // twice, which gives a b, a a b, a a.
    EXPECT_EQ(played, "abaabaa");
}

TEST_F(Sounds, AReleasedSoundPlaysAgainAndADamagedOneIsReported) {
    SoundManager::playOnce("a");
    wait();
    wait(kLengthMs);
    // Four sounds are in the table, and the one played once is released when it ends, which leaves
    // three. Starting it again must bring it back.
    EXPECT_EQ(SoundManager::getNumSounds(), 3);
    EXPECT_TRUE(start("a")->isPlaying());

    EXPECT_FALSE(start("damaged"));
    EXPECT_THAT(test::reportedErrors(), ElementsAre(HasSubstr("damaged.ogg")));
}

}  // namespace
}  // namespace driftkin
