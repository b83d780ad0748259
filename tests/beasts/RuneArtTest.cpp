// The packed runes: a rune's icon alone says which element and which rarity it is.

#include "engine/tags/LootTag.h"
#include "managers/loot/LootManager.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

class RuneArt : public test::RulesTest {};

TEST_F(RuneArt, EveryRuneHasAnIconOfItsOwn) {
    const std::vector<Ref<LootTag>> runes = LootManager::getAllInventoryItems(LootManager::INVEN_TYPE_RUNE);
    ASSERT_EQ(runes.size(), 36U) << "six elements in six rarities";
    std::map<std::string, std::string> runeByIcon;
    for (const Ref<LootTag>& rune : runes) {
        const std::string icon = rune->getFilename();
        EXPECT_FALSE(icon.empty()) << rune->nameTag;
        const auto [other, added] = runeByIcon.emplace(icon, rune->nameTag);
        EXPECT_TRUE(added) << rune->nameTag << " looks like " << other->second << ": " << icon;
    }
}

}  // namespace
}  // namespace driftkin
