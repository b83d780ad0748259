// The looks of the shipped beasts: a beast is drawn in the colours of the element that the game gives it.

#include <cmath>
#include <map>

#include "pack/art/Palette.h"
#include "pack/common/Node.h"

namespace driftkin::pack {
namespace {

const std::filesystem::path kContent = std::filesystem::path(DRIFTKIN_SOURCE_DIR) / "content";

/// One look of a species: its regular colours, or those of one of its skins.
struct Look {
    std::string name;
    std::string element;
    Palette palette;
};

/// Every palette of the art folder, which all pieces share.
Node allPalettes() {
    Node palettes{.kind = Node::kMap};
    for (const auto& file : filesBelow(kContent / "art", ".yaml")) {
        const Node source = Node::load(file);
        for (const Node& palette : source["palettes"].entries()) palettes.put(palette);
    }
    return palettes;
}

/// The looks of every beast, layered as the beast template lays them: the default, the element, what all beasts
/// share, the species' colours and the skin's tint.
std::vector<Look> shippedLooks() {
    const Node palettes = allPalettes();
    const Palette base = Palette{}.with(Node::ofText("default", {}), palettes);
    std::vector<Look> looks;
    for (const auto& file : filesBelow(kContent / "art/beasts", ".yaml")) {
        const Node source = Node::load(file);
        for (const Node& entry : source["art"].items()) {
            if (entry.text("use", "") != "beast") continue;
            const Node& with = entry["with"];
            std::vector<Node> skins = with["skins"].items();
            if (skins.empty()) skins.push_back(Node::parse("{suffix: '', tint: {}}", "default skin"));
            for (const Node& skin : skins) {
                const Node layers{
                    .kind = Node::kList,
                    .children = {with.at("element"), Node::ofText("beast", {}), with["colors"], skin["tint"]}};
                looks.push_back({with.at("key").text() + skin.text("suffix", ""), with.at("element").text(),
                                 base.with(layers, palettes)});
            }
        }
    }
    return looks;
}

/// The hue of a colour written "#rrggbb", in degrees.
double hueOf(const std::string& color) {
    const double r = std::stoi(color.substr(1, 2), nullptr, 16) / 255.0;
    const double g = std::stoi(color.substr(3, 2), nullptr, 16) / 255.0;
    const double b = std::stoi(color.substr(5, 2), nullptr, 16) / 255.0;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    if (high == low) return 0;
    double hue = high == r   ? (g - b) / (high - low)
                 : high == g ? 2 + (b - r) / (high - low)
                             : 4 + (r - g) / (high - low);
    hue *= 60;
    return hue < 0 ? hue + 360 : hue;
}

bool warm(const std::string& color) {
    const double hue = hueOf(color);
    return hue <= 60 || hue >= 330;
}

TEST(BeastLooks, EachSpeciesIsDrawnInTheElementThatTheGameGivesIt) {
    std::map<std::string, std::string> elementOf;
    const Node data = Node::load(kContent / "data/beasts/species.yaml");
    for (const Node& species : data["species"].items())
        elementOf[species.at("with").at("beast").text()] = species.at("with").at("element").text();

    const std::vector<Look> looks = shippedLooks();
    ASSERT_FALSE(looks.empty());
    for (const Look& look : looks) {
        const std::string species = look.name.substr(0, look.name.find('_'));
        ASSERT_TRUE(elementOf.contains(species)) << look.name;
        EXPECT_EQ(look.element, elementOf[species]) << look.name;
    }
}

// Flames are what tell a flame beast from the others, and a skin in cold colours reads as a snow beast beside the
// flame badge. So every look of a flame beast, its rare skins too, burns in red, orange or yellow.
TEST(BeastLooks, EveryLookOfAFlameBeastBurnsWarm) {
    int flameLooks = 0;
    for (const Look& look : shippedLooks()) {
        if (look.element != "flame") continue;
        ++flameLooks;
        for (const char* name : {"fire", "glow", "accent"}) {
            for (const std::string& stop : look.palette.colors.at(name))
                EXPECT_TRUE(warm(stop)) << look.name << ": " << name << " " << stop << " has hue " << hueOf(stop);
        }
    }
    EXPECT_GE(flameLooks, 8);  // six species, two of them with a rare skin
}

TEST(BeastLooks, HuesAreMeasuredAroundTheColourCircle) {
    const std::vector<std::pair<std::string, double>> cases = {{"#ff0000", 0},   {"#ffff00", 60},  {"#00ff00", 120},
                                                               {"#00ffff", 180}, {"#0000ff", 240}, {"#ff00ff", 300},
                                                               {"#808080", 0}};
    for (const auto& [color, hue] : cases) EXPECT_NEAR(hueOf(color), hue, 0.01) << color;
}

}  // namespace
}  // namespace driftkin::pack
