/*
 * Gathers the fonts, sounds and models of a battle. `init` loads the fonts, while the other
 * methods run as a battle is set up and walk from a fighter or item to its skills, their statuses
 * and the types of those. Models end up in one of two places: a pool with several copies per
 * effect, or `m_Effects`, which holds one model per key. Empty file names are dropped where the
 * models are requested, so the callers pass them on unchecked.
 */
#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/vo/FilenameTagVO.h"
#include "engine/vo/MonsterStatusVO.h"
#include "game/Debug.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleItem.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/battle/view/BattleMonsterHud.h"
#include "game/battle/view/BattleView.h"
#include "managers/assets/AssetManager.h"
#include "managers/battle/ElementManager.h"
#include "managers/battle/ElementVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/data/DeviceCapabilitiesManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/sound/SoundRecords.h"
#include "platform/codec/DecodeError.h"
#include "platform/scene/BitmapFont.h"

// All that a battle may show or play is requested before it starts, so that nothing loads while the simulation runs.

namespace driftkin {

namespace {

using OnFile = Callback<void(const Bytes&)>;

// Both files of a font share its name: "battleScroll" gives "art/fonts/battleScroll.png" and
// "art/fonts/battleScroll.xml". A failed load is reported and `onLoaded` is left to the successful
// case.
void loadFontFile(const std::string& name, const char* extension, OnFile onLoaded) {
    const auto report = [](const LoadError& error) { Debug::error("Could not load the font file " + error.path); };
    AssetManager::loadAsset(fmt::format("art/fonts/{}.{}", name, extension),
                            {.m_OnComplete = std::move(onLoaded), .m_OnError = report});
}

void registerFont(const std::string& name, const Bytes& picture, const Bytes& glyphs) {
    try {
        // The pixels wait for the first battle that shows the font only as its file.
        const Ref<scene::Texture> texture =
            scene::Texture::fromDecoded(decodeImage(picture), std::make_shared<const Bytes>(picture));
        scene::BitmapFont::registerFont(make<scene::BitmapFont>(texture, std::string(glyphs.begin(), glyphs.end())),
                                        name);
    } catch (const DecodeError& error) {
        // Damaged data costs only this font: it stays unregistered, and the error does not travel
        // on into the loading code that called back.
        Debug::error(fmt::format("The font {} is damaged: {}", name, error.what()));
    }
}

/// A sound's file is read and checked when it is first played; done in a battle, that takes a frame's time.
void loadSound(int id) {
    // An id without a record is passed over.
    if (const Ref<SoundObjVO> record = SoundManager::getSoundObjById(id)) SoundManager::loadSound(*record);
}

void loadFont(const std::string& name) {
    loadFontFile(name, "png", [name](const Bytes& picture) {
        // The glyph file is requested only once the picture is there, since registering needs
        // both. The name and the picture are captured as copies, because this callback may run
        // after the outer one has returned.
        loadFontFile(name, "xml", [name, picture](const Bytes& glyphs) { registerFont(name, picture, glyphs); });
    });
}

}  // namespace

void Battle::init() {
    BattleRecordData::init();
    for (const char* name : {kCooldownFontName, kStatChangeFontName, kStatChangeCFontName}) loadFont(name);
}

void Battle::loadSounds() {
    for (const char* name : BattleView::kSounds) SoundManager::preloadSound(name);
    for (const char* name : {BattleMonster::kBattleMonsterRevive, kVictorySound, kDefeatSound})
        SoundManager::preloadSound(name);
}

void Battle::addToEffectPool(const std::string& file, const std::string& animName, int count) {
    // Unlike `keepModel`, this does not look for earlier requests: two fighters with the same
    // impact effect make 3 + 3 = 6 calls for it.
    if (file.empty()) return;
    for (int added = 0; added < count; ++added) ModelManager::addModelToSimplePool(kEffectPool, file, animName);
}

void Battle::keepModel(const std::string& key, const std::string& file, const std::string& animName,
                       const ModelParams& params) {
    // The first request for a key wins, and later ones are ignored even if their animation or
    // parameters differ. The key is separate from the file so that one picture can be kept under
    // different parameters.
    if (!file.empty() && !m_Effects.contains(key)) m_Effects[key] = ModelManager::getModel(file, animName, params);
}

void Battle::addMonsterEffects(const BattleMonster& monster) {
    keepModel(monster.getTipEffect(), monster.getTipEffect(), "", {});
    keepModel(monster.getShaftEffect(), monster.getShaftEffect(), kBattleEffectAnimName, {});

    // A device with little memory gets only the medium impact, which means 3 pooled models per
    // fighter in place of 9.
    const bool everySize = !DeviceCapabilitiesManager::isLowMemory();
    if (everySize) addToEffectPool(monster.getAttackImpactLargeEffect());
    addToEffectPool(monster.getAttackImpactMediumEffect());
    if (everySize) addToEffectPool(monster.getAttackImpactSmallEffect());

    for (const Ref<MonsterSkillVO>& skill : monster.getFlattenedSkills()) addSkillEffects(*skill);
    // The attack sound belongs to the element and not to the fighter, so a fighter whose element
    // is unknown adds none.
    if (const Ref<ElementVO> element = ElementManager::getElement(monster.getElementId()))
        loadSound(element->m_AttackSoundId);
}

void Battle::addItemEffects(const BattleItem& item) {
    // An item without a skill has no effects to request.
    if (const Ref<MonsterSkillVO> skill = item.getSkill()) addSkillEffects(*skill);
}

void Battle::addSkillEffects(const MonsterSkillVO& skill) {
    for (const Ref<MonsterSkillEffectVO>& effect : skill.m_Effects) {
        addToEffectPool(FilenameTagVO::pathOf(effect->m_Filename), effect->m_Anim);
    }
    for (const int sound : skill.m_Sounds) loadSound(sound);
    for (const Ref<SkillActionVO>& action : skill.m_Actions) {
        // Ids of 0 or below mean that the action sets no status, so nothing is looked up.
        if (action->m_StatusId <= 0) continue;
        if (const Ref<MonsterStatusVO> status = MonsterManager::getStatus(action->m_StatusId))
            addStatusEffects(*status);
    }
}

void Battle::addStatusEffects(const MonsterStatusVO& status) {
    const std::string icon = FilenameTagVO::pathOf(status.m_StatusIcon);
    // A status that is negative and also has a popup keeps its icon twice, under "_small" and
    // "_big", because the two places use different image options. With one shared key the second
    // request would be ignored. If the icon's path is empty the key still is not, which is why
    // `keepModel` tests the file.
    if (status.m_Negative) keepModel(icon + "_small", icon, "", BattleMonsterHud::statusImageOptions());
    if (status.m_ShowPopup) keepModel(icon + "_big", icon, "", BattleView::statPopupImageOptions());

    addToEffectPool(FilenameTagVO::pathOf(status.m_StartEffect));
    // A status can have several types, each with its own effect; unknown types are skipped.
    for (const int typeId : status.m_Types) {
        const Ref<MonsterStatusTypeVO> type = MonsterManager::getStatusType(typeId);
        if (type) addToEffectPool(FilenameTagVO::pathOf(type->m_Effect));
    }
}

}  // namespace driftkin
