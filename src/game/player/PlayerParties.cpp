// The player's four parties, the teams of tournaments, and the style of battle.

#include "engine/events/CustomEvent.h"
#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

// Beast indices are 0 or more, which is what the counting below relies on.
constexpr int kEmptySlot = -1;

bool isBusyInBuilding(const Pet& pet) {
    return pet.inBreeding() || pet.inFusion();
}

}  // namespace

// A beast holds at most one slot of a party, so it leaves its old slot before it takes the new
// one. In a party that starts with 7, 4, putting 7 into slot 1 leaves -1, 7, and 4 drops out.
// Removal calls back here with kEmptySlot, for which no slot is ever found, so the recursion ends
// there.
void Player::setPartySlot(int slot, int petIndex, int partyId) {
    removeFromParty(petIndex, partyId);
    // A slot out of range lands in the nearest end slot and replaces what is there.
    slot = clampTo(slot, 0, kMaxPetsInParty - 1);
    m_PartyPetIds.at(partyId)[slot] = petIndex;
    // Only the default party is written to the save here; tournament teams are saved per event by
    // setTournamentParty.
    if (partyId == kPartyIdDefault && m_PlayerSaveData) m_PlayerSaveData->m_Party.set(slot, petIndex);
    calculatePartyLength(partyId);
}

void Player::clearParty(int partyId) {
    for (int slot = 0; slot < kMaxPetsInParty; ++slot) setPartySlot(slot, kEmptySlot, partyId);
}

void Player::removeFromParty(int petIndex, int partyId) {
    if (const int slot = getPartySlotFromPet(petIndex, partyId); slot >= 0) setPartySlot(slot, kEmptySlot, partyId);
}

// Returns the slot taken, or -1 both when the beast is already in the party and when no slot is
// free. A slot whose index no longer leads to a beast counts as free and is overwritten.
int Player::autoPlacePetInParty(int petIndex, int partyId) {
    if (petInParty(petIndex, partyId)) return -1;
    for (const int slot : s_AutoFillOrder) {
        if (getPetFromPartySlot(slot, partyId)) continue;
        setPartySlot(slot, petIndex, partyId);
        return slot;
    }
    return -1;
}

bool Player::petInParty(int petIndex, int partyId) const {
    return getPartySlotFromPet(petIndex, partyId) >= 0;
}

Ref<Pet> Player::getPetFromPartySlot(int slot, int partyId) const {
    return getPetByPetIndex(getPartyIds(partyId)[clampTo(slot, 0, kMaxPetsInParty - 1)]);
}

int Player::getPartySlotFromPet(int petIndex, int partyId) const {
    const PartyIds& party = getPartyIds(partyId);
    const auto found = std::ranges::find(party, petIndex);
    // kEmptySlot must not match an empty slot: removeFromParty would then clear that slot through
    // setPartySlot, which calls removeFromParty again, without end.
    return petIndex == kEmptySlot || found == party.end() ? -1 : static_cast<int>(found - party.begin());
}

int Player::getNumPetsInParty(int partyId) const {
    return static_cast<int>(std::ranges::count_if(getPartyIds(partyId), [](int petIndex) { return petIndex >= 0; }));
}

// Counts filled slots, not slot numbers: with -1, 7, 4 an index of 0 gives beast 7 and 1 gives
// beast 4.
Ref<Pet> Player::getPartyPetByPartyIndex(int partyIndex, int partyId) const {
    for (const int petIndex : getPartyIds(partyId)) {
        // The test for a filled slot comes first, so that empty slots do not use up the count.
        if (petIndex >= 0 && partyIndex-- == 0) return getPetByPetIndex(petIndex);
    }
    return nullptr;
}

int Player::calculatePartyLength(int partyId) {
    const int length = getNumPetsInParty(partyId);
    if (partyId == kPartyIdDefault && m_PlayerSaveData) m_PlayerSaveData->setPartyLength(length);
    return length;
}

const Player::PartyIds& Player::getPartyIds(int partyId) const {
    return m_PartyPetIds.at(partyId);
}

std::vector<Ref<Pet>> Player::createPartyablePetsFromIndices(const PartyIds& petIndices, bool includeBuilding,
                                                             int partyId) const {
    // Breeding and fusion keep a beast out of the default party only, and there only when the
    // caller does not ask for busy ones.
    const bool leaveOutBusy = partyId == kPartyIdDefault && !includeBuilding;
    std::vector<Ref<Pet>> party;
    for (const int petIndex : petIndices) {
        const auto pet = getPetByPetIndex(petIndex);
        const bool fights =
            pet && !pet->inIncubation() && !pet->inFusionAsFeeder() && !(leaveOutBusy && isBusyInBuilding(*pet));
        // A beast that cannot fight leaves a null, so that the others keep their slot positions.
        // Callers must expect nulls.
        party.push_back(fights ? pet : nullptr);
    }
    return party;
}

// For a tournament with an event id of 0 or more the team comes from that event's saved entry, and
// reading it also replaces the tournament party held in memory.
std::vector<Ref<Pet>> Player::createPartyAsPets(bool includeBuilding, int partyId, int eventId) {
    const bool ofTournament = partyId == kPartyIdTournament && eventId >= 0;
    return createPartyablePetsFromIndices(ofTournament ? getTournamentPartyIds(eventId) : getPartyIds(partyId),
                                          includeBuilding, partyId);
}

std::vector<Ref<Monster>> Player::createPartyAsMonsters(bool includeBuilding, int partyId) const {
    const auto party = createPartyablePetsFromIndices(getPartyIds(partyId), includeBuilding, partyId);
    return {party.begin(), party.end()};
}

bool Player::partyMonsterInBreeding(int partyId) const {
    return std::ranges::any_of(getPartyIds(partyId), [&](int petIndex) {
        const auto pet = getPetByPetIndex(petIndex);
        return pet && pet->inBreeding();
    });
}

// A tournament needs a full team. The default party needs one beast that is neither breeding nor
// in fusion, while the other parties need just one filled slot.
bool Player::partyCanBattle(int partyId) const {
    if (partyId == kPartyIdTournament) return getNumPetsInParty(partyId) == kMaxPetsInParty;
    if (partyId != kPartyIdDefault) return getNumPetsInParty(partyId) > 0;
    return std::ranges::any_of(getPartyIds(), [&](int petIndex) {
        const auto pet = getPetByPetIndex(petIndex);
        return pet && !isBusyInBuilding(*pet);
    });
}

int Player::getCurrentSpaceShipSize(int partyId) const {
    int size = 0;
    for (const int petIndex : getPartyIds(partyId)) {
        if (const auto pet = getPetByPetIndex(petIndex)) size += pet->tag->spaceShipSlots();
    }
    return size;
}

// Writes to the save alone, creating the event's entry when there is none yet. The party in memory
// follows once getTournamentPartyIds is called.
void Player::setTournamentParty(int slot, int petIndex, int eventId) {
    if (!m_PlayerSaveData) return;
    const auto entry = getMPTournamentData(eventId);
    (entry ? entry : addMPTournamentData(eventId))->m_Party.set(slot, petIndex);
}

// All events share one tournament party in memory, so this overwrites the team of the event read
// before. Without an entry the party ends up empty.
Player::PartyIds Player::getTournamentPartyIds(int eventId) {
    const auto entry = getMPTournamentData(eventId);
    PartyIds team;
    for (int slot = 0; slot < kMaxPetsInParty; ++slot) {
        team[slot] = entry ? entry->m_Party[slot] : kEmptySlot;
        setPartySlot(slot, team[slot], kPartyIdTournament);
    }
    return team;
}

// Gathers the teams of events that the player is registered for and that are neither finished nor
// closing; an event that getEvent does not find is passed over.
std::vector<int> Player::getAllTournamentPetIds() const {
    std::vector<int> locked;
    for (const auto& entry : m_PlayerSaveData->m_Mptournaments.values()) {
        const auto event = MPTournamentManager::getEvent(entry->getEventId());
        const bool running = event && !MPTournamentManager::isFinished(event) && !MPTournamentManager::isClosing(event);
        if (running && MPTournamentManager::isRegistered(entry->getEventId()))
            std::ranges::copy(entry->m_Party.values(), std::back_inserter(locked));
    }
    return locked;
}

void Player::setBattleStyle(int style) {
    if (style == getBattleStyle()) return;
    m_PlayerSaveData->setBattleStyle(style);
    dispatchEvent(CustomEvent(kEventAutoBattleToggled));
}

void Player::toggleBattleStyle() {
    // The remainder wraps from the last style back to 0. Total control is replaced by the normal
    // style while its button is not available, as loadSavedData does with a saved style.
    const int next = (getBattleStyle() + 1) % kBattleStyleCOUNT;
    setBattleStyle(next == kBattleStyleTotalControl && !TutorialManager::showTotalControlButton() ? kBattleStyleNormal
                                                                                                  : next);
}

void Player::updateAutoBattleToggle(bool toggled) {
    if (toggled == getAutoBattleToggle()) return;
    m_PlayerSaveData->setHasAutoBattleToggled(toggled);
    dispatchEvent(CustomEvent(kEventAutoBattleToggled));
}

int Player::getBattleStyle() const {
    return m_PlayerSaveData->getBattleStyle();
}

bool Player::getAutoBattleToggle() const {
    return m_PlayerSaveData->getHasAutoBattleToggled();
}

}  // namespace driftkin
