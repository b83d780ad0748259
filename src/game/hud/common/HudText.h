#pragma once

#include "game/hud/HudElement.h"
#include "platform/display/TextField.h"
#include "wire/NameCharacters.h"

namespace driftkin {

/// The widget over a text field. Its authored text is a localization key; an instance name with a "$" binds it.
class HudText : public HudElement {
public:
    /// The holding that a shown price is tested against.
    enum InsufficientType : int {
        kInsufficientTypeNone = 0,
        kInsufficientTypeCurrency = 1,
        kInsufficientTypeCurrency2 = 2,
        kInsufficientTypeFuel = 3,
        kInsufficientTypeDust = 4,
    };

    static constexpr int kAbbreiviationValueMillion = 1000000;
    static constexpr int kAbbreiviationValueHundredThousand = 100000;
    static constexpr int kAbbreiviationValueTenThousand = 10000;

    static inline const std::string kCharacterSetInternationalAlpha = NameCharacters::kLetters;
    static inline const std::string kCharacterSetNumeric = NameCharacters::kDigits;
    static inline const std::string kCharacterSetWhitespace = NameCharacters::kBlank;
    static inline const std::string kCharacterSetBasicPunctuation = NameCharacters::kBasicPunctuation;
    static inline const std::string kCharacterSetExtendedPunctuation = NameCharacters::kExtendedPunctuation;
    static inline const std::string kCharacterSetNames = NameCharacters::kNames;
    static inline const std::string kCharacterSetDefault = NameCharacters::kTexts;

    explicit HudText(display::TextField& field, const Ref<HudElement>& parent = nullptr);
    void start() override;

    display::TextField& textField() const { return *m_TextField; }
    const std::string& getText() const { return m_CurrentText; }
    std::string getTrimmedText() const;
    /// A display-only field shrinks its text to fit, and stays that small until `resetFormat`.
    void setText(const std::string& text);
    void setHtmlText(const std::string& markup);
    void setColor(std::uint32_t rgb);
    /// From the threshold on, numbers show as "12.3k". 0 means ten thousand.
    void setAbbrieviatedText(int threshold = 0);
    /// White or red.
    void setValidFormat(bool valid);

    void setStartText(const std::string& key);
    const std::string& getStartText() const { return m_StartText; }
    bool textIsStartText() const;
    void resetFormat();
    // These two show the key itself.
    void resetToStartText();
    void reset();

    /// After each change of the shown text.
    void setOnSet(Callback<void(HudText&)> callback) { m_OnSet = std::move(callback); }
    /// After each edit by the user.
    void setOnChange(Callback<void(Event&)> callback);
    /// When the user presses Enter.
    void setOnDoneInput(Callback<void()> callback) { m_OnDoneInput = std::move(callback); }

    // Input fields

    void setAllowableCharacterSet(const std::string& set);
    /// 0 for no limit.
    void setMaxLength(int length);
    /// Cuts the text to the maximum length, and turns characters that may not be typed into spaces.
    void forceTextToConform();
    void disableInput();

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    bool isInput() const { return m_TextField->type() == display::TextField::kInput; }
    void finishSettingText();
    void updateText(const Value& value);
    std::string textFor(const Value& value, const std::string& member) const;
    InsufficientType insufficientTypeFor(const std::string& root, const std::string& member) const;

    void onFirstTap();
    void onEdited(Event& event);
    void onTyped(display::TextEvent& event);
    void onKeyUp(display::KeyboardEvent& event);

    const Ref<display::TextField> m_TextField;
    bool m_VariableText = false;
    InsufficientType m_SetInsufficientFundsFormat = kInsufficientTypeNone;
    display::TextFormat m_DefaultTextFormat;
    std::string m_CurrentText;
    std::string m_StartText;
    bool m_ValidFormat = true;
    bool m_AbbreviateValue = false;
    int m_AbbreviateValueThreshold = 0;
    Callback<void(HudText&)> m_OnSet;
    Callback<void(Event&)> m_OnChange;
    Callback<void()> m_OnDoneInput;
};

}  // namespace driftkin
