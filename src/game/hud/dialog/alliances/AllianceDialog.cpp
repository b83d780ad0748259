/*
 * Runs the alliance screen by switching four panels and redrawing the tabs to match. Tab taps,
 * alliances that arrive from a look-up and the form go through showOnly, after which updateDisplay
 * works out from the panels' visibility which tab is lit. A look-up leaves its id in
 * m_ViewAllianceId until it succeeds or fails, and while it is set viewAlliance turns down
 * alliances with another id. Code that calls showOnly or editAlliance must redraw afterwards,
 * since neither touches the tabs.
 */
#include "game/hud/dialog/alliances/AllianceDialog.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/alliances/AllianceListPanels.h"
#include "game/hud/dialog/alliances/CreateAlliancePanel.h"
#include "game/hud/dialog/alliances/MyAlliancePanel.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"

namespace driftkin {
namespace {

constexpr char kSelected[] = "selected";
constexpr char kDeselected[] = "deselected";
constexpr char kCannotAfford[] = "alliance_cannot_afford_alliance";

}  // namespace

AllianceDialog::AllianceDialog(int viewAllianceId) : Dialog(kSymbol, kFlags), m_RequestedAllianceId(viewAllianceId) {}

void AllianceDialog::start() {
    // Asked for before the player's own alliance is offered below: while alliance 7 is still
    // awaited, the offer of the player's alliance 3 is turned down and does not flash up first.
    viewAllianceById(m_RequestedAllianceId);
    Dialog::start();
    for (const char* tab : {kMyAllianceTab, kJoinTab, kCreateTab, kSearchTab}) {
        auto& button = child<ButtonElement>(tab);
        button.setScaleWithClick(false);
        button.setVisible(false);
        // The places must be read before the first redraw, which moves the tabs.
        m_TabSlots.push_back(button.getDisplay()->x());
    }
    bindButton(kMyAllianceTab, &AllianceDialog::onMyAllianceTab);
    bindButton(kJoinTab, &AllianceDialog::onJoinTab);
    bindButton(kCreateTab, &AllianceDialog::onCreateTab);
    bindButton(kSearchTab, &AllianceDialog::onSearchTab);
    alliancePage().setShown(false);
    createPanel().setShown(false);
    joinPanel().setShown(!AllianceManager::isInAlliance());
    searchPanel().setShown(false);
    if (AllianceManager::isInAlliance() && AllianceManager::playerAlliance)
        viewAlliance(*AllianceManager::playerAlliance);
    updateDisplay();
}

void AllianceDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

MyAlliancePanel& AllianceDialog::alliancePage() const {
    return child<MyAlliancePanel>(MyAlliancePanel::kSymbol);
}

JoinAlliancePanel& AllianceDialog::joinPanel() const {
    return child<JoinAlliancePanel>(JoinAlliancePanel::kSymbol);
}

SearchAlliancesPanel& AllianceDialog::searchPanel() const {
    return child<SearchAlliancesPanel>(SearchAlliancesPanel::kSymbol);
}

CreateAlliancePanel& AllianceDialog::createPanel() const {
    return child<CreateAlliancePanel>(CreateAlliancePanel::kSymbol);
}

// ---- Which alliance is shown ----

void AllianceDialog::viewAllianceById(int allianceId) {
    // An id already awaited is not asked for twice. With nothing awaited the field holds
    // kNoAlliance, so a dialog opened without an alliance stops here too.
    if (allianceId == m_ViewAllianceId) return;
    // Set before the request, so that an answer given at once is recognised. If 7 is awaited and 9
    // is then asked for, the answer for 7 no longer matches and is dropped.
    m_ViewAllianceId = allianceId;
    if (allianceId != kNoAlliance)
        AllianceManager::getAlliance(allianceId, true, completion(this, &AllianceDialog::viewAlliance),
                                     completion(this, &AllianceDialog::onLookUpFailed, allianceId));
}

// A failed look-up ends the wait for that alliance, so that the home tab works again and the same alliance asked for
// once more is looked up again.
void AllianceDialog::onLookUpFailed(int allianceId) {
    if (m_ViewAllianceId == allianceId) m_ViewAllianceId = kNoAlliance;
}

void AllianceDialog::viewAlliance(AllianceVO& alliance) {
    if (isCleanedUp()) return;
    if (m_ViewAllianceId != kNoAlliance && alliance.id != m_ViewAllianceId) return;
    // The wait ends here, so that later calls may show another alliance, the player's own
    // included.
    m_ViewAllianceId = kNoAlliance;
    alliancePage().setAlliance(alliance);
    showOnly(&alliancePage());
    updateDisplay();
}

void AllianceDialog::editAlliance() {
    showOnly(&createPanel());
    createPanel().setAlliance(AllianceManager::playerAlliance);
    createPanel().updateDisplay();
}

void AllianceDialog::showOnly(const HudElement* panel) {
    // Panels are told apart by address, so null matches none of them and hides all four.
    alliancePage().setShown(panel == &alliancePage());
    joinPanel().setShown(panel == &joinPanel());
    searchPanel().setShown(panel == &searchPanel());
    createPanel().setShown(panel == &createPanel());
}

// ---- The tabs ----

void AllianceDialog::updateDisplayInternal() {
    const bool member = AllianceManager::isInAlliance();
    const auto showTab = [this](const char* tab, bool shown, bool selected) {
        auto& button = child<ButtonElement>(tab);
        button.setVisible(shown);
        button.setHighlit(selected);
        button.clip().gotoAndStop(selected ? kSelected : kDeselected);
    };
    // The home tab is lit on the player's own alliance only, not on another's page opened from a list.
    const Ref<AllianceVO> shownAlliance = alliancePage().alliance();
    const bool ownPage = alliancePage().visible() && shownAlliance && AllianceManager::playerAlliance &&
                         shownAlliance->id == AllianceManager::playerAlliance->id;
    showTab(kMyAllianceTab, member, ownPage);
    showTab(kJoinTab, !member, joinPanel().visible());
    showTab(kCreateTab, !member, createPanel().visible());
    showTab(kSearchTab, true, searchPanel().visible());
    // The tabs that show stand side by side from the first place on.
    std::size_t slot = 0;
    // With places 0, 100, 200 and 300, a non-member gets join at 0, create at 100 and search at
    // 200, while a member gets home at 0 and search at 100. The bound on slot covers a redraw
    // before start has filled m_TabSlots.
    for (const char* tab : {kMyAllianceTab, kJoinTab, kCreateTab, kSearchTab}) {
        const auto display = child<ButtonElement>(tab).getDisplay();
        if (display->visible() && slot < m_TabSlots.size()) display->setX(m_TabSlots[slot++]);
    }
}

void AllianceDialog::onMyAllianceTab() {
    if (AllianceManager::playerAlliance) viewAlliance(*AllianceManager::playerAlliance);
    updateDisplay();
}

void AllianceDialog::onJoinTab() {
    // Leaving for another panel does not end a look-up: its alliance still takes over the screen
    // when it comes.
    showOnly(&joinPanel());
    updateDisplay();
}

void AllianceDialog::onSearchTab() {
    showOnly(&searchPanel());
    updateDisplay();
}

void AllianceDialog::onCreateTab() {
    if (AllianceManager::canStartAlliance()) {
        editAlliance();
        updateDisplay();
        return;
    }
    // A player who cannot start an alliance yet gets the funds dialog for the full cost; the form
    // then opens only if that dialog answers yes.
    const int cost = AllianceManager::allianceStartCostLunar();
    HudCreationManager::insufficientFundsLunarDialog(completion(this, &AllianceDialog::continueCreateAlliance),
                                                     {.lunarAmount = cost, .totalCost = cost, .info = kCannotAfford});
}

void AllianceDialog::continueCreateAlliance(DialogResult result) {
    if (isCleanedUp() || result != kReturnTypeTrue) return;
    editAlliance();
    updateDisplay();
}

void AllianceDialog::cleanupInternal() {
    for (const char* tab : {kMyAllianceTab, kJoinTab, kCreateTab, kSearchTab})
        if (const auto button = findChild<ButtonElement>(tab)) button->removeClickFunction();
    Dialog::cleanupInternal();
}

}  // namespace driftkin
