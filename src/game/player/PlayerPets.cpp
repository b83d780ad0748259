// The player's beasts: adding, selling and removing them, the starter, and their preloaded pictures.

#include "engine/events/CustomEvent.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/MonsterTag.h"
#include "game/player/Player.h"
#include "game/player/PreloadedPetImagesVO.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/assets/ClipAssetManager.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "platform/core/Random.h"

namespace driftkin {
namespace {

// The sale is allowed at exactly this count, so a player with four beasts can sell one and keeps
// three.
constexpr std::size_t kFewestPetsToSellOne = 4;
/// A beast may be taken out of service while more than these are at work.
constexpr char kSellSource[] = "sell pet";

// The beast is held weakly so that a cached picture does not keep a removed beast alive. The
// images are held strongly, so they can still be unloaded once the beast is gone.
struct PreloadedPet {
    Weak<Pet> pet;
    Ref<PreloadedPetImagesVO> images;
};

// One list for the whole program, not one per player. A beast has at most one entry, because
// preloadSelectedPetImage drops the old one before it adds another.
std::vector<PreloadedPet> s_PreloadedPetImages;

// Counts appointments, not buildings: a habitat with two filled farm slots adds 2. A slot whose
// index no longer matches one of the player's beasts adds nothing, so leftover appointments do not
// inflate the count.
int countPetsIn(const Player& player, const std::string& buildingType, BuildingConstants::AppointmentType type) {
    int count = 0;
    for (const Ref<Tile>& tile : player.getBuildingTiles(buildingType)) {
        if (!tile->buildingData()) continue;
        for (const auto& appointment : tile->buildingData()->getAppointmentDatasForType(type)) {
            if (appointment && player.getPetByPetIndex(appointment->getPetIndex())) ++count;
        }
    }
    return count;
}

}  // namespace

// The save keeps the highest index handed out, so a stored 7 becomes 8 and 8 is returned. Deleting
// a beast does not lower it, so an index is not handed out again. Without a save the answer is -1,
// which getPetByPetIndex treats as no beast.
int Player::newPetIndex() {
    if (!m_PlayerSaveData) return -1;
    updateMaxPetIndex(m_PlayerSaveData->getMaxPetIndex() + 1);
    return m_PlayerSaveData->getMaxPetIndex();
}

// Only ever raises the stored maximum; a lower or equal index changes nothing.
void Player::updateMaxPetIndex(int petIndex) {
    if (m_PlayerSaveData && petIndex > m_PlayerSaveData->getMaxPetIndex()) m_PlayerSaveData->setMaxPetIndex(petIndex);
}

// The save record comes first and the beast is built on it, so each entry in `pets` has a record
// that deletePet can erase later. The save must be loaded, as it is not checked here.
Ref<Pet> Player::newPet(const Monster& monster, const std::string&, const SourceInfo&) {
    const auto record = m_PlayerSaveData->m_Pets.add();
    record->setLevel(monster.level());
    record->setTagId(monster.tag->id);
    const auto pet = make<Pet>(*record, playerID);
    pets.push_back(pet);
    // Sent once the beast is in `pets`, so that a listener can already find it there.
    player->dispatchEvent(CustomEvent(EVENT_NEW_PET, monster.tag->id));
    return pet;
}

Ref<Pet> Player::newPetById(int monsterId, int level, const std::string& source, const SourceInfo& info) {
    const auto species = MonsterManager::getTagByID(monsterId);
    if (!species) return nullptr;
    // A throwaway monster that only carries the species and level into newPet. It needs no
    // animations and is cleaned up once the beast is built.
    const auto pattern = make<Monster>(species, level, MobyOptions{.noAnims = true});
    const auto pet = newPet(*pattern, source, info);
    pattern->cleanup();
    return pet;
}

void Player::addPetFromLoot(int monsterId, int level, const std::optional<IsoVec>& pos) {
    const auto pet = newPetById(monsterId, level);
    const auto game = Game::getInstance();
    // By now the player owns the beast. Leaving here only skips placing it in the world, which
    // needs a position and the home world on screen.
    if (!pet || !pos || !game || !game->onHomeWorld() || !game->playfield) return;
    pet->pos.x = pos->x;
    pet->pos.y = pos->y;
    game->playfield->addGameplayObject(*pet);
}

// Returns false and touches nothing if the beast is not in this player's list. Otherwise whatever
// refers to the beast by index, the parties and appointments, is released while it is still listed
// and its record exists. The event goes out last, so listeners see the list without it.
bool Player::deletePet(Pet& pet) {
    if (!isPlayerPet(pet)) return false;
    unloadSelectedPetImage(pet);
    for (int partyId = 0; partyId < kPartyIdCOUNT; ++partyId) removeFromParty(pet.getIndex(), partyId);
    // Appointments are cancelled only while the level on screen belongs to this player.
    if (Game::getCurLevelOwner() == this) BuildingManager::cancelAppointmentsUsingPet(pet.getIndex());
    std::erase(pets, &pet);
    pet.removeTalisman();
    m_PlayerSaveData->m_Pets.erase(*pet.getSaveData());
    pet.cleanup();
    dispatchEvent(CustomEvent(EVENT_REMOVE_PET));
    return true;
}

void Player::sellPet(Pet& pet) {
    // A second tap on a confirmation must not pay twice.
    if (!player->isPlayerPet(pet)) return;
    // The value, element and rarity are read from the beast, so payment comes before deletePet
    // cleans it up. Where no rune matches the element and rarity, the currency is the whole price.
    player->grantGameVar("currency", pet.calcSellValue(), kSellSource);
    if (const auto rune = LootManager::getEvoRuneByElementAndRarity(pet.getElementId(), pet.tag->rarityId)) {
        LootManager::giveLoot(*rune, 1, kSellSource);
    }
    player->deletePet(pet);
}

// A negative index stands for no beast and gives null, even if some beast carried such an index.
Ref<Pet> Player::getPetByPetIndex(int petIndex) const {
    const auto found = std::ranges::find_if(pets, [&](const auto& pet) { return pet->getIndex() == petIndex; });
    return petIndex < 0 || found == pets.end() ? nullptr : *found;
}

int Player::getPetCount(int monsterId, int minLevel) const {
    return static_cast<int>(std::ranges::count_if(
        pets, [&](const auto& pet) { return pet->tag->id == monsterId && pet->level() >= minLevel; }));
}

// Compares identity, not species or level: a copy or an equal beast does not count as the
// player's.
bool Player::isPlayerPet(const Monster& beast) const {
    return std::ranges::any_of(pets, [&](const auto& pet) { return pet == &beast; });
}

Ref<Pet> Player::getHighestLevelPet(bool partyOnly) const {
    Ref<Pet> highest;
    for (const Ref<Pet>& pet : partyOnly ? createPartyablePetsFromIndices(getPartyIds()) : pets) {
        // Entries can be null, so they are skipped. Only a strictly higher level replaces the
        // choice, so the first of several equals wins.
        if (pet && (!highest || pet->level() > highest->level())) highest = pet;
    }
    return highest;
}

bool Player::canSellPet() const {
    return pets.size() >= kFewestPetsToSellOne;
}

// With no beast housed the answer is no, however many are incubating. Otherwise housed and
// incubating beasts are added up and must exceed kPetsKeptAtWork. At exactly that number only a
// beast in cryo may go, and passing null gives no.
bool Player::canRemovePet(const Ref<Pet>& pet) const {
    const int housed =
        countPetsIn(*this, BuildingConstants::kBuildingTypeHabitat, BuildingConstants::kAppointmentTypeFarm);
    if (housed == 0) return false;
    const int atWork = housed + countPetsIn(*this, BuildingConstants::kBuildingTypeIncubation,
                                            BuildingConstants::kAppointmentTypeIncubate);
    return atWork > kPetsKeptAtWork || (pet && pet->inCryo() && atWork == kPetsKeptAtWork);
}

// When no beast is of a starter species, the first in the list stands in, unless `strict` asks for
// a real starter. Null is possible either way.
Ref<Pet> Player::getStarterPet(bool strict) const {
    const auto starter = std::ranges::find_if(pets, [](const auto& pet) { return pet->tag->isStarterPet(); });
    if (starter != pets.end()) return *starter;
    return strict || pets.empty() ? nullptr : pets.front();
}

std::string Player::starterPetName() const {
    const auto starter = getStarterPet();
    return starter ? starter->name : "";
}

std::string Player::starterPetType() const {
    if (const auto starter = getStarterPet(true)) return ElementManager::idToName(starter->getElementId());
    return MonsterTag::STARTER_PET_TYPES[toInt(Random::next() * MonsterTag::STARTER_PET_TYPES.size())];
}

std::string Player::starterPetStrongAgainstType() const {
    const auto starter = getStarterPet();
    return starter
               ? LocalizationManager::msg("monster_type_strengths_" + ElementManager::idToName(starter->getElementId()))
               : "";
}

void PreloadedPetImagesVO::unloadImages() {
    // Each pointer is cleared as it is handed over, so a second call does not unload the same clip
    // again.
    ClipAssetManager::unload(std::exchange(m_PetHudImageFullBody, nullptr));
    ClipAssetManager::unload(std::exchange(m_PetHudImagePortrait, nullptr));
}

void Player::preloadPetImages() {
    // The list is emptied before its images are unloaded, and the loop below then fills it from
    // the current beasts.
    for (const PreloadedPet& entry : std::exchange(s_PreloadedPetImages, {})) entry.images->unloadImages();
    for (const Ref<Pet>& pet : player->pets) preloadSelectedPetImage(*pet);
}

void Player::preloadSelectedPetImage(Pet& pet) {
    unloadSelectedPetImage(pet);
    const auto images = make<PreloadedPetImagesVO>();
    images->m_PetHudImageFullBody = ClipAssetManager::loadSimple(pet.getHudFilenameFullBody());
    images->m_PetHudImagePortrait = ClipAssetManager::loadSimple(pet.getHudFilenamePortrait());
    s_PreloadedPetImages.push_back({pet, images});
}

void Player::unloadSelectedPetImage(Pet& pet) {
    // The pictures of beasts that are gone, as after a reload, go too.
    std::erase_if(s_PreloadedPetImages, [&](const PreloadedPet& entry) {
        // The test also unloads, which works because erase_if tests each entry exactly once. A
        // weak reference to a destroyed beast reads as null.
        const bool unwanted = !entry.pet || entry.pet == &pet;
        if (unwanted) entry.images->unloadImages();
        return unwanted;
    });
}

}  // namespace driftkin
