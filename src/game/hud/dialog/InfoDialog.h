#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

/// A notice with a title, a text and a done button. The texts are already localized.
class InfoDialog : public Dialog {
public:
    /// With `chatWindowExtended`, the chat window stays held open afterwards.
    InfoDialog(std::string title, std::string info, bool chatWindowExtended = false,
               const std::string& symbol = "InfoDialogMC");
    void start() override;
    static void describe(Members<InfoDialog>& m);

    virtual std::string infoTitle() const { return m_InfoTitle; }
    virtual std::string infoText() const { return m_InfoText; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    virtual void initButtons();
    virtual void onSelectClick() { close(); }

    std::string m_InfoTitle;
    std::string m_InfoText;
    Ref<ButtonElement> m_AcceptButton;
    bool m_KeepExtended;
};

}  // namespace driftkin
