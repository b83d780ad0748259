#include "game/hud/dialog/InfoDialog.h"

#include "game/hud/social/ChatWindow.h"

namespace driftkin {

InfoDialog::InfoDialog(std::string title, std::string info, bool chatWindowExtended, const std::string& symbol)
    : Dialog(symbol, kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront | kDialogFlagNeverHide),
      m_InfoTitle(std::move(title)),
      m_InfoText(std::move(info)),
      m_KeepExtended(chatWindowExtended) {}

void InfoDialog::describe(Members<InfoDialog>& m) {
    m.getter("infoTitle", &InfoDialog::infoTitle).getter("infoText", &InfoDialog::infoText);
}

void InfoDialog::start() {
    Dialog::start();
    initButtons();
}

void InfoDialog::initVariablesInternal() {
    addVariable(this, kValueInfo);
    Dialog::initVariablesInternal();
}

void InfoDialog::initButtons() {
    m_AcceptButton = bindButton("DoneButtonMC", &InfoDialog::onSelectClick);
}

void InfoDialog::cleanupInternal() {
    ChatWindow::keepExtended(m_KeepExtended);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
