/*
 * Plays the game's sounds on channels, with loading on demand, random variants, fades, muting and
 * playlists. A play request finds its record by name or id, loads the files if needed, and either
 * starts a channel or waits in s_PendingSoundCommands. A started channel stays in s_ChannelArray
 * until it completes, is stopped or is found halted; on completion soundCompleteHandler() replays
 * a loop or moves a bank on. init() must come first, as it fills the lookup tables, and update()
 * must run regularly, since it steps the fades and retries the waiting requests.
 */
#include "managers/sound/SoundManager.h"

#include "engine/util/MathUtils.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/Debug.h"
#include "managers/assets/AssetManager.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/sound/SoundRecords.h"
#include "platform/audio/Sound.h"
#include "platform/core/Clock.h"
#include "platform/core/Unicode.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

constexpr int kExclusiveFadeInMilliseconds = 3000;
/// A second play of a sound within this time is dropped.
constexpr int kRepeatGuardMilliseconds = 200;

/// A play request that waits for its bytes, or for the app to come back.
struct PendingSoundCommand {
    Ref<SoundObjVO> m_SoundObj;
    std::uint32_t m_Flags;
    SoundPlayOptions m_Options;
};

// One running fade. It holds its own reference to the channel, so a channel already taken off
// s_ChannelArray lives on until its fade has ended.
struct SoundChannelFaderVO {
    enum Direction { kFadeDirectionIn, kFadeDirectionOut };

    Direction m_Direction;
    Ref<SoundChannel> m_Channel;
    /// Where a fade-in ends and a fade-out begins.
    double m_BaseVolume;
    std::int64_t m_EndTime;
    double m_InverseDurationMs;

    void step(std::int64_t now) const {
        // Runs from 1 at the start to 0 at the end. Past the end it would turn negative, so
        // update() calls finish() instead by then.
        const double remaining = static_cast<double>(m_EndTime - now) * m_InverseDurationMs;
        const double level = m_Direction == kFadeDirectionOut ? remaining : 1 - remaining;
        // The volume follows the cube of the level. Halfway through a fade-in to 0.6 the level is
        // 0.5 and the volume 0.6 * 0.125 = 0.075; a quarter into a fade-out from 0.6 the level is
        // 0.75 and the volume about 0.253.
        m_Channel->setVolume(m_BaseVolume * level * level * level);
    }

    // Sets the exact end state, which the last step may have fallen short of.
    void finish() const {
        if (m_Direction == kFadeDirectionOut) {
            m_Channel->stop();
        } else {
            m_Channel->setVolume(m_BaseVolume);
        }
    }
};

bool s_Inited = false;
// Records that removeSoundObj() has not taken out. The two maps below still find the removed ones.
std::vector<Ref<SoundObjVO>> s_SoundArray;
// The channels that count as playing and that mute changes act on. A stopped channel leaves the
// list at once, unless the stop is told to keep it, though its fade-out may still be heard.
std::vector<Ref<ChannelObjVO>> s_ChannelArray;
std::vector<Ref<AudioBankVO>> s_Banks;
std::vector<Ref<SoundCategoryVO>> s_Categories;
std::vector<PendingSoundCommand> s_PendingSoundCommands;
std::vector<SoundChannelFaderVO> s_SoundChannelFaders;
std::map<std::string, Ref<SoundObjVO>> s_SoundsByName;
std::map<int, Ref<SoundObjVO>> s_SoundsById;
std::map<std::string, Ref<AudioBankVO>> s_BankTagHash;
std::vector<Weak<display::MovieClip>> s_RegisteredClips;
// Nothing sounds until the player's options have been applied.
bool s_IsMutedSound = true;
bool s_IsMutedMusic = true;
bool s_IsSuspended = false;

template <class Key, class Record>
Ref<Record> lookUp(const std::map<Key, Ref<Record>>& table, const Key& key) {
    const auto found = table.find(key);
    return found == table.end() ? nullptr : found->second;
}

// The choices must not be empty. The result refers into the vector, which has to outlive its use.
template <class T>
const T& pickOne(const std::vector<T>& choices) {
    return choices.size() == 1 ? choices[0] : choices[MathUtils::randInRangeInt(0, toInt(choices.size()) - 1)];
}

Ref<SoundObjVO> getSoundObj(const std::string& name) {
    return name.empty() ? nullptr : lookUp(s_SoundsByName, name);
}

const SoundTagVO& tagOf(const ChannelObjVO& entry) {
    return *entry.soundObj->m_SoundTagVO;
}

bool isLoaded(const SoundObjVO& record) {
    return record.sound && record.sound->isLoaded();
}

// Either the single request or the record itself can ask for this.
bool isPlayOnce(const ChannelObjVO& entry) {
    return entry.destroyOnComplete || entry.soundObj->destroyOnComplete;
}

/// Whether a request of this channel type is refused. Level music may wait for the app to come back.
bool isMuted(const std::string& type) {
    // With only one kind muted a request still goes through, and a channel of that kind starts at
    // volume 0 so that unmuting can bring it up. Only with both muted is the request refused
    // outright.
    return (s_IsMutedSound && s_IsMutedMusic) || (s_IsSuspended && type != SoundManager::kAudioTypeLevelMusic);
}

bool isKindMuted(SoundTagVO::Kind kind) {
    return kind == SoundTagVO::kAudioTypeMusic ? s_IsMutedMusic : s_IsMutedSound;
}

void dropPendingCommands(const Ref<SoundObjVO>& record) {
    std::erase_if(s_PendingSoundCommands, [&](const auto& command) { return command.m_SoundObj == record; });
}

// ---- Loading ----

/// The other variants play on. With none left, the next play loads the files again.
void forgetFile(const Ref<SoundObjVO>& record, const Ref<Sound>& sound) {
    std::erase(record->sounds, sound);
    // Losing a variant that is not the current one changes nothing for requests that wait on the
    // current one.
    if (record->sound != sound) return;
    record->sound = record->sounds.empty() ? nullptr : record->sounds.front();
    // With no file left, waiting requests would never find the sound loaded and would stay queued.
    if (!record->sound) dropPendingCommands(record);
}

/// False when the bytes are no sound.
bool onSoundLoadComplete(const Bytes& bytes, Sound& sound, const std::string& path) {
    if (bytes.empty()) {
        Debug::logError("sound byteArray.length == 0 for sound: " + path);
        return false;
    }
    try {
        sound.loadCompressed(bytes);
    } catch (const DecodeError& error) {
        AssetManager::rejectDamagedFile(path, error.what());
    }
    // The sound itself gives the answer, so bytes that yielded nothing playable also count as
    // failed, and loadFile() then forgets this variant.
    return sound.isLoaded();
}

void loadFile(const Ref<SoundObjVO>& record, const std::string& path) {
    const auto sound = make<Sound>();
    // Both callbacks capture the record and the sound by value, which keeps the two alive until
    // the load is over.
    const auto onComplete = [=](const Bytes& bytes) {
        if (!onSoundLoadComplete(bytes, *sound, path)) forgetFile(record, sound);
    };
    const auto onError = [=](const LoadError& error) {
        // While another try is due the variant stays listed and its requests go on waiting.
        if (!error.willRetry) forgetFile(record, sound);
    };
    const int key = AssetManager::loadAsset(path, {.m_OnComplete = onComplete, .m_OnError = onError});
    if (key == AssetManager::kInvalidCancelKey) return Debug::log("Failed to load sound: " + path);
    // The sound is listed before its bytes arrive, so a set record->sound means loaded or loading.
    // The pointer and the list are kept in step: the pointer is null when the list is empty, and
    // startChannel() relies on that when it picks a variant.
    record->sounds.push_back(sound);
    if (!record->sound) record->sound = sound;
}

// ---- Volume ----

double startingVolume(const SoundTagVO& tag) {
    // A tag volume of exactly 0.6 gives 0.6. Any other scales the base level and the category's
    // factor: 0.5 in a category of 0.5 gives 0.5 * 0.6 * 0.5 = 0.15. A missing or unknown category
    // counts as 1.
    if (tag.m_Volume == SoundManager::kDefaultVolume) return SoundManager::kDefaultVolume;
    const auto category = std::ranges::find_if(s_Categories, [&](const auto& c) { return c->name == tag.m_Category; });
    const double factor = tag.m_Category.empty() || category == s_Categories.end() ? 1 : (*category)->volume;
    return tag.m_Volume * SoundManager::kDefaultVolume * factor;
}

// The channel's present volume becomes the base, so a fade-out that interrupts a fade-in begins at
// the level then heard. The duration is divided by and must be above 0.
void addFade(SoundChannelFaderVO::Direction direction, SoundChannel& channel, int milliseconds) {
    s_SoundChannelFaders.push_back(
        {direction, &channel, channel.volume(), Clock::millis() + milliseconds, 1.0 / milliseconds});
}

// Applies a mute change to listed channels of one kind; later ones get their level in
// startChannel(). Muting ends the fades of both kinds first. That order matters: finishing a
// fade-in puts its channel at full volume, and the loop at the end then brings the muted kind down
// to 0.
void updateSoundTransform(bool muted, SoundTagVO::Kind kind) {
    // A fade that is cut short goes to its end, so that no channel is left at a level in between.
    if (muted) std::ranges::for_each(std::exchange(s_SoundChannelFaders, {}), &SoundChannelFaderVO::finish);

    // Clips are held weakly, so the dead ones must go before the loop uses the rest.
    std::erase_if(s_RegisteredClips, [](const auto& clip) { return !clip; });
    for (const auto& clip : s_RegisteredClips) clip->setSoundVolume(SoundManager::kDefaultVolume);

    const double level = muted ? 0 : SoundManager::kDefaultVolume;
    for (const auto& entry : s_ChannelArray) {
        const SoundTagVO& tag = tagOf(*entry);
        if (tag.m_Type != kind) continue;
        entry->channel->setVolume(tag.m_Volume == SoundManager::kDefaultVolume ? level : tag.m_Volume * level);
    }
}

// ---- Playing ----

bool passesRepeatGuard(SoundObjVO& record, std::uint32_t flags) {
    const std::int64_t now = Clock::millis();
    const bool tooSoon = record.lastPlayedTime && now - *record.lastPlayedTime < kRepeatGuardMilliseconds;
    // A dropped play does not renew the time. After a play at 1000, one at 1150 is dropped and one
    // at 1200 passes, the gap being 200 and no longer below the limit. A sound that has never
    // played passes at once.
    if (tooSoon && (flags & SoundManager::kSoundFlagIgnoreLastPlayTime) == 0) return false;
    record.lastPlayedTime = now;
    return true;
}

Ref<SoundChannel> startChannel(SoundObjVO& record, int fadeInMs) {
    const SoundTagVO& tag = *record.m_SoundTagVO;
    const bool audible = !isKindMuted(tag.m_Type);
    // Each start picks afresh, and record.sound then is the variant heard, whose length
    // playSoundObj() reads.
    record.sound = pickOne(record.sounds);
    const Ref<SoundChannel> channel = record.sound->play(audible && fadeInMs <= 0 ? startingVolume(tag) : 0);
    if (channel && audible && fadeInMs > 0) {
        addFade(SoundChannelFaderVO::kFadeDirectionIn, *channel, fadeInMs);
        // The channel was started at 0 and addFade() took that as the base, from which the fade
        // would never rise, so the real target replaces it.
        s_SoundChannelFaders.back().m_BaseVolume = startingVolume(tag);
    }
    return channel;
}

// Starts a channel or queues the request. The mute check comes first, so a refused request is not
// queued. The repeat guard comes after the queue, so waiting does not count as playing: of two
// plain requests that waited for the same file, update() starts the first and the guard drops the
// second.
void playSoundObj(SoundObjVO& record, std::uint32_t flags, const SoundPlayOptions& options) {
    if (isMuted(options.type)) return;
    if (s_IsSuspended || !isLoaded(record)) return s_PendingSoundCommands.push_back({&record, flags, options});
    if (!passesRepeatGuard(record, flags)) return;
    const Ref<SoundChannel> channel = startChannel(record, options.fadeInMs);
    if (!channel) return;

    channel->addEventListener(SoundChannel::kEventSoundComplete, &SoundManager::soundCompleteHandler);
    const auto entry = make<ChannelObjVO>();
    entry->soundObj = &record;
    entry->channel = channel;
    entry->type = options.type;
    entry->bankStatus = options.bankStatus;
    entry->looping = (flags & SoundManager::kSoundFlagLoop) != 0;
    entry->destroyOnComplete = (flags & SoundManager::kSoundFlagPlayOnce) != 0;
    // Rounded up so as not to fall before the sound's end: a length of 1500.2 counts as 1501.
    // forgetHaltedChannels() goes by this time.
    entry->endTime = Clock::millis() + toInt(std::ceil(record.sound->lengthMs()));
    s_ChannelArray.push_back(entry);
    record.latestChannel = channel;
}

// loadSound() sets record->sound as soon as one file is accepted for loading, and playSoundObj()
// then queues the request until the bytes are there. If no file was accepted, the request is
// dropped.
void playInternal(const Ref<SoundObjVO>& record, std::uint32_t flags, const SoundPlayOptions& options) {
    if (!record || isMuted(options.type)) return;
    if (!record->sound) SoundManager::loadSound(*record);
    if (record->sound) playSoundObj(*record, flags, options);
}

/// Counts one more piece, moving on to the next chunk when this one has had its share. False when the bank is over.
bool advanceBank(const AudioBankVO& bank, AudioBankStatusVO& status) {
    // The caller has ruled out a bank without chunks, for which the modulo below would divide by
    // zero.
    const int chunkCount = toInt(bank.chunks.size());
    if (status.curChunk >= chunkCount) status.curChunk = 0;
    // The number of pieces has to exceed the count, so a count of 2 gives three pieces: curRepeat
    // reaches 1, 2 and 3, and the fourth call moves on. A negative count never does.
    if (status.chunkRepeatCnt >= 0 && status.curRepeat > status.chunkRepeatCnt) {
        if (!bank.looping) return false;
        status.curRepeat = 0;
        status.curChunk = (status.curChunk + 1) % chunkCount;
        const AudioBankChunkVO& chunk = *bank.chunks[status.curChunk];
        status.chunkRepeatCnt = chunk.repeatMin < 0 ? -1 : MathUtils::randInRangeInt(chunk.repeatMin, chunk.repeatMax);
    }
    ++status.curRepeat;
    return true;
}

void playBankChunk(const AudioBankVO& bank, const SoundPlayOptions& options) {
    // The status is shared, not copied: it travels in the options to the channel entry, and
    // soundCompleteHandler() hands it back to playBank() for the next piece.
    AudioBankStatusVO& status = *options.bankStatus;
    if (bank.chunks.empty() || !advanceBank(bank, status)) return;

    std::vector<std::string> candidates = bank.chunks[status.curChunk]->soundNames;
    // Keeps a piece from following itself: of a, b and c with b played last, a or c is picked. A
    // lone name stays, or nothing would be left to play.
    if (candidates.size() != 1) std::erase(candidates, status.lastSoundName);
    const std::string name = candidates.empty() ? std::string() : pickOne(candidates);
    // This is reached, for one, when a chunk lists no names or when its several entries all repeat
    // the last name.
    if (name.empty()) return Debug::error("SoundManager: error in sound bank.");
    status.lastSoundName = name;
    SoundManager::play(name, 0, options);
}

// Gives the first match in list order, or null. The returned reference keeps the entry alive after
// it has left the list.
Ref<ChannelObjVO> findChannel(const Callback<bool(const ChannelObjVO&)>& matches) {
    const auto found = std::ranges::find_if(s_ChannelArray, [&](const auto& entry) { return matches(*entry); });
    return found == s_ChannelArray.end() ? nullptr : *found;
}

/// A channel that a stop by another type halted sends no completion, so it would stay listed for good; it stays only
/// as long as its sound would have lasted.
void forgetHaltedChannels(std::int64_t now) {
    std::erase_if(s_ChannelArray,
                  [&](const auto& entry) { return !entry->channel->isPlaying() && now >= entry->endTime; });
}

}  // namespace

void SoundManager::registerClassAliases() {
    RegisterClassAliases::add<SoundObjVO>("managers.vo.SoundObjVO");
    RegisterClassAliases::add<SoundTagVO>("managers.vo.SoundTagVO");
    RegisterClassAliases::add<ChannelObjVO>("managers.vo.ChannelObjVO");
    RegisterClassAliases::add<AudioBankVO>("managers.vo.AudioBankVO");
    RegisterClassAliases::add<SoundCategoryVO>("managers.vo.SoundCategoryVO");
    RegisterClassAliases::add<AudioBankChunkVO>("managers.vo.AudioBankChunkVO");
}

void SoundManager::init() {
    s_Categories = GlobalDataManager::getList<SoundCategoryVO>("SoundManager.categories");
    s_Banks = GlobalDataManager::getList<AudioBankVO>("SoundManager.banks");
    s_SoundArray = GlobalDataManager::getList<SoundObjVO>("SoundManager.soundArray");
    s_ChannelArray = GlobalDataManager::getList<ChannelObjVO>("SoundManager.channelArray");
    // No file can hold a playing channel.
    std::erase_if(s_ChannelArray, [](const auto& entry) { return !entry->channel; });

    // getAudioBank() lowers its argument too, so bank names match in any case, while sound names
    // must match exactly. Where two entries share a key, the later one wins.
    for (const auto& bank : s_Banks) s_BankTagHash[unicode::toLower(bank->name)] = bank;
    for (const auto& record : s_SoundArray) {
        s_SoundsByName[record->m_SoundTagVO->m_Name] = record;
        s_SoundsById[record->m_SoundTagVO->m_Id] = record;
    }
    s_Inited = true;
}

bool SoundManager::inited() {
    return s_Inited;
}

void SoundManager::postPlayerInit() {
    for (const auto& record : s_SoundArray) {
        if (record->m_SoundTagVO->m_AutoLoad) loadSound(*record);
    }
}

void SoundManager::update() {
    // A command that still cannot start queues itself again.
    for (const PendingSoundCommand& command : std::exchange(s_PendingSoundCommands, {})) {
        // A sound that is still loading skips the mute check in playSoundObj(), so its request
        // outlasts a mute and is judged only once the bytes are there.
        if (isLoaded(*command.m_SoundObj)) {
            playSoundObj(*command.m_SoundObj, command.m_Flags, command.m_Options);
        } else {
            s_PendingSoundCommands.push_back(command);
        }
    }

    const std::int64_t now = Clock::millis();
    const auto isOver = [&](const SoundChannelFaderVO& fade) { return now > fade.m_EndTime; };
    for (const SoundChannelFaderVO& fade : s_SoundChannelFaders) {
        if (isOver(fade)) {
            fade.finish();
        } else {
            fade.step(now);
        }
    }
    // Tests against the same time as the loop above, so the fades dropped are exactly those that
    // were finished.
    std::erase_if(s_SoundChannelFaders, isOver);
    forgetHaltedChannels(now);
}

void SoundManager::play(const std::string& name, std::uint32_t flags, const SoundPlayOptions& options) {
    playInternal(getSoundObj(name), flags, options);
}

void SoundManager::playById(int id, std::uint32_t flags, const SoundPlayOptions& options) {
    playInternal(getSoundObjById(id), flags, options);
}

void SoundManager::playOnce(const std::string& name) {
    play(name, kSoundFlagPlayOnce);
}

void SoundManager::stream(const std::string& name) {
    play(name, kSoundFlagLoop);
}

void SoundManager::playIgnoreSoundCheck(const std::string& name) {
    play(name, kSoundFlagIgnoreLastPlayTime);
}

void SoundManager::playBank(const std::string& bankName, const SoundPlayOptions& options) {
    const Ref<AudioBankVO> bank = getAudioBank(bankName);
    if (!bank) return Debug::logError("Tried to call unrecognized audio bank: " + bankName);

    SoundPlayOptions withStatus = options;
    // A call without a status begins a new run of the bank; a call with one continues that run.
    if (!withStatus.bankStatus) {
        withStatus.bankStatus = make<AudioBankStatusVO>();
        withStatus.bankStatus->bankName = bankName;
    }
    playBankChunk(*bank, withStatus);
}

void SoundManager::playExclusive(const std::string& name, const std::string& type) {
    const auto current = findChannel([&](const ChannelObjVO& entry) { return entry.type == type; });
    // An unknown name must not silence what is playing, and a sound that is already current goes
    // on without a restart.
    if (!getSoundObj(name) || (current && tagOf(*current).m_Name == name)) return;
    if (current) {
        // Silences the old sound at once, so it is not heard under the new one's fade-in;
        // stopChannel() then takes care of the list and the listener.
        current->channel->stop();
        stopChannel(current);
    }
    play(name, 0, {.type = type, .fadeInMs = kExclusiveFadeInMilliseconds});
}

void SoundManager::preloadSound(const std::string& name) {
    if (const auto record = getSoundObj(name)) loadSound(*record);
}

void SoundManager::soundCompleteHandler(Event& event) {
    // Channels are matched by address. One that is no longer listed is ignored.
    const auto entry = findChannel([&](const ChannelObjVO& listed) { return &*listed.channel == &*event.target(); });
    if (!entry) return;
    // The entry goes before any replay, which adds one of its own. The local reference keeps it
    // usable below.
    std::erase(s_ChannelArray, entry);

    if (isPlayOnce(*entry)) {
        Debug::log("sound " + tagOf(*entry).m_Name + " removed after it completed.");
        removeSoundObj(*entry->soundObj);
    }
    // A bank comes before a loop: its next piece follows even if the finished sound is marked as
    // looping.
    if (entry->bankStatus) {
        playBank(entry->bankStatus->bankName, {.type = entry->type, .bankStatus = entry->bankStatus});
    } else if (entry->looping || tagOf(*entry).m_Looping) {
        playInternal(entry->soundObj, 0, {.type = entry->type});
    }
}

void SoundManager::stopChannel(const Ref<ChannelObjVO>& channel, bool remove) {
    if (!channel) return Debug::log("bad object type passed into SoundManager:stopChannel() - null");
    // The argument may refer into s_ChannelArray, from which the next call erases the entry. This
    // copy keeps it alive to the end.
    const Ref<ChannelObjVO> entry = channel;
    stopChannel(*entry->channel, remove);
    if (isPlayOnce(*entry)) {
        Debug::log("sound " + tagOf(*entry).m_Name + " removed when sound was stopped.");
        removeSoundObj(*entry->soundObj);
    }
}

void SoundManager::stopChannel(SoundChannel& channel, bool remove) {
    // A fade-in still running would raise the channel again, and hold it, until its own end.
    std::erase_if(s_SoundChannelFaders, [&](const SoundChannelFaderVO& fade) {
        return fade.m_Direction == SoundChannelFaderVO::kFadeDirectionIn && &*fade.m_Channel == &channel;
    });
    // The fade's reference also keeps the channel alive once its entry is erased below.
    addFade(SoundChannelFaderVO::kFadeDirectionOut, channel, kFadeOutMilliseconds);
    // An entry that stays listed would otherwise be replayed, or carry its bank on, if the sound
    // ran out during the fade-out.
    channel.removeEventListener(SoundChannel::kEventSoundComplete, &soundCompleteHandler);
    if (remove) std::erase_if(s_ChannelArray, [&](const auto& entry) { return &*entry->channel == &channel; });
}

void SoundManager::stopSoundByName(const std::string& name) {
    // Walks a copy, because stopChannel() erases from the list itself.
    for (const auto& entry : std::vector(s_ChannelArray)) {
        if (tagOf(*entry).m_Name == name) stopChannel(entry);
    }
}

void SoundManager::stopSoundsByType(const std::string& type) {
    // Only the given type is silenced: a halted channel of another type would stay listed, count as playing and
    // never be heard again.
    for (const auto& entry : std::vector(s_ChannelArray)) {
        if (entry->type != type) continue;
        entry->channel->stop();
        stopChannel(entry);
        // A request still waiting for the same sound would otherwise start in a later update().
        dropPendingCommands(entry->soundObj);
    }
}

void SoundManager::stopAll() {
    // The list is emptied beforehand, so stopChannel() has nothing to erase and is told so.
    for (const auto& entry : std::exchange(s_ChannelArray, {})) stopChannel(entry, false);
}

bool SoundManager::isSoundPlayingByType(const std::string& type) {
    return findChannel([&](const ChannelObjVO& entry) { return entry.type == type; }) != nullptr;
}

bool SoundManager::isSoundPlayingByCategory(const std::string& category) {
    return findChannel([&](const ChannelObjVO& entry) { return tagOf(entry).m_Category == category; }) != nullptr;
}

void SoundManager::setMusic(bool muted) {
    updateSoundTransform(muted, SoundTagVO::kAudioTypeMusic);
    s_IsMutedMusic = muted;
}

void SoundManager::setSound(bool muted) {
    updateSoundTransform(muted, SoundTagVO::kAudioTypeSound);
    s_IsMutedSound = muted;
}

bool SoundManager::isMusicMuted() {
    return s_IsMutedMusic;
}

// Listed channels are turned down to 0, not stopped, and the player's own mute settings stay
// untouched, so that resumeAudio() can restore the levels from them.
void SoundManager::suspendAudio() {
    s_IsSuspended = true;
    updateSoundTransform(true, SoundTagVO::kAudioTypeMusic);
    updateSoundTransform(true, SoundTagVO::kAudioTypeSound);
}

// Level music requested during the pause is still queued, and the next update() tries it again.
void SoundManager::resumeAudio() {
    s_IsSuspended = false;
    updateSoundTransform(s_IsMutedSound, SoundTagVO::kAudioTypeSound);
    updateSoundTransform(s_IsMutedMusic, SoundTagVO::kAudioTypeMusic);
}

// An object that is not a movie clip is ignored.
void SoundManager::registerClip(const Ref<Object>& clip) {
    if (const auto movie = refCast<display::MovieClip>(clip)) s_RegisteredClips.emplace_back(movie);
}

int SoundManager::getSoundId(const std::string& name) {
    const auto record = getSoundObj(name);
    return record ? record->m_SoundTagVO->m_Id : -1;
}

Ref<SoundObjVO> SoundManager::getSoundObjById(int id) {
    return lookUp(s_SoundsById, id);
}

Ref<AudioBankVO> SoundManager::getAudioBank(const std::string& name) {
    return lookUp(s_BankTagHash, unicode::toLower(name));
}

void SoundManager::loadSound(SoundObjVO& record) {
    // A load that failed for every file leaves this null, so a later call tries again.
    if (record.sound) return;
    for (const auto& file : record.m_SoundTagVO->m_Filenames) loadFile(&record, FilenameTagVO::pathOf(file));
}

// The name and id tables keep the record, so a later play finds it and, with its sound null, loads
// the files again. getNumSounds() does not rise again when that happens.
void SoundManager::removeSoundObj(SoundObjVO& record) {
    std::erase(s_SoundArray, Ref<SoundObjVO>(&record));
    record.sound = nullptr;
    record.sounds.clear();
}

int SoundManager::getNumSounds() {
    return toInt(s_SoundArray.size());
}

int SoundManager::getNumActiveChannels() {
    return toInt(s_ChannelArray.size());
}

int SoundManager::getNumBanks() {
    return toInt(s_Banks.size());
}

}  // namespace driftkin
