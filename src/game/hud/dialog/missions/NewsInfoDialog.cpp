/*
 * Shows news panels one at a time, with arrows to turn the pages. Turning a page takes down the
 * old banner, moves m_Index and asks for a display update, which sets the arrows, puts up the new
 * banner, fits the text to it and styles the link. start() measures the text's place once, and the
 * later layouts are worked out from those two numbers, so changes don't add up from page to page.
 */
#include "game/hud/dialog/missions/NewsInfoDialog.h"

#include "engine/util/Utils.h"
#include "game/hud/common/HudText.h"
#include "managers/data/NewsPanelInfoVO.h"
#include "platform/core/Unicode.h"
#include "platform/display/TextField.h"

namespace driftkin {
namespace {

constexpr char kImagePlaceholder[] = "info$infoImage";
/// Not a binding: the dialog formats the text itself, link and all.
constexpr char kText[] = "newsText";
constexpr char kAnchorStart[] = "<a";

}  // namespace

NewsInfoDialog::NewsInfoDialog(std::string title, std::vector<Ref<NewsPanelInfoVO>> panels)
    : Dialog(kSymbol, kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront | kDialogFlagNeverHide),
      m_Title(std::move(title)),
      m_Panels(std::move(panels)) {}

void NewsInfoDialog::describe(Members<NewsInfoDialog>& m) {
    m.getter("infoTitle", &NewsInfoDialog::infoTitle)
        .getter("currentPanel", &NewsInfoDialog::currentPanel)
        .getter("totalPanel", &NewsInfoDialog::totalPanel);
}

void NewsInfoDialog::start() {
    Dialog::start();
    m_Done = bindButton("DoneButtonMC", &NewsInfoDialog::close);
    m_Left = bindButton("arrowLeft", &NewsInfoDialog::turnPage, -1);
    m_Right = bindButton("arrowRight", &NewsInfoDialog::turnPage, 1);
    const Ref<display::DisplayObject> text = child<HudText>(kText).getDisplay();
    // Measured before fitTextToBanner() can move the text, since its test for a height above 0
    // holds it back until now.
    m_TextY = text->y();
    m_TextHeight = text->height();
}

void NewsInfoDialog::initVariablesInternal() {
    addVariable(this, kValueInfo);
    Dialog::initVariablesInternal();
}

void NewsInfoDialog::turnPage(int step) {
    // showBanner() leaves the old banner standing when the new page has none, so it has to go
    // here.
    removeBanner();
    // With 3 pages the index stays within 0 to 2. The inner max keeps the upper bound at 0 for an
    // empty list, as std::clamp needs bounds in order.
    m_Index = std::clamp(m_Index + step, 0, std::max(0, totalPanel() - 1));
    updateDisplay();
}

void NewsInfoDialog::updateDisplayInternal() {
    // An update may come before start() has bound the arrows, and an empty list has no panel to
    // read.
    if (m_Panels.empty() || !m_Left) return;
    m_Left->setEnabled(m_Index > 0);
    m_Right->setEnabled(m_Index < totalPanel() - 1);
    const NewsPanelInfoVO& panel = *m_Panels[m_Index];
    showBanner(panel);
    // Follows showBanner(), because the layout depends on whether m_Banner is set.
    fitTextToBanner();
    showText(child<HudText>(kText), panel);
    const bool severalPages = totalPanel() > 1;
    for (const char* name : {"arrowLeft", "arrowRight", "info$currentPanel", "info$totalPanel", "pageSplit"}) {
        child(name).setVisible(severalPages);
    }
}

void NewsInfoDialog::showBanner(const NewsPanelInfoVO& panel) {
    // A banner already on show is kept, so repeated updates of one page don't add it again.
    if (!panel.m_Banner || m_Banner == panel.m_Banner) return;
    removeBanner();
    // The placeholder is a plain shape of the symbol, not a widget.
    const Ref<display::DisplayObject> placeholder = Utils::getChildByName(getDisplay(), kImagePlaceholder);
    if (!placeholder || !placeholder->parent()) return;
    m_Banner = panel.m_Banner;
    m_Banner->setPosition(placeholder->x(), placeholder->y());
    // A banner shown earlier still carries its old scale, so it is reset before measuring. A
    // banner 600 wide in a placeholder of 300 then gets 0.5.
    m_Banner->setScale(1, 1);
    m_Banner->setScale(placeholder->width() / m_Banner->width(), placeholder->height() / m_Banner->height());
    placeholder->parent()->addChild(m_Banner);
}

void NewsInfoDialog::fitTextToBanner() {
    const Ref<display::DisplayObject> placeholder = Utils::getChildByName(getDisplay(), kImagePlaceholder);
    const Ref<display::DisplayObject> text = child<HudText>(kText).getDisplay();
    if (!placeholder || m_TextHeight <= 0) return;
    placeholder->setVisible(m_Banner != nullptr);
    const double top = m_Banner ? m_TextY : placeholder->y();
    text->setPosition(text->x(), top);
    // Keeps the bottom edge fixed: text at 200 with height 100 and a placeholder at 50 gives a
    // height of 250, so the text still ends at 300.
    text->setHeight(m_TextHeight + m_TextY - top);
}

void NewsInfoDialog::removeBanner() {
    if (const auto banner = std::exchange(m_Banner, nullptr)) banner->removeFromParent();
}

void NewsInfoDialog::showText(HudText& text, const NewsPanelInfoVO& panel) {
    text.setHtmlText(panel.m_Content);
    display::TextField& field = text.textField();
    display::TextFormat plain = field.defaultTextFormat();
    plain.underline = false;
    plain.url = "";
    // Clears underline and link from the whole field first, so only the range set below carries
    // them.
    field.setTextFormat(plain);
    const std::size_t anchor = panel.m_Content.find(kAnchorStart);
    if (panel.m_Link.empty() || anchor == std::string::npos) return;
    // Only the link is markup, so the text before it is shown as it stands.
    const int start = static_cast<int>(unicode::length(panel.m_Content.substr(0, anchor)));
    // The range is as long as the link itself, cut at the end of the field: from 10, a link of 30
    // characters in a field of 35 ends at 35.
    const int end = std::min(start + static_cast<int>(unicode::length(panel.m_Link)), field.length());
    field.setTextFormat({.color = kLinkColor, .underline = true, .url = panel.m_Link}, start, end);
}

void NewsInfoDialog::cleanupInternal() {
    for (const auto& button : {m_Done, m_Left, m_Right}) {
        if (button) button->removeClickFunction();
    }
    removeBanner();
    removeVariable(kValueInfo);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
