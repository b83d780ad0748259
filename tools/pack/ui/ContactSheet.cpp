/*
 * Lays out symbols and extra pictures in captioned cells and draws them into a single image. Each
 * cell is built completely first, with its texts filled in and its clip scaled and moved below the
 * caption, because the row layout relies on the cell's final size. The image is created last, when
 * the extent of all rows is known.
 */
#include "pack/ui/ContactSheet.h"

#include <cmath>

#include "platform/display/Display.h"

namespace driftkin::pack {
namespace {

using namespace display;

constexpr double kMargin = 18;
constexpr double kCaptionHeight = 22;
constexpr std::uint32_t kSheetColor = 0x2E2670;
constexpr std::uint32_t kCaptionColor = 0xA79FE0;

/// The game fills the fields and shrinks their texts; this gives an idea of the result.
void dressField(TextField& field, const ContactSheetOptions& options) {
    if (field.length() > 0 && options.translate) field.setText(options.translate(field.text()));
    // Without a '$', rfind() gives npos and adding 1 wraps to 0, which keeps the whole name;
    // "menu$title" shows "title".
    if (field.length() == 0) field.setText(field.name().substr(field.name().rfind('$') + 1));
    const auto overflows = [&] {
        return field.textWidth() + 2 * TextField::kGutter > field.width() ||
               field.textHeight() + 2 * TextField::kGutter > field.height();
    };
    // Tries sizes one step smaller each time, 29 and then 28 for a text of 30, until the text and
    // its gutter fit or the size reaches 0.
    for (double size = *field.getTextFormat().size - 1; size > 0 && overflows(); --size)
        field.setTextFormat({.size = size});
}

void dressFields(DisplayObject& object, const ContactSheetOptions& options) {
    if (auto* field = dynamic_cast<TextField*>(&object)) dressField(*field, options);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        for (const Ref<DisplayObject>& child : container->children()) dressFields(*child, options);
    }
}

Ref<Sprite> captioned(DisplayObject& clip, const std::string& title, const ContactSheetOptions& options) {
    const auto caption = make<TextField>();
    caption->setDefaultTextFormat({.size = 12, .color = kCaptionColor});
    caption->setAutoSize(TextField::kAutoSizeLeft);
    caption->setText(title);

    // Texts and scale come before the measurement, since both can change the bounds.
    dressFields(clip, options);
    clip.setScale(options.scale);
    const Rect bounds = clip.getBounds(nullptr);
    // Moves the top left of the bounds below the caption by whole pixels: bounds at x -10.5 shift
    // the clip by 11, so its edge lies at 0.5.
    clip.setPosition(-std::floor(bounds.x), kCaptionHeight - std::floor(bounds.y));

    const auto cell = make<Sprite>();
    cell->addChild(caption);
    cell->addChild(clip);
    return cell;
}

std::vector<Ref<Sprite>> cellsFor(SymbolLibrary& library, const std::vector<std::string>& names,
                                  const ContactSheetOptions& options) {
    std::vector<Ref<Sprite>> cells;
    for (const std::string& name : names) {
        const Ref<MovieClip> first = library.create(name);
        // A symbol without labels gets one cell. Otherwise this first instance only supplies the
        // labels, and each label gets a fresh instance stopped at its frame.
        if (first->currentLabels().empty()) cells.push_back(captioned(*first, name, options));
        for (const FrameLabel& label : first->currentLabels()) {
            const Ref<MovieClip> clip = library.create(name);
            clip->gotoAndStop(label.frame);
            cells.push_back(captioned(*clip, label.frame == 1 ? name + ": " + label.name : label.name, options));
        }
    }
    // The default options leave pictures at scale 1, whatever scale the symbols have.
    for (const CaptionedImage& picture : options.pictures)
        cells.push_back(captioned(*make<Bitmap>(make<BitmapData>(picture.image)), picture.caption, {}));
    return cells;
}

}  // namespace

Image drawContactSheet(SymbolLibrary& library, const std::vector<std::string>& names,
                       const ContactSheetOptions& options) {
    const auto sheet = make<Sprite>();
    Point next{kMargin, kMargin};
    Point extent = next;
    for (const Ref<Sprite>& cell : cellsFor(library, names, options)) {
        // The first test keeps a cell that is too wide from wrapping at the start of a row. With a
        // width of 1400, a cell of 90 at x 1300 needs 1408 and wraps. extent.y already lies a
        // margin below the tallest cell so far.
        if (next.x > kMargin && next.x + cell->width() + kMargin > options.width) next = {kMargin, extent.y};
        cell->setPosition(next.x, next.y);
        sheet->addChild(cell);
        next.x += std::ceil(cell->width()) + kMargin;
        // The margin after each cell also serves as the sheet's right and bottom margin; with no
        // cells the sheet is 18 by 18.
        extent = {std::max(extent.x, next.x), std::max(extent.y, next.y + std::ceil(cell->height()) + kMargin)};
    }

    const auto picture = make<BitmapData>(toInt(extent.x), toInt(extent.y), false, kSheetColor);
    picture->draw(*sheet);
    return picture->image();
}

}  // namespace driftkin::pack
