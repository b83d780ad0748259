#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class Pet;

/// The beast that has just hatched in an incubator. The player houses it in a habitat or cryo building, sells it, or
/// looks up its species. Closing it without a choice leaves the beast in the incubator, where the next tap finds it.
class NewPetDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "NewPetDialogMC";
    static constexpr char kSellButton[] = "SellDialogButtonMC";
    static constexpr char kPlaceButton[] = "PlacePetButtonMC";
    static constexpr char kMoreInfoButton[] = "beastInfoButton";
    static constexpr char kMoreInfoSymbol[] = "BeastInfoButtonMC";
    /// Shown only for the first beast of its species.
    static constexpr char kNewText[] = "newText";
    static constexpr char kNewBadgeSymbol[] = "NewPetBadgeMC";
    static constexpr char kRarityText[] = "petRarity";
    static constexpr char kNewPetEvent[] = "new_pet";
    static constexpr std::uint32_t kFlags = kDialogFlagOnlyShowThisOne | kDialogFlagHaveBlackBackground;

    /// `callback` completes the incubation, once the beast is housed or sold; it may be empty.
    NewPetDialog(Pet& pet, std::string source, Callback<void()> callback);
    static void describe(Members<NewPetDialog>& m);

    /// The whole body of the beast's present stage.
    std::string petPicture() const;
    /// Run by the sale confirmation once the player has accepted, before the beast is sold.
    void onSaleAccepted();

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

private:
    void place();
    void sell();
    void moreInfo();
    Ref<Pet> pet() const;

    Ref<Pet> m_NewPet;
    Callback<void()> m_Callback;
    std::string m_Source;
    Ref<ButtonElement> m_SellButton;
    Ref<ButtonElement> m_PlaceButton;
    Ref<ButtonElement> m_MoreInfoButton;
};

}  // namespace driftkin
