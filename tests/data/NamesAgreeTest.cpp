// Where two screens speak of one thing they give it one name, and a label says what its figure counts, in every
// language.

#include <regex>

#include "managers/data/LocalizationManager.h"
#include "platform/core/Unicode.h"
#include "support/game/RulesTest.h"
#include "wire/Medals.h"

namespace driftkin {
namespace {

class NamesAgree : public test::ScreenTest {
protected:
    void TearDown() override {
        LocalizationManager::setLanguage();
        ScreenTest::TearDown();
    }

    /// Runs `check` once in each of the game's languages.
    template <typename Check>
    static void inEveryLanguage(Check check) {
        for (int language = LocalizationManager::kLanguageFirst; language < LocalizationManager::kLanguageMax;
             ++language) {
            LocalizationManager::setLanguage(language);
            SCOPED_TRACE(fmt::format("language {}", language));
            check();
        }
    }
};

/// A label without the colon, and the space before it, that leads to its figure.
std::string withoutColon(std::string label) {
    while (!label.empty() && (label.back() == ':' || label.back() == ' ')) label.pop_back();
    // The no-break space that French puts before a colon.
    if (label.ends_with("\u00a0")) label.resize(label.size() - std::string("\u00a0").size());
    return label;
}

struct SameName {
    const char* first;
    const char* second;
    const char* what;
};

const SameName kSameNames[] = {
    {"buildingupgrade_6_info", "party_editor_size",
     "the ship's room for beasts, on its upgrade and on the party screen"},
    {"store_habitat", "building_habitat", "the habitat, as the store sells it and as the island names it"},
    {"hud_shop", "store_title_text", "the store, on the HUD's button and over its window"},
};

TEST_F(NamesAgree, OneThingHasOneNameOnEveryScreen) {
    inEveryLanguage([] {
        for (const SameName& same : kSameNames) {
            EXPECT_EQ(withoutColon(LocalizationManager::msg(same.first)),
                      withoutColon(LocalizationManager::msg(same.second)))
                << same.what << " (" << same.first << ", " << same.second << ")";
        }
    });
}

// A button reads as an action, so the store's name must not be the word of the buttons and titles that load the game
// or its data again, as the German "Laden" (store) and "laden" (to load) are.
TEST_F(NamesAgree, TheStoresNameIsNoWordOfLoading) {
    static const char* const kLoading[] = {"leaderboard_refresh", "game_center_use_account",
                                           "client_reset_required_title"};
    const auto words = [](const std::string& text) {
        std::set<std::string> found;
        std::istringstream in(unicode::toLower(text));
        for (std::string word; in >> word;) found.insert(word);
        return found;
    };
    inEveryLanguage([&] {
        for (const char* key : kLoading) {
            const std::set<std::string> loading = words(LocalizationManager::msg(key));
            for (const std::string& word : words(LocalizationManager::msg("hud_shop"))) {
                EXPECT_FALSE(loading.contains(word)) << "\"" << word << "\" also loads, in " << key;
            }
        }
    });
}

// The party editor's undo button puts the party back as it was and leaves the editor open; worded as the game's cancel
// buttons are, it reads as a way out that does nothing when nothing was changed.
TEST_F(NamesAgree, ThePartyEditorsUndoIsNotWordedAsCancel) {
    static const char* const kCancels[] = {"hud_cancel", "tilebar_cancel", "button_cancel_repair"};
    inEveryLanguage([] {
        for (const char* cancel : kCancels) {
            EXPECT_NE(unicode::toLower(LocalizationManager::msg("button_revert")),
                      unicode::toLower(LocalizationManager::msg(cancel)))
                << cancel;
        }
    });
}

// The cap that stops a collection or a reward is the space ship's lunar capacity, not the storage of the habitat being
// collected from: the notices name it as the ship's upgrade does, so that the player knows which building to upgrade.
// The notice of lunar lost beyond the cap has a form for each count where the language needs one.
TEST_F(NamesAgree, TheLunarCapsNoticeNamesTheShipsCapacityNotTheHabitatsStorage) {
    inEveryLanguage([] {
        const std::string capacity = unicode::toLower(LocalizationManager::msg("buildingupgrade_4_info"));
        const std::string storage = unicode::toLower(LocalizationManager::msg("buildingupgrade_2_info"));
        std::vector<std::pair<std::string, std::string>> notices;
        for (const char* key : {"collect_max_lunar_title", "collect_max_lunar_info", "infodialog_61_info"}) {
            notices.emplace_back(key, LocalizationManager::msg(key));
        }
        notices.emplace_back("buildingupgrade_over_cap_info",
                             LocalizationManager::msg("buildingupgrade_over_cap_info", {"10,000"}));
        for (const int lost : {1, 3, 7, 21, 1500}) {
            notices.emplace_back(
                fmt::format("reward_lunar_over_cap_info for {}", lost),
                LocalizationManager::msgForCount("reward_lunar_over_cap_info", lost, {std::to_string(lost)}));
            notices.emplace_back(fmt::format("reward_lunar_over_cap_part_info for {}", lost),
                                 LocalizationManager::msgForCount("reward_lunar_over_cap_part_info", lost,
                                                                  {std::to_string(lost), "2,000", "500"}));
        }
        notices.emplace_back("pvp_lunar_full", LocalizationManager::msg("pvp_lunar_full"));
        for (const auto& [what, text] : notices) {
            const std::string notice = unicode::toLower(text);
            EXPECT_THAT(notice, testing::HasSubstr(capacity)) << what << ": " << text;
            EXPECT_THAT(notice, testing::Not(testing::HasSubstr(storage))) << what << ": " << text;
        }
    });
}

// A notice of what went over a cap puts its verb in the form that agrees with the count it gives: "1 was lost" but
// "5 were lost"; in Russian, "пропала", "пропали" or "пропало" as the count asks.
TEST_F(NamesAgree, TheOverCapNoticesAgreeWithTheirCount) {
    const struct {
        int language;
        const char* key;
        int lost;
        const char* says;
    } cases[] = {
        {LocalizationManager::kLanguageEnglish, "reward_fuel_over_cap_part_info", 1, "and 1 was lost"},
        {LocalizationManager::kLanguageEnglish, "reward_fuel_over_cap_part_info", 2, "and 2 were lost"},
        {LocalizationManager::kLanguageEnglish, "reward_fuel_over_cap_part_info", 21, "and 21 were lost"},
        {LocalizationManager::kLanguageEnglish, "reward_lunar_over_cap_part_info", 1, "and 1 was lost"},
        {LocalizationManager::kLanguageEnglish, "reward_lunar_over_cap_part_info", 5, "and 5 were lost"},
        {LocalizationManager::kLanguageEnglish, "reward_dust_over_cap_part_info", 1, "and 1 was lost"},
        {LocalizationManager::kLanguageEnglish, "reward_dust_over_cap_part_info", 300, "and 300 were lost"},
        {LocalizationManager::kLanguageEnglish, "reward_dust_over_cap_part_noforge_info", 1, "and 1 was lost"},
        {LocalizationManager::kLanguageEnglish, "reward_dust_over_cap_part_noforge_info", 3, "and 3 were lost"},
        {LocalizationManager::kLanguageRussian, "reward_fuel_over_cap_info", 1,
         "1 ед. топлива не поместилась и пропала"},
        {LocalizationManager::kLanguageRussian, "reward_fuel_over_cap_info", 21,
         "21 ед. топлива не поместилась и пропала"},
        {LocalizationManager::kLanguageRussian, "reward_fuel_over_cap_info", 3,
         "3 ед. топлива не поместились и пропали"},
        {LocalizationManager::kLanguageRussian, "reward_fuel_over_cap_info", 5,
         "5 ед. топлива не поместилось и пропало"},
        {LocalizationManager::kLanguageRussian, "reward_fuel_over_cap_info", 12,
         "12 ед. топлива не поместилось и пропало"},
    };
    for (const auto& each : cases) {
        LocalizationManager::setLanguage(each.language);
        const std::string lost = std::to_string(each.lost);
        EXPECT_THAT(LocalizationManager::msgForCount(each.key, each.lost, {lost, "30", "29"}),
                    testing::HasSubstr(each.says))
            << each.key << " for " << each.lost;
    }
}

// A beast list that offers beasts for a party marks the one that does not fit. The party's room is the ship's for the
// main party and the trial's for a trial, so the mark speaks of the party, as its neighbour "already in the party"
// does, and not of the ship.
TEST_F(NamesAgree, TheMarkOfABeastThatDoesNotFitSpeaksOfTheParty) {
    inEveryLanguage([] {
        const std::string already = unicode::toLower(LocalizationManager::msg("spaceshipdialog_2_info"));
        const std::string party = already.substr(already.find_last_of(" '") + 1);
        EXPECT_THAT(unicode::toLower(LocalizationManager::msg("spaceshipdialog_1_info")), testing::HasSubstr(party));
    });
}

// The notice of an island's cap names the building as the store sells it and the island shows it.
TEST_F(NamesAgree, TheIslandCapNoticesNameTheBuildingAsTheStoreDoes) {
    static const std::pair<const char*, const char*> kNotices[] = {
        {"Max Quantums Per Island", "building_quantum_booster"},
        {"Max Habitats Per Island", "building_habitat"},
    };
    inEveryLanguage([] {
        for (const auto& [notice, building] : kNotices) {
            EXPECT_THAT(unicode::toLower(LocalizationManager::msg(notice)),
                        testing::HasSubstr(unicode::toLower(LocalizationManager::msg(building))))
                << notice;
        }
    });
}

// German has a long and a short word for cosmic dust; a sentence that names it twice keeps to one, so that the
// notice does not read as though two things were stored.
TEST_F(NamesAgree, AGermanDustNoticeNamesTheDustOneWayInASentence) {
    LocalizationManager::setLanguage(LocalizationManager::kLanguageGerman);
    const std::regex shortWord("(^|[^[:alpha:]])Staub($|[^[:alpha:]])");
    const std::pair<const char*, std::vector<std::string>> kNotices[] = {
        {"storage_overflow_dust", {"0", "300"}},
        {"reward_dust_over_cap_info", {"300"}},
        {"reward_dust_over_cap_part_info", {"200", "300", "100"}},
        {"reward_dust_over_cap_noforge_info", {"300"}},
        {"reward_dust_over_cap_part_noforge_info", {"200", "300", "100"}},
        {"collect_max_dust_info", {}},
        {"collect_max_dust_noforge_info", {}},
    };
    for (const auto& [key, values] : kNotices) {
        const std::string text = LocalizationManager::msg(key, ValueList(values.begin(), values.end()));
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = std::min(text.find_first_of(".?!", start), text.size());
            const std::string sentence = text.substr(start, end - start);
            EXPECT_FALSE(sentence.find("Sternenstaub") != std::string::npos && std::regex_search(sentence, shortWord))
                << key << ": " << sentence;
            start = end + 1;
        }
    }
}

// A referral code broken over two lines cannot be read out to a friend.
TEST_F(NamesAgree, TheReferralNoticeGivesTheCodeALineOfItsOwn) {
    inEveryLanguage([] {
        EXPECT_THAT(LocalizationManager::msg("referral_instructions", {"123 456 789"}),
                    testing::EndsWith("\n123 456 789"));
    });
}

// The raid screen shows the medals of a win with every star, which fewer stars scale down: its label says so.
TEST_F(NamesAgree, TheRaidScreensWinMedalsSayForHowManyStars) {
    constexpr int kEveryStar = 3;
    constexpr int kMedals = 40;
    ASSERT_EQ(medals::withStars(kMedals, kEveryStar), kMedals) << "the screen's figure is a three-star win's";
    ASSERT_LT(medals::withStars(kMedals, kEveryStar - 1), kMedals);
    inEveryLanguage([] {
        EXPECT_THAT(LocalizationManager::msg("pvp_medals_win"), testing::HasSubstr(std::to_string(kEveryStar)));
    });
}

// The battle style button shows the style that the battles are fought in, and a tap moves it on. A bare style name
// reads as the action, so that a player taps "Auto battle" to turn it on and gets the next style: each face names
// itself the mode, in the same words.
TEST_F(NamesAgree, TheBattleStyleButtonSaysThatItShowsTheModeAndNotWhatATapDoes) {
    inEveryLanguage([] {
        const std::vector<std::string> faces = {LocalizationManager::msg("battle_style_normal"),
                                                LocalizationManager::msg("battle_style_auto"),
                                                LocalizationManager::msg("battle_style_total")};
        const std::size_t colon = faces[0].find(':');
        ASSERT_NE(colon, std::string::npos) << faces[0];
        const std::string mode = withoutColon(faces[0].substr(0, colon + 1));
        EXPECT_FALSE(mode.empty());
        for (const std::string& face : faces) EXPECT_THAT(face, testing::StartsWith(faces[0].substr(0, colon + 1)));
    });
}

}  // namespace
}  // namespace driftkin
