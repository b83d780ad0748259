/*
 * Packs small content folders and reads the result back the way the client does. The fixture lays
 * down a schema and basic texts; a test adds or replaces sources with write() and then calls
 * pack(). That writes the stash only when the build reports no problem, so asset() and
 * globalData() show the last content that passed. Contents that must be refused are matched
 * against the exact list of messages, which also catches follow-up errors. Two tests at the end
 * check the asset cache and the scrambler without the fixture.
 */
#include <regex>
#include <span>

#include "engine/tags/TileTag.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/TileRecords.h"
#include "generated/localization.h"
#include "pack/packer/Packer.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/Deflate.h"
#include "platform/codec/Image.h"
#include "platform/io/Files.h"
#include "platform/scene/BitmapFont.h"
#include "platform/scene/Texture.h"
#include "support/TempFolder.h"
#include "wire/AssetStash.h"
#include "wire/PackedData.h"

namespace driftkin::pack {
namespace {

// Under `tables`, `stored` is the key of a table in the global data and `class` the type of its
// records. `short` names the fields that a plain text fills in order: "250 stargems" sets value to
// 250 and m_Type to 2. `fields` adds rules for single fields, such as words for numbers, limits,
// or the table that a key is looked up in. The limits are small so that a handful of records can
// break them.
constexpr char kSchema[] = R"(
tables:
  tiles: {stored: TileTag.allTags, class: TileTag, max: 3}
  limits: {stored: TileTag.limitArray, class: TileLimitVO}
  items: {stored: StoreManager.s_Items, class: StoreItemVO}
  tuning: {stored: Macro.s_AllTags, class: MacroValVO}
  dialogs: {stored: TutorialManager.s_TutorialDialogTags, class: TutorialDialogTag}
  buildings: {stored: BuildingManager.allTags, class: BuildingTagVO}
short:
  CostVO: [value, m_Type]
  FilenameTagVO: [_filename]
fields:
  CostVO.m_Type: {names: {lunar: 1, stargems: 2}}
  FilenameTagVO._filename: file
  TileTag.description: text
  TileTag.lootTable: {table: tiles}
  TileTag.upgrades: {most: 1}
  TileTag.xTiles: {min: 1}
  RewardTag.m_Type: {names: {gameVar: 4, tile: 16, expansion: 32}}
  TutorialDialogTag.m_SaveIndex: {min: -1, max: 31}
)";

struct PackedData : testing::Test {
    test::TempFolder folder;

    // "Finished:" has no value and so reads as its own key. German writes the same key in lower
    // case, and it still matches.
    PackedData() {
        write("data/schema/all.yaml", kSchema);
        write("text/en.yaml", builtInTexts() + "Nice Rock: A nice rock\nFinished:\n");
        write("text/de.yaml", "finished: Fertig\n");
    }
    /// What every content must hold: the texts that the game also carries.
    static std::string builtInTexts() {
        std::string texts;
        // The format {:?} quotes and escapes the English text, so that colons, # signs and quotes
        // inside it stay part of the YAML string.
        for (const auto& message : localization::messages())
            texts += fmt::format("{}: {:?}\n", message.name, message.texts[0]);
        return texts;
    }
    void write(const std::string& path, const std::string& text) {
        Files::writeText(folder.path() / "content" / path, text);
    }
    // A new Packer reads the sources afresh, while the cache folder is shared by all packs of a
    // test. After a refusal the app folder is left as it was.
    std::vector<std::string> pack() {
        Packer packer(folder.path() / "content", folder.path() / "cache");
        auto problems = packer.build();
        if (problems.empty()) packer.write(folder.path() / "app");
        return problems;
    }
    /// Packs each French file of `cases` in turn: one whose message is empty must pack, any other must be refused with
    /// that message alone.
    void expectFrenchTextsPackAs(std::span<const std::pair<const char*, const char*>> cases) {
        // The source becomes the first line of fr.yaml, hence the "fr.yaml:1:" in the messages.
        // Each case replaces the file, and the last one stays behind, so a test that goes on
        // afterwards must write or remove fr.yaml itself.
        for (const auto& [source, message] : cases) {
            write("text/fr.yaml", std::string(source) + "\n");
            if (*message == 0) {
                EXPECT_THAT(pack(), testing::IsEmpty()) << source;
            } else {
                EXPECT_THAT(pack(), testing::ElementsAre(testing::HasSubstr(message))) << source;
            }
        }
    }
    /// As the client reads it from the stash.
    Bytes asset(const std::string& path) {
        // The contents file maps a path to an offset and a length within the single stash file, so
        // one entry can be read without loading the rest.
        const auto contents =
            AssetStash::decodeContents(Files::read(folder.path() / "app" / AssetStash::kContentsFile));
        const auto& entry = contents.at(path);
        const Bytes stored =
            Files::readRange(folder.path() / "app" / AssetStash::kStashFile, entry.offset, entry.length);
        // Entries are stored as they are or as a raw deflate stream without a header, so the flag
        // has to be asked before inflating.
        return entry.deflated ? inflateRaw(stored) : stored;
    }
    Value globalData() {
        const auto contents =
            AssetStash::decodeContents(Files::read(folder.path() / "app" / AssetStash::kContentsFile));
        const auto& entry = contents.at(kGlobalDataPath);
        // The global data has a packing of its own, which unpackData undoes before the AMF3 is
        // decoded; the entry's `deflated` flag plays no part here.
        return amf3::decode(
            unpackData(Files::readRange(folder.path() / "app" / AssetStash::kStashFile, entry.offset, entry.length)));
    }
};

// The record in a.yaml uses a template and a key that b.yaml defines, so references must be
// resolved after all files are read, not in file order.
TEST_F(PackedData, TemplatesReferencesAndShortFormsReachTheClientAsTypedRecords) {
    write("data/a.yaml", "tiles: [{id: 7, use: rock, with: {price: 250}, lootTable: pebble, stock: 1h30m}]");
    write("data/b.yaml", R"(
templates:
  rock: {with: {size: 2}, xTiles: $size, description: nice rock, upgrades: [{costs: [$price stargems]}]}
tiles: [{key: pebble, id: 9, collision: tiles/pebble}])");
    ASSERT_THAT(pack(), testing::IsEmpty());

    const Value data = globalData();
    const auto tiles = data["TileTag.allTags"].as<std::vector<Ref<TileTag>>>();
    ASSERT_EQ(tiles.size(), 2u);
    // The template's default size of 2 reaches xTiles, and the price of 250 from the record
    // reaches the cost. The key `pebble` becomes its id 9, and 1h30m becomes 90 * 60 = 5400
    // seconds. yTiles is set nowhere and keeps the default of its class.
    EXPECT_EQ(tiles[0]->xTiles, 2);
    EXPECT_EQ(tiles[0]->yTiles, 1);
    EXPECT_EQ(tiles[0]->lootTable, 9);
    EXPECT_EQ(tiles[0]->stock, 5400);
    EXPECT_EQ(tiles[0]->upgrades.at(0)->costs.at(0)->m_Type, CostVO::kCostTypeCurrency2);
    EXPECT_EQ(tiles[0]->upgrades.at(0)->costs.at(0)->value, 250);
    // No rule in the schema ties `collision` to a table, so the source names the table itself, as
    // "tiles/pebble".
    EXPECT_EQ(tiles[1]->collision, 9);
    // The texts of all seven languages are joined by commas in a fixed order, with English first
    // and German fourth. Where a language has no text of its own, the English one stands in.
    EXPECT_EQ(data["LocalizationManager.messages"]["finished"].asText(),
              "Finished,Finished,Finished,Fertig,Finished,Finished,Finished");
    // The game's own translations of its built-in texts fill the gaps before English does.
    EXPECT_EQ(data["LocalizationManager.messages"]["done"].asText(),
              "Done,Terminé,Fatto,Fertig,Listo,Готово,Concluído");
}

TEST_F(PackedData, ABrokenSourceIsReportedWithFileLineAndReason) {
    // Makes a real archive with one movie, so that the case with `wobble` fails for the movie's
    // name and not for a missing file.
    write("art/rock.yaml", "art: [{path: rock, layers: [{svg: '<circle r=\"4\"/>'}], movies: {idle: }}]");
    const std::pair<const char*, const char*> cases[] = {
        {"- {id: 1, colour: red}", "a.yaml:2: TileTag has no field 'colour'"},
        {"- {id: 1, xTiles: wide}", "a.yaml:2: expected a number; found 'wide'"},
        {"- {id: 1, xTiles: 1.5}", "a.yaml:2: 1.5 does not fit a whole number"},
        {"- {id: 1, xTiles: 0}", "a.yaml:2: the value 0 is below the limit of 1"},
        {"- {id: 1, animated: 3}", "a.yaml:2: expected true or false"},
        {"- {id: 1, upgrades: 3}", "a.yaml:2: expected a list"},
        {"- {id: 1, upgrades: [{}, {}]}", "a.yaml:2: the length 2 is above the limit of 1"},
        {"- id: 1\n  lootTable: 5", "a.yaml:3: there is no '5' in tiles"},
        {"- {id: 1, collision: tiles/moon}", "a.yaml:2: there is no 'moon' in tiles"},
        {"- {id: 1, description: rok}", "a.yaml:2: there is no text 'rok'"},
        {"- {id: 1, filenames: [art/x.zip]}", "a.yaml:2: nothing makes the file 'art/x.zip'"},
        {"- {id: 1, filenames: [{_filename: art/rock.zip, animName: wobble}]}",
         "a.yaml:2: 'art/rock.zip' has no movie 'wobble'; it has idle"},
        {"- {id: 1}\n- {id: 1}", "a.yaml:3: this id is already used at"},
        {"- {id: 1}\n- {id: 2}\n- {id: 3}\n- {id: 4}", "a.yaml:5: 'tiles' has room for 3 records"},
        {"- {use: nothing}", "a.yaml:2: there is no template 'nothing'"},
        {"- {use: loop}\ntemplates: {loop: {use: loop}}", "a.yaml:3: template 'loop' uses itself"},
        {"- {id: 1, class: CostVO}", "a.yaml:2: a CostVO cannot stand here"},
        {"moons: []", "a.yaml:2: there is no table 'moons'"},
        {"- {id: 1", "a.yaml:"},
    };
    for (const auto& [source, message] : cases) {
        // Overwriting the same file keeps the fault of one case from leaking into the next.
        write("data/a.yaml", std::string("tiles:\n") + source + "\n");
        EXPECT_THAT(pack(), testing::ElementsAre(testing::HasSubstr(message))) << source;
    }
}

TEST_F(PackedData, APartyWithoutASlotForEachOfItsBeastsIsRefused) {
    // A second schema file adds tables to those of all.yaml without replacing them.
    write("data/schema/battles.yaml", R"(
tables:
  formations: {stored: CampaignManager.m_FormationTags, class: BattleFormationTag}
  battles: {stored: CampaignManager.m_BattleTags, class: CampaignBattleTag}
)");
    // Formation 44 has two slots and 45 has none, which is enough for a battle without beasts.
    write("data/formations.yaml", "formations: [{id: 44, m_Positions: [4, 1]}, {id: 45}]");
    // A battle that names no formation counts as asking for id 0. An unknown formation is refused
    // even when the battle lists no beasts, since the lookup itself has failed.
    const std::pair<const char*, const char*> cases[] = {
        {"{id: 1, m_FormationId: 44, m_SpawnInfo: [{m_MonsterId: 7}, {m_MonsterId: 8}]}", ""},
        {"{id: 1, m_FormationId: 45}", ""},
        {"{id: 1, m_SpawnInfo: [{m_MonsterId: 7}]}",
         "b.yaml:1: the party needs a formation; there is none with the id 0"},
        {"{id: 1, m_FormationId: 46}", "there is none with the id 46"},
        {"{id: 1, m_FormationId: 44, m_SpawnInfo: [{}, {}, {}]}", "has 2 slots for the 3 beasts of m_SpawnInfo"},
        {"{id: 1, m_FormationId: 45, m_SpawnInfo: [{}]}", "has 0 slots for the 1 beasts"},
    };
    for (const auto& [battle, message] : cases) {
        write("data/b.yaml", std::string("battles: [") + battle + "]\n");
        if (*message == 0) {
            EXPECT_THAT(pack(), testing::IsEmpty()) << battle;
        } else {
            EXPECT_THAT(pack(), testing::ElementsAre(testing::HasSubstr(message))) << battle;
        }
    }
}

TEST_F(PackedData, ABitmapFontHasEveryLetterOfItsSetsOutlinedForTheClient) {
    write("fonts/a.yaml", "fonts:\n  scroll: {size: 30, outline: 3, characters: [latin, cyrillic]}\n");
    ASSERT_THAT(pack(), testing::IsEmpty());
    // The font arrives as two files, the picture with the letters and an XML that says where each
    // one lies. The client's own BitmapFont reads them here, so the test also covers that both
    // sides agree on the format.
    const Bytes picture = asset("art/fonts/scroll.png"), glyphs = asset("art/fonts/scroll.xml");
    const Image pixels = decodeImage(picture);
    // With this variable set, the picture is saved there for a look by eye; the test's outcome
    // does not depend on it.
    if (const char* pictures = std::getenv("DRIFTKIN_PICTURES"))
        Files::write(std::filesystem::path(pictures) / "font-scroll.png", picture);
    const auto font =
        make<scene::BitmapFont>(scene::Texture::fromPixels(pixels), std::string(glyphs.begin(), glyphs.end()));
    EXPECT_EQ(font->size(), 30);
    EXPECT_GT(font->lineHeight(), 30);
    // Samples both character sets, with accented letters among them. The Greek letter further down
    // belongs to neither set, so it must have no glyph.
    for (const char32_t letter : {U'A', U'g', U'9', U'%', U'é', U'œ', U'Ÿ', U'ß', U'ñ', U'Ж', U'я', U'ё'}) {
        const scene::Glyph* glyph = font->glyph(letter);
        ASSERT_TRUE(glyph) << static_cast<int>(letter);
        EXPECT_GT(glyph->advance, 10) << static_cast<int>(letter);
        EXPECT_GT(glyph->region.width, 6) << static_cast<int>(letter);
    }
    ASSERT_TRUE(font->glyph(U' '));
    // A space needs a glyph to move the pen on, but has nothing to draw.
    EXPECT_EQ(font->glyph(U' ')->region.width, 0);
    EXPECT_FALSE(font->glyph(U'Ω'));

    // The letter is white within and ink at its rim.
    const Rect box = font->glyph(U'I')->region;
    std::set<std::uint32_t> across;
    // Walks across the middle row of the letter I, a plain stem there, which passes through the
    // outline and the white inside. A set suffices, since what matters is that both colours occur,
    // not how often.
    for (int x = static_cast<int>(box.x); x < box.right(); ++x)
        across.insert(pixels.at(x, static_cast<int>(box.y + box.height / 2)));
    EXPECT_TRUE(across.contains(0xFFFFFFFF));
    EXPECT_TRUE(across.contains(0xFF241A4A));

    // The last case pins just the place of the error, because its key `colour` is unknown and the
    // wording is left open.
    const std::pair<const char*, const char*> cases[] = {
        {"{size: 0, characters: latin}", "a.yaml:2: expected a size above 0"},
        {"{size: 30, characters: greek}", "a.yaml:2: expected latin or cyrillic"},
        {"{size: 30, ink: blue, characters: latin}", "a.yaml:2: expected a colour"},
        {"{size: 30, colour: red, characters: latin}", "a.yaml:2:"},
    };
    for (const auto& [source, message] : cases) {
        write("fonts/a.yaml", std::string("fonts:\n  scroll: ") + source + "\n");
        EXPECT_THAT(pack(), testing::ElementsAre(testing::HasSubstr(message))) << source;
    }
}

TEST_F(PackedData, ATextMayHoldOnlyLettersThatTheFontsWhichDrawItHave) {
    // The two fonts share their texts but serve different languages, so the set of letters to
    // check against depends on the language as well as on the text. The star in "status_*" covers
    // status_burn but does not reach past a further underscore: status_burn_desc is not drawn by
    // these fonts.
    write("fonts/a.yaml", R"(
fonts:
  scroll: {size: 20, characters: latin, languages: [en, fr], texts: [HEALTH, "status_*"]}
  scrollC: {size: 20, characters: [latin, cyrillic], languages: ru, texts: [HEALTH, "status_*"]}
)");
    write("text/en.yaml",
          builtInTexts() + "HEALTH: Health\nstatus_burn: Burning\nstatus_burn_desc: Burns for a while\n");
    // The English file above has no "Finished", so the German text from the fixture would be
    // reported as having no English counterpart.
    std::filesystem::remove(folder.path() / "content/text/de.yaml");
    // The part before the bar names the file to write and the rest is its content. Letters are
    // tested twice: against the bitmap font that draws the text, if there is one, and against the
    // game's typeface.
    const std::pair<const char*, const char*> cases[] = {
        {"fr.yaml|status_burn: Cœur brûlé\nHEALTH: Santé", ""},
        {"ru.yaml|status_burn: Горит\nHEALTH: Здоровье", ""},
        // Not drawn by a bitmap font: only the typeface counts.
        {"fr.yaml|status_burn_desc: Горит", ""},
        {"fr.yaml|HEALTH: Santé\nstatus_burn: Горит",
         "fr.yaml:2: 'status_burn' holds 'Г' (U+0413), which the font scroll that draws it has not"},
        {"fr.yaml|status_burn_desc: Brûle 猫",
         "fr.yaml:1: 'status_burn_desc' holds '猫' (U+732B), which the game's typeface has no letter for"},
    };
    for (const auto& [source, message] : cases) {
        const std::string text = source;
        const std::string file = text.substr(0, text.find('|'));
        write("text/" + file, text.substr(text.find('|') + 1) + "\n");
        if (*message == 0) {
            EXPECT_THAT(pack(), testing::IsEmpty()) << source;
        } else {
            EXPECT_THAT(pack(), testing::ElementsAre(testing::HasSubstr(message))) << source;
        }
        // Removed again, so that a refused French file does not add its message to a later Russian
        // case.
        std::filesystem::remove(folder.path() / "content/text" / file);
    }
    write("fonts/a.yaml", "fonts:\n  scroll: {size: 20, characters: latin, languages: [en, xx], texts: HEALTH}\n");
    EXPECT_THAT(pack(), testing::ElementsAre(testing::HasSubstr("a.yaml:2: the game has no language 'xx'")));
}

TEST_F(PackedData, RecordsMustFitTheFixedPlacesOfTheSave) {
    std::string expansions = "items:\n";
    for (int id = 1; id <= 17; ++id)
        expansions += fmt::format("- {{id: {}, m_Rewards: [{{m_Type: expansion}}]}}\n", id);
    // The faults differ in kind: too many records in total, a number inside a tuning value that
    // exceeds the 12 places, and a single index beyond the 31 that the schema allows.
    const std::pair<std::string, const char*> cases[] = {
        {expansions, "a.yaml:18: the save has room for 16 expansions"},
        {"items: [{id: 1, m_Rewards: [{m_Type: tile}]}]\ntuning:\n- {id: 1, name: GiftUpgradeValues, valArr: [[3, 5], "
         "[13, 8]]}",
         "a.yaml:3: the save has room for 12 given gifts; GiftUpgradeValues asks for 13"},
        {"dialogs: [{m_Id: 1, m_SaveIndex: 32}]", "a.yaml:1: the value 32 is above the limit of 31"},
    };
    for (const auto& [source, message] : cases) {
        write("data/a.yaml", source);
        EXPECT_THAT(pack(), testing::ElementsAre(testing::HasSubstr(message))) << source;
    }
    // Sixteen, and a variant of one of them for an A/B test.
    write("data/a.yaml", expansions.substr(0, expansions.rfind("- ")) +
                             "- {id: 3, m_AbTestId: 1, m_AbTestGroupId: 2, m_Rewards: [{m_Type: expansion}]}\n"
                             "dialogs: [{m_Id: 1, m_SaveIndex: 31}]");
    // The variant has the id 3 of a record that is already there, yet it is neither a repeated id
    // nor a seventeenth expansion. The dialog sits on the highest index allowed.
    EXPECT_THAT(pack(), testing::IsEmpty());
}

TEST_F(PackedData, NothingGivesMoreLunarOrDustThanAPlayerAtTheLowestCapMayHold) {
    // Lunar is capped by the space ship's level, dust by the forge's; the lowest caps here are 10,000 and 500.
    const std::string caps =
        "tuning: [{id: 1, name: gameVarCapCurrency, valArr: [[10000], [25000]]}]\n"
        "buildings: [{id: 5, upgrades: [{m_Capacity: 500}, {m_Capacity: 1000}]}]\n";
    const auto item = [](const char* gameVar, int amount) {
        return fmt::format("items: [{{id: 1, m_Rewards: [{{m_Type: gameVar, m_GameVar: {}, m_Value: {}}}]}}]\n",
                           gameVar, amount);
    };
    // 20000 would fit under the higher cap of 25000, and 800 under 1000, yet both are refused
    // because the lowest level counts. An amount equal to the cap passes, and currency2 has no cap
    // in this content.
    const std::pair<std::string, const char*> cases[] = {
        {item("currency", 20000), "a.yaml:3: gives 20000 lunar, more than the 10000 that a player may hold"},
        {item("dust", 800), "a.yaml:3: gives 800 dust, more than the 500 that a player may hold"},
        {item("currency", 10000), ""},
        {item("dust", 500), ""},
        {item("currency2", 20000), ""},
    };
    for (const auto& [source, message] : cases) {
        write("data/a.yaml", caps + source);
        if (*message == 0) {
            EXPECT_THAT(pack(), testing::IsEmpty()) << source;
        } else {
            EXPECT_THAT(pack(), testing::ElementsAre(testing::HasSubstr(message))) << source;
        }
    }
}

TEST_F(PackedData, TheTextsThatTheGameCarriesMustBeInTheDataAsItCarriesThem) {
    // In a regular expression the dot stops at a line end, so this takes out the line of the key
    // and leaves the rest of the texts as they were.
    const auto without = [](const char* key) {
        return std::regex_replace(builtInTexts(), std::regex(key + std::string(": .*\n")), "");
    };
    // The key is put back with another wording, so it is present but differs from what the game
    // carries. The second half of the test leaves a key out altogether, which brings a different
    // message.
    write("text/en.yaml", without("timeLeft") + "timeLeft: Time left\nNice Rock: A nice rock\nFinished:\n");
    EXPECT_THAT(pack(),
                testing::ElementsAre(testing::HasSubstr(
                    "en.yaml: 'timeLeft' must read \"Time Left:\", as the game shows it before its data arrives")));
    write("text/en.yaml", without("DONE") + "Nice Rock: A nice rock\nFinished:\n");
    EXPECT_THAT(pack(), testing::ElementsAre(testing::HasSubstr(
                            "en.yaml: the game shows 'DONE' before its data arrives; it needs the text \"Done\"")));
}

TEST_F(PackedData, ATranslationKeepsThePlaceholdersOfItsEnglishTextAndWhatItLacksIsFilledFromEnglish) {
    // Holds one text for each kind of mark: numbered values, #names, ^references to other texts,
    // the line break #br, the entity &amp; and a comma that separates the names of buttons.
    const std::string english = builtInTexts() +
                                "Finished:\n"
                                "won: \"%1 of %2 won\"\n"
                                "hello: \"Hi #name, see ^store_title!\"\n"
                                "two lines: \"Top#brBottom &amp; more\"\n"
                                "twoButtons: \"Yes,No\"\n";
    write("text/en.yaml", english);
    // Order is free, as "%2 sur %1" shows, but the number of occurrences counts: a second %1 is
    // one too many even though English has %1. What is missing is listed before what is extra. A
    // text that the game itself carries is compared with the game's own French instead.
    const std::pair<const char*, const char*> cases[] = {
        {"won: \"%2 sur %1 gagnés\"", ""},
        {"hello: \"Salut #name, vois ^store_title !\"", ""},
        {"two lines: \"Haut#brBas &amp; plus\"", ""},
        {"twoButtons: \"Oui,Non\"", ""},
        {"won: \"%1 gagnés\"", "fr.yaml:1: 'won' does not match its English text \"%1 of %2 won\": it lacks %2"},
        {"won: \"%1 sur %3\"", "it lacks %2; it has %3 that English has not"},
        {"won: \"%1 sur %1 et %2\"", "it has %1 that English has not"},
        {"hello: \"Salut #nom, vois ^store_title !\"", "it lacks #name; it has #nom that English has not"},
        {"hello: \"Salut #name, vois la boutique !\"", "it lacks ^store_title"},
        {"two lines: \"Haut Bas & plus\"", "it lacks #br &amp;"},
        {"twoButtons: \"Oui,Non,Peut-être\"",
         "'twoButtons' does not match its English text \"Yes,No\": it names 3 "
         "buttons where English names 2"},
        {"DONE: Fini", "fr.yaml:1: 'DONE' must read \"Terminé\", as the game shows it before its data arrives"},
    };
    expectFrenchTextsPackAs(cases);

    // What a language lacks is English, and counted; the game's own translations of its built-in texts are no gap.
    write("text/fr.yaml", "won: \"%1 sur %2 gagnés\"\n");
    // The fixture's German "Fertig" would fill one of the gaps counted below.
    std::filesystem::remove(folder.path() / "content/text/de.yaml");
    Packer packer(folder.path() / "content", folder.path() / "cache");
    ASSERT_THAT(packer.build(), testing::IsEmpty());
    packer.write(folder.path() / "app");
    // The five are Finished, won, hello, "two lines" and twoButtons, and the six are the languages
    // besides English.
    constexpr int kOwnTexts = 5, kOtherLanguages = 6;
    // Of 5 * 6 = 30 places the French "won" fills one, which leaves 29. Added to these are the
    // built-in texts for which the game's table holds an empty string; counting them here keeps
    // the test right when such a text is added.
    EXPECT_EQ(
        packer.filledTexts(), kOwnTexts * kOtherLanguages - 1 + [] {
            int englishOnly = 0;  // built-in texts that the game carries in English alone
            for (const auto& message : localization::messages())
                englishOnly += static_cast<int>(std::ranges::count(message.texts, std::string()));
            return englishOnly;
        }());
    const Value messages = globalData()["LocalizationManager.messages"];
    EXPECT_EQ(messages["won"].asText(),
              "%1 of %2 won,%1 sur %2 gagnés,%1 of %2 won,%1 of %2 won,%1 of %2 won,"
              "%1 of %2 won,%1 of %2 won");
}

// The game writes every number "8,000"; a text that writes its own figures otherwise would show two forms on a screen.
TEST_F(PackedData, ATextWritesItsFiguresOfFourOrMoreDigitsAsTheGameWritesNumbers) {
    write("text/en.yaml", builtInTexts() + "Finished:\noffer: \"8,000 lunar\"\n");
    const std::pair<const char*, const char*> cases[] = {
        {"offer: \"8,000 lunar\"", ""},
        {"offer: \"1,250,000 lunar\"", ""},
        {"offer: \"x1, 1.5 ou 250 lunar\"", ""},
        {"offer: \"8.000 lunar\"",
         "fr.yaml:1: 'offer' writes the figure \"8.000\", which the game writes as \"8,000\""},
        {"offer: \"8 000 lunar\"", "'offer' writes the figure \"8 000\""},
        {"offer: \"8\u00a0000 lunar\"", "which the game writes as \"8,000\""},
        {"offer: \"1.250.000 lunar\"", "which the game writes as \"1,250,000\""},
        {"offer: \"8000 lunar\"", "'offer' writes the figure \"8000\""},
    };
    expectFrenchTextsPackAs(cases);
}

TEST_F(PackedData, ALanguageMayGiveAWordMoreFormsForCountsThanEnglishHeldToTheWordsEnglishText) {
    write("text/en.yaml", builtInTexts() + "Finished:\ngems: \"%1 gems\"\ngems_one: \"%1 gem\"\n");
    // English has the forms `gems` and `gems_one`. Russian may add `few` and `many`, which are
    // checked against the English text of the word itself, "%1 gems". French may not add `few`,
    // and a form needs a word that exists, so `rocks_many` is refused.
    const std::pair<const char*, const char*> cases[] = {
        {"ru.yaml", "gems_one: \"%1 самоцвет\"\ngems_few: \"%1 самоцвета\"\ngems_many: \"%1 самоцветов\""},
        {"ru.yaml", "gems_many: \"самоцветов\""},
        {"ru.yaml", "gems_few: \"%1 самоцвета %2\""},
        {"ru.yaml", "rocks_many: \"камней\""},
        {"fr.yaml", "gems_few: \"%1 gemmes\""},
    };
    // Runs parallel to `cases`, so an entry added to one needs its partner at the same index in
    // the other; an empty list means that the content must pack.
    const std::vector<std::vector<std::string>> expected{
        {},
        {"ru.yaml:1: 'gems_many' does not match its English text \"%1 gems\": it lacks %1"},
        {"'gems_few' does not match its English text \"%1 gems\": it has %2 that English has not"},
        {"'rocks_many' has no English text"},
        {"fr.yaml:1: 'gems_few' is a form for counts that this language does not use"},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const auto& [file, source] = cases[index];
        // The cases switch between two languages, so both files go first; otherwise the faulty
        // Russian text would still be reported in the French case. Removing a file that does not
        // exist is no error.
        std::filesystem::remove(folder.path() / "content/text/ru.yaml");
        std::filesystem::remove(folder.path() / "content/text/fr.yaml");
        write(std::string("text/") + file, std::string(source) + "\n");
        std::vector<testing::Matcher<std::string>> matchers;
        for (const std::string& each : expected[index]) matchers.push_back(testing::HasSubstr(each));
        EXPECT_THAT(pack(), testing::ElementsAreArray(matchers)) << source;
    }

    // The forms that English has not are no gaps of the languages that do without them.
    std::filesystem::remove(folder.path() / "content/text/fr.yaml");
    write("text/ru.yaml", std::string(cases[0].second) + "\n");
    Packer packer(folder.path() / "content", folder.path() / "cache");
    ASSERT_THAT(packer.build(), testing::IsEmpty());
    // The two builds differ just in `gems_few` and `gems_many`. Equal counts therefore show that a
    // missing form of this kind is not counted as a gap, neither for Russian nor for the other
    // languages.
    const std::size_t withForms = packer.filledTexts();
    write("text/ru.yaml", "gems_one: \"%1 самоцвет\"\n");
    Packer without(folder.path() / "content", folder.path() / "cache");
    ASSERT_THAT(without.build(), testing::IsEmpty());
    EXPECT_EQ(withForms, without.filledTexts());
    // The first packer still holds what it built from the fuller file, although ru.yaml has
    // changed since. In its output the places of the other languages stay empty: here English does
    // not stand in, for it has no such form.
    packer.write(folder.path() / "app");
    EXPECT_EQ(globalData()["LocalizationManager.messages"]["gems_many"].asText(), ",,,,,%1 самоцветов,");
}

TEST_F(PackedData, AWordJoinedToNounsNeedsTheirGendersAndItsFormForEachInTheLanguagesThatTranslateIt) {
    write("text/en.yaml", builtInTexts() + "Finished:\ncommon: Common\nbeast: beast\negg: egg\n");
    // Declares that the game sets the label beside either noun, which is why the label has to
    // agree with their genders.
    write("text/joined.yaml", "rarity: {labels: [common], nouns: [beast, egg]}\n");
    // A complete set for French: the word, its form for each gender, and the gender of both nouns.
    // The nouns themselves stay untranslated and still need their gender.
    const std::string whole = "common: Commun\ncommon_m: Commun\ncommon_f: Commune\nbeast_gender: f\negg_gender: m\n";
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {whole, {}},
        // Left to English, the word needs no forms.
        {"beast: bête\n", {}},
        {"common: Commun\ncommon_m: Commun\ncommon_f: Commune\nbeast_gender: f\n",
         {"fr.yaml:1: 'egg' needs its gender (egg_gender: m|f), for the game puts the rarity 'common' beside it"}},
        {"common: Commun\ncommon_m: Commun\nbeast_gender: f\negg_gender: m\n",
         {"fr.yaml:1: 'common' needs its form 'common_f', for the game puts it beside 'beast', which is f"}},
        {whole + "rock_gender: m\n", {"'rock_gender' is the gender of a noun that has no English text"}},
        {"common: Commun\ncommon_m: Commun\ncommon_f: Commune\nbeast_gender: f\negg_gender: n\n",
         {"fr.yaml:5: 'egg_gender' is a gender, m|f, not \"n\"", "'egg' needs its gender"}},
        {whole + "common_x: Commun\n", {"'common_x' has no English text"}},
    };
    for (const auto& [source, expected] : cases) {
        write("text/fr.yaml", source);
        std::vector<testing::Matcher<std::string>> matchers;
        for (const std::string& each : expected) matchers.push_back(testing::HasSubstr(each));
        EXPECT_THAT(pack(), testing::ElementsAreArray(matchers)) << source;
    }

    write("text/fr.yaml", whole);
    // The French file is whole again, so the single message can come from nothing but the noun
    // without an English text.
    write("text/joined.yaml", "rarity: {labels: [common], nouns: [beast, rock]}\n");
    EXPECT_THAT(pack(), testing::ElementsAre(testing::HasSubstr("joined.yaml:1: 'rock' has no English text")));
}

TEST_F(PackedData, TheProgramLeavesTheLastOutputWholeWhenASourceIsBroken) {
    // Runs the built program itself, since its exit code is part of what is tested. The variable
    // is unset so that a value in the tester's own environment cannot change the outcome, and the
    // quotes keep paths with spaces in one piece.
    const auto run = [&] {
        const std::string command = fmt::format(
            "env -u DRIFTKIN_PACK_KEEP_GOING '{0}/bin/driftkin-pack' build --content '{1}/content' "
            "--cache '{1}/cache' -o '{1}/app' >/dev/null 2>&1",
            DRIFTKIN_BINARY_DIR, folder.path().string());
        return std::system(command.c_str());
    };
    write("data/a.yaml", "tiles: [{id: 7}]");
    ASSERT_EQ(run(), 0);
    write("data/a.yaml", "tiles: [{id: 8, colour: red}]");
    EXPECT_NE(run(), 0);
    // The broken source holds id 8, so finding 7 proves that the first output is still there and
    // readable.
    EXPECT_EQ(globalData()["TileTag.allTags"][0]["id"].asInt(), 7);
}

TEST(AssetCache, AJobRunsAgainOnlyWhenItsInputsChange) {
    const test::TempFolder cache;
    int runs = 0;
    for (const char* inputs : {"red", "red", "blue"}) {
        // A new AssetSet each round means that the second round can get its bytes from nowhere but
        // the cache folder.
        AssetSet assets;
        Problems problems;
        // The job writes the count of its own runs into the asset, so the byte shows which run
        // made it: 1, then 1 again from the cache, then 2 once the input has changed. The list of
        // contents must come back from the cache along with the bytes.
        const AssetJob job{{}, inputs, [&] {
                               return std::vector<Asset>{{"a.zip", Bytes{static_cast<std::uint8_t>(++runs)}, {"idle"}}};
                           }};
        assets.build({job}, cache.path(), problems);
        EXPECT_EQ(assets.find("a.zip")->bytes.at(0), runs);
        EXPECT_EQ(assets.find("a.zip")->contents.at(0), "idle");
    }
    EXPECT_EQ(runs, 2);
}

TEST(Scrambler, CoversRunsOf64AndSkips16) {
    // 83 is 64 + 16 + 3: one full run, the gap after it, and the start of a second run that breaks
    // off early. With zeros as input, a byte that is still 0 was left alone: 64 is the first of
    // the gap and 79 the last, and byte 80 is changed again.
    Bytes bytes(83);
    scramble(bytes);
    EXPECT_EQ(Bytes(bytes.begin() + 60, bytes.begin() + 65), (Bytes{0x55, 0x1E, 0xED, 0x5E, 0}));
    EXPECT_EQ(Bytes(bytes.begin() + 79, bytes.end()), (Bytes{0, 0x55, 0x1E, 0xED}));
}

}  // namespace
}  // namespace driftkin::pack
