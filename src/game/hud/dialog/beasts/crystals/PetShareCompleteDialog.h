#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

/// Tells the player that the pages of a shared beast are ready, and offers to open the collection page or to post the
/// beast's page to the social network.
class PetShareCompleteDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "SharePetCompleteDialogMC";
    static constexpr char kOpenButton[] = "CopyToClipboardButtonMC";
    static constexpr char kPostButton[] = "PostToFacebookButtonMC";
    static constexpr char kTitle[] = "title";
    static constexpr char kInfo[] = "info";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;

    PetShareCompleteDialog(std::string url, std::string beastUrl);
    void start() override;

    /// Only a web address is handed to the browser; anything else in a reply is ignored.
    static bool isWebAddress(const std::string& url);

    /// The post is done: the post button stays off, and the player is told.
    void noMoreFacebook();

protected:
    void setDialogFlags() override;

private:
    void onOpenClick();
    void onPostClick();

    std::string m_Url;
    std::string m_BeastUrl;
    Ref<ButtonElement> m_PostButton;
};

}  // namespace driftkin
