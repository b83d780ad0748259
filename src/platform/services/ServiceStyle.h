#pragma once

#include "platform/core/Core.h"

namespace driftkin::display {
class Graphics;
class Sprite;
class TextField;
}  // namespace driftkin::display

/// The look of what the services draw. It is drawn in code, because an alert must be possible before any content has
/// loaded.
namespace driftkin::service_style {

/// The two tones of a fill.
struct Tones {
    std::uint32_t top;
    std::uint32_t bottom;
};

constexpr Tones kGold{0xFFE06A, 0xF59B23};
constexpr Tones kGreen{0x8FE05A, 0x35A852};
constexpr Tones kBlue{0x63C8FF, 0x2A7BE4};
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kPaleText = 0xE9E5FF;

void drawBackdrop(display::Graphics& graphics, const Rect& area);
void drawWindow(display::Graphics& graphics, const Rect& area);
/// A dark hollow for a text or a bar to lie in.
void drawWell(display::Graphics& graphics, const Rect& area);
void drawGlossyBar(display::Graphics& graphics, const Rect& area, Tones tones);

/// One bold, outlined line in the middle of the area, made smaller if it must be.
Ref<display::TextField> makeHeading(const std::string& text, const Rect& area, double size,
                                    std::uint32_t color = kWhite);
/// Centred, wrapped text, made smaller if it would pass the area's height. The field is as high as its text.
Ref<display::TextField> makeParagraph(const std::string& text, const Rect& area, double size);
/// It lights up under the pointer.
Ref<display::Sprite> makeButton(const std::string& label, const Rect& area, Tones tones);

}  // namespace driftkin::service_style
