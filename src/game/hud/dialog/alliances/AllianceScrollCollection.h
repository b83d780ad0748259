#pragma once

#include "game/hud/common/ScrollCollection.h"

namespace driftkin {

/// A column of alliances, one row for each record of the "allianceList" above it. A tap on a row shows that alliance
/// on the alliance screen's page.
class AllianceScrollCollection final : public ScrollCollection {
public:
    static constexpr char kSymbol[] = "AllianceListScrollMC";
    static constexpr char kSearchSymbol[] = "AllianceSearchListScrollMC";
    static constexpr char kRowSymbol[] = "LeaderboardAllianceNameButtonMC";
    static constexpr double m_YSpacing = 12;
    static constexpr double m_XBuffer = 0;

    AllianceScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent);

    /// Drops every row and makes them anew from the list.
    void rebuildCollection();
    /// The rows, top to bottom.
    const std::vector<Ref<display::MovieClip>>& rows() const { return m_Rows; }
    /// What a tap on that row does.
    void tapRow(std::size_t index);

protected:
    void onClick(display::MouseEvent& event) override;
    void setFinalObjects() override;
    void cleanupInternal() override;

private:
    std::vector<Ref<display::MovieClip>> m_Rows;
};

/// One alliance of a list. Its parts take no touches: a tap anywhere on it belongs to the list.
class AllianceScrollCollectionItem final : public HudElement {
public:
    using HudElement::HudElement;
    void start() override;
};

}  // namespace driftkin
