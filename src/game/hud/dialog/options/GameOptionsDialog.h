#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class ToggleOnOffButton;

/// The game's options: music, sound, mail to support, help, achievements, the social network and the referral code.
class GameOptionsDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "GameOptionsDialogMC";
    static constexpr char kMusicButton[] = "musicButton";
    static constexpr char kSoundButton[] = "soundEffectsButton";
    static constexpr char kSupportButton[] = "emailSupportButton";
    static constexpr char kAchievementsButton[] = "achievementUiButton";
    static constexpr char kHelpButton[] = "FAQButton";
    static constexpr char kSocialButton[] = "facebookButton";
    static constexpr char kSocialLabel[] = "facebookLabel";

    GameOptionsDialog();
    void start() override;
    static void describe(Members<GameOptionsDialog>& m);

    /// As the referral manager formats it.
    std::string referralCode() const;
    /// What the support mail says: the player's words, then the build and the player's id.
    static std::string supportBody();

protected:
    void initVariablesInternal() override;
    void closeInternal() override;
    void cleanupInternal() override;

private:
    ToggleOnOffButton& toggle(const std::string& name) const;
    void onMusic();
    void onSound();
    void onSupport();
    void onAchievements();
    static std::string helpAddress();
    void onHelp();
    void onSocial();

    bool m_MusicMuted = false;
    bool m_SoundMuted = false;
    bool m_SocialLoggedInAtOpening = false;
};

}  // namespace driftkin
