#include "managers/sound/SoundManager.h"

#include "managers/data/RegisterClassAliases.h"
#include "managers/sound/SoundRecords.h"

namespace driftkin {

void SoundManager::registerClassAliases() {
    RegisterClassAliases::add<SoundObjVO>("managers.vo.SoundObjVO");
    RegisterClassAliases::add<SoundTagVO>("managers.vo.SoundTagVO");
    RegisterClassAliases::add<ChannelObjVO>("managers.vo.ChannelObjVO");
    RegisterClassAliases::add<AudioBankVO>("managers.vo.AudioBankVO");
    RegisterClassAliases::add<SoundCategoryVO>("managers.vo.SoundCategoryVO");
    RegisterClassAliases::add<AudioBankChunkVO>("managers.vo.AudioBankChunkVO");
}

}  // namespace driftkin
