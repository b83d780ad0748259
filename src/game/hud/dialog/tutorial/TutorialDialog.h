#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class HudText;
struct TutorialDialogTag;

/// A short explanation of a feature: a title, a message and, when the definition has one, a framed picture above the
/// message. Its one button closes it.
class TutorialDialog : public Dialog {
public:
    static constexpr char kSymbol[] = "TutorialDialogMC";
    static constexpr char kTitle[] = "title";
    static constexpr char kDescription[] = "description";
    static constexpr char kBorder[] = "border";
    static constexpr char kBackdrop[] = "backdrop";
    /// The name that the picture placeholder is bound to.
    static constexpr char kFilename[] = "filename";
    /// Where the description stands, in the symbol's design pixels, below a picture and without one.
    static constexpr double kDescriptionYWithPicture = 355;
    static constexpr double kDescriptionYWithoutPicture = 215;
    static constexpr std::uint32_t kFlags =
        kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront | kDialogFlagNeverHide;

    explicit TutorialDialog(const Ref<TutorialDialogTag>& tag);

    const Ref<TutorialDialogTag>& tag() const { return m_Tag; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onButtonClick();

    Ref<TutorialDialogTag> m_Tag;
    Ref<HudText> m_Title;
    Ref<HudText> m_Description;
    Ref<ButtonElement> m_Button;
};

}  // namespace driftkin
