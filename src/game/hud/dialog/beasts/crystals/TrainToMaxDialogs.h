#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "platform/display/Effects.h"

namespace driftkin {

class Player;

/// Before a beast is trained to its top level: the evolutions still ahead of it, the runes each needs, greyed where the
/// player lacks them, and the lunar that the whole training costs.
class PrepurchaseTrainToMaxDialog final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "ConfirmationDialogPreTrainToMaxMC";
    static constexpr char kConfirmButton[] = "ConfirmButtonMC";
    static constexpr char kPetPicture[] = "info$selectedPet";
    static constexpr char kEvoOnePicture[] = "info$selectedPetEvoOne";
    static constexpr char kEvoTwoPicture[] = "info$selectedPetEvoTwo";
    static constexpr char kArrowOne[] = "arrowOne";
    static constexpr char kArrowTwo[] = "arrowTwo";
    static constexpr char kPictureZero[] = "picture0";
    static constexpr char kRuneHolderPrefix[] = "picture";
    static constexpr char kRuneImagePrefix[] = "RuneEvo";
    static constexpr double kShiftForOneMissingStage = 1.7;
    static constexpr double kShiftForTwoMissingStages = 2;
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;

    /// Red, green and blue each lowered by 110: a rune that the player lacks, or a stage seen but never owned.
    static constexpr display::ColorMatrixFilter kDarkenFilter{
        {1, 0, 0, 0, -110, 0, 1, 0, 0, -110, 0, 0, 1, 0, -110, 0, 0, 0, 1, 0}};
    /// Black: a stage never seen.
    static constexpr display::ColorMatrixFilter kSilhouetteFilter{
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}};

    /// One rune of an evolution still ahead, in its holder and place.
    struct RunePlace {
        int holder = 0;
        int place = 0;
        int lootId = 0;
        bool missing = false;
    };

    PrepurchaseTrainToMaxDialog(Pet& pet, int totalLunarCost, ConfirmationCallback callback);
    static void describe(Members<PrepurchaseTrainToMaxDialog>& m);

    /// The runes of the stages from the beast's current one up to the last but one. A rune listed again counts as
    /// held only while the player holds that many.
    static std::vector<RunePlace> runePlaces(const Pet& pet, const Player& player);

    std::string selectedPet() const;
    std::string selectedPetEvoOne() const;
    std::string selectedPetEvoTwo() const;
    int lunarCost() const { return m_TotalLunarCost; }

protected:
    void initVariablesInternal() override;
    void initButtons() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

private:
    std::string runeKey(const RunePlace& rune) const;
    /// The places that no rune fills are hidden, and bound to nothing.
    void publishEmptyRunePlaces();
    std::string stagePicture(int stage, const std::string& picture) const;
    void moveRight(const std::vector<std::string>& names, double by) const;

    Ref<Pet> m_SelectedPet;
    int m_TotalLunarCost;
    Ref<ButtonElement> m_ConfirmButton;
    std::vector<RunePlace> m_Runes;
    std::vector<RunePlace> m_EmptyPlaces;
    // The pictures move once, however often they are drawn.
    mutable bool m_ShiftedForOne = false;
    mutable bool m_ShiftedForTwo = false;
};

/// What is still missing to train a beast to its top level or to evolve it, and the one stargem price for all of it.
class PurchaseTrainToMaxDialog final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "ConfirmationDialogTrainToMaxMC";
    static constexpr char kBuyButton[] = "PurchaseRemainingRunesButtonMC";
    static constexpr char kRuneImagePrefix[] = "EvoItem";
    static constexpr char kRuneOneImage[] = "EvoItem1";
    static constexpr char kRuneTwoImage[] = "EvoItem2";
    static constexpr char kRuneOneCount[] = "info$runeTypeOne";
    static constexpr char kRuneTwoCount[] = "info$runeTypeTwo";
    static constexpr char kLunarIcon[] = "coin";
    static constexpr char kLunarText[] = "info$totalLunarCost";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;

    /// Title and text are shown as given; empty ones take the texts of training to the top level.
    PurchaseTrainToMaxDialog(std::vector<MissingRune> runes, int missingLunar, int stargems,
                             ConfirmationCallback callback, const std::string& title = {},
                             const std::string& info = {});
    static void describe(Members<PurchaseTrainToMaxDialog>& m);

    int remainingRunesToStargems() const { return m_TotalStargemCost; }
    std::string runeTypeOne() const;
    std::string runeTypeTwo() const;
    std::string totalLunarCost() const;

protected:
    void initVariablesInternal() override;
    void initButtons() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

private:
    std::string runeCount(std::size_t index, const char* image) const;
    void removeLunarRow() const;

    std::vector<MissingRune> m_RuneDictionary;
    int m_TotalCost;
    int m_TotalStargemCost;
    mutable bool m_ChangedPositions = false;
    Ref<ButtonElement> m_PurchaseRunesButton;
};

}  // namespace driftkin
