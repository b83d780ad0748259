/*
 * Fills a small dialog from a tutorial tag. Initialisation publishes the picture's file name,
 * finds the texts and picks the button that closes the dialog; each display update then sets the
 * texts and arranges the layout for a tag with or without a picture. The tag may be null, in which
 * case the art is left as it is.
 */
#include "game/hud/dialog/tutorial/TutorialDialog.h"

#include "engine/vo/FilenameTagVO.h"
#include "game/hud/common/HudText.h"
#include "managers/data/LocalizationManager.h"
#include "managers/tutorial/TutorialTag.h"

namespace driftkin {

TutorialDialog::TutorialDialog(const Ref<TutorialDialogTag>& tag) : Dialog(kSymbol, kFlags), m_Tag(tag) {}

void TutorialDialog::initVariablesInternal() {
    // Published before the placeholder first draws; without a picture it shows nothing.
    if (m_Tag && m_Tag->m_Filename) {
        addVariable(m_Tag->m_Filename->getFilename(), kFilename);
    } else {
        addVariable(nullptr, kFilename);
    }
    Dialog::initVariablesInternal();
    m_Title = findChild<HudText>(kTitle);
    m_Description = findChild<HudText>(kDescription);
    // The fallback if the loop below finds no other button: when the frame's close button is the
    // only one, it gets the click handler.
    m_Button = getChildElement<ButtonElement>();
    // The close button of the frame, when the art has one, is not the dialog's own button.
    for (const auto& element : childElements()) {
        const Ref<ButtonElement> button = refCast<ButtonElement>(element);
        if (button && button != m_CloseButton) {
            m_Button = button;
            break;
        }
    }
    if (m_Button) m_Button->addClickFunction(ClickFunction(weakly(this, &TutorialDialog::onButtonClick)));
}

void TutorialDialog::updateDisplayInternal() {
    Dialog::updateDisplayInternal();
    if (!m_Tag) return;
    if (m_Description) m_Description->setText(LocalizationManager::msg(m_Tag->m_MessageTag));
    if (m_Title) m_Title->setText(LocalizationManager::msg(m_Tag->m_TitleTag));
    const bool hasPicture = m_Tag->m_Filename != nullptr;
    if (hasPicture) addVariable(m_Tag->m_Filename->getFilename(), kFilename);
    if (m_Description) {
        // Without a picture the description moves up from 355 to 215, into the room the picture
        // would have taken.
        m_Description->getDisplay()->setY(hasPicture ? kDescriptionYWithPicture : kDescriptionYWithoutPicture);
    }
    // These two parts only frame the picture, so they come and go with it.
    for (const char* frame : {kBorder, kBackdrop}) {
        if (const auto part = getDisplayAsContainer()->getChildByName(frame)) part->setVisible(hasPicture);
    }
}

void TutorialDialog::onButtonClick() {
    close();
}

void TutorialDialog::cleanupInternal() {
    if (m_Button) m_Button->removeClickFunction();
    removeVariable(kFilename);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
