/*
 * Works out which activities keep the bound beast busy, as a word of status bits, and shows the
 * icon of the most important one. Each display update computes the word anew, takes out the bits
 * named by the override, stores the result for shownStatus and picks one of the four child icons
 * found at initialisation.
 */
#include "game/hud/beasts/PetStatusIcon.h"

#include "engine/objects/Pet.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/arena/MPTournamentManager.h"

namespace driftkin {

void PetStatusIcon::initVariablesInternal() {
    m_HeartIcon = getChildElementByDisplayType(kHeartSymbol);
    m_ShipIcon = getChildElementByDisplayType(kShipSymbol);
    m_FusionIcon = getChildElementByDisplayType(kFusionSymbol);
    m_ShieldIcon = getChildElementByDisplayType(kShieldSymbol);
    showOnly(nullptr);
    HudElement::initVariablesInternal();
}

void PetStatusIcon::updateDisplayInternal() {
    std::uint32_t status = kPetStatusNone;
    if (const auto pet = getObject<Pet>(kValuePet)) {
        // The main party is marked only in the entries of a list.
        const Ref<HudElement> parent = m_Parent;
        // In a list entry the icon sits two levels below the PetSelectorInfo; at any other depth
        // the party bit is not set.
        const Ref<HudElement> grandparent = parent ? Ref<HudElement>(parent->m_Parent) : nullptr;
        if (refCast<PetSelectorInfo>(grandparent) && pet->inParty(Player::kPartyIdDefault)) status |= kPetStatusInParty;
        if (pet->inBreeding()) status |= kPetStatusBreeding;
        if (pet->inFusion()) status |= kPetStatusInFusion;
        if (AllianceManager::getPetIsDefendingChallengePlanet(*pet) ||
            (Player::player && MPTournamentManager::getPetIsInMPTournament(*pet))) {
            status |= kPetStatusInDefense;
        }
    }
    const auto hidden = static_cast<std::uint32_t>(getValue(kValuePetStatusOverrider).asInt());
    // For example, breeding and party give 3; an override of 2 leaves 1, so the heart shows
    // instead of the ship.
    status = hidden == kPetStatusDontShow ? kPetStatusNone : status & ~hidden;
    m_ShownStatus = status;

    // The order of these tests is the priority: a beast in the party that is also breeding shows
    // the ship.
    if ((status & kPetStatusInParty) != 0) return showOnly(m_ShipIcon);
    if ((status & kPetStatusBreeding) != 0) return showOnly(m_HeartIcon);
    if ((status & kPetStatusInFusion) != 0) return showOnly(m_FusionIcon);
    if ((status & kPetStatusInDefense) != 0) return showOnly(m_ShieldIcon);
    showOnly(nullptr);
}

// Null hides all four, and icons that the symbol lacks are skipped.
void PetStatusIcon::showOnly(const Ref<HudElement>& mark) {
    for (const auto& each : {m_HeartIcon, m_ShipIcon, m_FusionIcon, m_ShieldIcon}) {
        if (each) each->setVisible(each == mark);
    }
}

}  // namespace driftkin
