/*
 * Opens single widgets with given values and compares what they show: texts, an input field, a
 * button, a toggle, a fill bar, fitted pictures and a badge. A test puts symbols under root, calls
 * open with the variables they bind to, then reads the symbols back. Tests that open several cases
 * in a loop replace root for each one, so no symbols carry over from the case before.
 */
#include "game/hud/buttons/ToggleOnOffButton.h"
#include "game/hud/common/BasicFillBar.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/common/Markup.h"
#include "hud/HudTest.h"
#include "platform/core/Clock.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin::test {
namespace {

using Widgets = HudTest;

TEST_F(Widgets, ATextShowsEachKindOfValue) {
    // Numbers are rounded and grouped, so 1234.5 gives 1,235. Tags in a plain string stay visible
    // text, while those in a Markup are applied and only its escaped part is shown. Ages round
    // down: 119 seconds is one minute, and 86399 is 23 hours, one second short of a day.
    const std::vector<std::tuple<std::string, Value, std::string>> cases = {
        {"number", 1234.5, "1,235"},
        {"named", ValueMap{{"getLocName", "Emberkit"}}, "Emberkit"},
        {"typed", "<font size='90'>Hi</font>", "<font size='90'>Hi</font>"},
        {"rich", make<Markup>("<font color='#ff0000'>" + Markup::escape("<b>") + "</font>"), "<b>"},
        {"secondsAgo", 0, "just now"},
        {"secondsAgo", 59, "just now"},
        {"secondsAgo", 119, "1 minute ago"},
        {"secondsAgo", 86399, "23 hours ago"},
        {"secondsAgo", 86400, "1 day ago"},
    };
    for (const auto& [member, value, expected] : cases) {
        root = make<Symbol>("");
        addField(*root, "info$" + member);
        EXPECT_EQ(textOf(open({{"info", ValueMap{{member, value}}}}), "info$" + member), expected);
    }
}

TEST_F(Widgets, AnInputFieldClearsItsPromptAndKeepsToItsCharacters) {
    const auto field = addField(*root, "name");
    field->setType(display::TextField::kInput);
    field->setText("button_done \n");
    auto& input = open().child<HudText>("name");
    EXPECT_EQ(input.getText(), "Done");
    int finished = 0;
    input.setOnDoneInput([&] { ++finished; });
    input.setAllowableCharacterSet(HudText::kCharacterSetNames);

    // The tap clears the prompt, so the result holds typed characters only. "<" is not in the name
    // set and is dropped; Enter reports the end once and gives up the focus.
    tap(*screen, "name");
    stage->textInput("Ёж<-1");
    stage->keyUp(display::kKeyEnter);
    EXPECT_EQ(input.getText(), "Ёж-1");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(stage->focus());

    input.setMaxLength(4);
    // Here "~" turns into a space instead of vanishing, and the space uses up one of the four
    // characters, which leaves "é bc".
    input.setText("é~bcdef");
    input.forceTextToConform();
    EXPECT_EQ(input.getText(), "é bc");
}

TEST_F(Widgets, AButtonForgivesNearMissesButNotQuickRepeats) {
    const auto symbol = addSymbol(*root, "EnvButtonMC", "go", {100, 100, 100, 50});
    int clicks = 0;
    auto& button = open().bindButton("go", [&](ButtonMouseEvent&) { ++clicks; });

    // The pointer is still down after drag, so the button shows its pressed look: nine tenths of
    // its size about the same centre, 90 x 45 at 105, 102.5.
    drag({{150, 120}});
    EXPECT_EQ(symbol->getBounds(nullptr), (Rect{105, 102.5, 90, 45}));
    // The right edge is at 200. A release at 216 is a miss, while the one at 215 below, 15 beyond
    // the edge, still clicks.
    stage->pointerUp({216, 120});
    EXPECT_EQ(symbol->getBounds(nullptr), (Rect{100, 100, 100, 50}));
    EXPECT_EQ(clicks, 0);
    drag({{150, 120}, {215, 120}});
    release();
    EXPECT_EQ(clicks, 1);

    // A press this soon after a counted click is ignored, and so is the tap while disabled; the
    // count stays 1 through both.
    Clock::advance(209);
    stage->pointerDown({150, 120});
    release();
    button.disable();
    tap({150, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(symbol->filters().size(), 1);
    button.enable();
    tap({150, 120});
    EXPECT_EQ(clicks, 2);
    EXPECT_THAT(symbol->filters(), IsEmpty());
}

TEST_F(Widgets, AToggleLocalizesTheCaptionOfEachFrame) {
    root->addChild(display::createSymbol("ToggleButtonMC"));
    auto& toggle = open().child<ToggleOnOffButton>("ToggleButtonMC");
    // The caption is looked up again at each call, since the text field found before a toggle need
    // not be the one on show after it.
    const auto caption = [&] { return toggle.clip().getChildByName<display::TextField>("toggleText")->text(); };
    EXPECT_EQ(caption(), "On");
    toggle.toggleTo(false);
    EXPECT_EQ(caption(), "Off");
}

TEST_F(Widgets, ABarFillsByItsBindingsOrByItsOwner) {
    const auto symbol = display::createSymbol("BasicFillBarMC");
    symbol->setName("fuel");
    symbol->setWidth(200);
    root->addChild(symbol);
    auto& bar = open({{"player", ValueMap{{"getFuel", 30}, {"getMaxFuel", 120}}}}).child<BasicFillBar>("fuel");
    EXPECT_NEAR(symbol->getChildByName("fill")->width(), 50, 0.01);

    // The columns are min, max, current and expected width out of 200. The current value counts
    // from min, so 50 in a span of 120 - 20 is half. The empty span 5 to 5 expects the same 100 as
    // the row before it, so the order of rows matters. Values outside the range are clamped, and
    // NaN empties the bar.
    const double cases[][4] = {{20, 120, 50, 100}, {5, 5, 1, 100},  {0, 10, 99, 200},
                               {0, 10, -1, 0},     {0, 10, 5, 100}, {0, 10, kNaN, 0}};
    for (const auto& [min, max, current, width] : cases) {
        bar.updateBarWithValue(min, max, current);
        EXPECT_NEAR(symbol->getChildByName("fill")->width(), width, 0.01) << current << " of " << max;
    }
}

TEST_F(Widgets, APictureIsFittedIntoItsFrame) {
    struct Case {
        const char* frame;
        Rect picture;
        Rect placed;
    };
    // The frame is 100 x 100 after scaling. PetImageMC keeps proportions, so 200 x 100 becomes 100
    // x 50 with 25 left above; BattlefieldImageMC stretches to fill. An empty picture lands in the
    // centre with no size.
    for (const Case& c :
         {Case{"PetImageMC", {0, 0, 200, 100}, {0, 25, 100, 50}},
          Case{"BattlefieldImageMC", {0, 0, 200, 100}, {0, 0, 100, 100}},
          Case{"LootImageMC", {-9, 7, 50, 50}, {0, 0, 100, 100}}, Case{"LootImageMC", {}, {50, 50, 0, 0}}}) {
        root = make<Symbol>("");
        const auto frame = addSymbol(*root, c.frame);
        addSymbol(*addSymbol(*frame, "BaseImageMC", "loot"), "", "", {0, 0, 50, 50});
        // Doubles the 50 x 50 placeholder. Opening must carry that scale over into the picture's
        // size and set the frame back to 1.
        frame->setScale(2);
        const auto icon = make<display::MovieClip>();
        addSymbol(*icon, "", "", c.picture);
        open({{"loot", ValueMap{{"getIconPath", ""}, {"getIcon", icon}}}});
        EXPECT_EQ((Rect{icon->x(), icon->y(), icon->width(), icon->height()}), c.placed) << c.frame;
        EXPECT_EQ(frame->scaleX(), 1);
    }
}

TEST_F(Widgets, ABadgeHidesAtZeroUnlessOverridden) {
    // A count of 0 shows only when overrrider is true. The text is written in every case, even
    // while the badge is hidden.
    for (const auto& [count, overridden, visible] : {std::tuple{0, false, false}, {3, false, true}, {0, true, true}}) {
        root = make<Symbol>("");
        const auto badge = addSymbol(*root, "NotificationAmountObjectMC", "index");
        addField(*badge, "notificationAmount");
        open({{"index", count}, {"overrrider", overridden}});
        EXPECT_EQ(badge->visible(), visible);
        EXPECT_EQ(textOf(*screen, "notificationAmount"), std::to_string(count));
    }
}

}  // namespace
}  // namespace driftkin::test
