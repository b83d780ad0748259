// The pictures of what a mission pays: each fills its box about as fully as lunar's coin, so that no reward reads as
// a faint mark beside its amount.

#include <gmock/gmock.h>

#include "platform/codec/Deflate.h"
#include "platform/codec/Image.h"
#include "platform/io/Files.h"
#include "support/game/ContentFolder.h"
#include "wire/AssetStash.h"

namespace driftkin {
namespace {

/// The icons that a mission's reward shows for an amount of a game variable, as its symbol draws them.
constexpr const char* kRewardIcons[] = {"stargem", "cosmic_dust", "fuel"};
constexpr char kLunar[] = "lunar";
/// How much of lunar's share of its box every other reward's picture covers at least: a drop of fuel, narrow by
/// nature, covers three fifths of it.
constexpr double kLeastWeight = 0.5;
/// How opaque a pixel must be to count as drawn.
constexpr std::uint32_t kOpaque = 40;

/// The share of the square around the icon's picture that it covers.
double coverageOf(const std::string& icon) {
    const auto folder = test::packedContentFolder();
    const auto contents = AssetStash::decodeContents(Files::read((folder / AssetStash::kContentsFile).string()));
    const auto entry = contents.at("art/icons/" + icon + ".png");
    const Bytes stored = Files::readRange((folder / AssetStash::kStashFile).string(), entry.offset, entry.length);
    const Image picture = decodeImage(entry.deflated ? inflateRaw(stored) : stored);
    const auto drawn =
        std::ranges::count_if(picture.pixels, [](std::uint32_t pixel) { return (pixel >> 24) > kOpaque; });
    const double side = std::max(picture.width, picture.height);
    return static_cast<double>(drawn) / (side * side);
}

TEST(MissionRewardIcons, EachFillsItsBoxAboutAsFullyAsLunarsCoin) {
    const double lunar = coverageOf(kLunar);
    ASSERT_GT(lunar, 0.5) << "lunar's coin fills most of its box";
    for (const char* icon : kRewardIcons) {
        EXPECT_GE(coverageOf(icon), kLeastWeight * lunar) << icon << " against lunar's " << lunar;
    }
}

}  // namespace
}  // namespace driftkin
