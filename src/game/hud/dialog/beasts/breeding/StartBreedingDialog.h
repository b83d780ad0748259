#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class BasicFillBar;
class HudText;
class Pet;
class PetListVerticalCenterLight;
class Tile;

/// Where two habitat beasts are paired on a breeding building: it shows the breeding time, the child's possible
/// elements and the odds of each rarity, and starts the breeding as the building's appointment.
class StartBreedingDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "StartBreedingDialogMC";
    static constexpr char kSelectorLeft[] = "selectorLeft";
    static constexpr char kSelectorRight[] = "selectorRight";
    static constexpr char kPetLeft[] = "petLeft";
    static constexpr char kPetRight[] = "petRight";
    static constexpr char kTimeToBreed[] = "timeToBreed";
    static constexpr char kRarityText[] = "rarity";
    static constexpr char kRarityBar[] = "rarityBar";
    static constexpr char kElementIcon[] = "element";
    static constexpr char kFilterButtonLeft[] = "filterButtonLeft";
    static constexpr char kFilterButtonRight[] = "filterButtonRight";
    static constexpr char kBreedButton[] = "BreedButtonMC";
    static constexpr char kInfoButton[] = "InfoDialogButtonMC";
    static constexpr int kMaxElementsFromBreeding = 4;
    static constexpr int kListProtrusionAmount = 170;
    /// Keeps the list entries from showing the defending mark.
    static constexpr int kStatusMarksHidden = 8;
    static constexpr std::uint32_t kDefaultBarColor = 0x9999CC;
    static constexpr std::uint32_t kFlags = kDialogFlagFullScreenDialog;

    explicit StartBreedingDialog(Tile& tile);
    void start() override;

    /// Reads both selections again, refreshes what they show and whether breeding can start.
    void checkNewSelection();
    bool isReady() const { return m_Ready; }
    /// The bar colour of a rarity, by its name.
    static std::uint32_t barColorOf(const std::string& rarityName);

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

private:
    void runSelectionCheck();
    void showTime(const Pet& right, const Pet& left);
    void showElements(const Pet& right, const Pet& left);
    void showOdds(const Pet& right, const Pet& left);
    void startBreeding();
    void showInfo();
    void filterLeft();
    void filterRight();
    void onLeftFiltered(std::uint32_t elements, std::uint32_t rarity);
    void onRightFiltered(std::uint32_t elements, std::uint32_t rarity);
    Ref<Pet> centred(const Ref<PetListVerticalCenterLight>& list) const;

    Ref<Tile> m_TileHold;
    Ref<PetListVerticalCenterLight> m_SelectorLeft;
    Ref<PetListVerticalCenterLight> m_SelectorRight;
    Ref<ButtonElement> m_StartButton;
    Ref<ButtonElement> m_FilterButtonLeft;
    Ref<ButtonElement> m_FilterButtonRight;
    Ref<HudElement> m_LeftPetProfile;
    Ref<HudElement> m_RightPetProfile;
    Ref<HudText> m_BreedTimeText;
    std::vector<Ref<HudText>> m_AllRarityText;
    std::vector<Ref<BasicFillBar>> m_AllRarityBars;
    std::uint32_t m_RarityFilterLeft = 0;
    std::uint32_t m_ElementFilterLeft = 0;
    std::uint32_t m_RarityFilterRight = 0;
    std::uint32_t m_ElementFilterRight = 0;
    bool m_Ready = false;
};

}  // namespace driftkin
