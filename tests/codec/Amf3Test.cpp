/*
 * Holds the AMF3 encoder and decoder to exact bytes. knownEncodings pairs values with their bytes
 * and feeds two tests: one takes the pairs through both directions, the other packs the values
 * into one list, then cuts and damages its bytes. The other tests cover input that is only read,
 * objects that pass through a member table, and refusals together with their reasons.
 */
#include "platform/codec/Amf3.h"

#include "codec/Hex.h"

namespace driftkin::test {
namespace {

struct Node : Object {
    int id = 0;
    Weak<Node> up;
    std::vector<Ref<Node>> kids;

    // The constant is no part of the encoding: the traits byte 33 expected below counts three
    // members, id, up and kids.
    static void describe(Members<Node>& m) {
        m.field("id", &Node::id).field("up", &Node::up).field("kids", &Node::kids).constant("shown", 7);
    }
};

ValueList vectorOf(ValueList::Form form, ValueList list, const std::string& alias = "") {
    list.form = form;
    list.elementAlias = alias;
    return list;
}

ValueMap mapOf(ValueMap::Form form, ValueMap map, const std::string& alias = "") {
    map.form = form;
    map.alias = alias;
    return map;
}

std::string repeated(const std::string& text, int count) {
    std::string result;
    while (count-- > 0) result += text;
    return result;
}

// Integers outside the signed 29-bit range become doubles, hence the pairs on both sides of
// 0x10000000. The empty string takes no place in the string table: in the list a, "", b, "", b the
// last item is 06 02, index 1, where a counted "" would give 06 04. An empty key ends a plain
// object's members, so the map with the key "" is written as a dictionary instead.
std::vector<std::pair<Value, std::string>> knownEncodings() {
    // Listed twice below, it is written as two objects that share their traits, not as one object
    // and a reference: 0A 05 is a new object with traits number 1.
    const ValueMap typed = mapOf(ValueMap::kPlainObject, {{"x", 1}}, "P");
    return {
        {nullptr, "01"},
        {false, "02"},
        {true, "03"},
        {0x7F, "04 7F"},
        {0x80, "04 81 00"},
        {0x3FFF, "04 FF 7F"},
        {0x4000, "04 81 80 00"},
        {0x1FFFFF, "04 FF FF 7F"},
        {0x200000, "04 80 C0 80 00"},
        {0xFFFFFFF, "04 BF FF FF FF"},
        {-1, "04 FF FF FF FF"},
        {-0x10000000, "04 C0 80 80 00"},
        {0x10000000, "05 41 B0 00 00 00 00 00 00"},
        {-0x10000001, "05 C1 B0 00 00 01 00 00 00"},
        {-0.0, "05 80 00 00 00 00 00 00 00"},
        {1.5, "05 3F F8 00 00 00 00 00 00"},
        {"é", "06 05 C3 A9"},
        {Bytes{1, 2}, "0C 05 01 02"},
        {listOf("a", "", "b", "", "b"), "09 0B 01  06 03 61  06 01  06 03 62  06 01  06 02"},
        {ValueMap{{"b", 1}, {"a", "b"}}, "0A 0B 01  03 62 04 01  03 61 06 00  01"},
        {listOf(ValueMap{{"a", 1}}, ValueMap{{"a", 2}}), "09 05 01  0A 0B 01 03 61 04 01 01  0A 01 00 04 02 01"},
        {listOf(ValueMap(), typed, typed), "09 07 01  0A 0B 01 01  0A 13 03 50 03 78 04 01  0A 05 04 01"},
        {vectorOf(ValueList::kIntVector, {-2, 1}), "0D 05 00  FF FF FF FE  00 00 00 01"},
        {vectorOf(ValueList::kUintVector, listOf(0xFFFFFFFEU)), "0E 03 00  FF FF FF FE"},
        {vectorOf(ValueList::kNumberVector, listOf(2)), "0F 03 00  40 00 00 00 00 00 00 00"},
        {vectorOf(ValueList::kObjectVector, listOf(nullptr)), "10 03 00 03 2A  01"},
        {vectorOf(ValueList::kObjectVector, listOf(typed), "P"), "10 03 00 03 50  0A 13 00 03 78 04 01"},
        {mapOf(ValueMap::kDictionary, {{"k", true}}), "11 03 00  06 03 6B 03"},
        {mapOf(ValueMap::kAssociativeArray, {{"k", true}}), "09 01  03 6B 03  01"},
        {ValueMap{{"", true}}, "11 03 00  06 01 03"},
    };
}

TEST(Amf3, ValuesHaveTheirKnownBytesAndKeepThemWhenWrittenAgain) {
    for (const auto& [value, bytes] : knownEncodings()) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(amf3::encode(value), hex(bytes));
        EXPECT_TRUE(amf3::decode(hex(bytes)) == value);
        // Needs the decoded value to remember its form, such as int vector or dictionary, or
        // another marker would be written.
        EXPECT_EQ(amf3::encode(amf3::decode(hex(bytes))), hex(bytes));
    }
}

// Bytes after the first complete value are ignored, as in 03 FF FF. An array with both named and
// numbered items becomes a map whose numbered keys are text, and a reference to an earlier list
// yields an equal list.
TEST(Amf3, ReadsWhatOnlyOtherWritersProduce) {
    const std::pair<std::string, Value> cases[] = {
        {"00", nullptr},
        {"03 FF FF", true},
        {"08 01 40 8F 40 00 00 00 00 00", 1000},
        {"0B 09 3C 61 2F 3E", "<a/>"},
        {"09 03  03 6B 02  01  03", ValueMap{{"k", false}, {"0", true}}},
        {"11 03 01  04 05 03", ValueMap{{"5", true}}},
        {"09 05 01  09 03 01 03  09 02", listOf(listOf(true), listOf(true))},
        {"0A 1B 01 03 61  02  03 62 03 01", ValueMap{{"a", false}, {"b", true}}},
    };
    for (const auto& [bytes, value] : cases) EXPECT_TRUE(amf3::decode(hex(bytes)) == value) << bytes;
}

TEST(Amf3, ObjectsGoThroughTheirMemberTableAndKeepTheirIdentity) {
    registerClassAlias<Node>("N");
    const auto root = make<Node>();
    const auto kid = make<Node>();
    kid->id = 5;
    kid->up = root;
    root->kids = {kid, kid};

    const Bytes bytes = amf3::encode(root);
    // Objects and vectors share one reference table in order of appearance: root is 0, its kids
    // vector 1 and kid 2. So the kid's up is 0A 00, and its second mention is 0A 04, index 2
    // shifted left by one.
    EXPECT_EQ(bytes, hex("0A 33 03 4E 05 69 64 05 75 70 09 6B 69 64 73  04 00  01  10 05 00 00"
                         "  0A 01 04 05 0A 00 10 01 00 00  0A 04"));

    const auto copy = amf3::decode(bytes).object<Node>();
    ASSERT_EQ(copy->kids.size(), 2U);
    EXPECT_EQ(copy->kids[0]->id, 5);
    EXPECT_TRUE(copy->kids[0] == copy->kids[1]);
    EXPECT_TRUE(copy->kids[0]->up == copy);
}

TEST(Amf3, TypedRecordsAreMatchedByNameOrLeftAsMaps) {
    registerClassAlias<Node>("N");
    // Reading this into a Node skips "gone", which has no member, and "shown", which is a
    // constant, and cuts 3.9 down to 3.
    const Bytes bytes = amf3::encode(mapOf(ValueMap::kPlainObject, {{"gone", 1}, {"shown", 2}, {"id", 3.9}}, "N"));
    EXPECT_EQ(amf3::decode(bytes).object<Node>()->id, 3);

    const Value asMap = amf3::decode(bytes, {.typedAsMaps = true});
    EXPECT_EQ(asMap.map().alias, "N");
    EXPECT_EQ(asMap["gone"].asInt(), 1);

    const Bytes misfit = amf3::encode(mapOf(ValueMap::kPlainObject, {{"kids", "text"}}, "N"));
    // The reason names the C++ class and the member, not the alias "N".
    EXPECT_THAT([&] { amf3::decode(misfit); }, isRefusedAs("Node.kids"));
}

TEST(Amf3, BadInputIsRefusedWithItsReason) {
    // Each list holds the one before it: twice in the first, which doubles its size, and once in the second.
    std::string doubling = "09 51 01  09 01 01 ";
    // Reference 0 is the outer list, so item i refers to index i, the item before it. The last
    // item would unfold to 2^39 empty lists from a few hundred bytes.
    for (int i = 1; i < 40; ++i) doubling += fmt::format("09 05 01 09 {0:02X} 09 {0:02X} ", i * 2);
    std::string chain = "09 83 11 01  09 01 01 ";
    // Indexes are written in two bytes throughout: i = 199 gives 398, or 83 0E. The bytes nest
    // only two deep, so the depth has to be counted through the references.
    for (int i = 1; i < 200; ++i) chain += fmt::format("09 03 01 09 {:02X} {:02X} ", 0x80 | i * 2 >> 7, i * 2 & 0x7F);

    const std::pair<std::string, std::string> cases[] = {
        {"12", "unknown type marker"},
        {"06 00", "unknown string"},
        {"0A 00", "unknown object"},
        {"0A 05", "unknown traits"},
        {"09 05 01  0C 01  09 02", "another type"},
        {"09 03 01  09 00", "contains itself"},
        {"0A 07 03 41", "format of its own"},
        {"11 03 00  09 01 01  03", "dictionary key"},
        {"09 FF FF FF FF 01", "truncated"},
        {"0C FF FF FF FF", "truncated"},
        {"0F FF FF FF FF 00", "truncated"},
        {"0A FF FF FF F3 01", "truncated"},
        {repeated("09 03 01 ", 5000) + "01", "nested too deeply"},
        {chain, "nested too deeply"},
        {doubling, "too large"},
    };
    // The rows with FF lengths claim up to 268,435,455 items with hardly a byte behind them, and
    // must end as truncated input. Only the start of the row is printed, as some run to thousands
    // of characters.
    for (const auto& row : cases) {
        EXPECT_THAT([&] { amf3::decode(hex(row.first)); }, isRefusedAs(row.second)) << row.first.substr(0, 40);
    }
}

TEST(Amf3, EveryTruncationIsRefusedAndNoDamageCrashes) {
    ValueList everything;
    // In one list, later samples refer back to strings and traits of earlier ones, so damage
    // reaches the references as well.
    for (const auto& row : knownEncodings()) everything.push_back(row.first);
    const Bytes whole = amf3::encode(everything);
    for (std::size_t size = 0; size < whole.size(); ++size) {
        EXPECT_THROW(amf3::decode(std::span(whole).first(size)), DecodeError) << size;
    }
    expectDamageIsSurvived(whole, [](const Bytes& bytes) { amf3::decode(bytes); });
}

}  // namespace
}  // namespace driftkin::test
