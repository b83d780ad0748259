/*
 * Finds texts that a player would see wrongly: raw keys, letters without a glyph, clipped lines
 * and sizes that are too small. The free functions walk a classic display tree and read its fields
 * directly. `DrawnTexts` covers classic objects that are drawn into textures for the GPU scene: it
 * notes their texts at the moment of drawing, and later matches the images on the scene to those
 * notes by texture. Sizes are measured either against the design stage, where the global scale is
 * divided out, or in pixels of the window, where it is not. Empty texts are skipped throughout,
 * and hidden ones are left out of the results.
 */
#include "support/game/TextChecks.h"

#include <regex>

#include "engine/display/GpuUtils.h"
#include "game/Globals.h"
#include "platform/core/Unicode.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Font.h"
#include "platform/display/TextField.h"
#include "platform/scene/Container.h"
#include "platform/scene/Image.h"
#include "platform/scene/Stage.h"
#include "platform/scene/TextField.h"
#include "platform/scene/Texture.h"

namespace driftkin::test {
namespace {

/// A pixel less than English is not yet a text that its box cannot hold.
constexpr double kShrinkTolerance = 1.5;
/// What rounding leaves of a size that is the smallest one, drawn at a scale that is not quite 1.
constexpr double kSizeRounding = 0.25;

/// A text that looks like a key of the text tables rather than like words.
bool looksLikeTextKey(const std::string& text) {
    // The whole text must match, with at least one underscore: "shop_title" is taken for a key,
    // while "shop" and "Shop_title" are not.
    static const std::regex key("[a-z][a-z0-9]*(_[a-z0-9]+)+");
    return std::regex_match(text, key);
}

/// The letters of the text that the font of the field has no glyph for; line breaks have none.
std::string missingGlyphs(const display::TextField& field, const std::string& text) {
    // The field's current format wins, then its default format; if neither names a font, the name
    // is empty.
    const std::string font = field.getTextFormat().font.value_or(field.defaultTextFormat().font.value_or(""));
    std::u32string missing;
    for (const char32_t letter : unicode::decode(text)) {
        // A letter that is already noted is skipped, so each one is reported once however often
        // the text uses it.
        if (letter == U'\n' || letter == U'\r' || missing.find(letter) != std::u32string::npos) continue;
        if (!display::Font(font).hasGlyphs(unicode::encode(letter))) missing += letter;
    }
    return missing.empty() ? "" : fmt::format("{} has no glyph for \"{}\"", font, unicode::encode(missing));
}

/// How much a matrix enlarges heights.
double verticalScale(const Matrix& matrix) {
    // This is the length of the transformed vertical unit vector, so rotation does not change it:
    // a scale of 2 turned by 90 degrees has c = -2 and d = 0, and still gives 2.
    return std::hypot(matrix.c, matrix.d);
}

std::string described(const display::TextField& field) {
    return fmt::format("{} \"{}\"", field.name(), field.text());
}

/// Text that its box cuts off, at the side or below.
void clippingFaults(const display::TextField& field, std::vector<std::string>& faults) {
    // A field that sizes itself grows with its text, so it has no fixed box to overflow.
    if (field.autoSize() != display::TextField::kAutoSizeNone) return;
    // The bounds are taken in the field's own space, the same units as `textWidth` and
    // `textHeight`, so scaling on the stage does not matter. The cast is there because `getBounds`
    // takes a reference to a non-const object; the field is not changed.
    const Rect box = field.getBounds(Ref<display::DisplayObject>(const_cast<display::TextField*>(&field)));
    const double room = 2 * display::TextField::kGutter + 1;
    // The 1 added here cancels the 1 in `room`, so the limit is the box less a gutter on each
    // side. With a gutter of 2, a box 100 wide holds text up to 96. Wrapped text breaks into lines
    // instead of running out at the side, so it is left to the height check.
    if (!field.wordWrap() && field.textWidth() > box.width - room + 1) {
        faults.push_back(
            fmt::format("clipped at the side ({:.0f} > {:.0f}): {}", field.textWidth(), box.width, described(field)));
    }
    // A single line is exempt; only text of two or more lines is checked for height.
    if (field.textHeight() > box.height - room + 1 && field.numLines() > 1) {
        faults.push_back(
            fmt::format("clipped below ({:.0f} > {:.0f}): {}", field.textHeight(), box.height, described(field)));
    }
}

/// Keys, missing letters and clipping: what a text shows wrongly at any size.
void shownFaults(const display::TextField& field, std::vector<std::string>& faults) {
    const std::string text = field.text();
    if (looksLikeTextKey(text)) faults.push_back("raw text key in " + described(field));
    if (const std::string missing = missingGlyphs(field, text); !missing.empty())
        faults.push_back(missing + " in " + described(field));
    clippingFaults(field, faults);
}

// A size of 0 means that no size was known and is never a fault. If the smallest size were 12, a
// text at 11.75 would pass and one at 11.7 would not.
bool tooSmall(double size) {
    return size > 0 && size < kSmallestTextSize - kSizeRounding;
}

std::string smallFault(double size, const std::string& what) {
    return fmt::format("drawn at {:.1f} px, below the smallest size {:.0f}: {}", size, kSmallestTextSize, what);
}

// Looks upwards, since an object is hidden when any of its ancestors is. `visitShownScene` looks
// only downwards, so the `DrawnTexts` queries call this on their root first.
bool shownOnStage(const scene::DisplayObject& object) {
    for (const scene::DisplayObject* at = &object; at; at = at->parent().get()) {
        if (!at->visible() || at->alpha() <= 0) return false;
    }
    return true;
}

void visitShownScene(const scene::DisplayObject& object,
                     const std::function<void(const scene::DisplayObject&)>& visit) {
    // A hidden object ends the walk here, so its children are not visited even if they are visible
    // themselves.
    if (!object.visible() || object.alpha() <= 0) return;
    visit(object);
    if (const auto* container = dynamic_cast<const scene::Container*>(&object)) {
        for (const Ref<scene::DisplayObject>& child : container->children()) visitShownScene(*child, visit);
    }
}

/// How much the stage enlarges what the object draws, against the design stage.
double designScaleOf(const scene::DisplayObject& object) {
    const Ref<scene::Stage> stage = object.stage();
    // Dividing by the global scale undoes the fit to the window: an object enlarged 3 times under
    // a global scale of 2 counts as 1.5. An object without a stage counts as unscaled.
    return stage ? verticalScale(object.getTransformationMatrix(stage.get())) / Globals::s_GlobalScale : 1;
}

}  // namespace

// Checks the ancestors that exist, so a detached tree can still count as shown.
bool shown(const display::DisplayObject& object) {
    for (const display::DisplayObject* at = &object; at; at = at->parent().get()) {
        if (!at->visible() || at->alpha() <= 0) return false;
    }
    return true;
}

// Visits the object itself and everything below it, hidden and empty fields too; callers filter
// with `shown`.
void visitTexts(const display::DisplayObject& object, const std::function<void(const display::TextField&)>& visit) {
    if (const auto* field = dynamic_cast<const display::TextField*>(&object)) visit(*field);
    if (const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&object)) {
        for (int i = 0; i < container->numChildren(); ++i) visitTexts(*container->getChildAt(i), visit);
    }
}

// Builds the path from the object upwards, putting each step in front. A field "title" at index 2,
// inside an automatically named child at index 0 of the top object, gives "#0/title#2/". The top
// object has no parent and adds nothing.
std::string placeOf(const display::DisplayObject& object) {
    static const std::regex madeName("instance[0-9]+");
    std::string place;
    for (const display::DisplayObject* at = &object; at && at->parent(); at = at->parent().get()) {
        // Automatic names carry a running number that can differ between two builds of the same
        // screen, so they are dropped and the child index alone tells the place.
        const std::string name = std::regex_match(at->name(), madeName) ? "" : at->name();
        place = fmt::format("{}#{}/{}", name, at->parent()->getChildIndex(*at), place);
    }
    return place;
}

// The result serves as the `english` argument of `textFaults`. Places run from the topmost
// ancestor and not from `root`, so both screens must hang at the same place in equal trees for
// their keys to match.
TextSizes textSizes(const display::DisplayObject& root) {
    TextSizes sizes;
    visitTexts(root, [&](const display::TextField& field) {
        if (!field.text().empty() && shown(field)) sizes[placeOf(field)] = field.getTextFormat().size.value_or(0);
    });
    return sizes;
}

std::vector<std::string> textFaults(const display::DisplayObject& root, const TextSizes* english) {
    std::vector<std::string> faults;
    visitTexts(root, [&](const display::TextField& field) {
        if (field.text().empty() || !shown(field)) return;
        shownFaults(field, faults);
        // The game shrinks a text that its box cannot hold. Another language may not need it shrunk below the theme's
        // smallest size where English does not.
        if (!english) return;
        const double size = field.getTextFormat().size.value_or(0);
        const auto known = english->find(placeOf(field));
        // The floor is the smaller of the theme's smallest size and the English size. If the
        // smallest size were 12 and English stood at 10, the floor would be 10 and sizes below 8.5
        // would be reported. A place that English lacks uses the theme's smallest size.
        const double floor = std::min(kSmallestTextSize, known == english->end() ? kSmallestTextSize : known->second);
        if (size > 0 && size < floor - kShrinkTolerance)
            faults.push_back(
                fmt::format("shrunk to {:.0f}, where English is {:.0f}: {}", size, floor, described(field)));
    });
    return faults;
}

double drawnTextSize(const display::TextField& field, const display::DisplayObject* space) {
    const double size = field.getTextFormat().size.value_or(0);
    const double scale = verticalScale(field.concatenatedMatrix());
    // Scaling above `space` is in both matrices and cancels out, so the result is the size within
    // that object wherever it stands.
    if (space) return size * scale / verticalScale(space->concatenatedMatrix());
    return size * scale / Globals::s_GlobalScale;
}

std::vector<std::string> smallTexts(const display::DisplayObject& root) {
    std::vector<std::string> faults;
    visitTexts(root, [&](const display::TextField& field) {
        if (field.text().empty() || !shown(field)) return;
        if (const double size = drawnTextSize(field); tooSmall(size))
            faults.push_back(smallFault(size, described(field)));
    });
    return faults;
}

// Reports a text only if it was made smaller than authored and also ends up too small in the
// window. A text authored at 20, shrunk to 14 and drawn at a scale of 0.5 stands at 7 px; one
// still at 20 is never reported, however small the window.
std::optional<std::string> shrunkSmallOnScreen(double size, double authored, double windowScale,
                                               const std::string& what) {
    if (size <= 0 || size >= authored) return std::nullopt;
    const double onScreen = size * windowScale;
    if (onScreen >= kSmallestTextSize - kSizeRounding) return std::nullopt;
    return fmt::format(
        "shrunk from {:.0f} to {:.0f}, drawn at {:.1f} px of the window, below the smallest size {:.0f}: {}", authored,
        size, onScreen, kSmallestTextSize, what);
}

std::vector<std::string> shrunkTextsSmallOnScreen(const display::DisplayObject& root) {
    std::vector<std::string> faults;
    visitTexts(root, [&](const display::TextField& field) {
        if (field.text().empty() || !shown(field)) return;
        const double size = field.getTextFormat().size.value_or(0);
        const double authored = field.defaultTextFormat().size.value_or(0);
        const std::string what =
            fmt::format("{} in a box {:.0f} x {:.0f}", described(field), field.width(), field.height());
        // The full matrix is used without dividing by the global scale, so the result is in pixels
        // of the window, unlike in `smallTexts`.
        if (auto fault = shrunkSmallOnScreen(size, authored, verticalScale(field.concatenatedMatrix()), what))
            faults.push_back(std::move(*fault));
    });
    return faults;
}

// Scales the text's width as the box is scaled, and caps it at the box. The left edge and the
// height stay those of the box whatever the alignment; `drawnWordsOf` takes alignment into
// account.
Rect wordsOf(const display::TextField& field) {
    const Rect box = field.getBounds(nullptr);
    const double scale = field.width() > 0 ? box.width / field.width() : 1;
    return {box.x, box.y, std::min(box.width, field.textWidth() * scale), box.height};
}

Rect drawnWordsOf(const display::TextField& field) {
    const Rect box = field.getBounds(nullptr);
    // A field of zero width or height would divide by zero, so its scale is taken as 1.
    const double scaleX = field.width() > 0 ? box.width / field.width() : 1;
    const double scaleY = field.height() > 0 ? box.height / field.height() : 1;
    const double gutter = 2 * display::TextField::kGutter;
    const double width = std::min(box.width, (field.textWidth() + gutter) * scaleX);
    const double height = std::min(box.height, (field.textHeight() + gutter) * scaleY);
    const display::TextAlign align = field.getTextFormat().align.value_or(display::kAlignLeft);
    // The space left beside the words is shared out by alignment. In a box 200 wide with words of
    // 80, 120 is spare: centred words start 60 in, right-aligned ones 120 in. Wrapped text keeps
    // the full width of the box.
    const double spareWidth = field.wordWrap() ? 0 : box.width - width;
    const double x = box.x + spareWidth * (align == display::kAlignCenter  ? 0.5
                                           : align == display::kAlignRight ? 1
                                                                           : 0);
    const double y = box.y + (field.centersVertically() ? (box.height - height) / 2 : 0);
    return {field.wordWrap() ? box.x : x, y, field.wordWrap() ? box.width : width, height};
}

// The callback holds `this`, and the hook has one slot, so only one recorder should be alive at a
// time. Textures drawn before it was made are unknown to it.
DrawnTexts::DrawnTexts() {
    GpuUtils::s_OnClassicDrawn = [this](const display::DisplayObject& object, const Ref<scene::Texture>& texture) {
        record(object, texture);
    };
}

DrawnTexts::~DrawnTexts() {
    // Clears the hook so that later drawing does not call into a destroyed recorder.
    GpuUtils::s_OnClassicDrawn = nullptr;
}

void DrawnTexts::record(const display::DisplayObject& object, const Ref<scene::Texture>& texture) {
    // Entries whose texture is gone are dropped before a new one is added, so the list follows the
    // textures still in use.
    std::erase_if(m_Pictures, [](const Picture& picture) { return !picture.texture; });
    Picture picture{.texture = texture};
    visitTexts(object, [&](const display::TextField& field) {
        if (field.text().empty()) return;
        // Only what is visible within the drawn object counts; the object itself may stand detached or hidden.
        for (const display::DisplayObject* at = &field; at && at != &object; at = at->parent().get()) {
            if (!at->visible() || at->alpha() <= 0) return;
        }
        shownFaults(field, picture.faults);
        // The authored size is scaled relative to the drawn object, as `drawnTextSize` does for
        // the current size, so that the two can be compared later.
        const double scale = verticalScale(field.concatenatedMatrix()) / verticalScale(object.concatenatedMatrix());
        picture.texts.push_back({field.text(), described(field), drawnTextSize(field, &object),
                                 field.defaultTextFormat().size.value_or(0) * scale});
    });
    // A drawing without texts is not kept, so `find` gives null for it just as for a texture that
    // was never recorded.
    if (!picture.texts.empty()) m_Pictures.push_back(std::move(picture));
}

// The pointer is good only until the next `record`, which may move or remove entries.
const DrawnTexts::Picture* DrawnTexts::find(const scene::Texture& texture) const {
    for (const Picture& picture : m_Pictures) {
        if (picture.texture.get() == &texture) return &picture;
    }
    return nullptr;
}

std::vector<std::string> DrawnTexts::faults(const scene::DisplayObject& root) const {
    std::vector<std::string> faults;
    if (!shownOnStage(root)) return faults;
    visitShownScene(root, [&](const scene::DisplayObject& object) {
        if (const auto* text = dynamic_cast<const scene::TextField*>(&object)) {
            // A text field of the GPU scene is measured directly, since it has no recorded
            // drawing; only its size is checked.
            const double size = text->fontSize() * designScaleOf(*text);
            if (!text->text().empty() && tooSmall(size))
                faults.push_back(smallFault(size, fmt::format("\"{}\" of the GPU scene", text->text())));
            return;
        }
        const auto* image = dynamic_cast<const scene::Image*>(&object);
        if (!image || !image->texture()) return;
        const Picture* picture = find(*image->texture());
        if (!picture) return;
        // Faults found at drawing time do not depend on scale and are added as they are, once for
        // each image that shows the texture. Size depends on the image, so it is worked out here.
        faults.insert(faults.end(), picture->faults.begin(), picture->faults.end());
        const double scale = designScaleOf(*image);
        for (const Text& text : picture->texts) {
            if (tooSmall(text.size * scale)) faults.push_back(smallFault(text.size * scale, text.what));
        }
    });
    return faults;
}

std::vector<std::string> DrawnTexts::shrunkSmallOnScreen(const scene::DisplayObject& root) const {
    std::vector<std::string> faults;
    if (!shownOnStage(root)) return faults;
    visitShownScene(root, [&](const scene::DisplayObject& object) {
        const auto* image = dynamic_cast<const scene::Image*>(&object);
        const Picture* picture = image && image->texture() ? find(*image->texture()) : nullptr;
        if (!picture) return;
        const Ref<scene::Stage> stage = image->stage();
        // Not divided by the global scale, because this check is about pixels of the window and
        // not of the design stage.
        const double windowScale = stage ? verticalScale(image->getTransformationMatrix(stage.get())) : 1;
        for (const Text& text : picture->texts) {
            if (auto fault = test::shrunkSmallOnScreen(text.size, text.authored, windowScale, text.what))
                faults.push_back(std::move(*fault));
        }
    });
    return faults;
}

// Gives the recorded texts in the order in which the scene is walked. Text fields of the GPU scene
// itself are not included, and a texture shown by two images lists its texts twice.
std::vector<std::string> DrawnTexts::shownTexts(const scene::DisplayObject& root) const {
    std::vector<std::string> texts;
    if (!shownOnStage(root)) return texts;
    visitShownScene(root, [&](const scene::DisplayObject& object) {
        const auto* image = dynamic_cast<const scene::Image*>(&object);
        const Picture* picture = image && image->texture() ? find(*image->texture()) : nullptr;
        if (!picture) return;
        for (const Text& text : picture->texts) texts.push_back(text.text);
    });
    return texts;
}

}  // namespace driftkin::test
