/*
 * Covers the general helpers: event payloads, number and path text, lookups in loosely typed
 * records, cloning, list editing, parsing, test variants and dumps. Most cases feed literal input
 * and compare exact output. The object cases share one small type whose described members are what
 * the helpers can see, and they build cycles on purpose to prove that walks over objects end.
 */
#include "engine/util/Utils.h"

#include "engine/events/CustomEvent.h"
#include "engine/tags/DefsTag.h"
#include "game/Globals.h"
#include "platform/codec/Json.h"
#include "platform/codec/XmlNode.h"

#include <gmock/gmock.h>

namespace driftkin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;

// Can refer to itself through its siblings, which the clone and dump tests use to make cycles. The
// level is a described constant with no field behind it, yet it is found by name like the others.
struct Egg : Object {
    int id = 7;
    std::string name = "Pip";
    std::vector<Ref<Egg>> siblings;

    static void describe(Members<Egg>& m) {
        m.field("id", &Egg::id).field("name", &Egg::name).field("siblings", &Egg::siblings).constant("level", 3);
    }
};

TEST(CustomEvent, ThePayloadDecidesWhatTheOtherFieldsHold) {
    EXPECT_EQ(CustomEvent("t").id, -1);
    EXPECT_EQ(CustomEvent("t").luid, 0);
    EXPECT_TRUE(std::isnan(CustomEvent("t", 5).val));
    // A number becomes the id only if it is whole and fits an int, so 7.5 and 2147483648 leave it
    // at -1. A null payload counts as 0.
    EXPECT_EQ(CustomEvent("t", 7.0).id, 7);
    EXPECT_EQ(CustomEvent("t", 7.5).id, -1);
    EXPECT_EQ(CustomEvent("t", 2147483648u).id, -1);
    EXPECT_EQ(CustomEvent("t", nullptr).id, 0);

    const CustomEvent named("t", {.varName = "xp", .changeCount = -5});
    EXPECT_EQ(std::tuple(named.varName, named.changeCount, named.id, named.luid), std::tuple("xp", -5, -1, -1));

    const auto egg = make<Egg>();
    const CustomEvent laid("t", egg);
    EXPECT_EQ(laid.data<Egg>(), egg);
    EXPECT_FALSE(laid.data<DefsTag>());
    // The id and level are read from the egg's described members; it has no luid, so that one is
    // -1.
    EXPECT_EQ(std::tuple(laid.id, laid.level, laid.luid), std::tuple(7, 3, -1));
}

// Digits beyond the third are cut, not rounded: 999999 is 999k and never 1000k. Text below the
// threshold, below a thousand, of ten digits or not a finite number comes back unchanged.
TEST(UtilsText, AbbreviationKeepsThreeTruncatedDigits) {
    const std::tuple<const char*, int, const char*> cases[]{
        {"12,345", 10000, "12.3k"},     {"10000", 10000, "10k"},    {"999999", 10000, "999k"},
        {"1,999,999", 10000, "1.99M"},  {"9999", 10000, "9999"},    {"1000000000", 10000, "1000000000"},
        {"123,456,789", 10000, "123M"}, {"1150", 1000, "1.15k"},    {"abc", 1000, "abc"},
        {"Infinity", 1000, "Infinity"}, {"500", 100, "500"},        {"1150000", 10000, "1.15M"},
        {"2300", 1000, "2.3k"},         {"1000000", 10000, "1M"},   {"1500000", 10000, "1.5M"},
        {"1234", 1000, "1.23k"},        {"1,234.9", 1000, "1.23k"}, {"0", 1000, "0"},
    };
    for (const auto& [value, threshold, expected] : cases) {
        EXPECT_EQ(Utils::createAbbreviatedTextValueForString(value, threshold), expected);
    }
}

TEST(UtilsText, NumbersAsText) {
    for (const auto& [number, expected] : std::map<double, std::string>{{0, "0"},
                                                                        {999, "999"},
                                                                        {1000, "1,000"},
                                                                        {1234567, "1,234,567"},
                                                                        {-123, "-123"},
                                                                        {-1234.5678, "-1,234.5678"}}) {
        EXPECT_EQ(Utils::numberWithCommas(number), expected);
    }
    // Each marker takes the next argument, and a number is rounded to two decimals. A percent sign
    // that was filled in is not taken for another marker.
    EXPECT_EQ(Utils::sprintf("% of %", {1.006, "%"}), "1.01 of %");
    EXPECT_EQ(Utils::packVersion("1.5.2"), 0x10502u);
    // Each part keeps only its low byte, so 300 (0x12C) becomes 0x2C, and with five parts the
    // leading 2 is shifted out of the 32 bits.
    EXPECT_EQ(Utils::packVersion("2.0.10.300.7"), 0xA2C07u);
    EXPECT_EQ(Utils::rgbToColor(1, 0.5, 2), 0x804100);
    EXPECT_EQ(Utils::capitalizeString("éCLAIR"), "Éclair");
    // Blank text, hexadecimal, exponents, null and booleans all count as numeric, but empty text
    // does not.
    for (const Value& numeric : ValueList{"  ", "0x1F", "1e3", nullptr, true}) EXPECT_TRUE(Utils::isNumeric(numeric));
    for (const Value& other : ValueList{"", "12px", ValueMap()}) EXPECT_FALSE(Utils::isNumeric(other));
}

TEST(UtilsPaths, MarkersKeepAnExistingQuery) {
    EXPECT_THAT(Utils::addFilenameHash("a.png"), MatchesRegex(R"(a\.png\?tmp=[0-9]+)"));
    EXPECT_TRUE(Utils::hasFilenameHash(Utils::addFilenameHash("a.png?v=2")));
    // The marker counts only as part of a query, not inside a file name.
    EXPECT_FALSE(Utils::hasFilenameHash("a_tmp=3"));
    EXPECT_EQ(Utils::removeFilenameHash(Utils::addFilenameHash("a.png?v=2")), "a.png?v=2");
    EXPECT_EQ(Utils::getSiteFromURL("https://a.example:80/b"), "https://a.example");
    EXPECT_ANY_THROW(Utils::getSiteFromURL("/b"));
}

TEST(UtilsValues, APresentKeyWinsWhateverItHolds) {
    const Value record = json::parse(R"({"none": null, "below": {"deep": 4}})");
    EXPECT_EQ(Utils::getObjectVal(nullptr, "x", 5), 5);
    // The key exists, so its null is returned and the default is not used. The next lookup is not
    // recursive and misses the nested key.
    EXPECT_EQ(Utils::getObjectVal(record, "none", 5), Value());
    EXPECT_EQ(Utils::getObjectVal(record, "deep"), "");
    EXPECT_EQ(Utils::getObjectVal(make<Egg>(), "level"), 3);
}

TEST(UtilsValues, TheRecursiveSearchHasALimitAndFilters) {
    const auto find = [](const Value& record, LookupOptions options = {}) {
        options.recursive = true;
        return Utils::getObjectVal(record, "n", nullptr, options);
    };
    Value nested = ValueMap{{"n", 1}};
    for (int level = 0; level < 6; ++level) nested = ValueMap{{"below", nested}};
    // Here the key lies six levels down, the deepest that the search reaches; one more wrapping
    // hides it.
    EXPECT_EQ(find(nested), 1);
    EXPECT_EQ(find(ValueMap{{"below", nested}}), Value());

    // The first match in order wins, even a zero, unless zeros are ignored. Text that is not a
    // number is passed over in the recursive search.
    EXPECT_EQ(find(json::parse(R"([{"n": 0}, {"n": 7}])")), 0);
    EXPECT_EQ(find(json::parse(R"([{"n": 0}, {"n": 7}])"), {.ignoreZero = true}), 7);
    EXPECT_EQ(find(json::parse(R"([{"n": "abc"}])")), Value());
    EXPECT_EQ(find(json::parse(R"({"a": {"n": 1}, "b": {"n": 2}})"), {.ignoreFields = {"a"}}), 2);
}

TEST(UtilsValues, ACloneSharesNothingAndSurvivesACycle) {
    const auto egg = make<Egg>();
    egg->siblings = {make<Egg>(), egg};
    egg->siblings[0]->name = "Dot";

    const auto copy = Utils::clone(egg).object<Egg>();
    ASSERT_EQ(copy->siblings.size(), 2u);
    EXPECT_NE(copy->siblings[0], egg->siblings[0]);
    EXPECT_EQ(copy->siblings[0]->name, "Dot");
    // The cycle is rebuilt inside the copy: its second sibling is the copy, not the original egg.
    EXPECT_EQ(copy->siblings[1], copy);
    // Each list refers back to its own egg, so emptying both breaks the cycles.
    egg->siblings.clear();
    copy->siblings.clear();
}

TEST(UtilsValues, TheChangeTestSeesOnlyNumbers) {
    const auto a = make<Egg>();
    const auto b = make<Egg>();
    b->name = "Dot";
    b->siblings = {a};
    // The names and siblings differ, but only numeric members are compared; the id alone makes the
    // difference below. Two nulls do not count as equal.
    EXPECT_TRUE(Utils::primitivesAreEqual(a, b));
    b->id = 8;
    EXPECT_FALSE(Utils::primitivesAreEqual(a, b));
    EXPECT_FALSE(Utils::primitivesAreEqual(nullptr, nullptr));
}

TEST(UtilsLists, SearchingAndEditing) {
    std::vector list{1, 2, 1, 3};
    // Only the first match is removed, so the later 1 stays. Adding 3 changes nothing, as it is
    // already there.
    Utils::removeElement(list, 1);
    Utils::addUnique(list, 3);
    Utils::addUnique(list, 4);
    EXPECT_THAT(list, ElementsAre(2, 1, 3, 4));

    std::set<std::vector<int>> orders;
    for (int i = 0; i < 100; ++i) {
        std::vector three{1, 2, 3};
        Utils::randomizeList(three);
        orders.insert(three);
    }
    // All six orders of three elements must turn up; the chance that 100 fair shuffles miss one is
    // below one in a million.
    EXPECT_EQ(orders.size(), 6u);

    const std::vector<Point> points{{1, 0}, {3, 0}, {8, 0}};
    // The points must be sorted by the key searched; the result is an index, or -1 when no element
    // matches.
    EXPECT_EQ(Utils::bsearch(points, &Point::x, 8), 2);
    EXPECT_EQ(Utils::bsearch(points, &Point::x, 2), -1);
}

TEST(UtilsParsing, FieldsFallBackToTheirDefaults) {
    const auto xml = XmlNode::parse("<a><t>%41+%u00e9%uD83D%uDE00%4</t><empty/><p>-0.5</p><c>FF00</c><k>Fire</k></a>");
    // A plus sign stays as it is, the two surrogate escapes join into one character, and the
    // cut-off escape at the end is kept as text.
    EXPECT_EQ(Utils::parseXmlNode(xml, "t"), "A+é😀%4");
    EXPECT_EQ(Utils::parseXmlNode(xml, "empty", "-1"), "-1");
    EXPECT_EQ(Utils::parseXmlNode(xml, "missing", "x"), "x");
    // The value read from XML is already a fraction and comes back unchanged, while parsePercent
    // divides by 100.
    EXPECT_EQ(Utils::parseXmlPercent(xml, "p"), -0.5);
    EXPECT_EQ(Utils::parsePercent("-0.5"), -0.005);
    EXPECT_EQ(Utils::parsePercent("1"), 0.01);
    // Colours are hexadecimal with or without a prefix, and reading stops at the first character
    // that is not a digit.
    EXPECT_EQ(Utils::parseXmlColor(xml, "c"), 0xFF00);
    EXPECT_EQ(Utils::parseColor(ValueMap{{"c", "0x1Fz"}}, "c"), 0x1F);
    EXPECT_EQ(Utils::parseXmlConstant(xml, "k", {"water", "fire"}), 1);
    EXPECT_FALSE(Utils::parseBoolean("TRUE"));

    // The folder and extension are added only where missing. A leading slash drops the folder, a
    // dot anywhere in the path counts as an extension, and markup gives an empty name.
    for (const auto& [text, expected] : std::map<std::string, std::string>{{"egg", "art/egg.png"},
                                                                           {"/egg", "egg.png"},
                                                                           {"x/art/egg.jpg", "x/art/egg.jpg"},
                                                                           {"v1.2/egg", "art/v1.2/egg"},
                                                                           {"<b/>", ""}}) {
        EXPECT_EQ(Utils::parseFilename(text, "art/", {.extension = ".png"}), expected);
    }
}

TEST(UtilsParsing, BuiltXmlReadsBackAsAnObject) {
    XmlNode xml = Utils::createXmlNode("tile", "<pos><x>1</x><y>2</y></pos>");
    Utils::appendXmlNode(xml, "name", "");
    for (const double scale : {0.0, 1.23456, 2.0, 3.0}) Utils::appendXmlNodeNumeric(xml, "scale", scale);
    // The empty name and the zero scale were not appended. Numbers are written with at most four
    // decimals, repeated elements gather into a list, and every value reads back as text.
    EXPECT_EQ(json::stringify(Utils::xmlToObject(xml)), R"({"pos":{"x":"1","y":"2"},"scale":["1.2346","2","3"]})");
}

TEST(UtilsParsing, OnlyThePlayersOwnVariantDisplacesATag) {
    Globals::m_AbTestId = 4;
    Globals::m_AbTestGroupId = 2;
    std::vector<Ref<DefsTag>> tags;
    const auto offer = [&](int test, int group) {
        const auto tag = make<DefsTag>();
        const auto lookup = [&](int) { return tags.empty() ? nullptr : tags.front(); };
        const ValueMap node{{"abtest_id", test}, {"abtest_group_id", group}};
        if (Utils::parseABTestData(tags, *tag, lookup, node)) tags.push_back(tag);
        // Accepting a variant must also take the displaced tag out of the list, since this helper
        // only appends; two tags would give -1.
        return tags.size() == 1 ? tags.front()->m_AbTestGroupId : -1;
    };
    // The player is in group 2 of test 4, so group 1 is refused. The default is taken until the
    // player's own variant replaces it, and cannot come back afterwards.
    EXPECT_EQ(offer(4, 1), -1);
    EXPECT_EQ(offer(0, 0), 0);
    EXPECT_EQ(offer(4, 2), 2);
    EXPECT_EQ(offer(0, 0), 2);
}

TEST(UtilsDumps, ADumpDescendsIntoChildrenButNotIntoACycle) {
    const auto egg = make<Egg>();
    egg->siblings = {egg, make<Egg>()};
    std::vector<std::string> lines;
    Utils::traceObjectRecursive(egg, [&](const std::string& line) { lines.push_back(line); });

    const std::string list = "| " + std::string(8, ' ') + "| ";
    // The leading number is the depth. Sibling 0 is the egg itself and is skipped, so the list
    // starts at entry 1.
    EXPECT_THAT(lines, ElementsAre("0:| Object: Egg address: null", "0:| id:number: 7", "0:| name:text: \"Pip\"",
                                   "0:| siblings:list", "1:" + list + "Object: list address: null length: 2",
                                   "2:" + list + "[1]:", "2:" + list + "   | Object: Egg address: null",
                                   HasSubstr("id:"), HasSubstr("name:"), HasSubstr("Egg final size"),
                                   HasSubstr("list final size"), HasSubstr("Egg final size")));
    // A second reference to the same egg adds nothing to the size.
    EXPECT_EQ(Utils::getSize(listOf(egg, egg)), Utils::getSize(listOf(egg)));
    egg->siblings.clear();
}

}  // namespace
}  // namespace driftkin
