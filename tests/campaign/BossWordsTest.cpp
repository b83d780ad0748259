// The boss's last words after a boss battle, and the warning before a raid that ends the player's shield.

#include "engine/objects/Monster.h"
#include "game/hud/dialog/campaign/NpcDefeatDialog.h"
#include "managers/DialogManager.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "support/game/RulesTest.h"

namespace driftkin::test {
namespace {

// Checks that a boss speaks by the outcome, that bosses share neither lines nor a wrong portrait,
// and that the shield warning answers once per opening. Bosses are found by walking battle indices
// 1 to 199 and skipping those without a battle, so gaps do no harm. This helper hands out the
// first one found as a reference into the shared campaign data and throws when there is none, so a
// test never goes on without a boss.
CampaignBattleTag& firstBoss() {
    for (int index = 1; index < 200; ++index) {
        const auto battle = CampaignManager::getBattleByIndex(index);
        if (battle && battle->m_IsBossBattle) return *battle;
    }
    throw std::runtime_error("the campaign has no boss");
}

using BossWords = RulesTest;

TEST_F(BossWords, TheBossSpeaksByTheOutcomeAndEveryWayOutLeadsToTheResultsOnce) {
    CampaignBattleTag& boss = firstBoss();
    ASSERT_FALSE(boss.m_NpcBattleDefeated.empty());
    ASSERT_NE(boss.m_NpcBattleDefeated, boss.m_NpcBattleVictory);

    const std::vector<std::pair<std::string, std::function<void(Dialog&)>>> waysOut = {
        {"done", [&](Dialog& dialog) { tap(dialog, NpcDefeatDialog::kDoneButton); }},
        {"close", [&](Dialog& dialog) { tap(dialog, "CancelButtonMC"); }},
        {"back key", [](Dialog&) { DialogManager::onAndroidBackButton(); }},
    };
    // The boss speaks as the loser when the player has won, so won selects m_NpcBattleDefeated.
    // Two outcomes times three ways out make six dialogs.
    for (const bool won : {true, false}) {
        for (const auto& [way, leave] : waysOut) {
            SCOPED_TRACE(way + (won ? " after a win" : " after a defeat"));
            // Counted afresh for each dialog. The callback holds a reference to this local, so the
            // dialog has to be gone before the pass ends.
            int results = 0;
            const auto dialog = HudCreationManager::npcDefeatDialog([&] { ++results; }, boss, won);
            EXPECT_EQ(textOf(*dialog, "info$showWinSlashLoseText"),
                      won ? boss.m_NpcBattleDefeated : boss.m_NpcBattleVictory);
            leave(*dialog);
            frames();
            // A further close after the way out must not run the callback again; the count stays
            // 1.
            dialog->close();
            EXPECT_EQ(results, 1);
            EXPECT_FALSE(DialogManager::hasDialog());
        }
    }
}

TEST_F(BossWords, EveryBossHasWordsOfItsOwn) {
    struct Words {
        const char* when;
        // A pointer to member lets one loop read three different text fields of a battle.
        std::string CampaignBattleTag::* text;
    };
    const Words kWords[] = {{"before the battle", &CampaignBattleTag::m_NpcBattleGreeting},
                            {"after losing", &CampaignBattleTag::m_NpcBattleDefeated},
                            {"after winning", &CampaignBattleTag::m_NpcBattleVictory}};
    for (const auto& [when, text] : kWords) {
        SCOPED_TRACE(when);
        // Starts empty for each occasion, so bosses are compared with one another within an
        // occasion, not across occasions.
        std::map<std::string, std::string> bossBySaying;
        for (int index = 1; index < 200; ++index) {
            const auto battle = CampaignManager::getBattleByIndex(index);
            if (!battle || !battle->m_IsBossBattle) continue;
            const std::string& saying = (*battle).*text;
            EXPECT_FALSE(saying.empty()) << battle->m_NpcName;
            // A line that differs only by the planet it names is one line for every boss.
            std::string shape = saying;
            if (const auto planet = CampaignManager::getPlanetFromBattle(battle->id)) {
                const std::string& name = planet->m_LocName;
                // "Leave Cinder Reach!" becomes "Leave <planet>!". The check for an empty name
                // matters because find("") succeeds at 0 and the replace would then put "<planet>"
                // in front of the text.
                if (const auto at = shape.find(name); !name.empty() && at != std::string::npos)
                    shape.replace(at, name.size(), "<planet>");
            }
            // A failed emplace keeps the earlier entry, so other names the boss that already has
            // this line.
            const auto [other, added] = bossBySaying.emplace(shape, battle->m_NpcName);
            EXPECT_TRUE(added) << battle->m_NpcName << " says what " << other->second << " says: " << saying;
        }
        // Repeated lines don't enlarge the map, so this counts distinct ones and also fails if the
        // walk met no bosses.
        EXPECT_GE(bossBySaying.size(), 6U);
    }
}

TEST_F(BossWords, EveryBossIsPicturedAsTheBeastThatLeadsItsParty) {
    // The portrait stands for the boss before and after its battle; the first beast of its party is the boss itself.
    loadPlayer();
    int bosses = 0;
    for (int index = 1; index < 200; ++index) {
        const auto battle = CampaignManager::getBattleByIndex(index);
        if (!battle || !battle->m_IsBossBattle) continue;
        ++bosses;
        const auto party = CampaignManager::createMonstersFromCampaignBattleTag(*battle, Player::player, false);
        ASSERT_FALSE(battle->m_SpawnInfo.empty());
        const int leader = battle->m_SpawnInfo.front()->m_MonsterId;
        Ref<Monster> boss;
        for (const Ref<Monster>& beast : party) {
            // A party may hold the same beast more than once; !boss keeps the first match.
            if (beast && beast->id() == leader && !boss) boss = beast;
        }
        ASSERT_TRUE(boss) << battle->getLocName();
        EXPECT_EQ(battle->getIconPath(), boss->getHudFilenameFullBody()) << battle->getLocName();
    }
    EXPECT_EQ(bosses, 6) << "one for each planet";
}

TEST_F(BossWords, TheShieldWarningAnswersOnceForEachButton) {
    std::vector<DialogResult> answers;
    const auto ask = [&] {
        return HudCreationManager::confirmationDialogRemoveShield(
            [&](DialogResult result) { answers.push_back(result); },
            {.title = "Break your shield?", .info = "Raiding ends your shield."});
    };
    const auto first = ask();
    EXPECT_EQ(textOf(*first, "info$infoTitle"), "Break your shield?");
    tap(*first, "OkButtonMC");
    tap(*ask(), "CancelButtonMC");
    ask();
    DialogManager::onAndroidBackButton();
    // Runs frames before the comparison, so that a late second answer would show up as a fourth
    // element.
    frames();
    EXPECT_THAT(answers, testing::ElementsAre(kReturnTypeTrue, kReturnTypeFalse, kReturnTypeFalse));
}

}  // namespace
}  // namespace driftkin::test
