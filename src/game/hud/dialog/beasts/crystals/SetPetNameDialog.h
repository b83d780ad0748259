#pragma once

#include "game/hud/common/NameRules.h"
#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

class HudText;
namespace scene {
class KeyboardEvent;
}

/// Asks for a new name of a beast. The name goes to the server's filter; the beast keeps what the filter returns.
class SetPetNameDialog final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "SetPetNameDialogMC";
    static constexpr char kConfirmButton[] = "ConfirmButtonMC";
    static constexpr char kInput[] = "input";
    /// A copy of the input, shown while the input is not being edited.
    static constexpr char kFauxInput[] = "fauxInput";
    /// The line under the field that says what a name may hold, and says so again once the name is full.
    static constexpr char kRules[] = "rules";
    static constexpr char kRulesText[] = "set_pet_name_rules";
    static constexpr const char* kFullText = nameRules::kFullText;
    static constexpr std::uint32_t kFullColor = nameRules::kFullColor;
    static constexpr int kMaxNameLength = 16;
    static constexpr int kEnterKeyCode = 13;
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront;

    /// The option "pet" names the beast. The callback gets the result and the name without white space at its ends.
    SetPetNameDialog(TextInputCallback callback, const ConfirmationOptions& options);
    void start() override;

    HudText& input() const { return *m_Input; }
    HudText& fauxInput() const { return *m_FauxInput; }
    HudText& rules() const { return *m_Rules; }

protected:
    void initButtons() override;
    void cleanupInternal() override;
    void sendCallBackInternal() override;
    void setDialogFlags() override;

private:
    void onInputChanged();
    void showWhetherTheNameIsFull();
    void onFocusIn(Event& event);
    void onFocusOut(Event& event);
    void onAndroidKeyDown(scene::KeyboardEvent& event);
    void removeAndroidKeyHandler();

    TextInputCallback m_TextCallback;
    Ref<Pet> m_TargetPet;
    /// The beast's name when the dialog opened.
    std::string m_StartName;
    Ref<HudText> m_Input;
    Ref<HudText> m_FauxInput;
    Ref<HudText> m_Rules;
    bool m_ListensForKeys = false;
};

}  // namespace driftkin
