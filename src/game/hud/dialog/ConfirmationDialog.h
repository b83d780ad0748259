#pragma once

#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/DialogOptions.h"

namespace driftkin {

struct CampaignBattleTag;

/// A question with the buttons "OkButtonMC" and "CancelButtonMC". It answers its callback once, however it closes.
class ConfirmationDialog : public Dialog {
public:
    /// Takes the title, the text and the sound from the options, and keeps their subjects.
    ConfirmationDialog(const std::string& symbol, std::uint32_t flags, ConfirmationCallback callback,
                       const ConfirmationOptions& options = {});
    void start() override;
    static void describe(Members<ConfirmationDialog>& m);

    virtual std::string infoTitle() const { return m_InfoTitle; }
    virtual std::string infoText() const { return m_InfoText; }
    /// Declines, or accepts when there is no way to decline.
    void onAndroidBackButton() override;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void closeInternal() override;
    void initClose() override;

    virtual void initButtons();
    virtual void onAcceptClick();
    virtual void onDeclineClick();
    /// Runs while the dialog is still queued and on screen.
    virtual void sendCallBackInternal();
    /// Closes with that result: `bindButton("SellButtonMC", &MyDialog::answer, kReturnTypeSell)`.
    void answer(DialogResult result);

    ConfirmationCallback m_CallbackFunction;
    DialogResult m_ReturnValue = kReturnTypeFalse;
    std::string m_InfoTitle;
    std::string m_InfoText;
    int m_EndSoundId;
    Ref<ButtonElement> m_AcceptButton;
    Ref<ButtonElement> m_DeclineButton;

    // What the question is about, for subclasses.
    Ref<Pet> m_CallBackPet;
    Weak<Dialog> m_CallBackDialog;
    Ref<Tile> m_TargetTile;
    Ref<EggDataVO> m_EggHold;
    Ref<CrystalDataVO> m_CrystalHold;
    Ref<TalismanRecipeTag> m_RecipeHold;
    Ref<CampaignBattleTag> m_BattleTag;
};

}  // namespace driftkin
