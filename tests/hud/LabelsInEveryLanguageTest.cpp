// Every label that a symbol of the UI library carries (a button's word, a badge, a tab, a HUD button, a tile bar's
// button, a heading), in every labelled frame and in every language, shown as the game shows it: looked up, put into
// the font that has its letters and shrunk until it fits its box. None may end up smaller than the theme's smallest
// text size, and a label that had to shrink keeps that size in pixels of a 1280 x 720 window too, which draws the stage
// smaller; so a longer word needs a box that grows or wraps, or a shorter word, never a smaller font.

#include "engine/util/TextUtils.h"
#include "managers/data/LocalizationManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextField.h"
#include "platform/io/Files.h"
#include "support/game/ContentFolder.h"
#include "support/game/ScreenTest.h"
#include "support/game/TextChecks.h"
#include "wire/AssetStash.h"

namespace driftkin::test {
namespace {

using L = LocalizationManager;

/// A text that the game fills with a value rather than with the text of its key.
bool isBound(const display::TextField& field) {
    return field.name().find('$') != std::string::npos || field.name() == "timeRemaining";
}

/// Whether the field shows within the clip, whatever the clip itself.
bool shownWithin(const display::DisplayObject& field, const display::DisplayObject& clip) {
    for (const display::DisplayObject* at = &field; at && at != &clip; at = at->parent().get()) {
        if (!at->visible() || at->alpha() <= 0) return false;
    }
    return true;
}

/// The labels of the clip's frame as the game shows them in the current language, and those drawn too small.
void smallLabels(const std::string& symbol, display::MovieClip& clip, const std::string& frame,
                 std::vector<std::string>& faults) {
    visitTexts(clip, [&](const display::TextField& shown) {
        auto& field = const_cast<display::TextField&>(shown);
        const std::string key = field.text();
        if (isBound(field) || key.empty() || !shownWithin(field, clip) || !L::hasMsg(key)) return;
        field.setText(L::msg(key));
        TextUtils::selectWhichTextFormatForTextField(field.text(), field);
        TextUtils::resizeTextToTextfield(field);
        const double size = drawnTextSize(field, &clip);
        const std::string what = fmt::format("{}{} {} \"{}\" ({}) in a box {:.0f} wide", symbol, frame, field.name(),
                                             field.text(), key, field.width());
        if (size < kSmallestTextSize - 0.25) {
            faults.push_back(fmt::format("{:.0f} px: {}", size, what));
            return;
        }
        // A label that had to shrink must stay readable in the wide window too, which draws the stage smaller.
        const double authored =
            field.defaultTextFormat().size.value_or(0) * size / field.getTextFormat().size.value_or(1);
        if (auto fault = shrunkSmallOnScreen(size, authored, kWideWindowScale, what))
            faults.push_back(std::move(*fault));
    });
}

class LabelsInEveryLanguage : public ScreenTest, public testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        L::setLanguage(L::kLanguageEnglish);
        ScreenTest::TearDown();
    }
};

TEST_P(LabelsInEveryLanguage, NoLabelOfAnySymbolIsShrunkBelowTheSmallestTextSize) {
    L::setLanguage(GetParam());
    const auto library =
        make<display::SymbolLibrary>(Files::read((packedContentFolder() / AssetStash::kUiSymbolsFile).string()));
    std::vector<std::string> faults;
    int labels = 0;
    for (const std::string& name : library->linkageNames()) {
        const Ref<display::MovieClip> clip = library->create(name);
        const auto count = [&](const display::TextField& field) {
            labels += !isBound(field) && L::hasMsg(field.text());
        };
        if (clip->totalFrames() <= 1) {
            visitTexts(*clip, count);
            smallLabels(name, *clip, "", faults);
            continue;
        }
        for (int frame = 1; frame <= clip->totalFrames(); ++frame) {
            clip->gotoAndStop(frame);
            visitTexts(*clip, count);
            smallLabels(name, *clip, fmt::format("@{}", frame), faults);
        }
    }
    EXPECT_GT(labels, 500) << "the library's labels are found";
    EXPECT_THAT(faults, testing::IsEmpty());
}

/// A text that the game writes into a field of a symbol, with the values that it fills in.
struct FilledText {
    const char* symbol;
    const char* field;
    const char* key;
    ValueList values;
};

// Texts that the game fills in and that no dialog of the table shows, as long as the players' names that they quote
// usually are.
TEST_P(LabelsInEveryLanguage, FilledTextsKeepTheSmallestSizeInTheirBoxes) {
    L::setLanguage(GetParam());
    const auto library =
        make<display::SymbolLibrary>(Files::read((packedContentFolder() / AssetStash::kUiSymbolsFile).string()));
    const std::vector<FilledText> texts{
        {"PvpPreBattleDialogMC", "holdEnded", "pvp_hold_ended", {"Tobin Marsh"}},
        {"PvpPreRevengeDialogMC", "holdEnded", "pvp_revenge_hold_ended", {"Tobin Marsh"}},
    };
    std::vector<std::string> faults;
    for (const FilledText& filled : texts) {
        const Ref<display::MovieClip> clip = library->create(filled.symbol);
        display::TextField* found = nullptr;
        visitTexts(*clip, [&](const display::TextField& field) {
            if (field.name() == filled.field) found = const_cast<display::TextField*>(&field);
        });
        ASSERT_NE(found, nullptr) << filled.symbol << " has " << filled.field;
        found->setText(L::msg(filled.key, filled.values));
        TextUtils::selectWhichTextFormatForTextField(found->text(), *found);
        TextUtils::resizeTextToTextfield(*found);
        const double size = drawnTextSize(*found, clip.get());
        const std::string what = fmt::format("{} {} \"{}\" in a box {:.0f} x {:.0f}", filled.symbol, filled.field,
                                             found->text(), found->width(), found->height());
        const double authored = found->defaultTextFormat().size.value_or(0);
        if (size < kSmallestTextSize - 0.25)
            faults.push_back(fmt::format("{:.0f} px: {}", size, what));
        else if (auto fault = shrunkSmallOnScreen(size, authored, kWideWindowScale, what))
            faults.push_back(std::move(*fault));
    }
    EXPECT_THAT(faults, testing::IsEmpty());
}

std::string languageName(const testing::TestParamInfo<int>& info) {
    static constexpr std::array<const char*, L::kLanguageMax> kCodes{"en", "fr", "it", "de", "es", "ru", "pt"};
    return kCodes.at(info.param);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, LabelsInEveryLanguage, testing::Range(L::kLanguageFirst, L::kLanguageMax),
                         languageName);

}  // namespace
}  // namespace driftkin::test
