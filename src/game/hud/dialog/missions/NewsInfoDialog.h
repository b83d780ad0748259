#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class HudText;
struct NewsPanelInfoVO;

/// The daily news, page by page, each with its banner, its text and at most one link.
class NewsInfoDialog : public Dialog {
public:
    static constexpr char kSymbol[] = "NewsInfoDialogMC";
    static constexpr std::uint32_t kLinkColor = 0x00FF00;

    NewsInfoDialog(std::string title, std::vector<Ref<NewsPanelInfoVO>> panels);
    void start() override;
    static void describe(Members<NewsInfoDialog>& m);

    const std::string& infoTitle() const { return m_Title; }
    /// Counted from 1.
    int currentPanel() const { return m_Index + 1; }
    int totalPanel() const { return static_cast<int>(m_Panels.size()); }
    /// Shows a page's text, with its link in the link style.
    static void showText(HudText& text, const NewsPanelInfoVO& panel);

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void turnPage(int step);
    void showBanner(const NewsPanelInfoVO& panel);
    void removeBanner();
    /// A page without a banner gives the banner's place to its text, so that no empty frame shows.
    void fitTextToBanner();

    std::string m_Title;
    std::vector<Ref<NewsPanelInfoVO>> m_Panels;
    int m_Index = 0;
    Ref<ButtonElement> m_Left;
    Ref<ButtonElement> m_Right;
    Ref<ButtonElement> m_Done;
    /// The banner while it is shown.
    Ref<display::DisplayObject> m_Banner;
    /// Where the text stands beside a banner: its top and its height.
    double m_TextY = 0;
    double m_TextHeight = 0;
};

}  // namespace driftkin
