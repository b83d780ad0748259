/*
 * Answers requests for art and button sounds by name from two lookups. `init` fills them from the
 * lists of `GlobalDataManager`, so a request made earlier finds nothing. The image getters build
 * on one another, from a file list to a single file to its path.
 */
#include "managers/data/UIManager.h"

#include "engine/tags/TagLookup.h"
#include "engine/vo/FilenameTagVO.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/RegisterClassAliases.h"

namespace driftkin {

namespace {

TagLookup<UIImageAssetVO> s_ImageAssetHash;
TagLookup<UIButtonSoundVO> s_ButtonSounds;
bool s_Inited = false;

}  // namespace

void UIManager::registerClassAliases() {
    RegisterClassAliases::add<UIImageAssetVO>("managers.vo.UIImageAssetVO");
    RegisterClassAliases::add<UIButtonSoundVO>("managers.vo.UIButtonSoundVO");
    // An image record holds its variants as `FilenameTagVO`, so that class must be known too.
    FilenameTagVO::registerClassAliases();
}

void UIManager::init() {
    for (const auto& asset : GlobalDataManager::getList<UIImageAssetVO>("UIManager.s_ImageAssetList")) {
        // Assets are entered by name alone; `m_Id` plays no part in the search.
        s_ImageAssetHash.put(asset->m_Name, asset);
    }
    for (const auto& sound : GlobalDataManager::getList<UIButtonSoundVO>("UIManager.s_UiButtonSoundList")) {
        s_ButtonSounds.put(sound->m_Name, sound);
    }
    s_Inited = true;
}

bool UIManager::inited() {
    return s_Inited;
}

std::vector<Ref<FilenameTagVO>> UIManager::getImageFiles(const std::string& name) {
    const Ref<UIImageAssetVO> asset = s_ImageAssetHash.get(name);
    if (!asset) return {};
    return asset->m_Filenames;
}

// `index` counts from 0: with two variants, 0 and 1 are valid, and -1 or 2 gives null.
Ref<FilenameTagVO> UIManager::getImageFile(const std::string& name, int index) {
    const Ref<UIImageAssetVO> asset = s_ImageAssetHash.get(name);
    if (!asset || index < 0 || index >= std::ssize(asset->m_Filenames)) return nullptr;
    return asset->m_Filenames[index];
}

std::string UIManager::getImageFilename(const std::string& name, int index) {
    return FilenameTagVO::pathOf(getImageFile(name, index));
}

// An unknown name gives 0, not the default sound; a caller that wants that one has to ask for it
// through `getDefaultButtonSound`.
int UIManager::getButtonSound(const std::string& name) {
    const Ref<UIButtonSoundVO> sound = s_ButtonSounds.get(name);
    return sound ? sound->m_SoundId : 0;
}

int UIManager::getDefaultButtonSound() {
    return getButtonSound(kDefaultButtonSound);
}

void UIImageAssetVO::describe(Members<UIImageAssetVO>& m) {
    m.field("m_Id", &UIImageAssetVO::m_Id)
        .field("m_Name", &UIImageAssetVO::m_Name)
        .field("m_Filenames", &UIImageAssetVO::m_Filenames);
}

void UIButtonSoundVO::describe(Members<UIButtonSoundVO>& m) {
    m.field("m_Name", &UIButtonSoundVO::m_Name).field("m_SoundId", &UIButtonSoundVO::m_SoundId);
}

}  // namespace driftkin
