/*
 * Puts one text field through layout, markup, drawing, links and editing, and reads the outcome
 * from its measures, from pixels and from recorded events. The fixture sets the size and adds the
 * field to the stage first, since taps, focus and pixels all go through the stage. Typed text and
 * keys are given to the stage too, and reach the field only once a tap has given it the focus.
 */
#include "display/DisplayFixture.h"

namespace driftkin::display {
namespace {

using testing::ElementsAre;

struct Text : DisplayTest {
    Text() {
        // The name is what recorded events are logged with, as in "focusIn:field".
        field->setName("field");
        field->setDefaultTextFormat({.size = 20});
        stage->addChild(field);
    }

    // Made before the constructor's body runs, which may therefore use it although it is declared
    // below.
    Ref<TextField> field = make<TextField>();
};

TEST_F(Text, WrapsAndMeasures) {
    field->setText("привет there friend");
    const double lineHeight = field->textHeight();
    EXPECT_GT(field->textWidth(), 150);
    field->setWordWrap(true);
    EXPECT_EQ(field->numLines(), 3);
    EXPECT_NEAR(field->textHeight(), 3 * lineHeight, 0.1);
    EXPECT_LE(field->textWidth(), 96);
    // Indices count characters, not bytes: "привет" takes up 0 to 5, the space at 6 still belongs
    // to the first line, and "there" begins at 7. The text has 19 characters, so 19 is past its
    // end.
    EXPECT_EQ(field->getLineIndexOfChar(6), 0);
    EXPECT_EQ(field->getLineIndexOfChar(7), 1);
    EXPECT_EQ(field->getLineIndexOfChar(19), -1);
    field->setTextFormat({.size = 0});
    EXPECT_LT(field->textHeight(), 2);
}

TEST_F(Text, AutoSizeKeepsTheChosenSide) {
    field->setText("Hi");
    field->setAutoSize(TextField::kAutoSizeCenter);
    EXPECT_NEAR(field->width(), field->textWidth() + 4, 1);
    EXPECT_NEAR(field->height(), field->textHeight() + 4, 1);
    // The field shrinks from both sides around its centre. Its box changes and its scale does not,
    // unlike a sprite's when its width is set.
    EXPECT_EQ(field->getBounds(stage).center().x, 50);
    EXPECT_EQ(field->scaleX(), 1);
}

TEST_F(Text, KnowsWhichGlyphsAFontHas) {
    EXPECT_TRUE(Font(Font::kGameFont).hasGlyphs("Grüße, Žan"));
    EXPECT_TRUE(Font(Font::kCyrillicFont).hasGlyphs("Ёжик"));
    EXPECT_FALSE(Font(Font::kGameFont).hasGlyphs("a獣"));
}

TEST_F(Text, ReadsMarkup) {
    // What can't be read as markup stays as text: an unknown entity, a bare "&", a "<" before a
    // space or digit, a tag that never ends. A stray closing tag and an unknown tag vanish, and
    // paragraphs are parted by a line break with none after the last.
    const std::pair<const char*, const char*> cases[] = {
        {"a &lt;b&gt; &#1078;&amp &bogus;", "a <b> ж&amp &bogus;"},
        {"1 < 2 <3 <b", "1 < 2 <3 <b"},
        {"<p>one</p><p>two<br/>three</p>", "one\ntwo\nthree"},
        {"</font><x y=>z<font color='", "z<font color='"},
    };
    for (const auto& [markup, text] : cases) {
        field->setHtmlText(markup);
        EXPECT_EQ(field->text(), text);
    }

    field->setHtmlText("a<FONT color=\"#FF8000\" size='+4'>b</font>c");
    EXPECT_EQ(field->getTextFormat(1, 2).color, 0xFF8000u);
    // A signed size is relative to the default: 20 + 4 = 24.
    EXPECT_EQ(field->getTextFormat(1, 2).size, 24);
    EXPECT_EQ(field->getTextFormat(2, 3), field->defaultTextFormat());
    // Asked about the whole text, a format leaves empty what differs between characters, here the
    // size, and gives what they share, here the font.
    EXPECT_FALSE(field->getTextFormat().size);
    EXPECT_EQ(field->getTextFormat().font, Font::kGameFont);
}

TEST_F(Text, ALinkIsOpenedByATapOnIt) {
    field->setHtmlText("<a href=\"https://example.org/?a=1&amp;b\">go</a> on");
    stage->linkActivated.add([log = log](const std::string& address) { log->push_back(address); });
    // The first tap lands to the right of the link and the second below it, so only the third
    // opens it. The address arrives with its "&amp;" decoded.
    tap({45, 15});
    tap({10, 80});
    tap({10, 15});
    EXPECT_THAT(takeLog(), ElementsAre("https://example.org/?a=1&b"));
}

TEST_F(Text, DrawsGlyphsInsideTheirOutline) {
    field->setDefaultTextFormat({.size = 60, .color = 0xFF0000, .bold = true, .align = kAlignCenter});
    field->setText("I");
    field->setOutline({0x0000FF, 0.1});
    EXPECT_EQ(pixel(50, 45), kRed);
    EXPECT_EQ(pixel(41, 45), kBlue);
    EXPECT_EQ(pixel(30, 45), 0u);
}

TEST_F(Text, RestrictionsAreRanges) {
    // An empty restriction allows everything. A leading "^" allows all but what follows, and a
    // later one takes characters out again. A backslash makes the next character literal: "!\\-?"
    // means three characters, whereas a range from "!" to "?" would let "5" in.
    const std::tuple<const char*, char32_t, bool> cases[] = {
        {"", U'x', true},         {"A-Z0-9", U'7', true}, {"A-Z", U'-', false}, {"!\\-?", U'-', true},
        {"!\\-?", U'5', false},   {"^a-z", U'q', false},  {"^a-z", U'Q', true}, {"A-Z^Q", U'Q', false},
        {"\\^\\\\", U'\\', true}, {"А-я", U'ж', true},
    };
    for (const auto& [ranges, character, allowed] : cases) {
        field->setRestriction(ranges);
        EXPECT_EQ(field->allowsCharacter(character), allowed) << ranges;
    }
}

TEST_F(Text, AnInputFieldIsEdited) {
    field->setType(TextField::kInput);
    field->setMaxChars(4);
    field->setRestriction("a-zя");
    record(*stage, {kEventFocusIn, kEventFocusOut, TextEvent::kTextInput, Event::CHANGE});
    // Nothing has the focus yet, so this text is lost and leaves no event.
    stage->textInput("no");
    tap({10, 10});
    EXPECT_TRUE(stage->wantsTextInput());

    // "1" is refused by the restriction, and "e" would be a fifth character, which leaves "aяcd".
    // The "f" that follows finds the field full: its textInput event still comes, but no change.
    stage->textInput("a1яcde");
    stage->textInput("f");
    EXPECT_EQ(field->text(), "aяcd");
    EXPECT_THAT(takeLog(), ElementsAre("focusIn:field", "textInput:field", "change:field", "textInput:field"));

    // From the end of "aяcd" the caret goes back to 2; backspace takes "я", delete takes "c", and
    // enter adds nothing. The "x" then lands between "a" and "d".
    for (const int key : {kKeyLeft, kKeyLeft, kKeyBackspace, kKeyDelete, kKeyEnter}) stage->keyDown(key);
    stage->textInput("x");
    EXPECT_EQ(field->text(), "axd");
    // A tap at the left edge puts the caret before the first character, where backspace has
    // nothing to take.
    tap({1, 10});
    stage->keyDown(kKeyBackspace);
    EXPECT_EQ(field->caretIndex(), 0);

    field->addEventListener(TextEvent::kTextInput, [](Event& event) { event.preventDefault(); });
    stage->textInput("y");
    EXPECT_EQ(field->text(), "axd");
    field->removeFromParent();
    EXPECT_FALSE(stage->focus());
}

}  // namespace
}  // namespace driftkin::display
