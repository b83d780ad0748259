#pragma once

#include "platform/display/Sprite.h"

namespace driftkin {

/// A card at the top of the window. It lies on the game's own stage, so the game goes on around it.
class NotificationBanner : public display::Sprite {
public:
    static constexpr char kInstanceName[] = "notificationBanner";

    NotificationBanner(std::string title, std::string body) : m_Title(std::move(title)), m_Body(std::move(body)) {}
    /// Shows the banner, until it is taken from its parent.
    void start() override;

    Signal<> clicked;

private:
    void onPointer(display::MouseEvent& event);

    std::string m_Title;
    std::string m_Body;
};

}  // namespace driftkin
