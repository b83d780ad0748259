#pragma once

#include "game/hud/dialog/Dialog.h"
#include "platform/display/Effects.h"

namespace driftkin {

class HudText;

/// The administrators' tool that sends one player a gift (lunar, stargems, an evolution rune or a crystal) with a
/// reason.
class AdminGiftDialog : public Dialog {
public:
    static constexpr std::uint32_t kFlags = kDialogFlagAlwaysInFront | kDialogFlagHaveBlackBackground;
    static constexpr char kSymbol[] = "AdminGiftDialogMC";
    static constexpr int kAmountMaxLength = 7;
    /// The start text of attack and defence, whose text is "0".
    static constexpr char kZero[] = "admin_gift_zero";
    /// Greys the options and elements that are not chosen.
    static constexpr display::ColorMatrixFilter s_GreyFilter{
        {0.11, 0.11, 0.11, 0, 0, 0.11, 0.11, 0.11, 0, 0, 0.11, 0.11, 0.11, 0, 0, 0.11, 0.11, 0.11, 1, 0}};

    AdminGiftDialog(std::int64_t playerId, Callback<void()> callback);
    void start() override;

    /// A crystal's gift value: the element's place in the element list, then attack and defence as two digits each.
    static int crystalGiftValue(int elementIndex, int attack, int defense);

    // For the tests.
    const std::string& chosenOption() const { return m_OptionName; }
    int element() const { return m_Element; }
    int rarity() const { return m_Rarity; }

protected:
    void closeInternal() override;
    void cleanupInternal() override;

private:
    struct Choice {
        std::string name;
        Ref<HudElement> widget;
    };

    void setUpField(const char* name, bool digitsOnly, int maxLength, bool zeroStart);
    void chooseOption(const std::string& name);
    void chooseElement(const std::string& name);
    void chooseRarity(const std::string& name);
    void refreshPreviews();
    void setAmountShown(bool shown);
    void setGroupShown(const std::vector<Choice>& group, bool shown);
    void onConfirm();
    void onGiftSent(const Value& reply);
    void refuse(const std::string& text);
    Ref<HudText> field(const char* name) const;

    std::int64_t m_PlayerId;
    Callback<void()> m_OnClose;
    std::vector<Choice> m_Options;
    std::vector<Choice> m_Elements;
    std::vector<Choice> m_Rarities;
    std::string m_OptionName;
    std::string m_ElementName;
    std::string m_RarityName;
    int m_Element = -1;
    int m_Rarity = -1;
};

}  // namespace driftkin
