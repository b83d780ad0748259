/*
 * Shows a title and a text, which the symbol reads through the getters published as "info", and
 * closes on its done button. On cleanup it hands the chat window the choice made at construction.
 */
#include "game/hud/dialog/InfoDialog.h"

#include "engine/util/Utils.h"
#include "game/hud/social/ChatWindow.h"

namespace driftkin {
namespace {

/// The plate behind the title, which a notice without a title leaves out.
constexpr char kTitlePlate[] = "titlePlate";

}  // namespace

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
    // Asks the virtual getter, not the field, so a subclass that supplies its own title keeps the
    // plate. A symbol without a plate is fine.
    if (const auto plate = Utils::getChildByName(getDisplay(), kTitlePlate)) plate->setVisible(!infoTitle().empty());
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
    // Done here and not in the click handler, so it holds however the dialog closes.
    ChatWindow::keepExtended(m_KeepExtended);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
