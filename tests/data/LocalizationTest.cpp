/*
 * Checks how stored messages turn into shown text: keys are cleaned, the player's language is
 * chosen, and values, variables and nested messages are filled in. Most tests begin with
 * loadTexts, which stores a table and runs init, and then add texts for several languages with
 * insert or insertTagObject. The language and the texts are static state shared by whatever runs
 * in the process, so tests set the language they need. The tests of the built-in messages skip
 * loadTexts, because init ends the use of those messages.
 */
#include <sstream>

#include "data/DataFixtures.h"
#include "game/Globals.h"
#include "platform/codec/XmlNode.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/services/NativeAlert.h"
#include "wire/GameTexts.h"

namespace driftkin::test {
namespace {

using Texts = LocalizationManager;

/// Gives a key its texts in the game's languages, in the order English, French, Italian, German, Spanish, Russian,
/// Portuguese.
void insert(const std::string& key, const std::vector<std::string>& texts) {
    // Each position in the list takes the letter at the same position in "efigsrp", so at most
    // seven texts may be passed. A shorter list leaves the later languages without a text.
    ValueMap fields;
    for (int language = 0; language < std::ssize(texts); ++language)
        fields.set(std::string(1, "efigsrp"[language]), texts[language]);
    Texts::insertTagObject(key, fields);
}

TEST(Localization, FillsInValuesVariablesAndNestedMessages) {
    Globals::playerID = 42;
    struct Case {
        std::string text;
        MsgOptions options;
        std::string expected;
    };
    // The level lies one map deeper than the pet and is negative, so the cases below can show that
    // nested fields are searched and that the sign is dropped: -7 shows as 7.
    const ValueMap beast{{"stats", ValueMap{{"level", -7}}}, {"pet", "Rex"}};
    // Values go in by number, each at the first place its mark is found: "%1 and %1" fills once,
    // and "%10" is read as "%1" followed by a 0. A number missing from the text or a null value
    // ends the filling, so "only %2" stays as it is. In the entity case, "&AMP;lt;" first becomes
    // "&lt;" and then "<", and blanks after a line break are dropped. A nested message gets the
    // global variables but not the caller's objects, hence "#pet of 42". A nested text that holds
    // an asterisk stays unresolved, an absent key loses its caret, and lowerCase wins over
    // upperCase.
    const std::vector<Case> cases{
        {"%2 of %1", {.vals = {3, 5}}, "5 of 3"},
        {"%1 and %1", {.vals = {7}}, "7 and %1"},
        {"only %2", {.vals = {1, 2}}, "only %2"},
        {"%1 %2 %3", {.vals = {"a", nullptr, "c"}}, "a %2 %3"},
        {"%10 %1", {.vals = {"x"}}, "x0 %1"},
        {"&AMP;lt;b#gt #quot&br;a#BR \t b", {}, "<b> \"\na\nb"},
        {"&lt;%1 #playerId", {.vals = {1}, .noValueReplacement = true}, "<%1 #playerId"},
        {"#PLAYERID, #(playerId)th #unknown #pet", {}, "42, 42th #unknown #pet"},
        {"é #(playerId", {}, "é 42"},
        {"#pet is #level", {.objects = listOf(ValueMap{}, beast)}, "Rex is 7"},
        {"#pet is #level", {.objects = listOf(beast), .ignoreFields = {"stats"}}, "Rex is #level"},
        {"^word, ^(word)s ^starred ^ ^absent!", {}, "moon, moons ^starred ^ absent!"},
        {"^with_pet", {.objects = listOf(beast)}, "#pet of 42"},
        {"привет ^word", {.upperCase = true}, "ПРИВЕТ MOON"},
        {"école DU soir", {.upperCaseFirst = true}, "École DU soir"},
        {"ABC", {.lowerCase = true, .upperCase = true}, "abc"},
    };
    loadTexts({{"word", "moon"}, {"starred", "a*b"}, {"with_pet", "#pet of #playerId"}});
    for (const Case& each : cases) {
        // Reuses one key, so each insertion has to replace the text of the case before it.
        Texts::insertTagObject("case", ValueMap{{"e", each.text}});
        EXPECT_EQ(Texts::msg("case", each.options), each.expected) << each.text;
    }
}

TEST(Localization, ANameStaysLiteral) {
    loadTexts({{"word", "moon"}, {"attack", "%1 took %2 from #pet ^word"}, {"by_key", "a ^%1"}});
    // Holds one of each kind of mark. Text that comes from a value or an object must not be
    // scanned again: otherwise the 5 would land on the "%2" inside the name, and "^word" would
    // turn into "moon".
    const std::string name = "^word #playerId %2 &lt;";
    EXPECT_EQ(Texts::msg("attack", {.vals = {name, 5}, .objects = listOf(ValueMap{{"pet", name}})}),
              name + " took 5 from " + name + " moon");
    // Here it is the text, not the value, that asks for a nested message.
    EXPECT_EQ(Texts::msg("by_key", {"word"}), "a moon");
}

TEST(Localization, AMessageThatNamesItselfEnds) {
    // A key that is already being expanded is left as written, and the comparison ignores case, as
    // "^Self" shows. What counts is the chain in progress and not every key seen so far: "twice"
    // still expands "self" two times, side by side.
    loadTexts({{"self", "x ^Self"}, {"ping", "i ^pong"}, {"pong", "o ^ping"}, {"twice", "^self ^self"}});
    EXPECT_EQ(Texts::msg("self"), "x ^Self");
    EXPECT_EQ(Texts::msg("ping"), "i o ^ping");
    EXPECT_EQ(Texts::msg("twice"), "x ^Self x ^Self");
}

TEST(Localization, CleansKeysAndHasNoFallBackLanguage) {
    loadTexts({});
    std::vector<std::string> missing;
    Texts::missingKeys().add([&missing](const std::string& key) { missing.push_back(key); });
    // The key is cleaned when stored and when looked up: case is ignored, a space equals an
    // underscore, and white space at the end is dropped. The empty German text counts as no text
    // at all.
    Texts::insertTagObject("Trade in for: ", ValueMap{{"e", "Swap"}, {"r", "Обмен"}, {"g", ""}});

    EXPECT_EQ(Texts::msg("TRADE IN FOR:\t\n"), "Swap");
    Texts::setLanguage(Texts::languageForCode("ru"));
    EXPECT_EQ(Texts::msg("trade_in_for:"), "Обмен");
    Texts::setLanguage(Texts::languageForCode("de"));
    // A message without a text in the current language gives back the key just as it was passed,
    // with its trailing space and with "%1" unfilled. English does not step in.
    EXPECT_EQ(Texts::msg("Trade in for: "), "Trade in for: ");
    EXPECT_EQ(Texts::msg("No %1 Here", {1}), "No %1 Here");
    EXPECT_EQ(Texts::msg(""), "");
    // The listener receives the keys in their uncleaned form. The empty key gives an empty text
    // without being reported.
    EXPECT_THAT(missing, testing::ElementsAre("Trade in for: ", "No %1 Here"));
}

// Where the server sends words that players write, such as an alliance's description, a text that the game itself
// wrote comes marked, and shows in the player's language; a player's own words show as written, even those that are
// the key of a text.
TEST(Localization, ASentTextIsTheGamesOwnOnlyWhereItIsMarkedSo) {
    loadTexts({});
    // Four texts cover English to German, with an empty one for Italian. The same key is then sent
    // with and without the mark, and only the marked one is looked up.
    insert("welcome", {"Everyone welcome!", "Bienvenue à tous !", "", "Alle sind willkommen!"});
    Texts::setLanguage(Texts::kLanguageGerman);
    EXPECT_EQ(Texts::sentText(gametexts::marked("welcome")), "Alle sind willkommen!");
    EXPECT_EQ(Texts::sentText("welcome"), "welcome");
    EXPECT_EQ(Texts::sentText("Wir sind da"), "Wir sind da");
    EXPECT_EQ(Texts::sentText(""), "");
    // A text that this version of the game lacks.
    EXPECT_EQ(Texts::sentText(gametexts::marked("farewell")), "farewell");
    Texts::setLanguage(Texts::kLanguageEnglish);
    EXPECT_EQ(Texts::sentText(gametexts::marked("welcome")), "Everyone welcome!");
}

TEST(Localization, PlatformTextsReplaceGeneralOnes) {
    // A key ending in "_android" takes the place of the general key and vanishes under its own
    // name. With no general text to replace, it stays where it was.
    loadTexts({{"rate", "general"}, {"rate_android", "special"}, {"lone_android", "kept"}});
    EXPECT_EQ(Texts::msg("rate"), "special");
    EXPECT_FALSE(Texts::hasMsg("rate_android"));
    EXPECT_EQ(Texts::msg("lone_android"), "kept");
}

// The platform's alerts, which know nothing of the texts, are handed their "OK" in the language of the moment.
TEST(Localization, AlertsWriteOkInThePlayersLanguage) {
    loadTexts({});
    // Inserted before the language is set, because setLanguage is the moment at which the alerts
    // receive their text.
    Texts::insertTagObject("button_ok", ValueMap{{"e", "OK"}, {"s", "Aceptar"}});
    Texts::setLanguage(Texts::kLanguageSpanish);
    EXPECT_EQ(NativeAlert::texts().ok, "Aceptar");
    Texts::setLanguage(Texts::kLanguageEnglish);
    EXPECT_EQ(NativeAlert::texts().ok, "OK");
}

TEST(Localization, BuiltInMessagesServeOnlyUntilTheDataArrives) {
    // The variable and the player's id must be set before the message is read, as both are filled
    // into it. The upperCase option has no effect on this built-in text.
    setenv("DRIFTKIN_SUPPORT_EMAIL", "help@example.org", 1);
    Globals::playerID = 9;
    EXPECT_EQ(Texts::msg("player_suspended_desc", {.upperCase = true}),
              "This account has been suspended.  Please contact help@example.org with any questions.  (pid: 9)");
    // This key has no built-in text, so it comes back unchanged like any other missing one.
    EXPECT_EQ(Texts::msg("installingTitle"), "installingTitle");
    Texts::setLanguage(Texts::kLanguageGerman);
    EXPECT_EQ(Texts::msg("done"), "Fertig");
    // After init the built-in "done" is no longer used, and with no such text in the data the
    // lookup gives the key.
    Texts::init();
    EXPECT_EQ(Texts::msg("done"), "done");
}

// The notice that the download waits for wifi comes before the data, in the player's language: its two buttons too,
// and the notice names them as they read.
TEST(Localization, TheBuiltInWifiNoticeNamesItsOwnButtonsInEveryLanguage) {
    // Leaves the language set when it returns, which the loop below relies on to read the notice
    // in the same language as the labels. The labels arrive as one message, parted by commas.
    const auto labelsIn = [](int language) {
        Texts::setLanguage(language);
        std::vector<std::string> labels;
        std::istringstream list(Texts::msg("wifiDisabledButtons"));
        for (std::string label; std::getline(list, label, ',');) labels.push_back(label);
        return labels;
    };
    const std::vector<std::string> english = labelsIn(Texts::kLanguageEnglish);
    ASSERT_THAT(english, testing::ElementsAre("Proceed", "Settings"));
    for (int language = Texts::kLanguageFirst; language < Texts::kLanguageMax; ++language) {
        const std::vector<std::string> labels = labelsIn(language);
        // Stops before the loop over the buttons, which uses the same index on the two English
        // labels.
        ASSERT_EQ(labels.size(), 2u) << language;
        const std::string notice = Texts::msg("wifiIsDisabled");
        for (std::size_t button = 0; button < labels.size(); ++button) {
            EXPECT_THAT(notice, testing::HasSubstr(labels[button])) << language;
            if (language != Texts::kLanguageEnglish) EXPECT_NE(labels[button], english[button]) << language;
        }
    }
    Texts::setLanguage(Texts::kLanguageEnglish);
}

TEST(Localization, NamesACountInTheFormThatEachLanguageGivesIt) {
    loadTexts({});
    // The plain key serves counts that have no form of their own, while the endings _one, _few and
    // _many hold the special forms. The few and many forms are filled for Russian alone, and an
    // empty text there falls back to the plain one in the other languages.
    insert("gem", {"gems", "gemmes", "gemme", "Juwelen", "gemas", "самоцветы", "gemas"});
    insert("gem_one", {"gem", "gemme", "gemma", "Juwel", "gema", "самоцвет", "gema"});
    insert("gem_few", {"", "", "", "", "", "самоцвета", ""});
    insert("gem_many", {"", "", "", "", "", "самоцветов", ""});
    // Without a form of its own for a count, the plain text serves.
    insert("sack", {"sacks", "", "", "", "", "мешки", ""});
    insert("sack_one", {"sack", "", "", "", "", "мешок", ""});
    insert("price_many", {"", "", "", "", "", "за %1 самоцветов", ""});
    // Where a language gives the other counts a form of their own, the plain text names the thing without a count.
    insert("fuel", {"Fuel", "Carburant", "", "", "", "", ""});
    insert("fuel_many", {"", "unités de carburant", "", "", "", "", ""});
    insert("fuel_one", {"", "unité de carburant", "", "", "", "", ""});

    struct Case {
        int language;
        std::vector<double> counts;
        std::string expected;
    };
    // The sign is ignored. French uses the singular for 0, 1 and 1.5; the other western languages
    // here use it for 1 alone. Russian goes by the last digits: 21 and 101 take the form of one,
    // 22 and 34 that of a few, and 5 and 20 that of many. The teens are an exception, so 11, 12
    // and 111 take the form of many. A fraction such as 1.5 takes the plain text in Russian.
    const std::vector<Case> cases{
        {Texts::kLanguageEnglish, {1, -1}, "gem"},
        {Texts::kLanguageEnglish, {0, 2, 21, 1.5, 0.5}, "gems"},
        {Texts::kLanguageFrench, {0, 1, 1.5}, "gemme"},
        {Texts::kLanguageFrench, {2, 21, 100}, "gemmes"},
        {Texts::kLanguageItalian, {1}, "gemma"},
        {Texts::kLanguageItalian, {0, 11}, "gemme"},
        {Texts::kLanguageGerman, {1}, "Juwel"},
        {Texts::kLanguageGerman, {0, 21}, "Juwelen"},
        {Texts::kLanguageSpanish, {1}, "gema"},
        {Texts::kLanguageSpanish, {0, 2}, "gemas"},
        {Texts::kLanguagePortugese, {1}, "gema"},
        {Texts::kLanguagePortugese, {0, 1000}, "gemas"},
        {Texts::kLanguageRussian, {1, 21, 31, 101, 1001, -21}, "самоцвет"},
        {Texts::kLanguageRussian, {2, 3, 4, 22, 34, 102, 1004, -3}, "самоцвета"},
        {Texts::kLanguageRussian, {0, 5, 10, 11, 12, 13, 14, 19, 20, 25, 100, 111, 112, 114, 1000, 5000}, "самоцветов"},
        {Texts::kLanguageRussian, {1.5, 0.25, 21.5}, "самоцветы"},
    };
    for (const Case& each : cases) {
        Texts::setLanguage(each.language);
        for (const double count : each.counts)
            EXPECT_EQ(Texts::msgForCount("gem", count), each.expected) << each.language << " " << count;
    }

    Texts::setLanguage(Texts::kLanguageFrench);
    // French has a fuel_many text and uses it for 4, while English has an empty one and falls back
    // to "Fuel". A plain msg ignores these endings.
    EXPECT_EQ(Texts::msgForCount("fuel", 4), "unités de carburant");
    EXPECT_EQ(Texts::msgForCount("fuel", 1), "unité de carburant");
    EXPECT_EQ(Texts::msg("fuel"), "Carburant");
    Texts::setLanguage(Texts::kLanguageEnglish);
    EXPECT_EQ(Texts::msgForCount("fuel", 4), "Fuel");

    Texts::setLanguage(Texts::kLanguageRussian);
    // 21 finds sack_one, but 3 and 5 would need the few and many forms, which do not exist, so
    // both get the plain text.
    EXPECT_EQ(Texts::msgForCount("sack", 21), "мешок");
    EXPECT_EQ(Texts::msgForCount("sack", 3), "мешки");
    EXPECT_EQ(Texts::msgForCount("sack", 5), "мешки");
    // There is no plain "price" at all; the form for many is enough. The number shown comes from
    // the values passed, not from the count that selects the form.
    EXPECT_EQ(Texts::msgForCount("price", 7, {"7"}), "за 7 самоцветов");
}

TEST(Localization, PutsAWordInTheFormThatAgreesWithTheGenderOfItsNoun) {
    loadTexts({});
    // The noun's gender is a text of its own, under its key plus "_gender", and may differ by
    // language: the egg is masculine in Italian and neuter in Russian. That letter is then the
    // ending looked for on the adjective, so "f" leads to "rare_f".
    insert("rare", {"Rare", "Rare", "Raro", "Selten", "Raro", "Редкий", "Raro"});
    insert("rare_f", {"", "Rare", "Rara", "", "Rara", "Редкая", "Rara"});
    insert("rare_n", {"", "", "", "Selten", "", "Редкое", ""});
    insert("beast_gender", {"", "f", "f", "n", "f", "m", "f"});
    insert("egg_gender", {"", "m", "m", "n", "m", "n", "m"});
    // Not a gender of French.
    insert("rock_gender", {"", "n", "", "", "", "", ""});

    const struct {
        int language;
        std::string beast, egg;
    } cases[] = {
        {Texts::kLanguageEnglish, "Rare", "Rare"},
        {Texts::kLanguageItalian, "Rara", "Raro"},
        {Texts::kLanguageSpanish, "Rara", "Raro"},
        {Texts::kLanguagePortugese, "Rara", "Raro"},
        {Texts::kLanguageGerman, "Selten", "Selten"},
        // Without a form of its own for a gender, the plain text serves.
        {Texts::kLanguageRussian, "Редкий", "Редкое"},
    };
    for (const auto& each : cases) {
        Texts::setLanguage(each.language);
        EXPECT_EQ(Texts::msgForGender("rare", "beast"), each.beast) << each.language;
        EXPECT_EQ(Texts::msgForGender("rare", "egg"), each.egg) << each.language;
    }
    Texts::setLanguage(Texts::kLanguageSpanish);
    // Gives the key instead of the text, and falls back to the plain key when the noun has no
    // gender stored.
    EXPECT_EQ(Texts::keyForGender("rare", "beast"), "rare_f");
    EXPECT_EQ(Texts::keyForGender("rare", "moon"), "rare");
    Texts::setLanguage(Texts::kLanguageFrench);
    // The stored "n" is refused because French has no neuter, so the adjective stays with its
    // plain key.
    EXPECT_EQ(Texts::genderOf("rock"), "");
    EXPECT_EQ(Texts::keyForGender("rare", "rock"), "rare");
    Texts::setLanguage(Texts::kLanguageEnglish);
}

TEST(Localization, FormatsPercentages) {
    // The number is multiplied by 100 and rounded, so 0.125 gives 12.5 and then 13%. Numeric
    // strings are converted as well; a word, or an empty format, leaves the value as it was.
    const std::vector<std::tuple<Value, std::string, std::string>> cases{
        {0.125, "percent", "13%"},   {"-0.5", "percent", "-50%"}, {"-0.5", "absolute percent", "50%"},
        {1.5, "multiplier", "150%"}, {"many", "percent", "many"}, {0.125, "", "0.125"}};
    for (const auto& [value, format, expected] : cases) {
        const auto variable = make<LocVarVO>();
        variable->m_Format = format;
        EXPECT_EQ(Texts::formatVarStr(value, *variable), expected);
    }
}

TEST(Localization, TokenPositionsCountCharacters) {
    const std::string text = "да #one\ntwo. #(a b)c";
    const auto first = Texts::getToken(text, '#');
    const auto second = Texts::getToken(text, '#', first);
    // The positions run from the mark to just past the token, counted in characters: the two
    // Cyrillic letters count as two, though they take four bytes in UTF-8. A newline does not end
    // a token, but the full stop does. For the second token the range takes in both parentheses,
    // while the text leaves them out.
    EXPECT_EQ(std::tuple(first->token, first->startPos, first->endPos), std::tuple("one\ntwo", 3, 11));
    EXPECT_EQ(std::tuple(second->token, second->startPos, second->endPos), std::tuple("a b", 13, 19));
    EXPECT_FALSE(Texts::getToken(text, '#', second));
}

TEST(Localization, ReadsTheAuthoringForm) {
    // Parsed before init, which keeps these messages. Buttons are assigned in the order they
    // appear, and the absent body reads as an empty string.
    Texts::parseXML(XmlNode::parse(R"(<all><msg><name>Good Day</name><e>Hello</e><f>Bonjour</f></msg>
        <dialog><name>Quit</name><header><f>Quitter</f></header>
        <button><f>Oui</f></button><button><f>Non</f></button></dialog></all>)"));
    Texts::init();
    Texts::setLanguage(Texts::kLanguageFrench);
    EXPECT_EQ(Texts::msg("good day"), "Bonjour");
    const LocDialogTexts dialog = Texts::getDialog("QUIT").value();
    EXPECT_EQ(std::tuple(dialog.header, dialog.body, dialog.button1, dialog.button2),
              std::tuple("Quitter", "", "Oui", "Non"));
    EXPECT_FALSE(Texts::getDialog("other"));
}

TEST(Localization, TranslatesTextFieldsByNameOrText) {
    loadTexts({{"title", "Store"}, {"buy", "Buy"}});
    const auto outer = make<display::Sprite>();
    const auto inner = make<display::Sprite>();
    const auto named = make<display::TextField>();
    const auto keyed = make<display::TextField>();
    named->setName("title");
    // Both the name and the text of this field are known keys, and the name wins.
    named->setText("buy");
    keyed->setText("buy");
    outer->addChild(*named);
    outer->addChild(*inner);
    inner->addChild(*keyed);
    // Started on the outer sprite, this has to go down through the inner one to reach the second
    // field, which is found by its text.
    Texts::localizeChildren(*outer);
    EXPECT_EQ(named->text(), "Store");
    EXPECT_EQ(keyed->text(), "Buy");
}

}  // namespace
}  // namespace driftkin::test
