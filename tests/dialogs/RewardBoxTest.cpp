// The reward boxes of the battle results and of the two pre-battle screens, filled in turn with the words of every
// reward that a campaign battle, one of its stars or a raid can put there. A battle draws its reward afresh each time,
// so one opened dialog shows only the reward of the day; this table shows them all, in each language and window size,
// and none may come out smaller than the theme's smallest size or run out of its box.

#include <set>

#include "dialogs/DialogCase.h"
#include "engine/objects/Monster.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/MobyTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "game/Globals.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/DialogManager.h"
#include "managers/battle/CombatManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/loot/LootManager.h"
#include "platform/core/Unicode.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "support/game/TextChecks.h"

namespace driftkin::test {
namespace {

/// The words that a reward box shows, and the binding that gives them the reward.
constexpr char kRewardWords[] = "reward$describeWithFigures";
constexpr char kValueReward[] = "reward";

/// The dialogs that show reward boxes, as the dialog table opens them: the results of a won battle with all their boxes
/// filled, the pre-battle screen of a planet's battle with its three star rewards, and the raid's screen with the loot
/// of a win.
const std::array<std::string, 3> kDialogsWithRewardBoxes{"BattleWonWithFourRewards", "PlanetBattle", "PvpPreBattle"};

std::vector<DialogCase> dialogsWithRewardBoxes() {
    std::vector<DialogCase> cases;
    for (const DialogCase& known : dialogCases()) {
        if (std::ranges::find(kDialogsWithRewardBoxes, known.name) != kDialogsWithRewardBoxes.end()) {
            cases.push_back(known);
        }
    }
    return cases;
}

Ref<RewardTag> lootReward(int itemId) {
    const auto reward = make<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeLoot;
    reward->m_Id = itemId;
    reward->m_Count = 1;
    return reward;
}

/// The highest figure that a crystal drawn as a battle's loot can show: the strongest species at the highest level of
/// either table of crystal levels, with its rarity's gain.
int highestCrystalFigure() {
    int level = 0;
    for (const char* table : {"battleDynamicLootCrystalLevel", "battleDynamicLootCrystalLevelPvp"}) {
        for (int order = 0; MonsterRarityManager::getRarityByOrder(order); ++order) {
            level = std::max(level, toInt(Macro::getVal(table, order, 1)));
        }
    }
    int highest = 0;
    for (const Ref<MonsterTag>& species : MonsterManager::tagsArray) {
        const int order = MonsterRarityManager::getRarityOrder(species->rarityId);
        for (const int stat : {MobyTag::kStatAttack, MobyTag::kStatDefense}) {
            const double value = std::trunc(CombatManager::calculateStatAtLevel(species->getStat(stat), level));
            highest = std::max(highest, Monster::crystalValue(value, level, order));
        }
    }
    return highest;
}

/// Every reward whose words a reward box can be asked to show: what the campaign's battles and their stars give, every
/// rune and every egg (a battle or a raid draws any of them), and a crystal of each element with the highest figures.
/// A drawn recipe or talisman shows only its picture.
std::vector<Ref<RewardTag>> everyRewardOfABattle() {
    std::vector<Ref<RewardTag>> rewards;
    for (const Ref<CampaignPlanetTag>& planet : CampaignManager::m_PlanetTags) {
        for (const int id : planet->m_BattleIds) {
            const Ref<CampaignBattleTag> battle = CampaignManager::getBattleTagById(id);
            if (!battle) continue;
            for (const auto& star : {battle->m_FirstStarReward, battle->m_SecondStarReward, battle->m_ThirdStarReward})
                if (star) rewards.push_back(star);
            for (const Ref<RewardTag>& reward : battle->m_Rewards)
                if (reward) rewards.push_back(reward);
            for (const int rune : battle->m_RuneRewards) rewards.push_back(lootReward(rune));
        }
    }
    // An egg reward is worded as an egg item of its species' rarity and element.
    for (const char* kind : {LootManager::INVEN_TYPE_RUNE, LootManager::INVEN_TYPE_EGG}) {
        for (const Ref<LootTag>& item : LootManager::getAllInventoryItems(kind))
            rewards.push_back(lootReward(item->id));
    }
    const int figure = highestCrystalFigure();
    std::set<int> elements;
    for (const Ref<LootTag>& rune : LootManager::getAllEvoRunesItems()) elements.insert(rune->m_ItemElementId);
    for (const int element : elements) {
        const auto reward = make<RewardTag>();
        reward->m_Type = RewardTag::kRewardTypeCrystal;
        reward->m_CrystalData = make<CrystalDataVO>();
        reward->m_CrystalData->setElementId(element);
        reward->m_CrystalData->setAttack(figure);
        reward->m_CrystalData->setDefense(figure);
        rewards.push_back(reward);
    }
    return rewards;
}

/// The instance names of the dialog's reward boxes: the clips that hold the words of a reward.
std::vector<std::string> rewardBoxesOf(const display::DisplayObject& root) {
    std::vector<std::string> boxes;
    visitTexts(root, [&](const display::TextField& field) {
        if (field.name() == kRewardWords && field.parent()) boxes.push_back(field.parent()->name());
    });
    return boxes;
}

/// How wide the longest word of the words is, in letters: the word that the box's width must hold on one line.
std::size_t longestWord(const std::string& words) {
    std::size_t longest = 0;
    std::size_t start = 0;
    while (start < words.size()) {
        const std::size_t end = std::min(words.find_first_of(" \n", start), words.size());
        longest = std::max(longest, unicode::length(words.substr(start, end - start)));
        start = end + 1;
    }
    return longest;
}

/// Nothing for English; "_fr" and so on for the others, as the dialog table names its cases.
std::string languageSuffix(int language) {
    static constexpr std::array<const char*, LocalizationManager::kLanguageMax> kCodes{"",    "_fr", "_it", "_de",
                                                                                       "_es", "_ru", "_pt"};
    return kCodes.at(language);
}

class RewardBoxes : public DialogTable {
protected:
    /// Binds the reward to the dialog's box of that name and shows it, as the dialogs show a box and its words only
    /// once a reward is bound to it; gives the field of its words.
    Ref<display::TextField> showIn(Dialog& dialog, const std::string& name, const Ref<RewardTag>& reward) {
        HudElement& box = dialog.child<HudElement>(name);
        const auto container = refCast<display::DisplayObjectContainer>(box.getDisplay());
        if (!container) return nullptr;
        const auto field = refCast<display::TextField>(container->getChildByName(kRewardWords));
        if (!field) return nullptr;
        // A text keeps the size that it last shrank to; each reward is measured as a box that opens with it shows it.
        box.child<HudText>(kRewardWords).resetFormat();
        dialog.addVariable(reward, kValueReward, name);
        container->setVisible(true);
        field->setVisible(true);
        box.updateDisplay();
        frames(1);
        return field;
    }
};

TEST_P(RewardBoxes, HoldTheWordsOfEveryRewardAtTheSmallestSizeOrLarger) {
    const auto& [dialogCase, size, language] = GetParam();
    useStage(size.width, size.height);
    Game::forceSetGameMode(GAME_MODE_PLAY);
    const Ref<Dialog> dialog = dialogCase.open();
    ASSERT_TRUE(dialog) << "nothing opened";
    frames(3);
    loadPictures();
    const std::vector<std::string> boxes = rewardBoxesOf(*dialog->getDisplay());
    ASSERT_FALSE(boxes.empty()) << "the dialog has no reward box";

    std::set<std::string> seen;
    int filled = 0;
    Ref<RewardTag> longest;
    for (const Ref<RewardTag>& reward : everyRewardOfABattle()) {
        const std::string words = reward->describeWithFigures();
        if (words.empty() || !seen.insert(words).second) continue;
        for (const std::string& name : boxes) {
            const Ref<display::TextField> field = showIn(*dialog, name, reward);
            ASSERT_TRUE(field && test::shown(*field)) << name << " hides its words";
            EXPECT_EQ(field->text(), words) << "in " << name;
            EXPECT_THAT(smallTexts(*field->parent()), testing::IsEmpty()) << "in " << name;
            EXPECT_THAT(textFaults(*field->parent()), testing::IsEmpty()) << "in " << name;
            ++filled;
        }
        if (!longest || longestWord(words) > longestWord(longest->describeWithFigures())) longest = reward;
    }
    // The table reaches every rune and egg, so that a box too narrow for one of them cannot go unseen.
    EXPECT_GE(filled, static_cast<int>(boxes.size() * LootManager::getAllEvoRunesItems().size()));
    // The picture shows the reward with the longest word in every box.
    for (const std::string& name : boxes) showIn(*dialog, name, longest);
    savePicture(
        fmt::format("RewardBoxes-{}-{}x{}{}", dialogCase.name, size.width, size.height, languageSuffix(language)));
    startAfresh();
    Game::forceSetGameMode(GAME_MODE_INIT);
}

std::string caseName(const testing::TestParamInfo<RewardBoxes::ParamType>& info) {
    const auto& [dialogCase, size, language] = info.param;
    return fmt::format("{}_{}x{}{}", dialogCase.name, size.width, size.height, languageSuffix(language));
}

INSTANTIATE_TEST_SUITE_P(Every, RewardBoxes,
                         testing::Combine(testing::ValuesIn(dialogsWithRewardBoxes()),
                                          testing::Values(StageSize{1024, 768}, StageSize{1280, 720}),
                                          testing::Range(LocalizationManager::kLanguageFirst,
                                                         LocalizationManager::kLanguageMax)),
                         caseName);

}  // namespace
}  // namespace driftkin::test
