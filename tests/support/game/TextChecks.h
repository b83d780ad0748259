#pragma once

// What the screen checks find wrong with the texts that a player sees: keys shown as they stand, letters that the font
// lacks, text cut off by its box, and text drawn smaller than the theme allows. They look at the classic display list
// and at the pictures that the GPU scene shows of classic symbols, such as the battle's controls and the planets of the
// campaign map.

#include "platform/core/Core.h"

namespace driftkin::display {
class DisplayObject;
class TextField;
}  // namespace driftkin::display

namespace driftkin::scene {
class DisplayObject;
class Texture;
}  // namespace driftkin::scene

namespace driftkin::test {

/// The size of the theme's smallest text style, in pixels of the design stage.
constexpr double kSmallestTextSize = 14;
/// How large a 1280 x 720 window, the lowest that the game is laid out for, draws the design stage.
constexpr double kWideWindowScale = 720.0 / 768;

bool shown(const display::DisplayObject& object);
void visitTexts(const display::DisplayObject& object, const std::function<void(const display::TextField&)>& visit);

/// Where a text field lies in the tree: the names and places of its parents and its own, without the names made in
/// the order of making ("instance12").
std::string placeOf(const display::DisplayObject& object);

/// The sizes of the shown texts by their place.
using TextSizes = std::map<std::string, double>;
TextSizes textSizes(const display::DisplayObject& root);

/// Raw keys, missing letters and clipped text; given the sizes of the same texts in English, text shrunk further than
/// English below the smallest size.
std::vector<std::string> textFaults(const display::DisplayObject& root, const TextSizes* english = nullptr);

/// How large the field's letters are drawn, in pixels of the design stage (or of `space`, when one is given).
double drawnTextSize(const display::TextField& field, const display::DisplayObject* space = nullptr);

/// The shown texts that are drawn smaller than the theme's smallest size.
std::vector<std::string> smallTexts(const display::DisplayObject& root);

/// The shown texts that the game shrank to fit their boxes and that come out smaller than the theme's smallest size
/// in pixels of the window, as the player sees them. A window lower than the design stage draws the stage smaller
/// (1280 x 720 at 720 / 768 of it), so there a word that the game shrinks must keep a larger size than on the design
/// stage; a text that the theme sets at its smallest size is not shrunk and is left to `smallTexts`.
std::vector<std::string> shrunkTextsSmallOnScreen(const display::DisplayObject& root);

/// The fault of a text that the game shrank from `authored` to `size` and that a window drawing it at `windowScale`
/// shows below the smallest size; none for a text that is not shrunk or that keeps it.
std::optional<std::string> shrunkSmallOnScreen(double size, double authored, double windowScale,
                                               const std::string& what);

/// Where the words of a left-aligned text lie on the stage: its box, cut to the width of its longest line.
Rect wordsOf(const display::TextField& field);
/// Where the words of any text lie on the stage: its box, cut to the width of its longest line on the side of its
/// alignment, and to the height of its lines.
Rect drawnWordsOf(const display::TextField& field);

/// Keeps what the texts of every classic object drawn into a texture were, for as long as it lives.
class DrawnTexts {
public:
    DrawnTexts();
    ~DrawnTexts();
    DrawnTexts(const DrawnTexts&) = delete;
    DrawnTexts& operator=(const DrawnTexts&) = delete;

    /// The faults of the texts in the pictures shown under the root, which is on the GPU stage: those found as they
    /// were drawn, and the texts that the picture shows below the smallest size.
    std::vector<std::string> faults(const scene::DisplayObject& root) const;
    /// The texts in the pictures shown under the root that were shrunk to fit their boxes and that the window shows
    /// below the smallest size, as `shrunkTextsSmallOnScreen` finds them on the classic stage.
    std::vector<std::string> shrunkSmallOnScreen(const scene::DisplayObject& root) const;
    /// The texts of the pictures shown under the root, as they were drawn.
    std::vector<std::string> shownTexts(const scene::DisplayObject& root) const;

private:
    struct Text {
        std::string text;
        std::string what;
        /// In pixels of the picture: as drawn, and as the theme sets it before any shrinking to fit.
        double size;
        double authored;
    };
    struct Picture {
        Weak<scene::Texture> texture;
        std::vector<Text> texts;
        std::vector<std::string> faults;
    };

    void record(const display::DisplayObject& object, const Ref<scene::Texture>& texture);
    const Picture* find(const scene::Texture& texture) const;

    std::vector<Picture> m_Pictures;
};

}  // namespace driftkin::test
