/*
 * Keeps the state and the layout names of a card that shows one beast at a time and lets the
 * player act on it. start() finds the beast's home and the list to page through,
 * initVariablesInternal() finds the buttons and publishes the beast to the bound widgets, and
 * updateDisplayInternal() redraws from m_PetInfo. Paging replaces m_PetInfo and publishes it
 * again. Questions to the player are answered later through member callbacks, so a quoted price
 * and the evolve lock are kept in fields between the click and the answer.
 */
#pragma once

#include <map>

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class BasicFillBar;
class HudText;
class Pet;
class Tile;
struct PreviousPetStatsVO;
namespace display {
class TextField;
}
class UpgradeStar;

/// The card of one of the player's own beasts, with what can be done to it: training, evolving, selling, placing,
/// crystallizing, and paging through the beasts of the habitats.
class PetInfoDialog final : public Dialog {
public:
    static constexpr int kPetInfoTypeNormal = 1;
    static constexpr int kPetInfoTypeWithTraining = 2;
    static constexpr char kSymbolNormal[] = "PetInfoDialogMC";
    static constexpr char kSymbolWithTraining[] = "PetInfoDialogLightWithTrainingMC";
    // Used by the constructor and again by setDialogFlags, so both give the dialog the same flags.
    static constexpr std::uint32_t kFlags =
        kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInBack | kDialogFlagNeverHide;

    static constexpr int kFramesForAnimation = 48;
    static constexpr int kFloatingGravity = 1;
    static constexpr int kSingleTrainTime = 5;
    // The number of text fields that initVariablesInternal creates in m_FloatingText.
    static constexpr int kFloatingTextCount = 3;
    /// The fifth rarity gives the empty talisman frame its look.
    static constexpr int kEmptyTalismanRarityPosition = 4;

    static constexpr char kSellButton[] = "SellPetInfoButtonMC";
    static constexpr char kPlaceButton[] = "MovePetInfoButtonMC";
    static constexpr char kCrystalizeButton[] = "CrystalizePetInfoButtonMC";
    static constexpr char kTrainButton[] = "TrainBeastButtonMC";
    static constexpr char kEvolveButton[] = "EvolveBeastButtonMC";
    static constexpr char kRenameButton[] = "RenameButtonMC";
    static constexpr char kLevelToMaxButton[] = "LevelToMaxButtonMC";
    static constexpr char kShareButton[] = "ShareButtonMC";
    static constexpr char kLeftArrow[] = "leftArrow";
    static constexpr char kRightArrow[] = "rightArrow";
    static constexpr char kBeastInfoButton[] = "beastInfoButton";
    static constexpr char kUpgradeStar[] = "UpgradeStarAnimationMC";
    static constexpr char kTalismanButton[] = "talismanInfo";
    /// The talisman button's own symbol, until a talisman widget of its own takes its place.
    static constexpr char kTalismanButtonSymbol[] = "PetCardTalismanButtonMC";
    static constexpr char kExperienceBar[] = "experienceone";
    static constexpr char kWarningText[] = "warningText";
    static constexpr char kCrystalLevel[] = "crystalizationLevel";
    static constexpr char kCrystalClip[] = "crystalClip";
    static constexpr char kXpBarGroup[] = "PetLevelXpBar";
    static constexpr char kAttackShape[] = "attackShape";
    static constexpr char kRuneGroup[] = "PetEvoItemRequirements";
    // A prefix, not a whole name: the widget's index is appended, which makes EvoItem0 the first.
    static constexpr char kRuneWidget[] = "EvoItem";
    // Paging resets the formatting of this text and of the two skill texts below, since each beast
    // fills them differently.
    static constexpr char kDescriptionText[] = "pet$mobyTag$description";
    static constexpr char kSkillOneText[] = "info$skillOneInfo";
    static constexpr char kSkillTwoText[] = "info$skillTwoInfo";

    /// `type` is `kPetInfoTypeNormal` or `kPetInfoTypeWithTraining`.
    PetInfoDialog(int type, Pet& pet);
    void start() override;
    static void describe(Members<PetInfoDialog>& m);

    /// Plays the information sound of the element of that name, if it has one.
    static void playElementSound(const std::string& elementName);

    /// As the last redraw found it.
    bool getEvolveMode() const { return m_EvolveMode; }
    // Follows paging, so it may differ from the beast the card was opened with, and it is null
    // after cleanup.
    Ref<Pet> shownPet() const { return m_PetInfo; }
    int dialogType() const { return m_DialogType; }
    std::string skillOneTitle() const;
    std::string skillOneInfo() const;
    std::string skillTwoTitle() const;
    std::string skillTwoInfo() const;
    std::string petPicture() const;
    /// Its rarity's name, in the form that agrees with a beast.
    std::string rarityName() const;
    /// The lunar of one training.
    int trainingCost() const;
    void shareThisPet(ButtonMouseEvent& event);

    // Described as a field, so its name is also used as a string in describe(). It equals
    // Pet::kTrainingXpPerLevel for a beast at the highest level and is otherwise reset to 0 on
    // opening and paging.
    int m_TrainAnimationProgress = 0;

protected:
    void updateDisplayInternal() override;
    void initVariablesInternal() override;
    void onGainedActive() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

private:
    // The card itself
    void takeHome();
    void initButtons();
    // The handler may be null, and so may the result; see the train button for a case of the
    // first.
    Ref<ButtonElement> wire(const std::string& symbol, void (PetInfoDialog::*handler)());
    void publishPet();
    void resetTrainingProgress();
    void drawCrystal();
    void drawTraining();
    void drawTalisman();
    void onNextPetLeft();
    void onNextPetRight();
    // The step is -1 or 1 from the arrows and is applied to m_CurrentPetPosition.
    void updatePetInfo(int step);
    void onRenameClick();
    void renamePetCallback(DialogResult result, const std::string& name);
    void updateName();
    void onMoreInfoClick();
    void onClickTalisman();
    // Accepts null, so the result of a dialog factory can be passed straight in.
    void redrawWhenClosed(const Ref<Dialog>& dialog);
    void onChildDialogClosed();

    // Training
    void onTrainClick();
    void onTrainRetry(DialogResult result);
    void startTrainAnimation();
    void updateTrainAnimation();
    void onEnterFrame();
    void stopTrainAnimation();
    void showChangeInLevel(const PreviousPetStatsVO& previousStats);
    void showChangeInLevelAnimation();
    void cleanupFloatingText();
    void preLevelToMax();
    void onConfirmPreTrainToMax(DialogResult result);
    void levelToMax();
    void onConfirmTrainToMax(DialogResult result);
    void toTheMaximum();

    // Evolution, crystallization, sale and placement
    void onEvolveClick();
    void onPetRunesDialogClose(DialogResult result);
    void evolveBeastCallback(DialogResult result);
    void evolveAndChooseSkills();
    void onCrystalizeClick();
    void doubleCheckPlayerCrystalize(DialogResult result);
    void askToCrystalize(Tile& crystallizer);
    // Takes the tile as a Ref by value, so the bound callback holds on to it while the question is
    // open.
    void onCrystalizeAnswered(DialogResult result, Ref<Tile> crystallizer);
    void onSellClick();
    void onSellAnswered(DialogResult result);
    void onPlaceClick();
    void closeCard();
    /// A level or an evolution is a reward: the star bursts over the beast.
    void celebrate();

    // The beast shown now. Paging replaces it and cleanup sets it to null, so callbacks that
    // answer a dialog test it before use.
    Ref<Pet> m_PetInfo;
    // Null when the beast has no home or no playfield exists; onPlaceClick then houses it like a
    // new one.
    Ref<Tile> m_ParentHabitat;
    // Has a meaning only together with m_ParentHabitat, since 0 is also the value for a beast
    // without a home.
    int m_HabitatSlot = 0;
    int m_FrameCounter = 0;
    // Index of m_PetInfo in m_AllHabitatPets, or -1 when the opening beast is not in it.
    int m_CurrentPetPosition = -1;
    // Filled in start() and walked by the arrows; paging does not ask the player for the list
    // again.
    std::vector<Ref<Pet>> m_AllHabitatPets;
    int m_DialogType;
    Ref<ButtonElement> m_SellButton;
    Ref<ButtonElement> m_PlaceButton;
    Ref<ButtonElement> m_CrystalizeButton;
    Ref<ButtonElement> m_TrainButton;
    Ref<ButtonElement> m_EvolveButton;
    Ref<UpgradeStar> m_UpgradeStar;
    Ref<ButtonElement> m_LeftArrow;
    Ref<ButtonElement> m_RightArrow;
    Ref<ButtonElement> m_RenameButton;
    Ref<ButtonElement> m_MoreInfoButton;
    Ref<ButtonElement> m_LevelToMaxButton;
    Ref<ButtonElement> m_ShareButton;
    Ref<ButtonElement> m_TalismanButton;
    Ref<HudText> m_PetAttack;
    Ref<HudText> m_PetDefense;
    Ref<HudText> m_PetSpeed;
    Ref<HudText> m_PetHealth;
    Ref<HudText> m_PetDps;
    Ref<HudText> m_PetLevel;
    Ref<HudText> m_PetLunarGain;
    Ref<BasicFillBar> m_ExperienceFillBar;
    std::vector<Ref<display::TextField>> m_FloatingText;
    bool m_FloatingTextShown = false;
    // Set on each redraw before the parts that depend on it are drawn, so between redraws it can
    // lag behind the beast.
    bool m_EvolveMode = false;
    // True from an accepted click on evolve until its answer has been handled; further clicks are
    // ignored meanwhile. A path that ends early has to clear it, or the button would stay dead.
    bool m_WaitForEvolveResponse = false;
    // While true, redraws keep the train and level-to-max buttons disabled.
    bool m_TrainAnimationRunning = false;
    int m_TrainAnimationCounter = 0;
    Ref<PreviousPetStatsVO> m_PrevStats;
    // The price quoted when the missing runes were offered, kept so that the answer charges the
    // sum the player saw.
    int m_TotalStargemCost = 0;
    int m_LunarNeeded = 0;
    // Worked out in start(); while false, each redraw ends by hiding the talisman button.
    bool m_CanSeeTalismans = false;
    int m_TotalStargemCostToMax = 0;
    // Loot id of each rune to buy, with the number to give once the star gems are paid.
    std::map<int, int> m_RunesNeededToEvolve;
    int m_TotalLunarCostToMax = 0;
};

}  // namespace driftkin
