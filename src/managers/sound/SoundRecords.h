#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class Sound;
class SoundChannel;
struct FilenameTagVO;

/// The definition of one sound effect or piece of music.
struct SoundTagVO final : Object {
    enum Kind : int { kAudioTypeSound = 0, kAudioTypeMusic = 1 };

    int m_Id = 0;
    std::string m_Name;
    Kind m_Type = kAudioTypeSound;
    std::string m_Category;
    /// Variants, of which each play picks one.
    std::vector<Ref<FilenameTagVO>> m_Filenames;
    bool m_AutoLoad = false;
    /// Exactly 0.6 stands for the base level, whatever the category.
    double m_Volume = 0.6;
    bool m_Looping = false;

    static void describe(Members<SoundTagVO>& m);
};

/// A volume factor that several sounds share.
struct SoundCategoryVO : Object {
    std::string name;
    double volume = 1;

    static void describe(Members<SoundCategoryVO>& m);
};

/// One stage of an audio bank.
struct AudioBankChunkVO : Object {
    std::uint32_t m_Type = 0;
    /// Negative repeats for ever.
    int repeatMin = 0;
    int repeatMax = 0;
    std::vector<std::string> soundNames;

    static void describe(Members<AudioBankChunkVO>& m);
};

/// A playlist that picks its pieces at random, stage by stage.
struct AudioBankVO : Object {
    std::string name;
    bool looping = false;
    double volume = 1;
    std::vector<Ref<AudioBankChunkVO>> chunks;

    static void describe(Members<AudioBankVO>& m);
};

/// How far a running bank has come.
struct AudioBankStatusVO : Object {
    std::string bankName;
    int curChunk = 0;
    int curRepeat = 0;
    /// -1 for ever.
    int chunkRepeatCnt = 0;
    std::string lastSoundName;
};

/// A sound's definition together with its loaded files.
struct SoundObjVO : Object {
    Ref<SoundTagVO> m_SoundTagVO;
    Ref<Sound> sound;
    std::vector<Ref<Sound>> sounds;
    bool destroyOnComplete = false;
    std::optional<std::int64_t> lastPlayedTime;
    Weak<SoundChannel> latestChannel;

    static void describe(Members<SoundObjVO>& m);
};

/// One playing channel.
struct ChannelObjVO : Object {
    Ref<SoundObjVO> soundObj;
    Ref<SoundChannel> channel;
    bool destroyOnComplete = false;
    bool looping = false;
    Ref<AudioBankStatusVO> bankStatus;
    std::string type;
    /// When its sound would end if nothing stopped it, in milliseconds since the app started.
    std::int64_t endTime = 0;

    static void describe(Members<ChannelObjVO>& m);
};

}  // namespace driftkin
