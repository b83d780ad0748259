#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class Monster;

/// The card of any beast, also another player's, with nothing to do but look.
class PetInfoLightDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "PetInfoDialogLightMC";
    static constexpr std::uint32_t kFlags =
        kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront | kDialogFlagNeverHide;
    static constexpr char kCrystalLevel[] = "crystalizationLevel";
    static constexpr char kCrystalClip[] = "crystalClip";
    static constexpr char kAttackShape[] = "attackShape";
    static constexpr char kTalismanBackground[] = "talismanInfoBg";
    static constexpr char kTalismanButton[] = "talismanInfo";

    explicit PetInfoLightDialog(Monster& pet);
    static void describe(Members<PetInfoLightDialog>& m);

    std::string skillOneTitle() const;
    std::string skillOneInfo() const;
    std::string skillTwoTitle() const;
    std::string skillTwoInfo() const;
    std::string talismanSkillTitle() const;
    std::string talismanSkillInfo() const;
    std::string petPicture() const;
    /// Its rarity's name, in the form that agrees with a beast.
    std::string rarityName() const;

protected:
    void updateDisplayInternal() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

private:
    void onTalismanClick();

    Ref<Monster> m_PetInfo;
};

}  // namespace driftkin
