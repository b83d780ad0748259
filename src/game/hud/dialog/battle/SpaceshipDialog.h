#pragma once

#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/DialogOptions.h"

namespace driftkin {

class HudText;
class PetListVerticalDragable;
class PetProfileIconDragable;

/// The party editor: six party slots, the list of the beasts that may join, and the party's size and power. Beasts
/// are dragged from the list into a slot, from slot to slot, or out of the party, and each change goes into the
/// player's party at once. The same dialog edits the main, alliance-challenge, trial and tournament parties.
class SpaceshipDialog : public Dialog {
public:
    static constexpr char kSymbol[] = "SpaceshipDialogMC";
    static constexpr std::uint32_t kFlags =
        kDialogFlagAlwaysInBack | kDialogFlagNeverHide | kDialogFlagFullScreenDialog;
    static constexpr int kSlotCount = 6;
    /// The party beast widgets show none of their status marks in these variants.
    static constexpr int kNoStatusMarks = 15;
    /// The tutorial dialog that the information button opens.
    static constexpr int kInfoTutorialDialog = 484;
    /// A trial's beast limit when its start actions set none.
    static constexpr int kDefaultTrialBeastLimit = 6;

    SpaceshipDialog(int whichParty, bool allowNoPets, const SpaceshipOptions& options = {});
    void start() override;
    static void describe(Members<SpaceshipDialog>& m);

    /// The tournament event passed, or null.
    Ref<TournamentEvent> getTournamentEvent() const { return m_Event; }
    /// The limit on the party's size.
    int capacity() const;
    /// The sum of the ship slots of the party's beasts.
    int partySize() const;
    void onAndroidBackButton() override;

    // The steps of a drag, with the pointer's stage position. Public for the slot and list widgets' callbacks.
    void onPetDrag(Pet& pet, double stageX, double stageY);
    void onPetDrop(Pet& pet, double stageX, double stageY);

protected:
    void initVariablesInternal() override;
    void initClose() override;
    void onCloseClick() override;
    void closeInternal() override;
    void cleanupInternal() override;

private:
    static constexpr int kTournamentParty = 3;
    bool isTournament() const { return m_WhichParty == kTournamentParty; }
    int targetSlot(double stageX, double stageY) const;
    int sourceSlot(const Pet& pet) const;
    Ref<Pet> petInSlot(int slot) const;
    static int shipSlots(const Pet* pet);
    void showSizeAndPower(std::optional<int> previewSize = {});
    void placeInSlot(int slot, const Ref<Pet>& pet);
    void bindSlot(int slot, const Ref<Pet>& pet);
    void refuse(const std::string& titleKey, const std::string& textKey, const ValueList& arguments = {});

    void onConfirmClick();
    void onRevertClick();
    void onFilterClick();
    void onFiltersChosen(std::uint32_t elements, std::uint32_t rarity);
    void onInfoClick();

    std::vector<Ref<PetProfileIconDragable>> m_PartyHud;
    int m_WhichParty;
    bool m_AllowNoPets;
    bool m_CloseCampaignOnBadParty;
    Ref<ChallengePlanet> m_ChallengePlanet;
    Ref<ChallengePlayerStateVO> m_ChallengePlayerState;
    Ref<ChallengeTag> m_ArenaChallenge;
    Ref<TournamentPlayer> m_TournamentPlayer;
    Weak<Dialog> m_TournamentDialogInfo;
    Ref<TournamentEvent> m_Event;
    std::optional<std::array<int, kSlotCount>> m_TournamentPets;
    Ref<HudText> m_SizeText;
    Ref<HudText> m_PowerText;
    Ref<ButtonElement> m_ConfirmButton;
    Ref<ButtonElement> m_RevertButton;
    Ref<ButtonElement> m_FilterButton;
    std::uint32_t m_RarityFilter = 0;
    std::uint32_t m_ElementFilter = 0;
    std::array<Ref<Pet>, kSlotCount> m_InitialPetSetup;
    std::vector<Ref<Pet>> m_AvailablePets;
    Ref<PetListVerticalDragable> m_PetList;
};

}  // namespace driftkin
