/*
 * Drives alerts, the progress dialog and the save dialog on the modal stage. Clicks and keys enter
 * through the Application, as a user's would, so the tests also cover which dialog receives them.
 * Answers are queued, and heard() turns the run loop to collect them.
 */
#include "platform/io/Files.h"
#include "platform/services/NativeProgressDialog.h"
#include "platform/services/SaveFileDialog.h"
#include "services/ServiceTest.h"

namespace driftkin::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Dialogs : public ServiceTest {
protected:
    // An answer is noted as the name and the button's index: "front 1" is the second button of
    // "front", and "middle -1" means that it was cancelled.
    Ref<NativeAlert> show(const std::string& name, bool cancelable = true) {
        return NativeAlert::show({.message = name, .buttons = {"Yes", "No"}, .cancelable = cancelable},
                                 [this, name](int button) { m_Heard.push_back(fmt::format("{} {}", name, button)); });
    }

    static void key(int code) { Application::current().keyDown({.keyCode = code}); }
    static display::Stage& layer() { return Application::current().modalStage(); }
};

TEST_F(Dialogs, OnlyTheFrontAlertTakesAClickOrAKey) {
    // The alert shown last lies in front, so they are answered in the reverse of this order.
    for (const char* name : {"back", "middle", "front"}) show(name);
    click("button1");
    EXPECT_THAT(m_Heard, IsEmpty());
    EXPECT_THAT(heard(), ElementsAre("front 1"));
    key(display::kKeyEscape);
    EXPECT_THAT(heard(), ElementsAre("middle -1"));
    key(display::kKeyEnter);
    EXPECT_THAT(heard(), ElementsAre("back 0"));
    EXPECT_EQ(layer().numChildren(), 0);
    EXPECT_FALSE(NativeAlert::current());
}

TEST_F(Dialogs, AnAlertAnswersAtMostOnce) {
    const auto firm = show("firm", false);
    // Escape has no effect on an alert that is not cancelable.
    key(display::kKeyEscape);
    EXPECT_TRUE(firm->isShowing());
    firm->press(1);
    // The first press has already settled the answer, so this one is ignored.
    firm->press(0);

    const auto withdrawn = show("withdrawn");
    // Disposing withdraws the alert without an answer, and a later cancel() adds none.
    withdrawn->dispose();
    withdrawn->cancel();
    EXPECT_THAT(heard(), ElementsAre("firm 1"));
}

TEST_F(Dialogs, AMessageHasTheOkOfTheCurrentTexts) {
    NativeAlert::setTexts({.ok = "Aceptar"});
    const auto message = NativeAlert::showMessage("Hola");
    // The message keeps the text that applied when it was made. Going back to the defaults also
    // keeps "Aceptar" out of later tests.
    NativeAlert::setTexts({});
    EXPECT_THAT(message->options().buttons, ElementsAre("Aceptar"));
    EXPECT_THAT(NativeAlert::show({.buttons = {"Yes", "No"}})->options().buttons, ElementsAre("Yes", "No"));
}

TEST_F(Dialogs, ALongAlertStaysOnASmallStage) {
    Application::create({.width = 640, .height = 400});
    // 500 times 11 characters make 5500, far more than a stage of 640 by 400 can show.
    std::string story;
    for (int i = 0; i < 500; ++i) story += "many words ";
    NativeAlert::show({.title = "Title", .message = story, .buttons = {"One", "Two", "Three", "Four"}});
    const Rect bounds = layer().getBounds(nullptr);
    EXPECT_EQ(bounds.width, 640);
    EXPECT_EQ(bounds.height, 400);
}

TEST_F(Dialogs, TheProgressBarFillsAndCannotBeEscaped) {
    // Counts pixels with a low byte (blue) above 0xE0 and a red byte, at bit 16, below 0x70. The
    // layer is rendered anew at each call, so the count follows the current progress.
    const auto brightBluePixels = [] {
        layer().render();
        return std::ranges::count_if(layer().image().pixels, [](std::uint32_t pixel) {
            return (pixel & 0xFF) > 0xE0 && (pixel >> 16 & 0xFF) < 0x70;
        });
    };
    const auto dialog = make<NativeProgressDialog>(200);
    dialog->show();
    key(display::kKeyEscape);
    dialog->setProgress(100);
    const auto half = static_cast<double>(brightBluePixels());
    // 999 is held to the maximum of 200, so the bar is twice as long as at 100. A dialog closed by
    // Escape would leave no bar to count, and the ratio would fail.
    dialog->setProgress(999);
    EXPECT_NEAR(static_cast<double>(brightBluePixels()) / half, 2, 0.2);

    dialog->dispose();
    EXPECT_EQ(layer().numChildren(), 0);
}

TEST_F(Dialogs, AFileIsOnlySavedWhenTheUserAgreesAndOnlyAmongTheExports) {
    const auto dialog = make<SaveFileDialog>();
    dialog->addEventListener(SaveFileDialog::kEventComplete, note("complete"));
    dialog->addEventListener(SaveFileDialog::kEventCancel, note("cancel"));
    const std::string path = Files::inStorage("exports/dump.txt");

    // The folder part of the suggested name is dropped: "../dump.txt" ends up as dump.txt inside
    // the exports folder.
    dialog->save({'x'}, "../dump.txt");
    click("button1");
    EXPECT_THAT(heard(), ElementsAre("cancel"));
    EXPECT_FALSE(Files::exists(path));

    dialog->save({'x'}, "../dump.txt");
    click("button0");
    EXPECT_THAT(heard(), ElementsAre("complete"));
    EXPECT_EQ(Files::readText(path), "x");
}

}  // namespace
}  // namespace driftkin::test
