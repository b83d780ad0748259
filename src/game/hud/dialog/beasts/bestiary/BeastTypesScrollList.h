#pragma once

#include "game/hud/common/ScrollCollection.h"

namespace driftkin {

class BasicFillBar;
class BeastsByType;

/// The bestiary's list: one category per element, each built when first chosen while a loading bar fills, and only
/// the chosen one shown. A tap on an owned portrait opens its species card.
class BeastTypesScrollList final : public ScrollCollection {
public:
    static constexpr char kSymbol[] = "BeastTypesScrollListMC";
    static constexpr char kCategorySymbol[] = "BeastsByTypeMC";
    static constexpr char kLoadingBar[] = "bestiaryLoad";
    static constexpr std::array<const char*, 6> s_ElementsInOrder = {"aquatic",   "flame", "flora",
                                                                     "lightning", "snow",  "terra"};
    static constexpr int kBarLyingAmountPerFrame = 5;
    static constexpr int kBarLyingAmountMax = 30;
    static constexpr char kFinishedViewingEvent[] = "finished_veiwing_beast";

    BeastTypesScrollList(display::DisplayObject& display, const Ref<HudElement>& parent);
    void start() override;
    static void describe(Members<BeastTypesScrollList>& m);

    /// Shows the category of the chosen element, filtered by the chosen rarities.
    void onFilterChanged();
    /// Arrived portraits plus the bar's head start; 0 without a current category.
    double getCurrentLoaded() const;
    /// The category's portraits plus the head start's cap; 0 without a current category.
    double getAllBeastsCount() const;

    Ref<BeastsByType> currentCategory() const;
    bool isLoading() const { return m_Loading; }
    bool isScrollingEnabled() const { return m_Enabled; }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;
    void onClick(display::MouseEvent& event) override;
    void setFinalObjects() override;

private:
    void refresh();
    void watchLoading();
    void startWatch();
    void stopWatch();
    void onFinishedViewing();
    Ref<BeastsByType> categoryOf(const display::DisplayObject& display) const;

    std::vector<Ref<display::MovieClip>> m_AllBeastDisplays;
    Ref<display::MovieClip> m_CurrentBeastDisplay;
    Ref<BasicFillBar> m_LoadingBar;
    int m_BarLyingPadding = 0;
    bool m_Loading = false;
};

}  // namespace driftkin
