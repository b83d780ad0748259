#pragma once

#include "game/hud/dialog/DialogCodes.h"
#include "game/hud/dialog/alliances/AlliancePanel.h"

namespace driftkin {

class HudText;
struct AllianceVO;

/// The form that founds an alliance or changes the player's own: name, description, open or private, the medals a
/// newcomer needs, and the mascot. A captain changes all but the name and the description.
class CreateAlliancePanel final : public AlliancePanel {
public:
    static constexpr char kSymbol[] = "AllianceNameInfoMC";
    static constexpr char kNameInput[] = "alliance$name";
    static constexpr char kDescriptionInput[] = "alliance$description";
    static constexpr char kBrowseButton[] = "BrowseButtonMC";
    static constexpr char kOpenButton[] = "OpenToAllButtonMC";
    static constexpr char kPrivateButton[] = "PrivateButtonMC";
    static constexpr char kMoreMedalsButton[] = "AddTrophiesButton";
    static constexpr char kFewerMedalsButton[] = "MinusTrophiesButton";
    static constexpr char kSaveButton[] = "OkButtonMC";
    static constexpr int kMedalStep = 50;

    CreateAlliancePanel(display::DisplayObject& display, const Ref<HudElement>& parent);
    void start() override;

    /// A fresh form: a copy of that alliance, or an empty new one.
    void setAlliance(const Ref<AllianceVO>& alliance);
    AllianceVO& pendingAlliance() const { return *m_PendingAlliance; }

    void saveAlliance();
    void updateMascotPicture(Event& event);
    void onAcceptStartAlliance(DialogResult result);

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    enum Action : int {
        kActionBrowse,
        kActionOpen,
        kActionPrivate,
        kActionMoreMedals,
        kActionFewerMedals,
        kActionSave
    };

    void onButton(Action action);
    void onNameChanged();
    void onDescriptionChanged();
    HudText* input(const char* name) const;

    Ref<AllianceVO> m_PendingAlliance;
    Weak<HudElement> m_MascotDialog;
};

}  // namespace driftkin
