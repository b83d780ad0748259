#pragma once

#include "game/hud/common/PetListVerticalDragable.h"
#include "game/hud/common/ScrollCollection.h"
#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class Pet;
class TeamChallengeScrollCollection;
class TeamChallengeVerticalDragable;

/// The choice of the alliance-challenge team: the player's beasts are dragged from a list into a grid of slots and
/// then confirmed. It belongs with the pre-selection of challenge beasts.
class TeamChallengeSelectDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "TeamChallengeSelectionMC";
    static constexpr std::uint32_t kFlags = kDialogFlagAlwaysInBack | kDialogFlagNeverHide;
    static constexpr char kPetList[] = "petList";
    static constexpr char kPetSelector[] = "petSelector";
    static constexpr char kCounter[] = "selectedBeasts";
    static constexpr char kDoneButton[] = "DoneButtonMC";
    static constexpr char kReturnButton[] = "CancelButtonMC";
    static constexpr int kChallengeParty = 1;

    TeamChallengeSelectDialog() : Dialog(kSymbol, kFlags) {}
    void start() override;
    void onAndroidBackButton() override { onDone(); }

    void removePetFromSelectedList(const Ref<Pet>& pet);
    /// A beast pulled out of the list and let go at a stage point.
    void dropFromList(const Ref<Pet>& pet, Point stagePoint);
    void onDone();
    /// One entry for each slot, null where it is free; empty before the first drop.
    const std::vector<Ref<Pet>>& selection() const { return m_Selection; }
    /// Whether a stage point lies on the slot grid, edges included.
    bool onGrid(Point stagePoint) const;

protected:
    void setDialogFlags() override { m_DialogFlag = kFlags; }
    void initVariablesInternal() override;
    void initClose() override;
    void onCloseClick() override { close(); }
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onListDrop(double x, double y);
    void publishSelection();
    void finish();
    void onStillRoomAnswered(DialogResult result);
    int filled() const;

    std::vector<Ref<Pet>> m_Selection;
    int m_TeamSize = 0;
};

/// The player's beasts, less those already in the team.
class TeamChallengeVerticalDragable final : public PetListVerticalDragable {
public:
    static constexpr char kSymbol[] = "TeamChallengeScrollCollectionDragableMC";
    using PetListVerticalDragable::PetListVerticalDragable;

protected:
    /// The list's redraw keeps the beasts of the team out of it.
    bool offers(const Pet& pet) const override;
};

/// The team's slots, four to a line; a beast dragged out of a slot and let go off the grid leaves the team.
class TeamChallengeScrollCollection final : public ScrollCollection {
public:
    static constexpr char kSymbol[] = "TeamChallengeScrollCollectionMC";
    static constexpr char kSlotSymbol[] = "PetProfileIconDragableLightMC";
    static constexpr int kPetsPerLine = 4;
    static constexpr double kColumnGap = 10;
    static constexpr double kLineGap = 5;

    TeamChallengeScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent)
        : ScrollCollection(display, parent, kDirectionY) {}

    void addPetToList(const Ref<Pet>& pet, int index);
    void removePetFromList(int index);
    int slotCount() const { return static_cast<int>(m_Slots.size()); }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void onSlotDrop(int index, double x, double y);
    std::string slotName(int index) const;

    std::vector<Ref<display::MovieClip>> m_Slots;
    std::vector<Ref<Pet>> m_SlotPets;
};

}  // namespace driftkin
