#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/ScrollCollection.h"

namespace driftkin {

struct StoreItemVO;
struct StoreTabVO;

/// The store's main page: one button per main tab, drawn by the art and named after the tab's `m_UiLink`. A tab
/// without such a button is not on the main page. Each button sees its tab bound as "storeTab".
class StoreMain final : public HudElement {
public:
    static constexpr char kSymbol[] = "StoreMainMC";
    static constexpr char kTabButtonSymbol[] = "MainStoreButtonMC";
    static constexpr char kEventOnTabSelected[] = "Main Store Tab Selected";
    static constexpr char kValueStoreTab[] = "storeTab";

    StoreMain(display::DisplayObject& display, const Ref<HudElement>& parent);

    /// Points `m_TargetTab` at the button of the first main tab that lists the item itself; sub-tabs are not searched.
    /// Leaves it as it was when none does.
    void findItemInTab(const StoreItemVO& item);
    void onShow();
    void onHide();
    /// The tab of `m_TargetTab`, if any.
    Ref<StoreTabVO> targetTab() const;
    /// The buttons that lead to tabs.
    const std::vector<Ref<ButtonElement>>& tabButtons() const { return m_Tabs; }

    /// The button tapped last, or found by `findItemInTab`.
    Ref<HudElement> m_TargetTab;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void onTabClick(ButtonMouseEvent& event);
    Ref<ButtonElement> buttonOf(const StoreTabVO& tab) const;

    std::vector<Ref<ButtonElement>> m_Tabs;
    /// The tab of each of `m_Tabs`.
    std::vector<Ref<StoreTabVO>> m_TabsShown;
    std::vector<std::string> m_BoundNames;
    bool m_TutorialTarget = false;
};

/// The entries of the tab bound as "storeTab" above it: items and sub-tabs, in catalogue order, laid out in two rows
/// filled column by column and scrolled sideways. The placeholders in the art give the cells' place, pitch and scale.
class StoreItems final : public ScrollCollection {
public:
    static constexpr char kSymbol[] = "StoreItemsMC";
    static constexpr char kItemSymbol[] = "StoreItemButtonMC";
    static constexpr char kTabSymbol[] = "StoreTabButtonMC";
    static constexpr char kEventOnTabSelected[] = "kEventOnTabSelected";
    static constexpr char kValueStoreItem[] = "storeItem";
    static constexpr char kValueStoreTab[] = "storeTab";
    static constexpr double kScaleWidth = 1.03;
    /// Where the art puts a list that must make up for its parent's offset.
    static constexpr double kShiftedListX = 55;
    static constexpr double kScrollExtra = 110;

    StoreItems(display::DisplayObject& display, const Ref<HudElement>& parent);

    int cellCount() const { return static_cast<int>(m_Cells.size()); }
    /// The tab of `m_TargetTab`, if any.
    Ref<StoreTabVO> targetTab() const;

    /// The sub-tab cell tapped last.
    Ref<HudElement> m_TargetTab;

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void setFinalObjects() override;
    void cleanupChildren() override;

private:
    /// Whether an item entry is listed; an item at its limit that is not to be shown counts as seen.
    static bool isShown(StoreItemVO& item);
    static bool isAtLimit(const StoreItemVO& item);
    void clearCells();
    /// Whether the whole cell shows in the list's window at the list's present scroll.
    bool liesInWindow(const display::DisplayObject& cell) const;
    Ref<display::MovieClip> placeCell(const std::string& symbol, const Value& value, const std::string& name, int n);
    void onStoreTabClicked(ButtonMouseEvent& event);

    double m_OffsetX = 0;
    double m_OffsetY = 0;
    double m_SpaceX = 1000;
    double m_SpaceY = 1000;
    std::optional<double> m_SpaceXIphone;
    double m_ScaleX = 1;
    double m_ScaleY = 1;
    int m_RowCount = 0;

    struct Cell {
        Ref<display::MovieClip> clip;
        std::string name;
        Ref<StoreItemVO> item;
    };
    std::vector<Cell> m_Cells;
};

/// A sub-tab among the store's items. Its "new" badge is hidden.
class StoreTabButton final : public ButtonElement {
public:
    static constexpr char kNewIndicator[] = "newIndicator";

    StoreTabButton(display::DisplayObject& display, const Ref<HudElement>& parent);
};

}  // namespace driftkin
