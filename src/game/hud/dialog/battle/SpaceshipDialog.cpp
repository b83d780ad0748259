/*
 * Runs the editor for one of the player's parties, chosen by number at construction. Opening
 * gathers the beasts that may join, drops party members that are not among them, and remembers the
 * result for a revert. A drag only previews the size, while a drop checks the room and writes both
 * the slot's display and the player's party. Confirming tests the party before it closes. A
 * tournament line-up is also kept in an array of its own, which closing hands to the player and
 * saves, so whatever changes a slot must change that array too.
 */
#include "game/hud/dialog/battle/SpaceshipDialog.h"

#include "engine/events/CustomEvent.h"
#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/util/Utils.h"
#include "game/challenge/ChallengePlanet.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PetListVerticalDragable.h"
#include "game/hud/common/PetProfileIconDragable.h"
#include "game/hud/dialog/arena/TournamentMultiplayerInfoDialog.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/arena/ChallengeManager.h"
#include "managers/arena/ChallengeTag.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentEvent.h"
#include "managers/arena/TournamentRestrictionTag.h"
#include "managers/arena/TournamentTag.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/DisplayObjectContainer.h"

namespace driftkin {
namespace {

// Slot widgets are named with this prefix and one digit, and the same name is the scope of the
// slot's variables.
constexpr char kSlotPrefix[] = "party";
constexpr char kPetList[] = "petList";
constexpr char kSizeText[] = "partySizeText";
constexpr char kPowerText[] = "partyPowerText";
constexpr char kSizeSymbol[] = "partySizeSymbol";
constexpr char kSizeLabel[] = "partySizeLabel";
constexpr char kShield[] = "shield";
constexpr char kConfirmButton[] = "ConfirmButtonMC";
constexpr char kRevertButton[] = "RevertChangesDialogButtonMC";
constexpr char kInfoButton[] = "InfoDialogButtonMC";
constexpr char kFilterButton[] = "filterButton";

std::string slotName(int slot) {
    return kSlotPrefix + std::to_string(slot);
}

std::string msg(const std::string& key, const ValueList& arguments = {}) {
    return LocalizationManager::msg(key, arguments);
}

}  // namespace

SpaceshipDialog::SpaceshipDialog(int whichParty, bool allowNoPets, const SpaceshipOptions& options)
    : Dialog(kSymbol, kFlags),
      m_WhichParty(whichParty),
      m_AllowNoPets(allowNoPets),
      m_CloseCampaignOnBadParty(options.closeCampaignOnBadParty),
      m_ChallengePlanet(options.challengePlanet),
      m_ChallengePlayerState(options.challengePlayerState),
      m_ArenaChallenge(options.arenaChallenge),
      m_TournamentPlayer(options.tournamentPlayer),
      m_TournamentDialogInfo(options.tournamentDialogInfo),
      m_Event(options.tournamentEvent) {
    // The array exists only with both a tournament player and an event, and closeInternal() saves
    // a line-up only if it exists. An empty slot is -1, as in the party ids.
    if (m_TournamentPlayer && m_Event) {
        m_TournamentPets.emplace();
        m_TournamentPets->fill(-1);
    }
    // The hidden marker: while the editor exists, a step that names it keeps the arrow out of sight.
    TutorialManager::addTarget(TutorialManager::kTargetPartyWindowHidden);
}

void SpaceshipDialog::describe(Members<SpaceshipDialog>& m) {
    m.getter("capacity", &SpaceshipDialog::capacity).getter("partySize", &SpaceshipDialog::partySize);
}

// ---- Size and capacity ----

int SpaceshipDialog::shipSlots(const Pet* pet) {
    // Null counts as no slots, so the drag sums can subtract an empty slot's occupant without a
    // check.
    return pet && pet->tag ? pet->tag->spaceShipSlots() : 0;
}

int SpaceshipDialog::capacity() const {
    // The first match decides: a planet's own limit, then a trial's, then the room of the player's
    // ship.
    if (m_ChallengePlanet) return m_ChallengePlanet->getBeastPointMax();
    if (m_ArenaChallenge) {
        const int limit = ChallengeManager::getBeastLimit(m_ArenaChallenge->m_ChallengeActions);
        const auto tournament = ChallengeManager::getTournamentFromChallenge(*m_ArenaChallenge);
        const auto rarity = tournament ? MonsterRarityManager::getRarity(tournament->m_Rarity) : nullptr;
        // A trial's room is its beast limit times the slots of one beast of the tournament's
        // rarity. With no limit set (a negative value) and a rarity of 4 slots, that is 6 * 4 =
        // 24. Without a tournament or a rarity the room is 0.
        return (limit < 0 ? kDefaultTrialBeastLimit : limit) * (rarity ? rarity->m_SpaceShipSlots : 0);
    }
    return Player::player ? Player::player->getTotalSpaceShipSize() : 0;
}

int SpaceshipDialog::partySize() const {
    return Player::player ? Player::player->getCurrentSpaceShipSize(m_WhichParty) : 0;
}

Ref<Pet> SpaceshipDialog::petInSlot(int slot) const {
    if (!Player::player) return nullptr;
    const auto& ids = Player::player->getPartyIds(m_WhichParty);
    // A negative id marks an empty slot, and the list of ids may be shorter than the six slots.
    if (slot < 0 || slot >= static_cast<int>(ids.size()) || ids[static_cast<std::size_t>(slot)] < 0) return nullptr;
    const int index = ids[static_cast<std::size_t>(slot)];
    // The beasts on offer come first, so that a slot shares its object with the list. The player's
    // own lookup is for a beast that is not on offer.
    for (const auto& pet : m_AvailablePets) {
        if (pet->getIndex() == index) return pet;
    }
    return Player::player->getPetByPetIndex(index);
}

void SpaceshipDialog::showSizeAndPower(std::optional<int> previewSize) {
    // A drag passes the size that a drop would give; without one the stored party is measured. The
    // power below is summed from the stored party in either case, so it does not change until the
    // drop.
    const int size = previewSize.value_or(partySize());
    const int limit = capacity();
    if (m_SizeText) {
        m_SizeText->setText(std::to_string(size) + " / " + std::to_string(limit));
        // A party that fills the room exactly still counts as valid.
        m_SizeText->setValidFormat(size <= limit);
    }
    if (m_PowerText) {
        int power = 0;
        for (int slot = 0; slot < kSlotCount; ++slot) {
            if (const auto pet = petInSlot(slot)) power += pet->power();
        }
        m_PowerText->setText(Utils::numberWithCommas(power));
    }
}

// ---- Opening ----

void SpaceshipDialog::initVariablesInternal() {
    Player& player = *Player::player;
    addVariable(this, kValueInfo);
    // Every party but the main one and those without a planet or trial hides the status marks on
    // its beasts.
    const bool hideMarks = m_ChallengePlanet || m_ArenaChallenge || isTournament();
    addVariable(hideMarks ? kNoStatusMarks : 0, kValuePetStatusOverrider);

    m_PartyHud.assign(kSlotCount, nullptr);
    forEachChildElementByType<PetProfileIconDragable>([this](PetProfileIconDragable& slotWidget) {
        const std::string name = slotWidget.getDisplay()->name();
        // The prefix has five letters, so the slot's digit is at index 5: "party3" gives 3. A name
        // such as "partySizeText" has 'S' there, which gives 35 and is turned away by the range
        // check.
        if (name.rfind(kSlotPrefix, 0) != 0 || name.size() < 6) return;
        const int slot = name[5] - '0';
        if (slot < 0 || slot >= kSlotCount) return;
        const Ref<PetProfileIconDragable> widget(&slotWidget);
        m_PartyHud[static_cast<std::size_t>(slot)] = widget;
        // The callbacks hold weak references, because the widget keeps them: a strong one to the
        // widget itself would be a cycle, and one to the dialog would keep it alive after closing.
        const Weak<PetProfileIconDragable> weakWidget(widget);
        const Weak<SpaceshipDialog> self(this);
        slotWidget.addDragCallback([self, weakWidget](double x, double y) {
            const auto dialog = self.lock();
            const auto icon = weakWidget.lock();
            // The beast is looked up when the drag happens, not when the callback is made, since
            // bindSlot() puts other beasts into the same widget.
            if (const auto pet = icon ? icon->getObject<Pet>(kValuePet) : nullptr; dialog && pet)
                dialog->onPetDrag(*pet, x, y);
        });
        slotWidget.addDropCallback([self, weakWidget](double x, double y) {
            const auto dialog = self.lock();
            const auto icon = weakWidget.lock();
            if (const auto pet = icon ? icon->getObject<Pet>(kValuePet) : nullptr; dialog && pet)
                dialog->onPetDrop(*pet, x, y);
        });
    });

    // The beasts that may join.
    if (m_WhichParty == Player::kPartyIdDefault) {
        m_AvailablePets = player.getHabitatPets();
    } else if (m_WhichParty == Player::kPartyIdAllianceChallenge) {
        m_AvailablePets = AllianceManager::getAvailableChallengePets(m_ChallengePlanet);
    } else if (m_WhichParty == Player::kPartyIdChallenge && m_ArenaChallenge) {
        m_AvailablePets = ChallengeManager::getAvailableChallengePets(*m_ArenaChallenge);
    } else if (isTournament() && m_Event) {
        m_AvailablePets = MPTournamentManager::getAvailableTournamentPets(*m_Event);
    }
    // A negative result puts the first beast ahead. If no case above applied, the list is empty,
    // and the loop below then takes every beast out of the party.
    std::ranges::sort(m_AvailablePets,
                      [](const Ref<Pet>& a, const Ref<Pet>& b) { return Pet::sortPetsByDps(*a, *b) < 0; });

    // This must come before the party is read below. Otherwise the beasts of an oversized trial
    // party would get into the starting setup, and a revert would bring them back.
    if (m_WhichParty == Player::kPartyIdChallenge && partySize() > capacity()) player.clearParty(m_WhichParty);

    const auto initial = player.createPartyAsPets(true, m_WhichParty, m_Event ? m_Event->m_Id : -1);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        const Ref<Pet> pet = index < initial.size() ? initial[index] : nullptr;
        m_InitialPetSetup[index] = pet;
        if (!pet) continue;
        // A beast that may no longer join leaves the party and the starting setup alike, so a
        // revert can't restore it. Beasts are compared by object here, not by index.
        if (std::ranges::find(m_AvailablePets, pet) == m_AvailablePets.end()) {
            player.removeFromParty(pet->getIndex(), m_WhichParty);
            m_InitialPetSetup[index] = nullptr;
            if (m_TournamentPets) (*m_TournamentPets)[index] = -1;
        } else if (m_TournamentPets) {
            (*m_TournamentPets)[index] = pet->getIndex();
        }
    }

    m_SizeText = findChild<HudText>(kSizeText);
    m_PowerText = findChild<HudText>(kPowerText);
    showSizeAndPower();
    // onConfirmClick() does not hold a tournament party to the size limit, so its size, symbol and
    // label are hidden. The power stays in view.
    if (isTournament()) {
        if (m_SizeText) m_SizeText->setVisible(false);
        if (const auto symbol = getDisplayAsContainer()->getChildByName(kSizeSymbol)) symbol->setVisible(false);
        if (const auto label = getDisplayAsContainer()->getChildByName(kSizeLabel)) label->setVisible(false);
        addVariable(true, kValuePetBpOverrider);
    }

    m_PetList = findChild<PetListVerticalDragable>(kPetList);
    if (m_PetList) {
        const Weak<SpaceshipDialog> self(this);
        const Weak<PetListVerticalDragable> list(m_PetList);
        // The list has one callback for all its beasts, so it is asked which one is being dragged.
        // From there on the path is the same as for a party slot.
        m_PetList->addDragCallback([self, list](double x, double y) {
            const auto dialog = self.lock();
            const auto source = list.lock();
            if (const auto pet = source ? source->draggedPet() : nullptr; dialog && pet) dialog->onPetDrag(*pet, x, y);
        });
        m_PetList->addDropCallback([self, list](double x, double y) {
            const auto dialog = self.lock();
            const auto source = list.lock();
            if (const auto pet = source ? source->draggedPet() : nullptr; dialog && pet) dialog->onPetDrop(*pet, x, y);
        });
    }
    addVariable(m_AvailablePets, kValuePetList, kPetList);
    addVariable(m_WhichParty, kValuePetPartyId);
    if (m_ChallengePlayerState) {
        addVariable(m_ChallengePlayerState, kValueChallengePlayer);
    } else if (const auto shield = getDisplayAsContainer()->getChildByName(kShield)) {
        shield->setVisible(false);
    }
    // The limit is bound once, on opening, while showSizeAndPower() and the drop check work it out
    // afresh.
    addVariable(capacity(), kValueSpaceshipLimit);
    for (int slot = 0; slot < kSlotCount; ++slot) bindSlot(slot, m_InitialPetSetup[static_cast<std::size_t>(slot)]);
    Dialog::initVariablesInternal();
}

// Changes only what the slot shows. The party itself is changed by placeInSlot() and
// onRevertClick(), which call this and then store the index.
void SpaceshipDialog::bindSlot(int slot, const Ref<Pet>& pet) {
    addVariable(pet, kValuePet, slotName(slot));
    addVariable(true, kValuePetInfoOverrider, slotName(slot));
    if (const auto widget = m_PartyHud[static_cast<std::size_t>(slot)]) widget->updateDisplay();
}

void SpaceshipDialog::initClose() {
    Dialog::initClose();
    if (!m_CloseButton) return;
    // Other parties have no visible close button and are left through the confirm button and its
    // checks. onAndroidBackButton() goes by this visibility.
    m_CloseButton->setVisible(m_ChallengePlanet != nullptr || isTournament());
    TutorialManager::addTarget(TutorialManager::kTargetCloseDialog, m_CloseButton->getDisplay());
}

void SpaceshipDialog::start() {
    Dialog::start();
    m_ConfirmButton = &bindButton(kConfirmButton, &SpaceshipDialog::onConfirmClick);
    TutorialManager::addTarget(TutorialManager::kTargetSpaceshipConfirm, m_ConfirmButton->getDisplay());
    m_RevertButton = &bindButton(kRevertButton, &SpaceshipDialog::onRevertClick);
    m_FilterButton = &bindButton(kFilterButton, &SpaceshipDialog::onFilterClick);
    // The filter can't be used until the tutorial allows it, and this is asked only once, as the
    // dialog starts.
    m_FilterButton->setEnabled(TutorialManager::showShipFilter());
    m_InfoButton = &bindButton(kInfoButton, &SpaceshipDialog::onInfoClick);
    // A trial and an alliance challenge planet set a room of their own, which is not the ship's.
    if (m_ArenaChallenge) setChildText(kSizeLabel, LocalizationManager::msg("party_editor_size_trial"));
    if (m_ChallengePlanet) setChildText(kSizeLabel, LocalizationManager::msg("party_editor_size_challenge"));
}

// ---- Dragging ----

int SpaceshipDialog::targetSlot(double stageX, double stageY) const {
    // The pointer and the bounds are compared in stage coordinates. Where two slots overlap, the
    // lower number wins, and -1 means that the pointer is over no slot.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const auto widget = m_PartyHud[static_cast<std::size_t>(slot)];
        if (widget && widget->getDisplay()->getBounds(nullptr).contains({stageX, stageY})) return slot;
    }
    return -1;
}

// Searches the stored party, not the widgets. A result of -1 means that the beast is not in the
// party and so was dragged from the list.
int SpaceshipDialog::sourceSlot(const Pet& pet) const {
    if (!Player::player) return -1;
    const auto& ids = Player::player->getPartyIds(m_WhichParty);
    for (std::size_t slot = 0; slot < ids.size() && slot < kSlotCount; ++slot) {
        if (ids[slot] == pet.getIndex()) return static_cast<int>(slot);
    }
    return -1;
}

// Previews the size without storing anything. With a party of 10, a listed beast of 4 held over a
// slot whose occupant takes 3 shows 10 + 4 - 3 = 11. A member held outside the slots is
// subtracted, and a move between two slots leaves the size as it is.
void SpaceshipDialog::onPetDrag(Pet& pet, double stageX, double stageY) {
    const int target = targetSlot(stageX, stageY);
    const int source = sourceSlot(pet);
    int size = partySize();
    if (target >= 0 && source < 0) {
        size += shipSlots(&pet) - shipSlots(petInSlot(target).get());
    } else if (target < 0 && source >= 0) {
        size -= shipSlots(&pet);
    }
    showSizeAndPower(size);
}

void SpaceshipDialog::onPetDrop(Pet& pet, double stageX, double stageY) {
    const int target = targetSlot(stageX, stageY);
    const int source = sourceSlot(pet);
    // Equal values mean that the beast is back in its own slot, or that one from the list was let
    // go outside the party. Nothing is stored, but the numbers must be redrawn to clear the drag's
    // preview.
    if (target == source) return showSizeAndPower();
    Ref<Pet> occupant;
    if (target >= 0) {
        // The occupant has to be read before placeInSlot() overwrites the slot, as it may be
        // needed for the swap below.
        occupant = petInSlot(target);
        const int before = partySize();
        const int after = source < 0 ? before + shipSlots(&pet) - shipSlots(occupant.get()) : before;
        // Only a drop that makes the party bigger is refused. With room for 10 and a party of 12,
        // trading a beast of 4 for one of 3 gives 11, which is still too much but is let through,
        // so an oversized party can be reduced step by step. Swaps inside the party keep the size
        // and always pass.
        if (after > capacity() && after > before && !m_TournamentPlayer) {
            refuse("infodialog_21_title", m_ChallengePlanet  ? "challenge_planet_maxbp"
                                          : m_ArenaChallenge ? "trials_team_req"
                                                             : "infodialog_29_info");
            return showSizeAndPower();
        }
        placeInSlot(target, Ref<Pet>(&pet));
    }
    // A member's old slot takes the occupant of the new one, which makes the drop a swap, or
    // becomes empty if the beast was dropped outside. An occupant replaced from the list simply
    // leaves the party.
    if (source >= 0) placeInSlot(source, target >= 0 ? occupant : nullptr);
    showSizeAndPower();
}

void SpaceshipDialog::placeInSlot(int slot, const Ref<Pet>& pet) {
    bindSlot(slot, pet);
    const int index = pet ? pet->getIndex() : -1;
    // The tournament array has to follow each change, because closeInternal() saves from it and
    // not from the player's party.
    if (m_TournamentPets) (*m_TournamentPets)[static_cast<std::size_t>(slot)] = index;
    Player::player->setPartySlot(slot, index, m_WhichParty);
    if (m_PetList) m_PetList->updateDisplay();
}

void SpaceshipDialog::refuse(const std::string& titleKey, const std::string& textKey, const ValueList& arguments) {
    HudCreationManager::infoDialog(msg(titleKey), msg(textKey, arguments));
}

// ---- Buttons ----

void SpaceshipDialog::onConfirmClick() {
    Player& player = *Player::player;
    const int count = player.getNumPetsInParty(m_WhichParty);
    const int maximum = m_ChallengePlayerState ? m_ChallengePlayerState->getMaxPetsInParty() : Player::kMaxPetsInParty;
    bool fit = player.partyCanBattle(m_WhichParty);
    std::string tournamentMessage;
    const auto restriction = m_Event ? MPTournamentManager::getTournamentRestriction(*m_Event) : nullptr;
    if (restriction) {
        // An event's restriction replaces the general test: the party must have exactly the number
        // of beasts it names, neither more nor fewer.
        fit = count == restriction->m_MaxParty;
        if (fit && restriction->m_TwoOfThree) {
            // Works on a copy and crosses off one entry for each matching beast, so an id that is
            // listed twice needs two beasts.
            auto ids = MPTournamentManager::getRandomIds(*m_Event);
            for (int slot = 0; slot < kSlotCount; ++slot) {
                const auto pet = petInSlot(slot);
                if (!pet) continue;
                if (const auto found = std::ranges::find(ids, pet->id()); found != ids.end()) ids.erase(found);
            }
            // One id may remain. Of three ids, a party with two of them leaves one and passes,
            // while a party with a single one leaves two and fails. The message then lists all the
            // names, not just those still lacking.
            if (ids.size() > 1) {
                fit = false;
                const auto names = MPTournamentManager::getRandomNames(*m_Event);
                for (std::size_t i = 0; i < names.size(); ++i) tournamentMessage += (i ? "," : "") + names[i];
            }
        }
    }
    if (tournamentMessage.empty()) {
        tournamentMessage =
            msg("tournament_team_req", {restriction ? restriction->m_MaxParty : Player::kMaxPetsInParty});
    }
    // The number of beasts and then the size are tested before the fitness, so m_AllowNoPets can
    // excuse a party that can't battle but not one that is over these limits.
    if (count > maximum) {
        const int defending = m_ChallengePlayerState ? m_ChallengePlayerState->getDefendingBeastCount() : 0;
        const int defendingMax = m_ChallengePlayerState ? m_ChallengePlayerState->getDefendingBeastCountMax() : 0;
        return refuse("infodialog_31_title", "challenge_planet_maxnumpets", {defending, defendingMax, maximum});
    }
    if (partySize() > capacity() && !isTournament()) return refuse("infodialog_31_title", "challenge_planet_maxteam");
    if (fit || m_AllowNoPets) {
        // Without an information dialog behind it, confirming is what enters the tournament. The
        // party is cleared afterwards, but the line-up is still in m_TournamentPets, which
        // closeInternal() stores for the event.
        if (isTournament() && m_TournamentPlayer && m_Event && !m_TournamentDialogInfo) {
            MPTournamentManager::registerForTournament(m_Event->m_Id);
            player.clearParty(m_WhichParty);
        }
        // Reached with an unfit party only if m_AllowNoPets let it through. The dialog then closes
        // inside the transition, together with the campaign map, so this returns without calling
        // close().
        if (!fit && m_CloseCampaignOnBadParty) {
            const Weak<SpaceshipDialog> self(this);
            HudManager::onTransitionHudElements([self] {
                if (const auto dialog = self.lock()) dialog->close();
                CampaignManager::hideMap();
            });
            return;
        }
        return close();
    }
    if (isTournament()) {
        HudCreationManager::infoDialog(msg("infodialog_31_title"), tournamentMessage);
        return;
    }
    refuse("infodialog_31_title", "infodialog_60_info");
}

void SpaceshipDialog::onCloseClick() {
    AllianceManager::cancelLoadoutForChallengeBattle();
    if (isTournament() && m_TournamentDialogInfo) {
        const auto restriction = m_Event ? MPTournamentManager::getTournamentRestriction(*m_Event) : nullptr;
        const int count = Player::player->getNumPetsInParty(m_WhichParty);
        // The close button always leaves, also for a player who has no beasts for a fit party. A party that could
        // not defend is not kept: the one the editor opened with is saved again instead.
        if (!Player::player->partyCanBattle(m_WhichParty) && (!restriction || count != restriction->m_MaxParty))
            onRevertClick();
        // Leaving by the close button ends the way into the battle.
        if (const auto card = refCast<TournamentMultiplayerInfoDialog>(m_TournamentDialogInfo))
            card->cancelLoadoutForMPBattle();
    }
    close();
}

void SpaceshipDialog::onAndroidBackButton() {
    // Back does what the visible way out does: it closes where there is a close button, and
    // otherwise goes through the same checks as confirming.
    if (m_CloseButton && m_CloseButton->getDisplay()->visible()) return onCloseClick();
    onConfirmClick();
}

// Restores the party as it was on opening, less the beasts that were dropped then. Every slot is
// written, empty ones as -1, so beasts added since are removed.
void SpaceshipDialog::onRevertClick() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const auto& pet = m_InitialPetSetup[static_cast<std::size_t>(slot)];
        bindSlot(slot, pet);
        const int index = pet ? pet->getIndex() : -1;
        Player::player->setPartySlot(slot, index, m_WhichParty);
        if (m_TournamentPets) (*m_TournamentPets)[static_cast<std::size_t>(slot)] = index;
    }
    // The list is refreshed once after all six slots, which is why the loop does not go through
    // placeInSlot().
    if (m_PetList) m_PetList->updateDisplay();
    updateDisplay();
    showSizeAndPower();
}

void SpaceshipDialog::onFilterClick() {
    // The last choice is passed along, so the filter dialog can start from it; onFiltersChosen()
    // keeps it up to date.
    HudCreationManager::filterPetListDialog(weakly(this, &SpaceshipDialog::onFiltersChosen), m_ElementFilter,
                                            m_RarityFilter);
}

void SpaceshipDialog::onFiltersChosen(std::uint32_t elements, std::uint32_t rarity) {
    m_ElementFilter = elements;
    m_RarityFilter = rarity;
    if (m_PetList) m_PetList->setFilters(elements, rarity);
}

void SpaceshipDialog::onInfoClick() {
    if (const auto tag = TutorialManager::getTutorialDialog(kInfoTutorialDialog))
        HudCreationManager::tutorialDialog(*tag);
}

// ---- Closing ----

void SpaceshipDialog::closeInternal() {
    // The event's line-up goes to the player only here, whichever button closed the dialog. Saving
    // and flushing wait until all six slots are set, so that they cover the whole line-up.
    if (m_TournamentPets && m_Event && Player::player) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            Player::player->setTournamentParty(slot, (*m_TournamentPets)[static_cast<std::size_t>(slot)],
                                               m_Event->m_Id);
        }
        SaveDataManager::exec();
        TransactionManager::flush();
    }
    m_InitialPetSetup = {};
    // Sent on every close, even if the party did not change, and after the tournament slots are
    // stored, so listeners find the final state.
    if (Player::player) Player::player->dispatchEvent(CustomEvent(Player::kEventPartySizeChanged));
    Dialog::closeInternal();
}

void SpaceshipDialog::cleanupInternal() {
    // The close button's name goes with the base's clean-up, and only while it still names this dialog's button.
    TutorialManager::removeTarget(TutorialManager::kTargetPartyWindowHidden);
    // The button is set in start(), so it is null if the dialog is cleaned up before that.
    if (m_ConfirmButton) {
        TutorialManager::removeTarget(TutorialManager::kTargetSpaceshipConfirm, m_ConfirmButton->getDisplay());
    }
    // Undoes the two variables that bindSlot() adds under each slot's name.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        removeVariable(kValuePet, slotName(slot));
        removeVariable(kValuePetInfoOverrider, slotName(slot));
    }
    m_PartyHud.clear();
    m_PetList = nullptr;
    m_AvailablePets.clear();
    m_SizeText = nullptr;
    m_PowerText = nullptr;
    Dialog::cleanupInternal();
}

}  // namespace driftkin
