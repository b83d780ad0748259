// Player titles and their tints.

#include <gmock/gmock.h>

#include "managers/data/GlobalDataManager.h"
#include "managers/social/PlayerTitle.h"
#include "managers/social/PlayerTitleManager.h"

namespace driftkin {
namespace {

// Checks when a title yields a tint and how titles are found by index, using titles built in code
// instead of packed content.
Ref<PlayerTitle> title(int index, const std::string& key) {
    const auto made = make<PlayerTitle>();
    made->m_Index = index;
    made->m_Loc = key;
    return made;
}

TEST(Titles, ATintNeedsAnOffsetWhateverTheMultipliers) {
    PlayerTitle plain;
    // Multipliers of 0.5 would change the colours, but with every offset left at its default they
    // give no tint.
    plain.m_RedMult = plain.m_GreenMult = plain.m_BlueMult = plain.m_AlphaMult = 0.5;
    EXPECT_FALSE(plain.getBackgroundColor());

    PlayerTitle blue;
    // One offset of 40 is enough, and the tint then carries the multipliers along with it.
    blue.m_Blue = 40;
    blue.m_RedMult = 0.5;
    const auto tint = blue.getBackgroundColor();
    ASSERT_TRUE(tint);
    EXPECT_EQ(tint->blueOffset, 40);
    EXPECT_EQ(tint->redMultiplier, 0.5);
    // The info colour is decided separately and does not follow from the background's values.
    EXPECT_FALSE(blue.getInfoColor());
}

TEST(Titles, TheLaterOfTwoTitlesWithOneIndexIsFound) {
    const auto first = title(3, "title_first");
    const auto second = title(3, "title_second");
    // The list has to be set before init(), which builds the lookup from it.
    GlobalDataManager::setList(PlayerTitleManager::kPlayerTitleAlias, std::vector{first, second, title(4, "x")});
    PlayerTitleManager::init();
    EXPECT_EQ(PlayerTitleManager::getPlayerTitle(3), second);
    // The list keeps both titles with index 3, so its size is 3 although only two indexes can be
    // looked up.
    EXPECT_EQ(PlayerTitleManager::getPlayerTitles().size(), 3U);
    EXPECT_TRUE(PlayerTitleManager::isValidTitleIndex(4));
    EXPECT_FALSE(PlayerTitleManager::isValidTitleIndex(5));
    // A key without a text stands for itself.
    EXPECT_EQ(second->getTitle(), "title_second");
}

}  // namespace
}  // namespace driftkin
