#pragma once

#include "game/hud/dialog/alliances/AlliancePanel.h"

namespace driftkin {

class AllianceScrollCollection;
struct AllianceVO;

/// A panel that lists alliances, in the order in which the server sent them.
class AllianceListPanel : public AlliancePanel {
public:
    using AlliancePanel::AlliancePanel;

    /// Where the server's list arrives.
    virtual void setAllianceList(const std::vector<Ref<AllianceVO>>& list);
    const std::vector<Ref<AllianceVO>>& allianceList() const { return m_Alliances; }
    AllianceScrollCollection& list() const;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    std::vector<Ref<AllianceVO>> m_Alliances;
};

/// The alliances that the player could join, asked for once when the screen opens.
class JoinAlliancePanel final : public AllianceListPanel {
public:
    static constexpr char kSymbol[] = "JoinAllianceMC";
    static constexpr int kListLimit = 30;

    using AllianceListPanel::AllianceListPanel;

protected:
    void initVariablesInternal() override;
};

/// A search of the alliances by name.
class SearchAlliancesPanel final : public AllianceListPanel {
public:
    static constexpr char kSymbol[] = "SearchAlliancesMC";
    static constexpr char kInput[] = "alliance$name";
    static constexpr char kSearchButton[] = "SearchButtonMC";
    static constexpr char kNoResults[] = "noResults";
    static constexpr int kListLimit = 50;

    using AllianceListPanel::AllianceListPanel;
    void start() override;

    void setAllianceList(const std::vector<Ref<AllianceVO>>& list) override;
    /// The text as typed, spaces included.
    void search();

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void showNoResults(bool shown);
};

}  // namespace driftkin
