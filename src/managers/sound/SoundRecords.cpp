/*
 * Pairs the fields of each sound record with the names they are described by. SoundManager::init()
 * takes lists of these records from the global data, and what is not listed here is state that
 * SoundManager sets itself while it runs.
 */
#include "managers/sound/SoundRecords.h"

#include "engine/vo/FilenameTagVO.h"

namespace driftkin {

void SoundTagVO::describe(Members<SoundTagVO>& m) {
    m.field("m_Id", &SoundTagVO::m_Id)
        .field("m_Name", &SoundTagVO::m_Name)
        .field("m_Type", &SoundTagVO::m_Type)
        .field("m_Category", &SoundTagVO::m_Category)
        .field("m_Filenames", &SoundTagVO::m_Filenames)
        .field("m_AutoLoad", &SoundTagVO::m_AutoLoad)
        .field("m_Volume", &SoundTagVO::m_Volume)
        .field("m_Looping", &SoundTagVO::m_Looping);
}

void SoundCategoryVO::describe(Members<SoundCategoryVO>& m) {
    m.field("name", &SoundCategoryVO::name).field("volume", &SoundCategoryVO::volume);
}

void AudioBankChunkVO::describe(Members<AudioBankChunkVO>& m) {
    m.field("m_Type", &AudioBankChunkVO::m_Type)
        .field("repeatMin", &AudioBankChunkVO::repeatMin)
        .field("repeatMax", &AudioBankChunkVO::repeatMax)
        .field("soundNames", &AudioBankChunkVO::soundNames);
}

void AudioBankVO::describe(Members<AudioBankVO>& m) {
    m.field("name", &AudioBankVO::name)
        .field("looping", &AudioBankVO::looping)
        .field("volume", &AudioBankVO::volume)
        .field("chunks", &AudioBankVO::chunks);
}

// The loaded files, the last play time and the latest channel are left out, as they arise only
// from loading and playing.
void SoundObjVO::describe(Members<SoundObjVO>& m) {
    m.field("m_SoundTagVO", &SoundObjVO::m_SoundTagVO).field("destroyOnComplete", &SoundObjVO::destroyOnComplete);
}

// The channel is not among the fields, so an entry built from them alone has none, and
// SoundManager::init() drops it.
void ChannelObjVO::describe(Members<ChannelObjVO>& m) {
    m.field("soundObj", &ChannelObjVO::soundObj)
        .field("destroyOnComplete", &ChannelObjVO::destroyOnComplete)
        .field("looping", &ChannelObjVO::looping)
        .field("type", &ChannelObjVO::type);
}

}  // namespace driftkin
