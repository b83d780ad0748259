/*
 * A panel draws its backdrop and joins the modal stage when it starts, and setContent() then
 * builds the window on top, as often as the content changes. Parts are stacked downwards: each is
 * given its top and returns its lower edge, from which the next one and finally the window's
 * height follow. Layout is in design units, and only the finished window is scaled to the
 * application's size. Clicks and keys come out as the same signals.
 */
#include "platform/services/ModalPanel.h"

#include "platform/desktop/Application.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/services/ServiceStyle.h"

namespace driftkin {
namespace {

using namespace service_style;

// The window is laid out for a stage of this size, and scaled to the real one.
constexpr double kDesignWidth = 1024;
constexpr double kDesignHeight = 768;

constexpr double kWidth = 600;
constexpr double kMargin = 32;
constexpr double kInnerWidth = kWidth - 2 * kMargin;
constexpr double kGap = 20;
// Starts above the window's upper edge and reaches down to 34 inside it. With 110 left on both
// sides, it is centred in the width of 600.
constexpr Rect kTitlePlate{110, -28, 380, 62};
constexpr Rect kTitleText{130, -28, 340, 62};
constexpr double kTitleSize = 28;
constexpr double kMessageSize = 22;
constexpr double kMessagePadding = 22;
constexpr double kMaxMessageHeight = 420;
constexpr double kBarHeight = 38;
constexpr double kBarTextSize = 18;
constexpr double kButtonHeight = 62;
constexpr double kMaxButtonWidth = 220;

Ref<display::Sprite> makeTitle(const std::string& title) {
    const auto plate = make<display::Sprite>();
    drawGlossyBar(plate->graphics(), kTitlePlate, kGold);
    plate->addChild(makeHeading(title, kTitleText, kTitleSize));
    return plate;
}

}  // namespace

void ModalPanel::start() {
    Sprite::start();
    display::Stage& layer = Application::current().modalStage();
    drawBackdrop(graphics(), Rect(0, 0, layer.stageWidth(), layer.stageHeight()));
    layer.addChild(this);
    // Listens on the layer, so the panels on it hear the same keys and onKeyDown() has to find out
    // whether this one is in front.
    layer.addEventListener(display::KeyboardEvent::kKeyDown, this, &ModalPanel::onKeyDown);
}

void ModalPanel::setContent(const Content& content) {
    m_HasButtons = !content.buttons.empty();
    const auto parts = make<Sprite>();
    // One gap short of the margin, because each part adds a gap above itself: 12 + 20 puts the
    // first one at 32. Under a title it starts at 34 + 20 = 54.
    double bottom = kMargin - kGap;
    if (!content.title.empty()) {
        parts->addChild(makeTitle(content.title));
        bottom = kTitlePlate.y + kTitlePlate.height;
    }
    if (!content.message.empty()) bottom = addMessage(*parts, content.message, bottom + kGap);
    if (content.progress) bottom = addBar(*parts, *content.progress, bottom + kGap);
    if (m_HasButtons) bottom = addButtons(*parts, content.buttons, bottom + kGap);
    const double windowHeight = bottom + kMargin;

    // The height is known only after the parts are laid out, yet the window must lie behind them.
    // So they are collected in a sprite of their own and added once it is drawn.
    const auto window = make<Sprite>();
    drawWindow(window->graphics(), {0, 0, kWidth, windowHeight});
    window->addChild(parts);

    const Application& application = Application::current();
    // The smaller ratio keeps the design area within both dimensions. At 1920 by 1080 it is
    // 1.40625, which makes the window 843.75 wide and puts it at x = 538.
    const double scale = std::min(application.width() / kDesignWidth, application.height() / kDesignHeight);
    window->setScale(scale);
    window->setPosition(roundHalfUp((application.width() - kWidth * scale) / 2),
                        roundHalfUp((application.height() - windowHeight * scale) / 2));
    // Takes away the window of the previous content. The backdrop stays, as it is drawn on the
    // panel's own graphics.
    removeChildren();
    addChild(window);
}

double ModalPanel::addMessage(Sprite& window, const std::string& message, double top) {
    const Rect room{kMargin + kMessagePadding, top + kMessagePadding, kInnerWidth - 2 * kMessagePadding,
                    kMaxMessageHeight};
    const auto text = makeParagraph(message, room, kMessageSize);
    // The well grows with the text, by 22 above and below.
    const double wellHeight = text->height() + 2 * kMessagePadding;
    drawWell(window.graphics(), {kMargin, top, kInnerWidth, wellHeight});
    window.addChild(text);
    return top + wellHeight;
}

double ModalPanel::addBar(Sprite& window, double progress, double top) {
    const Rect track{kMargin, top, kInnerWidth, kBarHeight};
    drawWell(window.graphics(), track);
    if (progress > 0) {
        // Never narrower than it is high: a progress of 0.01 would give a width of 5.36 and is
        // drawn 38 wide, while the label still says 1%.
        drawGlossyBar(window.graphics(), {kMargin, top, std::max(kBarHeight, kInnerWidth * progress), kBarHeight},
                      kBlue);
    }
    window.addChild(makeHeading(fmt::format("{}%", toInt(roundHalfUp(progress * 100))), track, kBarTextSize));
    return top + kBarHeight;
}

double ModalPanel::addButtons(Sprite& window, const std::vector<std::string>& labels, double top) {
    const int count = static_cast<int>(labels.size());
    // The pitch is a button and one gap. Two buttons get 240, so they are 220 wide at x = 70 and
    // 310. Three share the inner width at about 185.3 each, starting at the margin of 32.
    const double pitch = std::min(kMaxButtonWidth + kGap, (kInnerWidth + kGap) / count);
    const double left = (kWidth - pitch * count + kGap) / 2;
    for (int i = 0; i < count; ++i) {
        const Rect area{left + pitch * i, top, pitch - kGap, kButtonHeight};
        const auto button = makeButton(labels[i], area, i == 0 ? kGreen : kBlue);
        button->setName(fmt::format("button{}", i));
        button->addEventListener(display::MouseEvent::kClick, this, [this, i] { pressed.dispatch(i); });
        window.addChild(button);
    }
    return top + kButtonHeight;
}

void ModalPanel::onKeyDown(display::KeyboardEvent& event) {
    // The last child is the one in front. A panel taken from its parent ignores keys too, though
    // its listener was added to the layer.
    if (!parent() || parent()->children().back() != this) return;
    // Otherwise the panel beneath, once it is in front, could take the same key.
    event.stopImmediatePropagation();
    event.preventDefault();
    // Without buttons Enter does nothing, but it is still kept from the panels beneath.
    if (event.keyCode == display::kKeyEnter && m_HasButtons) pressed.dispatch(0);
    if (event.keyCode == display::kKeyEscape || event.keyCode == display::kKeyBack) escaped.dispatch();
}

}  // namespace driftkin
