// The texts that the game ships: every language has every text of English.

#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "generated/localization.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "pack/common/Node.h"
#include "pack/data/Texts.h"
#include "platform/core/Unicode.h"
#include "wire/Rarities.h"

namespace driftkin::pack {
namespace {

/// The shipped texts, as the packer reads them from their files.
Texts shippedTexts() {
    const std::filesystem::path folder = std::filesystem::path(DRIFTKIN_SOURCE_DIR) / "content/text";
    Problems problems;
    Texts texts;
    texts.load(folder, problems);
    return texts;
}

/// The rarities are named in the current language, as the game names them once it has loaded its data in it.
void nameRarities() {
    MonsterRarityManager::s_RarityNamesInOrder.clear();
    for (const char* key : rarities::kNamesInOrder)
        MonsterRarityManager::s_RarityNamesInOrder.push_back(LocalizationManager::msg(key));
}

/// The game's texts are the shipped ones.
void useShippedTexts() {
    GlobalDataManager::setData(LocalizationManager::kMessagesKey, shippedTexts().messages());
    LocalizationManager::init();
}

TEST(ShippedTexts, EveryLanguageHasEveryTextSoThatNothingIsFilledFromEnglish) {
    const std::filesystem::path folder = std::filesystem::path(DRIFTKIN_SOURCE_DIR) / "content/text";
    Problems problems;
    Texts texts;
    texts.load(folder, problems);
    texts.takeBuiltIn(folder, problems);
    texts.checkAgreement(folder, problems);
    EXPECT_THAT(problems.messages(), testing::IsEmpty());

    constexpr std::array<const char*, LocalizationManager::kLanguageMax> kCodes{"en", "fr", "it", "de",
                                                                                "es", "ru", "pt"};
    std::vector<std::string> missing;
    for (const auto& [key, message] : texts.all()) {
        if (texts.isOwnForm(key)) continue;
        for (int language = LocalizationManager::kLanguageFirst + 1; language < std::ssize(message); ++language) {
            if (message[language].empty()) missing.push_back(fmt::format("{}: {}", kCodes.at(language), key));
        }
    }
    EXPECT_EQ(texts.gaps(), 0u);
    EXPECT_THAT(missing, testing::IsEmpty());
}

TEST(ShippedTexts, ARarityAgreesWithTheNounThatItIsShownOn) {
    useShippedTexts();
    using L = LocalizationManager;
    using M = MonsterRarityManager;
    const struct {
        int language;
        std::string rarity;
        std::vector<std::pair<std::string, std::string>> onNouns;
    } cases[] = {
        {L::kLanguageFrench, "common", {{M::kBeastNoun, "Commune"}, {M::kEggNoun, "Commun"}}},
        {L::kLanguageFrench,
         "common",
         {{M::kRuneNoun, "Commune"}, {M::kTalismanNoun, "Commun"}, {M::kRecipeNoun, "Commune"}}},
        {L::kLanguageFrench, "uncommon", {{M::kBeastNoun, "Peu commune"}, {M::kEggNoun, "Peu commun"}}},
        {L::kLanguageSpanish, "rare", {{M::kBeastNoun, "Rara"}, {M::kEggNoun, "Raro"}}},
        {L::kLanguageSpanish,
         "legendary",
         {{M::kRuneNoun, "Legendaria"}, {M::kTalismanNoun, "Legendario"}, {M::kRecipeNoun, "Legendaria"}}},
        {L::kLanguageItalian, "legendary", {{M::kBeastNoun, "Leggendaria"}, {M::kEggNoun, "Leggendario"}}},
        {L::kLanguageItalian,
         "epic",
         {{M::kRuneNoun, "Epica"}, {M::kTalismanNoun, "Epico"}, {M::kRecipeNoun, "Epica"}}},
        {L::kLanguagePortugese, "epic", {{M::kBeastNoun, "Épica"}, {M::kEggNoun, "Épico"}}},
        {L::kLanguagePortugese, "rare", {{M::kRuneNoun, "Rara"}, {M::kTalismanNoun, "Raro"}, {M::kRecipeNoun, "Rara"}}},
        {L::kLanguageRussian, "common", {{M::kBeastNoun, "Обычный"}, {M::kEggNoun, "Обычное"}}},
        {L::kLanguageRussian,
         "rare",
         {{M::kRuneNoun, "Редкая"}, {M::kTalismanNoun, "Редкий"}, {M::kRecipeNoun, "Редкий"}}},
        {L::kLanguageRussian, "elite", {{M::kRarityNoun, "Элитная"}}},
        // After a count the word takes the genitive plural, mid-sentence: "шесть элитных зверей".
        {L::kLanguageRussian, "elite", {{M::kCountedBeastsNoun, "элитных"}}},
        {L::kLanguageRussian, "common", {{M::kCountedBeastsNoun, "обычных"}}},
        {L::kLanguageFrench, "common", {{M::kCountedBeastsNoun, "Commune"}}},
        {L::kLanguageGerman, "rare", {{M::kCountedBeastsNoun, "Selten"}}},
        {L::kLanguageFrench, "common", {{M::kRarityNoun, "Commune"}}},
    };
    for (const auto& each : cases) {
        L::setLanguage(each.language);
        for (const auto& [noun, expected] : each.onNouns)
            EXPECT_EQ(L::msgForGender(each.rarity, noun), expected) << each.language << " " << noun;
    }
    L::setLanguage(L::kLanguageEnglish);
}

// A notice that names a thing by its rarity says it in a phrase of the language ("New Rare Recipe!"), not as a label
// and its value ("New recipe: Rare!", "New recipe (Rare)!", "Neues Rezept der Seltenheit „Selten“!"); it says that the
// recipe is new, and each rarity gives its own sentence, in which the rarity stands as the adjective it is.
TEST(ShippedTexts, TheNewRecipeNoticeNamesItsRarityInAPhraseNotAsALabel) {
    useShippedTexts();
    using L = LocalizationManager;
    // The word "new", in the form that agrees with the word for recipe.
    const std::array<const char*, L::kLanguageMax> kNew{"New", "Nouvelle", "Nuova", "Neues", "Nueva", "Новый", "Nova"};
    for (int language = L::kLanguageFirst; language < L::kLanguageMax; ++language) {
        L::setLanguage(language);
        nameRarities();
        std::set<std::string> titles;
        for (const char* rarity : rarities::kNamesInOrder) {
            const std::string name = L::msg(rarity);
            const std::string title =
                MonsterRarityManager::sentenceNaming("talisman_new_recipe", name, MonsterRarityManager::kRecipeNoun);
            titles.insert(title);
            EXPECT_THAT(title, testing::HasSubstr(kNew.at(language))) << language;
            for (const char* labelled : {": ", "(", "„", "«", "\"", "%"})
                EXPECT_THAT(title, testing::Not(testing::HasSubstr(labelled))) << title;
            // Written as an adjective, the rarity is not the label with its capital after the first word.
            if (language != L::kLanguageEnglish)
                EXPECT_THAT(title.substr(title.find(' ')), testing::Not(testing::HasSubstr(" " + name + " "))) << title;
        }
        EXPECT_EQ(titles.size(), rarities::kNamesInOrder.size()) << language;
    }
    L::setLanguage(L::kLanguageEnglish);
}

// Texts as a reader of each language reads them: a rarity or a currency inside a sentence in the case that the
// language writes there, idioms of the language, and labels that say which way a figure goes.
TEST(ShippedTexts, TextsReadAsTheirLanguageWritesThemMidSentence) {
    useShippedTexts();
    using L = LocalizationManager;
    const auto recipeTitle = [](const char* rarity) {
        nameRarities();
        return MonsterRarityManager::sentenceNaming("talisman_new_recipe", L::msg(rarity),
                                                    MonsterRarityManager::kRecipeNoun);
    };
    const auto counted = [](const char* key, int count) {
        return std::to_string(count) + " " + L::msgForCount(key, count);
    };
    const struct {
        int language;
        std::function<std::string()> text;
        std::string expected;
    } cases[] = {
        {L::kLanguageFrench, [&] { return recipeTitle("common"); }, "Nouvelle recette commune\u00a0!"},
        {L::kLanguageFrench, [&] { return recipeTitle("elite"); }, "Nouvelle recette d'élite\u00a0!"},
        {L::kLanguageItalian, [&] { return recipeTitle("elite"); }, "Nuova ricetta d'élite!"},
        {L::kLanguageSpanish, [&] { return recipeTitle("common"); }, "¡Nueva receta común!"},
        {L::kLanguageRussian, [&] { return recipeTitle("rare"); }, "Новый редкий рецепт!"},
        {L::kLanguageEnglish, [&] { return recipeTitle("common"); }, "New Common Recipe!"},
        {L::kLanguageGerman, [&] { return recipeTitle("rare"); }, "Neues seltenes Rezept!"},
        {L::kLanguageGerman, [&] { return recipeTitle("elite"); }, "Neues Elite-Rezept!"},
        {L::kLanguageFrench, [&] { return counted("cosmicdust", 200); }, "200 poussières cosmiques"},
        {L::kLanguageFrench, [&] { return counted("currency", 500); }, "500 lunar"},
        {L::kLanguageFrench, [&] { return counted("fuel", 5); }, "5 carburant"},
        {L::kLanguageFrench, [] { return L::msg("battle_log_medals_then"); }, "à ce moment-là"},
        {L::kLanguageFrench, [] { return L::msg("tournament_rarity_elite"); }, "Tournoi d'élite"},
        {L::kLanguageFrench, [] { return L::msg("trials_common"); }, "Épreuves communes"},
        {L::kLanguageItalian, [] { return L::msg("tournament_rarity_rare"); }, "Torneo raro"},
        {L::kLanguageEnglish, [] { return L::msg("set_player_name_rules"); }, "2 to 16 letters, digits or spaces."},
        // A slot's stat in brackets names what the crystal passes on, after the crystal.
        {L::kLanguageFrench, [] { return L::msg("talisman_elemental_slot", {"FLAMME", "ATTAQUE", 65}); },
         "Transmet 65\u00a0% d'un cristal FLAMME (ATTAQUE)."},
        // The booster's question names it as the store and the island do.
        {L::kLanguageEnglish, [] { return L::msg("quantum_title"); }, "Lunar Booster"},
        {L::kLanguageFrench, [] { return L::msg("quantum_title"); }, "Booster de lunar"},
        // The raid screen's figure is what a lost raid takes away, not what it earns.
        {L::kLanguageEnglish, [] { return L::msg("pvp_medals_lose"); }, "A loss costs"},
        {L::kLanguageFrench, [] { return L::msg("pvp_medals_lose"); }, "Une défaite coûte"},
        {L::kLanguageGerman, [] { return L::msg("pvp_medals_lose"); }, "Niederlage kostet"},
        // An open alliance is joined at once, and a private one asked.
        {L::kLanguageGerman, [] { return L::msg("alliance_join"); }, "Beitreten"},
        {L::kLanguageGerman, [] { return L::msg("alliance_join_ask"); }, "Anfragen"},
    };
    for (const auto& each : cases) {
        L::setLanguage(each.language);
        EXPECT_EQ(each.text(), each.expected) << each.language;
    }
    L::setLanguage(L::kLanguageEnglish);
}

// The words that the game writes after an amount ("200 Cosmic Dust", a reward chip, a store pack, a mission's reward)
// are titles where they stand alone ("Poussière cosmique"). A language that writes a noun in lower case inside a
// phrase gives each a form for every count that it tells apart, so that no chip reads "200 Polvere cosmica". German
// writes every noun with a capital, and English counts them as it names them.
TEST(ShippedTexts, AWordWrittenAfterAnAmountHasAFormForEveryCountOfItsLanguage) {
    const Texts texts = shippedTexts();
    using L = LocalizationManager;
    const std::vector<std::string> counted{"currency",   "currency2", "token", "loot_item_497_name",
                                           "cosmicdust", "xp",        "fuel"};
    std::vector<std::string> missing;
    for (const int language :
         {L::kLanguageFrench, L::kLanguageItalian, L::kLanguageSpanish, L::kLanguageRussian, L::kLanguagePortugese}) {
        for (const std::string& key : counted) {
            const std::string& title = texts.all().at(key).at(language);
            // An abbreviation such as "XP" is the same after any count.
            if (title == unicode::toUpper(title)) continue;
            for (const std::string& suffix : L::countSuffixes(language)) {
                const auto form = texts.all().find(key + suffix);
                if (form == texts.all().end() || form->second.at(language).empty())
                    missing.push_back(fmt::format("{} in language {}", key + suffix, language));
            }
        }
    }
    EXPECT_THAT(missing, testing::IsEmpty());
}

// One thing has one word in each language's file: a player who hides another in the chat reads the same word on the
// option, on the hidden player's line and beside the name; the space ship is the same ship in every text.
TEST(ShippedTexts, EachLanguageCallsOneThingByOneWordThroughout) {
    const Texts texts = shippedTexts();
    using L = LocalizationManager;
    const struct {
        int language;
        const char* thing;
        const char* word;
        std::vector<const char*> keys;
        const char* otherWord;
    } cases[] = {
        {L::kLanguageEnglish, "mute", "mute", {"chat_option_mute", "mute_player", "muted_player"}, nullptr},
        {L::kLanguageFrench, "mute", "masqu", {"chat_option_mute", "mute_player", "muted_player"}, "muet"},
        {L::kLanguageGerman, "mute", "stumm", {"chat_option_mute", "mute_player", "muted_player"}, "ausgeblend"},
        {L::kLanguageItalian, "mute", "silenzia", {"chat_option_mute", "mute_player", "muted_player"}, nullptr},
        {L::kLanguageSpanish, "mute", "silencia", {"chat_option_mute", "mute_player", "muted_player"}, nullptr},
        {L::kLanguagePortugese, "mute", "silencia", {"chat_option_mute", "mute_player", "muted_player"}, nullptr},
        {L::kLanguageRussian, "mute", "скры", {"chat_option_mute", "mute_player", "muted_player"}, "без звука"},
        {L::kLanguageRussian, "ship", "звездол", {"building_space_ship", "mission_13_title"}, "корабл"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(fmt::format("{} in language {}", each.thing, each.language));
        for (const char* key : each.keys)
            EXPECT_THAT(unicode::toLower(texts.all().at(key).at(each.language)), testing::HasSubstr(each.word)) << key;
        if (!each.otherWord) continue;
        std::vector<std::string> other;
        for (const auto& [key, message] : texts.all()) {
            if (unicode::toLower(message.at(each.language)).find(each.otherWord) != std::string::npos)
                other.push_back(key + ": " + message.at(each.language));
        }
        EXPECT_THAT(other, testing::IsEmpty());
    }
}

// French sets a no-break space before the marks of two parts (: ; ! ? ») and after «, so that a mark never touches
// its word nor begins a line. That holds also for the texts that the game carries for the time before its data
// arrives, the daily news and the help page. A run of marks ("?!", "???") takes one space, and the support notice's
// "(pid: #playerId)" is a code.
TEST(ShippedTexts, FrenchSetsANoBreakSpaceBeforeEachMarkOfTwoParts) {
    const Texts texts = shippedTexts();
    const std::string noBreak = "\u00a0";
    std::vector<std::string> wrong;
    const auto check = [&](const std::string& key, std::string text) {
        for (std::size_t at = text.find("(pid: "); at != std::string::npos; at = text.find("(pid: ")) text.erase(at, 5);
        // A mark that stands alone, such as the "???" of a beast not yet known, has no word to keep apart.
        if (text.find_first_not_of("?!") == std::string::npos) return;
        for (std::size_t at = 0; at < text.size(); ++at) {
            const bool mark =
                std::string_view(":;!?").find(text[at]) != std::string_view::npos || text.compare(at, 2, "»") == 0;
            const bool opening = text.compare(at, 2, "«") == 0;
            if (!mark && !opening) continue;
            const bool spaced =
                opening ? text.compare(at + 2, 2, noBreak) == 0
                        : (at >= 2 && text.compare(at - 2, 2, noBreak) == 0) ||
                              (at >= 1 && std::string_view("!?").find(text[at - 1]) != std::string_view::npos);
            if (!spaced) {
                wrong.push_back(fmt::format("{}: {}", key, text));
                break;
            }
        }
    };
    for (const auto& [key, message] : texts.all()) check(key, message.at(LocalizationManager::kLanguageFrench));
    for (const auto& message : localization::messages())
        check(message.name, message.texts.at(LocalizationManager::kLanguageFrench));
    // The daily news and the help page that the server serves are read in French too.
    const auto load = [](const char* file) {
        std::ifstream source(std::filesystem::path(DRIFTKIN_SOURCE_DIR) / "content" / file);
        return Node::parse(std::string{std::istreambuf_iterator<char>(source), {}}, file);
    };
    const Node news = load("news.yaml");
    for (const Node& panel : news["panels"].items()) check("news", panel.text("f", ""));
    const Node pages = load("server/help.yaml");
    const Node& help = pages["fr"];
    check("help", help.text("title", ""));
    for (const Node& section : help["sections"].items()) {
        for (const char* field : {"heading", "text", "contact"}) check("help", section.text(field, ""));
    }
    EXPECT_THAT(wrong, testing::IsEmpty());
}

// A hint that tells the player which button to tap names the button by its own label, in the quotes of the language,
// so that the label reads as a name and not as a word of the sentence ("Tocca Stiva"). The question before cancelling
// an upgrade or a repair puts the building's name in quotes after a word for building, so that the name needs no
// article or elision of its own ("l'amélioration de Habitat").
TEST(ShippedTexts, AButtonOrBuildingNamedInASentenceStandsInTheQuotesOfItsLanguage) {
    const Texts texts = shippedTexts();
    using L = LocalizationManager;
    const struct {
        int language;
        const char* open;
        const char* close;
    } quotes[] = {
        {L::kLanguageFrench, "«\u00a0", "\u00a0»"},
        {L::kLanguageItalian, "«", "»"},
        {L::kLanguageSpanish, "«", "»"},
        {L::kLanguageRussian, "«", "»"},
        {L::kLanguagePortugese, "“", "”"},
    };
    const std::pair<const char*, const char*> hints[] = {
        {"tutorial_egg_in_cargo", "hud_cargo"},
        {"tutorial_to_campaign_through_cargo", "hud_cargo"},
        {"tutorial_to_battle_through_cargo", "hud_cargo"},
        {"tutorial_dialog_crystalize_low_beast_message", "button_crystallize"},
        {"battle_log_empty_offense", "campaign_raid"},
        {"infodialog_58_info", nullptr},
        {"infodialog_71_info", nullptr},
        {"repair_cancel_desc", nullptr},
    };
    std::vector<std::string> unquoted;
    for (const auto& [language, open, close] : quotes) {
        for (const auto& [hint, button] : hints) {
            const std::string& text = texts.all().at(hint).at(language);
            const std::string name = button ? texts.all().at(button).at(language) : "%1";
            const std::string label = std::string(open) + name + close;
            if (text.find(label) == std::string::npos)
                unquoted.push_back(fmt::format("{} in {}: {}", hint, language, text));
        }
    }
    EXPECT_THAT(unquoted, testing::IsEmpty());
}

// The tournament sign-up introduction opens for every event at once, so it names no rarity; it says that each
// tournament takes one rarity and that the six beasts are of that one, as the sign-up page and its refusal do. The
// misreadings are phrases that pointed the rarity at the keeper or at nothing.
TEST(ShippedTexts, TheSignUpIntroductionSaysThatTheBeastsAreOfTheTournamentsRarity) {
    const Texts texts = shippedTexts();
    const std::vector<std::string>& intro = texts.all().at("tutorial_dialog_tournament_signup_message");
    using L = LocalizationManager;
    const struct {
        int language;
        const char* misreading;
        const char* rarityStem;
    } cases[] = {
        {L::kLanguageEnglish, "of its rarity", "rarity"},    {L::kLanguageGerman, "in dessen seltenheit", "seltenheit"},
        {L::kLanguageFrench, "de sa rareté", "rareté"},      {L::kLanguageSpanish, "de su rareza", "rareza"},
        {L::kLanguageItalian, "della sua rarità", "rarità"}, {L::kLanguagePortugese, "da raridade dele", "raridade"},
        {L::kLanguageRussian, "его редкости", "редкост"},
    };
    for (const auto& each : cases) {
        const std::string text = unicode::toLower(intro.at(each.language));
        EXPECT_THAT(text, testing::Not(testing::HasSubstr(each.misreading)));
        // The word for rarity comes twice: once for the tournament's, once for the beasts'.
        const std::string stem = each.rarityStem;
        const auto first = text.find(stem);
        ASSERT_NE(first, std::string::npos) << text;
        EXPECT_NE(text.find(stem, first + stem.size()), std::string::npos) << text;
    }
}

// A bred egg takes neither parent's element nor one strong against them, so the tip and the mission that explain
// breeding must not promise a beast of either parent's element or kind. The rows are the readings that did.
TEST(ShippedTexts, TheBreedingTextsPromiseNoneOfTheParentsElements) {
    const Texts texts = shippedTexts();
    using L = LocalizationManager;
    const struct {
        const char* key;
        int language;
        const char* misreading;
    } cases[] = {
        {"tip_loading_breeding", L::kLanguageEnglish, "a beast of either"},
        {"tip_loading_breeding", L::kLanguageGerman, "des einen oder des anderen"},
        {"tip_loading_breeding", L::kLanguageFrench, "de l'un ou de l'autre"},
        {"tip_loading_breeding", L::kLanguageSpanish, "cualquiera de los dos"},
        {"tip_loading_breeding", L::kLanguageItalian, "dell'uno o dell'altro"},
        {"tip_loading_breeding", L::kLanguagePortugese, "qualquer um dos dois"},
        {"tip_loading_breeding", L::kLanguageRussian, "любой из них"},
        {"mission_174_more", L::kLanguageEnglish, "either parent's kind"},
        {"mission_174_more", L::kLanguageGerman, "von der Art eines Elternteils"},
        {"mission_174_more", L::kLanguageFrench, "de l'espèce de l'un ou de l'autre"},
        {"mission_174_more", L::kLanguageSpanish, "de la especie de cualquiera"},
        {"mission_174_more", L::kLanguageItalian, "della specie di uno dei due"},
        {"mission_174_more", L::kLanguagePortugese, "da espécie de qualquer um"},
        {"mission_174_more", L::kLanguageRussian, "вида любого из родителей"},
    };
    for (const auto& each : cases) {
        EXPECT_THAT(texts.all().at(each.key).at(each.language), testing::Not(testing::HasSubstr(each.misreading)))
            << each.key << " " << each.language;
    }
}

// The introduction of the first evolution rune comes whenever the first one reaches the player, and the beast card
// sells the runes that an evolution lacks, so the introduction may not say that the rune was found.
TEST(ShippedTexts, TheFirstRuneIntroductionDoesNotSayThatTheRuneWasFound) {
    const Texts texts = shippedTexts();
    using L = LocalizationManager;
    const struct {
        int language;
        const char* misreading;
    } cases[] = {
        {L::kLanguageEnglish, "found"},      {L::kLanguageGerman, "gefunden"}, {L::kLanguageFrench, "trouvé"},
        {L::kLanguageSpanish, "encontrado"}, {L::kLanguageItalian, "trovato"}, {L::kLanguagePortugese, "encontrou"},
        {L::kLanguageRussian, "нашли"},
    };
    for (const auto& each : cases) {
        EXPECT_THAT(texts.all().at("tutorial_dialog_first_rune_message").at(each.language),
                    testing::Not(testing::HasSubstr(each.misreading)))
            << each.language;
    }
}

// The equipping screen's introduction says what a talisman does: its wearer learns the talisman's skill, and the
// crystals set into it add to attack and defense. A new talisman's slots are empty, so wearing one alone changes no
// stat, and a beast wears only one.
TEST(ShippedTexts, TheEquippingIntroductionSaysThatATalismanTeachesItsSkillAndItsCrystalsAddToTheStats) {
    const Texts texts = shippedTexts();
    using L = LocalizationManager;
    const struct {
        int language;
        std::vector<const char*> said;
        const char* misreading;
    } cases[] = {
        {L::kLanguageEnglish, {"skill", "crystals", "attack", "one talisman"}, "raise its stats"},
        {L::kLanguageGerman, {"Fähigkeit", "Kristalle", "Angriff", "einen Talisman"}, "Werte zu steigern"},
        {L::kLanguageFrench, {"talent", "cristaux", "attaque", "un seul talisman"}, "améliorer ses stats"},
        {L::kLanguageSpanish, {"habilidad", "cristales", "ataque", "un solo talismán"}, "mejorar sus estadísticas"},
        {L::kLanguageItalian, {"abilità", "cristalli", "attacco", "un solo talismano"}, "migliorarne le statistiche"},
        {L::kLanguagePortugese, {"habilidade", "cristais", "ataque", "um só talismã"}, "aumentar os atributos"},
        {L::kLanguageRussian, {"навык", "кристаллы", "атаку", "один талисман"}, "улучшить его характеристики"},
    };
    for (const auto& each : cases) {
        const std::string& text = texts.all().at("tutorial_dialog_talisman_equip_message").at(each.language);
        for (const char* word : each.said) EXPECT_THAT(text, testing::HasSubstr(word)) << each.language;
        EXPECT_THAT(text, testing::Not(testing::HasSubstr(each.misreading))) << each.language;
    }
}

// A species has one description, and its page shows it for every form, the last as well as the first; so none calls
// the beast a young one. The words are each language's for a young beast or a little one, as a description would use
// them of the beast itself.
TEST(ShippedTexts, ASpeciesDescriptionFitsEveryFormAndCallsNoneOfThemYoung) {
    const Texts texts = shippedTexts();
    using L = LocalizationManager;
    const std::map<int, std::vector<std::string>> youngWords{
        {L::kLanguageEnglish, {"cub", "little", "baby", "tiny"}},
        {L::kLanguageFrench, {"un petit ", "bébé", "ourson"}},
        {L::kLanguageGerman, {"junges", "baby", "winzig"}},
        {L::kLanguageSpanish, {"cachorro", "bebé", "pequeñín"}},
        {L::kLanguageItalian, {"cucciolo", "piccolino", "bebè"}},
        {L::kLanguagePortugese, {"filhote", "bebê", "pequenino"}},
        {L::kLanguageRussian, {"малыш", "детёныш", "крошка"}},
    };
    std::vector<std::string> young;
    for (const auto& [key, message] : texts.all()) {
        if (!key.starts_with("beast_") || !key.ends_with("_info")) continue;
        for (const auto& [language, words] : youngWords) {
            const std::string text = unicode::toLower(message.at(language));
            for (const std::string& word : words) {
                if (text.find(word) != std::string::npos)
                    young.push_back(fmt::format("{} ({}): {}", key, language, word));
            }
        }
    }
    EXPECT_THAT(young, testing::IsEmpty());
}

// A locked planet's card asks the player to beat the planet named under it first; a word for a lost battle there
// says something else.
TEST(ShippedTexts, TheLockedPlanetsCardAsksToBeatTheRequiredPlanetNotToLoseToIt) {
    const Texts texts = shippedTexts();
    const std::vector<std::string>& ask = texts.all().at("campaign_lock_defeat");
    const std::vector<std::string>& lost = texts.all().at("battle_defeat");
    for (std::size_t language = LocalizationManager::kLanguageFirst + 1; language < ask.size(); ++language) {
        EXPECT_EQ(unicode::toLower(ask[language]).find(unicode::toLower(lost[language])), std::string::npos)
            << ask[language] << " names a lost battle, " << lost[language];
    }
}

// The end of a battle shows its defeat line and its level advice to a party whose beasts may all stand at their top
// level already, so neither may send the player to train them: each says what holds for every party it meets.
TEST(ShippedTexts, TheDefeatAndTheLevelAdviceAskNothingThatAPartyAtItsTopLevelCannotDo) {
    const Texts texts = shippedTexts();
    const std::vector<std::string>& train = texts.all().at("button_train");
    for (const char* key : {"battle_defeat_info", "conditionaltip_higher_level_beasts"}) {
        const std::vector<std::string>& said = texts.all().at(key);
        for (std::size_t language = LocalizationManager::kLanguageFirst; language < said.size(); ++language) {
            // The verb's stem, as its imperative and its noun begin too ("Train", "Trainiere", "Тренируйте").
            const std::string stem = unicode::substr(unicode::toLower(train.at(language)), 0, 5);
            EXPECT_EQ(unicode::toLower(said[language]).find(stem), std::string::npos)
                << key << " (" << language << "): " << said[language];
        }
    }
}

// Where a language writes a space between a number and its percent sign, the space is a no-break one: an ordinary
// space lets a line end at "15" and the next begin with "%.". A space before a placeholder ("%1") may break.
TEST(ShippedTexts, APercentSignStaysOnTheLineOfItsNumber) {
    const Texts texts = shippedTexts();
    std::vector<std::string> breakable;
    for (const auto& [key, message] : texts.all()) {
        for (const std::string& text : message) {
            for (std::size_t at = text.find(" %"); at != std::string::npos; at = text.find(" %", at + 1)) {
                const bool placeholder = at + 2 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 2]));
                if (!placeholder) breakable.push_back(fmt::format("{}: {}", key, text));
            }
        }
    }
    EXPECT_THAT(breakable, testing::IsEmpty());
}

/// Whether a language sets a unit or the percent sign apart from its number, by a no-break space.
bool setsASignApart(int language) {
    using L = LocalizationManager;
    return language == L::kLanguageGerman || language == L::kLanguageFrench || language == L::kLanguageSpanish ||
           language == L::kLanguageRussian;
}

// A duration, a percentage that the game works out and a message just sent, as each language's readers write them:
// "1 Min. 59 s" and "62 %" in German, where a countdown keeps its two digits, and "just now" rather than "0 s ago".
TEST(ShippedTexts, DurationsPercentagesAndJustNowReadAsEachLanguageWritesThem) {
    useShippedTexts();
    using L = LocalizationManager;
    const struct {
        int language;
        std::string allUnits;
        std::string twoUnits;
        std::string justNow;
    } cases[] = {
        {L::kLanguageEnglish, "01d 01h 01m 01s", "02h 00m", "just now"},
        {L::kLanguageGerman, "01\u00a0Tg. 01\u00a0Std. 01\u00a0Min. 01\u00a0s", "02\u00a0Std. 00\u00a0Min.",
         "gerade eben"},
        {L::kLanguageFrench, "01\u00a0j 01\u00a0h 01\u00a0min 01\u00a0s", "02\u00a0h 00\u00a0min", "à l'instant"},
        {L::kLanguageItalian, "01\u00a0g 01\u00a0h 01\u00a0min 01\u00a0s", "02\u00a0h 00\u00a0min", "proprio ora"},
        {L::kLanguageSpanish, "01\u00a0d 01\u00a0h 01\u00a0min 01\u00a0s", "02\u00a0h 00\u00a0min", "Ahora mismo"},
        {L::kLanguageRussian, "01\u00a0д 01\u00a0ч 01\u00a0мин 01\u00a0с", "02\u00a0ч 00\u00a0мин", "только что"},
        {L::kLanguagePortugese, "01\u00a0d 01\u00a0h 01\u00a0min 01\u00a0s", "02\u00a0h 00\u00a0min", "Agora mesmo"},
    };
    constexpr double kDayHourMinuteSecond = 86400 + 3600 + 60 + 1;
    for (const auto& each : cases) {
        L::setLanguage(each.language);
        TimeManager::postInit();
        EXPECT_EQ(TimeManager::secsToString(kDayHourMinuteSecond), each.allUnits) << each.language;
        EXPECT_EQ(TimeManager::secsToString(7200, 2), each.twoUnits) << each.language;
        EXPECT_EQ(L::percentText(62), setsASignApart(each.language) ? "62\u00a0%" : "62%") << each.language;
        for (const int seconds : {0, 59})
            EXPECT_EQ(L::msg("chat_time_ago_seconds", {seconds}), each.justNow) << each.language << " " << seconds;
    }
    L::setLanguage(L::kLanguageEnglish);
}

// A percentage written in a text reads as one that the game works out: "Gibt 65 % weiter" beside "62 %".
TEST(ShippedTexts, ATextsPercentSignStandsAsItsLanguageSetsIt) {
    const Texts texts = shippedTexts();
    const std::string noBreak = "\u00a0";
    std::vector<std::string> unlike;
    for (const auto& [key, message] : texts.all()) {
        for (int language = LocalizationManager::kLanguageFirst; language < std::ssize(message); ++language) {
            const std::string& text = message[language];
            for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
                const auto digitAt = [&](std::size_t i) {
                    return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
                };
                if (digitAt(at + 1) || at == 0) continue;  // a placeholder, or no number before it
                const bool against = digitAt(at - 1);
                const bool apart = at > noBreak.size() &&
                                   text.compare(at - noBreak.size(), noBreak.size(), noBreak) == 0 &&
                                   digitAt(at - noBreak.size() - 1);
                if ((against && setsASignApart(language)) || (apart && !setsASignApart(language)))
                    unlike.push_back(fmt::format("{} ({}): {}", key, language, text));
            }
        }
    }
    EXPECT_THAT(unlike, testing::IsEmpty());
}

// English words that none of the other languages uses. A text of another language that holds one has an English phrase
// left in it: "Home sweet home" for a mission's title.
constexpr std::array<std::string_view, 8> kEnglishOnlyWords{"the",  "your", "you",   "and",
                                                            "with", "home", "sweet", "please"};

/// The lower-case words of a text, split at every character that is not a letter of the Latin alphabet.
std::vector<std::string> latinWords(const std::string& text) {
    std::vector<std::string> words(1);
    for (const char c : text) {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!words.back().empty()) {
            words.emplace_back();
        }
    }
    return words;
}

/// Texts that name something of the game's own world, which keep their English form in every language.
bool isAName(const std::string& key) {
    for (const std::string_view prefix :
         {"beast_", "campaign_planet_", "campaign_battle_", "campaign_boss_", "challenge_planet_", "faq_url"}) {
        if (key.starts_with(prefix)) return true;
    }
    return false;
}

/// The keys that the layouts show as a title, a button's or a tab's word, a badge or a label.
const std::set<std::string>& keysOfTheLayouts() {
    static const std::set<std::string> keys = [] {
        static const std::regex shown(
            R"re(\b(?:badge|button|label|title|tab|onLabel|offLabel|window|screen|text|optionToggle)\s*:\s*"?([a-z][a-z0-9_]+)"?)re");
        std::set<std::string> found;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(DRIFTKIN_SOURCE_DIR) / "content/ui")) {
            if (entry.path().extension() != ".yaml") continue;
            std::ifstream file(entry.path());
            const std::string source{std::istreambuf_iterator<char>(file), {}};
            for (auto match = std::sregex_iterator(source.begin(), source.end(), shown);
                 match != std::sregex_iterator(); ++match)
                found.insert((*match)[1].str());
        }
        return found;
    }();
    return keys;
}

/// A title, label, button, badge, skill or menu entry: a few words that read alike in English and another language
/// only when the language has them too.
bool isATitleOrLabel(const std::string& key) {
    for (const std::string_view prefix : {"button_", "hud_", "options_", "tilebar_", "skill_", "lunar_boost_"}) {
        if (key.starts_with(prefix)) return true;
    }
    return key.ends_with("_title") || key.ends_with("_label") || keysOfTheLayouts().contains(key);
}

TEST(ShippedTexts, NoOtherLanguageLeavesATitleOrAPhraseInEnglish) {
    // The titles and labels that each language writes as English does, because they are its own words too.
    const std::map<std::string, std::set<std::string>> kSharedWords{
        {"fr",
         {"Alliance", "Alliances", "Boost", "Champion", "Chat", "Constellation", "Fusion", "Lieutenant", "Mission",
          "Missions", "Options", "Patience", "Raid", "Riposte", "Runes", "Siphon", "Talisman", "Talismans"}},
        {"it", {"Arena", "Boost", "Chat", "Info", "Motto", "Raid"}},
        {"de",
         {"Arena", "Boost", "Champion", "Chat", "Filter", "Fusion", "Info", "Mission", "Motto", "Name", "Riposte",
          "Talisman", "Veteran"}},
        {"es", {"Arena", "Chat", "Conductor", "Info"}},
        {"ru", {}},
        {"pt", {"Arena", "Chat", "Info", "Rankings", "Tremor"}},
    };
    constexpr std::array<const char*, LocalizationManager::kLanguageMax> kCodes{"en", "fr", "it", "de",
                                                                                "es", "ru", "pt"};
    const Texts texts = shippedTexts();
    std::vector<std::string> english;
    for (const auto& [key, message] : texts.all()) {
        if (isAName(key) || texts.isOwnForm(key) || message.empty()) continue;
        for (int language = LocalizationManager::kLanguageFirst + 1; language < std::ssize(message); ++language) {
            const std::string& text = message[language];
            const char* code = kCodes.at(language);
            const std::vector<std::string> words = latinWords(text);
            // "OK" and a blank are no words of any one language.
            const bool hasAWord = std::ranges::any_of(words, [](const std::string& word) { return word.size() > 2; });
            const bool sameAsEnglish = text == message.front() && isATitleOrLabel(key) && hasAWord;
            if (sameAsEnglish && !kSharedWords.at(code).contains(text)) {
                english.push_back(fmt::format("{}: {}: \"{}\" as in English", code, key, text));
            }
            std::set<std::string> englishWords;
            for (const std::string& word : words) {
                if (std::ranges::find(kEnglishOnlyWords, word) != kEnglishOnlyWords.end()) englishWords.insert(word);
            }
            for (const std::string& word : englishWords)
                english.push_back(fmt::format("{}: {}: \"{}\" has the English \"{}\"", code, key, text, word));
        }
    }
    EXPECT_THAT(english, testing::IsEmpty());
}

// The friends list's gift-upgrade button opens the store at the upgrade, so it reads as buying, not as gifts waiting.
// The crystallizer warns about any beast among the player's ten strongest, which is every beast of a player who owns
// fewer than ten: the warning says only what holds then too. The stargem question names no item in any language.
TEST(ShippedTexts, TheStoreAndCrystallizerQuestionsSayWhatHolds) {
    const Texts texts = shippedTexts();
    using L = LocalizationManager;
    const struct {
        const char* key;
        int language;
        const char* needed;      // null when nothing in particular must be said
        const char* misreading;  // null when nothing in particular must be left out
    } cases[] = {
        {"friends_gift_upgrade", L::kLanguageEnglish, "Buy", nullptr},
        {"friends_gift_upgrade", L::kLanguageGerman, "kaufen", nullptr},
        {"friends_gift_upgrade", L::kLanguageFrench, "Acheter", nullptr},
        {"friends_gift_upgrade", L::kLanguageSpanish, "Comprar", nullptr},
        {"friends_gift_upgrade", L::kLanguageItalian, "Compra", nullptr},
        {"friends_gift_upgrade", L::kLanguagePortugese, "Comprar", nullptr},
        {"friends_gift_upgrade", L::kLanguageRussian, "Купить", nullptr},
        {"tutorial_dialog_119_desc", L::kLanguageEnglish, nullptr, "ten"},
        {"tutorial_dialog_119_desc", L::kLanguageGerman, nullptr, "zehn"},
        {"tutorial_dialog_119_desc", L::kLanguageFrench, nullptr, "dix"},
        {"tutorial_dialog_119_desc", L::kLanguageSpanish, nullptr, "diez"},
        {"tutorial_dialog_119_desc", L::kLanguageItalian, nullptr, "dieci"},
        {"tutorial_dialog_119_desc", L::kLanguagePortugese, nullptr, "dez"},
        {"tutorial_dialog_119_desc", L::kLanguageRussian, nullptr, "десят"},
        {"infodialog_51_info", L::kLanguageGerman, "Für %1 Sternjuwelen kaufen?", "Das "},
        {"infodialog_51_info_one", L::kLanguageGerman, "Für %1 Sternjuwel kaufen?", "Das "},
        {"tutorial_dialog_daily_bonus_message", L::kLanguageGerman, "Öffne ihn, um ihn abzuholen.", nullptr},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(fmt::format("{} in language {}", each.key, each.language));
        const std::string& text = texts.all().at(each.key).at(each.language);
        if (each.needed) EXPECT_THAT(text, testing::HasSubstr(each.needed));
        if (each.misreading) EXPECT_THAT(text, testing::Not(testing::HasSubstr(each.misreading)));
    }
}
}  // namespace
}  // namespace driftkin::pack
