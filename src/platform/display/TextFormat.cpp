/*
 * Merges two character formats setting by setting; both merges share one list of field pairs, so a
 * setting missing from it would be ignored by both.
 */
#include "platform/display/TextFormat.h"

namespace driftkin::display {
namespace {

void forEachSetting(TextFormat& mine, const TextFormat& other, auto action) {
    action(mine.font, other.font);
    action(mine.size, other.size);
    action(mine.color, other.color);
    action(mine.bold, other.bold);
    action(mine.italic, other.italic);
    action(mine.underline, other.underline);
    action(mine.url, other.url);
    action(mine.align, other.align);
    action(mine.leading, other.leading);
}

}  // namespace

void TextFormat::apply(const TextFormat& other) {
    forEachSetting(*this, other, [](auto& mine, const auto& theirs) {
        if (theirs) mine = theirs;
    });
}

void TextFormat::keepCommon(const TextFormat& other) {
    forEachSetting(*this, other, [](auto& mine, const auto& theirs) {
        // Two absent settings are equal and stay absent. One that is dropped stays dropped: sizes
        // 12, 14, 12 end with none.
        if (mine != theirs) mine.reset();
    });
}

}  // namespace driftkin::display
