/*
 * Plays the chime for a gain of certain game variables, with sound ids and a lunar threshold that
 * init has to fetch before play is first used.
 */
#include "game/player/GameVarSounds.h"

#include "game/player/Player.h"
#include "managers/data/Macro.h"
#include "managers/sound/SoundManager.h"

namespace driftkin {
namespace {

int s_BigLunarSoundId = -1;
int s_SmallLunarSoundId = -1;
int s_Currency2SoundId = -1;
int s_BigLunarEffectValue = 0;

}  // namespace

void GameVarSounds::init() {
    s_BigLunarSoundId = SoundManager::getSoundId("lunar_big");
    s_SmallLunarSoundId = SoundManager::getSoundId("lunar_small");
    s_Currency2SoundId = SoundManager::getSoundId("stargem_small");
    s_BigLunarEffectValue = toInt(Macro::getVal(Macro::kBigLunarEffectValue));
}

void GameVarSounds::play(const std::string& gameVar, int delta) {
    // Losses and unchanged values stay silent.
    if (delta <= 0) return;
    if (gameVar == Player::GAME_VAR_CURRENCY) {
        // The threshold itself still counts as small: at 100, a gain of 100 plays the small chime
        // and 101 the big one.
        SoundManager::playById(delta > s_BigLunarEffectValue ? s_BigLunarSoundId : s_SmallLunarSoundId);
    } else if (gameVar == Player::GAME_VAR_CURRENCY2 || gameVar == Player::GAME_VAR_CURRENCY_TOKEN) {
        SoundManager::playById(s_Currency2SoundId);
    }
}

}  // namespace driftkin
