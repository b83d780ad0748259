#pragma once

#include "platform/display/Sprite.h"

namespace driftkin {

/// A window in the middle of the application's modal layer, over a dimmed picture.
class ModalPanel : public display::Sprite {
public:
    struct Content {
        std::string title;
        std::string message;
        /// From 0 to 1, when there is a bar.
        std::optional<double> progress;
        /// Their instance names are "button0", "button1" and so on.
        std::vector<std::string> buttons;
    };

    /// Puts the panel in front of all others, until it is taken from its parent.
    void start() override;
    void setContent(const Content& content);

    /// With the button's index. Enter counts as the first button.
    Signal<int> pressed;
    Signal<> escaped;

private:
    /// Each adds a part at that height of the window, and gives the height of its lower edge.
    double addMessage(display::Sprite& window, const std::string& message, double top);
    double addBar(display::Sprite& window, double progress, double top);
    double addButtons(display::Sprite& window, const std::vector<std::string>& labels, double top);
    void onKeyDown(display::KeyboardEvent& event);

    bool m_HasButtons = false;
};

}  // namespace driftkin
