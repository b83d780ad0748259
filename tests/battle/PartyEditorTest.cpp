// The party editor on the packed content, with beasts living in habitats.

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/common/PetListVerticalDragable.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/battle/SpaceshipDialog.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using BM = BuildingManager;

// Sets the party directly on the player, works the dialog by drops, drags and taps, and reads the
// outcome mostly from the player's party ids, so the tests see what the editor stored.
class PartyEditor : public test::RulesTest {
protected:
    /// A beast that lives in a habitat of its own.
    static Ref<Pet> homedPet(int level = 5) {
        // The idle farm appointment is what makes the habitat the beast's home. A beast from
        // addPet() alone has none, and the editor takes it out of the party on opening.
        const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
        const auto pet = addPet(level);
        BM::scheduleAppointment(*habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle,
                                {.petIndex = pet->getIndex()});
        return pet;
    }

    // With allowNoPets false, the confirm button refuses an empty party and leaves the dialog
    // open.
    Ref<SpaceshipDialog> open(bool allowNoPets = true) {
        const auto dialog = refCast<SpaceshipDialog>(HudCreationManager::spaceshipDialog(0, allowNoPets));
        frames();
        return dialog;
    }

    /// The stage point in the middle of a slot.
    static Point slotPoint(SpaceshipDialog& dialog, int slot) {
        // The middle is the origin plus half the size: a slot at x 100 that is 60 wide gives 130.
        const Rect bounds = dialog.child("party" + std::to_string(slot)).getDisplay()->getBounds(nullptr);
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    static int slotOf(const Pet& pet) {
        const auto& ids = player().getPartyIds();
        // Gives -1 for a beast outside the party. An empty slot also holds -1 in the ids, so the
        // ids always need a real index to compare with.
        for (std::size_t slot = 0; slot < ids.size(); ++slot) {
            if (ids[slot] == pet.getIndex()) return static_cast<int>(slot);
        }
        return -1;
    }
    static std::vector<Ref<Pet>> listed(SpaceshipDialog& dialog) {
        return dialog.child<PetListVerticalDragable>("petList").listedPets();
    }
};

TEST_F(PartyEditor, OpeningTakesOutBeastsThatLiveInNoHabitatAndListsTheOthers) {
    const auto homeless = addPet();
    const auto a = homedPet(3);
    const auto b = homedPet(9);
    // The slots are filled before the dialog exists, so the removal can only come from opening it.
    // The other beast keeps slot 1: taking one out does not move the rest up.
    player().setPartySlot(0, homeless->getIndex());
    player().setPartySlot(1, a->getIndex());
    const auto dialog = open();
    EXPECT_EQ(slotOf(*homeless), -1);
    EXPECT_EQ(slotOf(*a), 1);
    EXPECT_THAT(listed(*dialog), testing::ElementsAre(b)) << "the list holds only habitat beasts outside the party";
    savePicture("party-editor");
    dialog->close();
}

TEST_F(PartyEditor, DropsPlaceSwapMoveAndTakeOut) {
    const auto a = homedPet();
    const auto b = homedPet();
    player().setPartySlot(2, a->getIndex());
    player().setPartySlot(4, b->getIndex());
    const auto dialog = open();
    // The beasts start as a in 2 and b in 4. The first drop gives a in 4 and b in 2, the second a
    // in 0 with slot 4 left at -1.
    const Point onFour = slotPoint(*dialog, 4);
    dialog->onPetDrop(*a, onFour.x, onFour.y);
    EXPECT_EQ(slotOf(*a), 4);
    EXPECT_EQ(slotOf(*b), 2) << "a drop on an occupied slot swaps";
    const Point onZero = slotPoint(*dialog, 0);
    dialog->onPetDrop(*a, onZero.x, onZero.y);
    EXPECT_EQ(slotOf(*a), 0);
    EXPECT_EQ(player().getPartyIds().at(4), -1) << "a drop on an empty slot moves";
    // The point (1, 1) lies off every slot, and a drop there takes the beast out.
    dialog->onPetDrop(*a, 1, 1);
    EXPECT_EQ(slotOf(*a), -1);
    frames();
    EXPECT_THAT(listed(*dialog), testing::Contains(a)) << "a beast taken out is listed again";
    dialog->close();
}

TEST_F(PartyEditor, APointerDragFromSlotToSlotMovesTheBeastAndPreviewsTheSize) {
    const auto a = homedPet();
    player().setPartySlot(2, a->getIndex());
    const auto dialog = open();
    const Point from = slotPoint(*dialog, 2);
    const Point to = slotPoint(*dialog, 4);
    // The text starts with the party's size, then a slash. The size comes from the species tag, so
    // the test holds whatever size the content gives the beast.
    const std::string size = std::to_string(a->tag->spaceShipSlots()) + " / ";
    // The pointer stays down at the last point until release(), which lets the checks in between
    // see the preview while the party is still unchanged.
    drag({from, {from.x + 20, from.y + 20}, to});
    EXPECT_EQ(slotOf(*a), 2) << "nothing changes before the release";
    EXPECT_THAT(textOf(*dialog, "partySizeText"), testing::StartsWith(size)) << "over a slot, the size stays";
    release();
    EXPECT_EQ(slotOf(*a), 4);
    drag({to, {to.x + 20, to.y}, {1, 1}});
    // The dragged beast is the only one in the party, so without it the size is 0.
    EXPECT_THAT(textOf(*dialog, "partySizeText"), testing::StartsWith("0 / ")) << "off every slot, without it";
    release();
    EXPECT_EQ(slotOf(*a), -1);
    dialog->close();
}

TEST_F(PartyEditor, ABeastPulledOutOfTheListJoinsTheSlotItIsDroppedOn) {
    const auto a = homedPet();
    const auto dialog = open();
    const Rect list = dialog->child("petList").getDisplay()->getBounds(nullptr);
    // Only one beast is listed, so the entry under this point is its own. The first two steps go
    // 30 and 60 to the left at the same height, to pull the entry sideways out of the list.
    const Point entry{list.x + 200, list.y + 60};
    const Point target = slotPoint(*dialog, 3);
    drag({entry, {entry.x - 30, entry.y}, {entry.x - 60, entry.y}, target});
    EXPECT_THAT(textOf(*dialog, "partySizeText"), testing::StartsWith(std::to_string(a->tag->spaceShipSlots()) + " / "))
        << "over a slot, the size counts it";
    release();
    EXPECT_EQ(slotOf(*a), 3);
    frames();
    EXPECT_THAT(listed(*dialog), testing::IsEmpty());
    dialog->close();
}

TEST_F(PartyEditor, AListBeastThatWouldOverfillTheShipIsRefused) {
    std::vector<Ref<Pet>> pets;
    for (int i = 0; i < 6; ++i) pets.push_back(homedPet());
    // Large beasts, so that the ship fills up before the slots do.
    MonsterTag& species = *pets.front()->tag;
    const int slots = species.m_SpaceShipSlots;
    // The size belongs to the species, not to the one beast, so a change made through the first
    // beast reaches the others of its species.
    species.setSpaceShipSlots(4);
    const auto dialog = open();
    const int capacity = dialog->capacity();
    // Six beasts of size 4 need 24, so a smaller capacity guarantees at least one refusal.
    ASSERT_LT(capacity, 6 * 4);
    int refused = 0;
    for (int slot = 0; slot < 6; ++slot) {
        SCOPED_TRACE(slot);
        const Pet& pet = *pets[static_cast<std::size_t>(slot)];
        const int before = dialog->partySize();
        // Worked out before the drop, which changes the party size. Filling the ship exactly is
        // allowed: with a capacity of 10 the sizes 4 and 8 fit, and the third beast would make 12
        // and is refused.
        const bool fits = before + pet.tag->spaceShipSlots() <= capacity;
        const Point point = slotPoint(*dialog, slot);
        dialog->onPetDrop(*pets[static_cast<std::size_t>(slot)], point.x, point.y);
        EXPECT_EQ(slotOf(pet) == slot, fits);
        const auto notice = DialogManager::getDialogByType<InfoDialog>();
        EXPECT_EQ(notice != nullptr, !fits);
        refused += fits ? 0 : 1;
        if (notice) {
            EXPECT_EQ(notice->infoText(), LocalizationManager::msg("infodialog_29_info"));
            // Closed in the same round, so that the next lookup by type cannot find an old notice.
            notice->close();
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_LE(dialog->partySize(), capacity);
    dialog->close();
    // The tag is shared content that outlives the dialog, so the size read at the start is put
    // back.
    species.setSpaceShipSlots(slots);
}

TEST_F(PartyEditor, ConfirmClosesOnlyWithAFitPartyUnlessNoneIsAllowed) {
    const auto pet = homedPet();
    {
        // The beast has a home but no slot, so the party is empty at both confirmations and only
        // the flag differs.
        const auto dialog = open(false);
        tap(*dialog, "ConfirmButtonMC");
        EXPECT_FALSE(dialog->isClosed());
        const auto notice = DialogManager::getDialogByType<InfoDialog>();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->infoText(), LocalizationManager::msg("infodialog_60_info"));
        notice->close();
        dialog->close();
    }
    // Listening starts after the first dialog is closed, so the single event counted belongs to
    // the second one.
    const auto changes = listenTo(Player::kEventPartySizeChanged);
    const auto dialog = open(true);
    tap(*dialog, "ConfirmButtonMC");
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(changes->count(), 1);
}

TEST_F(PartyEditor, RevertPutsBackThePartyAsItWasOpened) {
    const auto a = homedPet();
    const auto b = homedPet();
    player().setPartySlot(1, a->getIndex());
    const auto dialog = open();
    // Makes one change of each kind, b put in and a taken out, so the revert has to undo both an
    // addition and a removal.
    const Point onThree = slotPoint(*dialog, 3);
    dialog->onPetDrop(*b, onThree.x, onThree.y);
    dialog->onPetDrop(*a, 1, 1);
    tap(*dialog, "RevertChangesDialogButtonMC");
    EXPECT_EQ(slotOf(*a), 1);
    EXPECT_EQ(slotOf(*b), -1);
    dialog->close();
}

}  // namespace
}  // namespace driftkin
