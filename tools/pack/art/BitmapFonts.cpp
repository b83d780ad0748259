/*
 * Turns font descriptions in YAML into a PNG of letters and an XML table that says where each
 * letter lies and how far it moves the pen. A description becomes a FontPlan, placeGlyphs()
 * measures the letters and fixes their boxes and the height of the picture, and drawGlyphs() and
 * describe() then both work from those same boxes. Measuring and drawing must share one Typesetter
 * setup, or the letters would not fit their boxes. Two further functions report which letters and
 * texts a font is meant for, and which letters the typeface lacks.
 */
#include "pack/art/BitmapFonts.h"

#include <pango/pangocairo.h>

#include "pack/common/Node.h"
#include "platform/codec/Image.h"
#include "platform/codec/Json.h"
#include "platform/core/Unicode.h"

// Letters for the text fields of the GPU scene: each drawn once, outlined, into a picture that the text tints.

namespace driftkin::pack {
namespace {

/// Raise it when the same description comes to look different.
constexpr int kRevision = 2;
constexpr char kFamily[] = "Open Sans";
constexpr int kAtlasWidth = 512;
/// Room between two letters of the picture, so that scaling does not bleed one into another.
constexpr int kSpacing = 2;

/// Printable ASCII, the Latin letters of the western languages (French needs Œ, œ and Ÿ besides those of Latin-1), and
/// the typographic punctuation.
const std::vector<std::pair<char32_t, char32_t>> kLatin = {
    {0x20, 0x7E}, {0xA0, 0xFF}, {0x152, 0x153}, {0x178, 0x178}, {0x2013, 0x2014}, {0x2018, 0x201E}, {0x2026, 0x2026}};
// Both ends belong to a range, so this one holds 0x45F - 0x400 + 1 = 96 characters.
const std::vector<std::pair<char32_t, char32_t>> kCyrillic = {{0x400, 0x45F}};

// A description after its checks. The size and the outline are in pixels of the picture, the
// colours are 0xRRGGBB, and `ink` colours the outline while `fill` colours the letter inside it.
struct FontPlan {
    std::string name;
    double size = 0;
    double outline = 0;
    bool bold = true;
    std::uint32_t fill = 0xFFFFFF;
    std::uint32_t ink = 0x241A4A;
    std::vector<char32_t> characters;
};

// The box is in whole pixels of the picture, and the offsets lead from the pen to its top left
// corner. A blank such as the space has a width of 0 and only its advance matters.
struct Glyph {
    char32_t character = 0;
    int x = 0, y = 0, width = 0, height = 0;
    double xoffset = 0, yoffset = 0, advance = 0;
    /// Where the pen starts within the glyph's box.
    double penX = 0, penY = 0;
};

std::uint32_t colourOf(const Node& source) {
    const std::string& text = source.text();
    if (text.size() != 7 || text[0] != '#') source.fail("expected a colour such as \"#241a4a\"");
    // The digits are read as one hexadecimal number, so "#241a4a" becomes 0x241A4A, with red in
    // the highest byte.
    const double value = parseNumber("0x" + text.substr(1));
    if (!std::isfinite(value)) source.fail("expected a colour such as \"#241a4a\"");
    return toUint(value);
}

std::vector<char32_t> charactersOf(const Node& source) {
    std::vector<char32_t> characters;
    for (const Node& set : source.oneOrMany()) {
        const std::string& name = set.text();
        if (name != "latin" && name != "cyrillic") set.fail("expected latin or cyrillic");
        for (const auto& [first, last] : name == "latin" ? kLatin : kCyrillic) {
            for (char32_t character = first; character <= last; ++character) characters.push_back(character);
        }
    }
    return characters;
}

// Accepts `languages` and `texts` without reading them: they do not affect the picture, and
// bitmapFontUses() evaluates them.
FontPlan readPlan(const Node& source) {
    source.allowOnly({"size", "outline", "bold", "fill", "ink", "characters", "languages", "texts"});
    FontPlan plan{.name = source.key, .size = source.number("size", 0), .outline = source.number("outline", 0)};
    // A missing size counts as 0 and fails here as well.
    if (plan.size <= 0 || plan.size > 200) source.at("size").fail("expected a size above 0 and at most 200");
    // The bound grows with the letters: a size of 40 allows an outline of up to 10.
    if (plan.outline < 0 || plan.outline > plan.size / 4) source.fail("the outline must lie between 0 and size / 4");
    plan.bold = source.flag("bold", true);
    if (const Node* fill = source.find("fill")) plan.fill = colourOf(*fill);
    if (const Node* ink = source.find("ink")) plan.ink = colourOf(*ink);
    plan.characters = charactersOf(source.at("characters"));
    return plan;
}

using Layout = std::unique_ptr<PangoLayout, decltype(&g_object_unref)>;

/// Each job has a font map of its own, since the jobs run side by side.
class Typesetter {
public:
    explicit Typesetter(const FontPlan& plan)
        : m_Map(pango_cairo_font_map_new()),
          m_Context(pango_font_map_create_context(m_Map)),
          m_Font(pango_font_description_new()) {
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        // Without hinting, shapes and advances keep their fractions instead of snapping to the
        // pixel grid, so the letters keep their proportions when the text is scaled.
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(m_Context, options);
        cairo_font_options_destroy(options);
        pango_font_description_set_family(m_Font, kFamily);
        // An absolute size is in device units, not points, so the resolution of the font map has
        // no influence. Pango counts in fractions of a pixel, hence the factor.
        pango_font_description_set_absolute_size(m_Font, plan.size * PANGO_SCALE);
        // Even a plan that is not bold gets a semibold weight, not the normal one.
        pango_font_description_set_weight(m_Font, plan.bold ? PANGO_WEIGHT_ULTRABOLD : PANGO_WEIGHT_SEMIBOLD);
    }
    ~Typesetter() {
        if (m_Loaded) g_object_unref(m_Loaded);
        pango_font_description_free(m_Font);
        g_object_unref(m_Context);
        g_object_unref(m_Map);
    }
    // The destructor releases raw Pango objects, so a copy would release them twice.
    Typesetter(const Typesetter&) = delete;
    Typesetter& operator=(const Typesetter&) = delete;

    /// Whether the family itself has the letter, which a layout would otherwise borrow from another font.
    bool has(char32_t letter) const {
        // Loaded at the first question, since building a font needs only layouts. If loading
        // fails, every letter counts as missing.
        if (!m_Loaded) m_Loaded = pango_font_map_load_font(m_Map, m_Context, m_Font);
        return m_Loaded && pango_font_has_char(m_Loaded, letter);
    }

    Layout layout(const std::string& text) const {
        Layout layout(pango_layout_new(m_Context), &g_object_unref);
        pango_layout_set_font_description(layout.get(), m_Font);
        pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
        return layout;
    }

private:
    PangoFontMap* m_Map;
    PangoContext* m_Context;
    PangoFontDescription* m_Font;
    mutable PangoFont* m_Loaded = nullptr;
};

/// Measures every letter that the font has, and gives each its place in the picture, row by row.
std::vector<Glyph> placeGlyphs(const Typesetter& typesetter, const FontPlan& plan, int& atlasHeight) {
    // Room for the outline on each side, and one more pixel for the soft edge of antialiasing.
    const double margin = plan.outline + 1;
    std::vector<Glyph> glyphs;
    int x = kSpacing, y = kSpacing, rowHeight = 0;
    for (const char32_t character : plan.characters) {
        const Layout layout = typesetter.layout(unicode::encode(std::u32string(1, character)));
        // A letter for which Pango finds no glyph gets neither a box nor an entry in the table, so
        // there may be fewer glyphs than planned characters.
        if (pango_layout_get_unknown_glyphs_count(layout.get()) > 0) continue;
        PangoRectangle ink, logical;
        pango_layout_get_extents(layout.get(), &ink, &logical);
        Glyph glyph{.character = character, .advance = static_cast<double>(logical.width) / PANGO_SCALE};
        // A blank has no ink and skips this, which leaves its box empty and its offsets at 0.
        if (ink.width > 0 && ink.height > 0) {
            const double left = static_cast<double>(ink.x) / PANGO_SCALE - margin;
            const double top = static_cast<double>(ink.y) / PANGO_SCALE - margin;
            glyph.width = static_cast<int>(std::ceil(static_cast<double>(ink.width) / PANGO_SCALE + 2 * margin));
            glyph.height = static_cast<int>(std::ceil(static_cast<double>(ink.height) / PANGO_SCALE + 2 * margin));
            // Rounded down, so that the pen, at the negated offset, lands on a whole pixel of the
            // picture.
            glyph.xoffset = std::floor(left);
            glyph.yoffset = std::floor(top);
            glyph.penX = -glyph.xoffset;
            glyph.penY = -glyph.yoffset;
            // Rounding the offset down moves the box by up to a pixel, and the extra one makes up
            // for it. With a left edge of -1.1 and a width of 16.9, the letter ends at 15.8; a box
            // of 17 from -2 would end at 15, and one of 18 ends at 16.
            ++glyph.width;
            ++glyph.height;
        }
        // A box of 21 at x = 490 would need 490 + 21 + 2 = 513 pixels, one more than there are,
        // and so opens a new row below the tallest box of this one.
        if (x + glyph.width + kSpacing > kAtlasWidth) {
            x = kSpacing;
            y += rowHeight + kSpacing;
            rowHeight = 0;
        }
        glyph.x = x;
        glyph.y = y;
        x += glyph.width + kSpacing;
        rowHeight = std::max(rowHeight, glyph.height);
        glyphs.push_back(glyph);
    }
    atlasHeight = y + rowHeight + kSpacing;
    return glyphs;
}

void setColour(cairo_t* cairo, std::uint32_t rgb) {
    cairo_set_source_rgb(cairo, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

Image drawGlyphs(const Typesetter& typesetter, const FontPlan& plan, const std::vector<Glyph>& glyphs, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kAtlasWidth, height);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
    // A stroke lies half on each side of its path, so twice the outline gives the full width
    // outside the letter. The fill, drawn later, covers the inner half.
    cairo_set_line_width(cairo, 2 * plan.outline);
    for (const Glyph& glyph : glyphs) {
        if (glyph.width == 0) continue;
        const Layout layout = typesetter.layout(unicode::encode(std::u32string(1, glyph.character)));
        cairo_new_path(cairo);
        // Pango starts the path at the current point, which becomes the top left of the layout,
        // the origin from which placeGlyphs() measured.
        cairo_move_to(cairo, glyph.x + glyph.penX, glyph.y + glyph.penY);
        pango_cairo_layout_path(cairo, layout.get());
        if (plan.outline > 0) {
            setColour(cairo, plan.ink);
            // Keeps the path, which the fill below still needs.
            cairo_stroke_preserve(cairo);
        }
        setColour(cairo, plan.fill);
        cairo_fill(cairo);
    }
    cairo_destroy(cairo);
    cairo_surface_flush(surface);

    // Cairo's pixels are premultiplied 0xAARRGGBB words too, with rows that may be padded.
    Image image = Image::filled(kAtlasWidth, height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < height; ++row) {
        std::memcpy(&image.at(0, row), data + static_cast<std::ptrdiff_t>(row) * stride,
                    sizeof(std::uint32_t) * kAtlasWidth);
    }
    // Only after the copy, because the pixels belong to the surface.
    cairo_surface_destroy(surface);
    return image;
}

// Writes the table with character codes in decimal, so "A" has the id 65. The page names its
// picture without a folder, which works because buildFont() gives both files the same path up to
// the extension.
std::string describe(const FontPlan& plan, const Typesetter& typesetter, const std::vector<Glyph>& glyphs, int height) {
    PangoRectangle logical;
    // The logical height comes from the font and not from the ink of these two letters, so it
    // serves as the line height for any text.
    pango_layout_get_extents(typesetter.layout("Ag").get(), nullptr, &logical);
    std::string xml = fmt::format(
        "<font>\n  <info face=\"{}\" size=\"{}\" bold=\"{}\" outline=\"{}\"/>\n"
        "  <common lineHeight=\"{}\" scaleW=\"{}\" scaleH=\"{}\" pages=\"1\"/>\n"
        "  <pages><page id=\"0\" file=\"{}.png\"/></pages>\n  <chars count=\"{}\">\n",
        kFamily, numberToText(plan.size), plan.bold ? 1 : 0, numberToText(plan.outline),
        numberToText(std::ceil(static_cast<double>(logical.height) / PANGO_SCALE)), kAtlasWidth, height, plan.name,
        glyphs.size());
    for (const Glyph& glyph : glyphs) {
        xml += fmt::format(
            "    <char id=\"{}\" x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" xoffset=\"{}\" yoffset=\"{}\" "
            "xadvance=\"{}\" page=\"0\"/>\n",
            static_cast<std::uint32_t>(glyph.character), glyph.x, glyph.y, glyph.width, glyph.height,
            numberToText(glyph.xoffset), numberToText(glyph.yoffset), numberToText(glyph.advance));
    }
    return xml + "  </chars>\n</font>\n";
}

std::vector<Asset> buildFont(const FontPlan& plan) {
    const Typesetter typesetter(plan);
    int height = 0;
    // Sets the height too, so it must run before the table and the picture are made.
    const std::vector<Glyph> glyphs = placeGlyphs(typesetter, plan, height);
    const std::string xml = describe(plan, typesetter, glyphs, height);
    const std::string path = "art/fonts/" + plan.name;
    return {{path + ".png", encodePng(drawGlyphs(typesetter, plan, glyphs, height)), {}},
            {path + ".xml", Bytes(xml.begin(), xml.end()), {}}};
}

}  // namespace

std::vector<BitmapFontUse> bitmapFontUses(const std::filesystem::path& folder, Problems& problems) {
    std::vector<BitmapFontUse> uses;
    for (const auto& file : filesBelow(folder, ".yaml")) {
        problems.attempt([&] {
            const Node source = Node::load(file);
            for (const Node& font : source["fonts"].entries()) {
                // An attempt for each font within that for the file, so a faulty font does not
                // keep the others of its file from being read.
                problems.attempt([&] {
                    const Node* texts = font.find("texts");
                    if (!texts) return;
                    BitmapFontUse use{.name = font.key};
                    // These are the characters that the description asks for, whether or not the
                    // typeface has them.
                    for (const char32_t character : readPlan(font).characters) use.characters.insert(character);
                    for (const Node& key : texts->oneOrMany()) use.texts.push_back(key.text());
                    const Node* languages = font.find("languages");
                    if (!languages) font.fail("a font that draws texts names the languages in which it draws them");
                    for (const Node& code : languages->oneOrMany()) use.languages.push_back({code.text(), code.where});
                    // Added last, so a font that fails halfway leaves no partial entry.
                    uses.push_back(std::move(use));
                });
            }
        });
    }
    return uses;
}

std::set<char32_t> lettersMissingFromTypeface(const std::set<char32_t>& letters) {
    // Any size would do, as it does not decide which letters a font has. The weight is the bold
    // one, by default.
    const Typesetter typesetter(FontPlan{.size = 16});
    std::set<char32_t> missing;
    for (const char32_t letter : letters) {
        // Line breaks and tabs steer the layout and need no glyph, so they do not count as
        // missing.
        if (letter != U'\n' && letter != U'\r' && letter != U'\t' && !typesetter.has(letter)) missing.insert(letter);
    }
    return missing;
}

void addBitmapFontJobs(const std::filesystem::path& folder, std::vector<AssetJob>& jobs, Problems& problems) {
    for (const auto& file : filesBelow(folder, ".yaml")) {
        problems.attempt([&] {
            const Node source = Node::load(file);
            source.allowOnly({"fonts"});
            for (const Node& font : source["fonts"].entries()) {
                problems.attempt([&] {
                    // Read now rather than in the job, so mistakes in a description reach
                    // `problems` while the jobs are being gathered.
                    const FontPlan plan = readPlan(font);
                    // The whole description goes in, so a change to its `texts` or `languages`
                    // changes the inputs too, although the picture stays the same.
                    const std::string inputs =
                        fmt::format("font {} {} {}", plan.name, kRevision, json::stringify(font.toValue()));
                    // The plan is captured by value, since the node it was read from is gone by
                    // the time the job runs.
                    jobs.push_back({font.where, inputs, [plan] { return buildFont(plan); }});
                });
            }
        });
    }
}

}  // namespace driftkin::pack
