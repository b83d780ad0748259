#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class SoundChannel;
struct AudioBankStatusVO;
struct AudioBankVO;
struct ChannelObjVO;
struct SoundObjVO;

struct SoundPlayOptions {
    /// The channel type, by which the sound can be found and stopped later.
    std::string type = {};
    int fadeInMs = 0;
    /// Set by the bank player.
    Ref<AudioBankStatusVO> bankStatus = {};
};

/// Loads, plays, fades and mutes every sound of the game. An unknown name or id plays nothing.
class SoundManager {
public:
    static constexpr double kDefaultVolume = 0.6;
    static constexpr int kFadeOutMilliseconds = 1000;
    static constexpr int kDefaultFadeInMilliseconds = 2000;
    static constexpr char kAudioTypeLevelMusic[] = "level music";
    static constexpr char kAudioTypeMusicString[] = "music";

    enum Flag : std::uint32_t {
        kSoundFlagLoop = 1,
        /// The sound's data is released after this play.
        kSoundFlagPlayOnce = 2,
        /// Plays even if the same sound has only just started.
        kSoundFlagIgnoreLastPlayTime = 4,
    };

    SoundManager() = delete;

    static void registerClassAliases();
    static void init();
    static bool inited();
    /// Starts loading the sounds that are marked for it.
    static void postPlayerInit();
    static void update();

    static void play(const std::string& name, std::uint32_t flags = 0, const SoundPlayOptions& options = {});
    static void playById(int id, std::uint32_t flags = 0, const SoundPlayOptions& options = {});
    static void playOnce(const std::string& name);
    static void stream(const std::string& name);
    static void playIgnoreSoundCheck(const std::string& name);
    static void playBank(const std::string& bankName, const SoundPlayOptions& options = {});
    /// Makes that sound the one channel of that type, fading it in.
    static void playExclusive(const std::string& name, const std::string& type);
    static void preloadSound(const std::string& name);

    /// The channel fades out, and is forgotten at once.
    static void stopChannel(const Ref<ChannelObjVO>& channel, bool remove = true);
    static void stopChannel(SoundChannel& channel, bool remove = true);
    static void stopSoundByName(const std::string& name);
    /// Silences every channel, and forgets those of the type.
    static void stopSoundsByType(const std::string& type);
    static void stopAll();
    static bool isSoundPlayingByType(const std::string& type);
    static bool isSoundPlayingByCategory(const std::string& category);

    static void setMusic(bool muted);
    static void setSound(bool muted);
    static bool isMusicMuted();
    static void suspendAudio();
    static void resumeAudio();
    static void registerClip(const Ref<Object>& clip);

    /// -1 when unknown.
    static int getSoundId(const std::string& name);
    static Ref<SoundObjVO> getSoundObjById(int id);
    static Ref<AudioBankVO> getAudioBank(const std::string& name);
    /// Does nothing for a record that is loaded or loading.
    static void loadSound(SoundObjVO& record);
    /// The record's data goes as soon as no channel plays it. A later play loads it again.
    static void removeSoundObj(SoundObjVO& record);
    static void soundCompleteHandler(Event& event);
    static int getNumSounds();
    static int getNumActiveChannels();
    static int getNumBanks();
};

}  // namespace driftkin
