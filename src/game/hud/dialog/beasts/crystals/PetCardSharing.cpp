/*
 * Sends a beast's card to the server and handles the reply. shareThisPet starts a loading state,
 * queues the call with the list from shareValues and names showBeastLink as the receiver, which
 * ends that loading state under the same id. The list is positional, so missing data is sent as
 * empty text and never left out.
 */
#include "game/hud/dialog/beasts/crystals/PetCardSharing.h"

#include "engine/objects/Pet.h"
#include "engine/vo/FilenameTagVO.h"
#include "engine/vo/MonsterSkillVO.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/beasts/PetCardRules.h"
#include "game/player/Player.h"
#include "managers/battle/ElementManager.h"
#include "managers/network/TransactionManager.h"

namespace driftkin {
namespace {

std::string elementName(const Pet& pet) {
    const auto element = ElementManager::getElement(pet.getElementId());
    return element ? element->m_Name : "";
}

void addSkill(ValueList& values, const std::vector<Ref<MonsterSkillVO>>& skills, std::size_t index) {
    // Two values are added even when the skill is missing. A beast with one skill still fills
    // positions 14 to 17, the last two with empty text, and the rarity stays eighteenth.
    const bool has = index < skills.size() && skills[index];
    values.emplace_back(has ? skills[index]->name() : std::string());
    values.emplace_back(has ? skills[index]->description() : std::string());
}

}  // namespace

ValueList PetCardSharing::shareValues(const Pet& pet) {
    const auto owner = pet.getOwner();
    const std::string picture = Globals::getAssetUrl(FilenameTagVO::getVersionedFilename(pet.getHudFilenameFullBody()));
    // A beast without an owner sends an empty name, which keeps the later values in place.
    ValueList values{owner ? owner->getPlayerName() : std::string(),
                     pet.petName(),
                     pet.getIndex(),
                     picture,
                     elementName(pet),
                     pet.getEchelon(),
                     PetCardRules::crystalPercent(pet),
                     pet.level(),
                     pet.power(),
                     pet.attacki(),
                     pet.defensei(),
                     pet.speedi(),
                     pet.maxHealthi()};
    const auto& skills = pet.getSkills();
    addSkill(values, skills, 0);
    addSkill(values, skills, 1);
    values.emplace_back(pet.getRarityName());
    return values;
}

void PetCardSharing::shareThisPet(Pet& pet) {
    HudManager::startLoading(kShareLoadingId);
    TransactionManager::queueCall(kShareService, &PetCardSharing::showBeastLink, shareValues(pet));
}

void PetCardSharing::showBeastLink(const Value& reply) {
    const std::string url = reply[1].asText();
    // The failure text arrives in the same field as the collection address, so it has to be
    // compared before that field is used as a link.
    if (url == kNoPageReply) {
        Debug::error("Failed to get a url when sharing our beast card");
    } else {
        HudCreationManager::petShareCompleteDialog(url, reply[2].asText());
        Debug::log("we got our url collection link here: " + url);
        Debug::log("we got our url beast link here: " + reply[2].asText());
        Debug::log("we got our image beast link here: " + reply[3].asText());
    }
    // Reached on both branches, so a failed share also ends the loading state.
    HudManager::doneLoading(kShareLoadingId);
}

}  // namespace driftkin
