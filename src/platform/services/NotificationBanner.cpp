/*
 * Builds a card from a heading and a wrapped body, then adds itself to the native stage, centred
 * across the window. Presses and clicks end at the card, and a click is passed on through
 * `clicked`.
 */
#include "platform/services/NotificationBanner.h"

#include "platform/desktop/Application.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/services/ServiceStyle.h"

namespace driftkin {
namespace {

using namespace service_style;
using display::MouseEvent;

constexpr double kWidth = 460;
/// Clear of what games keep along the top edge.
constexpr double kTop = 76;
constexpr double kBottomMargin = 20;
constexpr Rect kTitleArea{24, 14, 412, 34};
constexpr Rect kBodyArea{24, 46, 412, 80};
constexpr double kTitleSize = 20;
constexpr double kBodySize = 16;

}  // namespace

void NotificationBanner::start() {
    Sprite::start();
    setName(kInstanceName);
    setMouseChildren(false);
    const auto body = makeParagraph(m_Body, kBodyArea, kBodySize);
    // The body must exist first, since its fitted height decides the card's: a body 40 high gives
    // 46 + 40 + 20 = 106.
    drawWindow(graphics(), {0, 0, kWidth, kBodyArea.y + body->height() + kBottomMargin});
    addChild(makeHeading(m_Title, kTitleArea, kTitleSize, kGold.top));
    addChild(body);
    for (const char* type : {MouseEvent::kMouseDown, MouseEvent::kClick}) {
        addEventListener(type, this, &NotificationBanner::onPointer);
    }

    const Application& application = Application::current();
    // In a window 1280 wide the card starts at (1280 - 460) / 2 = 410.
    setPosition(roundHalfUp((application.width() - kWidth) / 2), kTop);
    application.nativeStage().addChild(this);
}

void NotificationBanner::onPointer(MouseEvent& event) {
    event.stopPropagation();
    if (event.type() == MouseEvent::kClick) clicked.dispatch();
}

}  // namespace driftkin
