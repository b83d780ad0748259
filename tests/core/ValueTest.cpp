/*
 * Checks the dynamic Value type and the tables that tie it to C++ records. A class lists its
 * members by name in describe(). That one listing then serves to fill a record from a map, to read
 * it through a Value and to store it again.
 */
#include "platform/core/Core.h"

namespace driftkin {
namespace {

TEST(Values, CopiesAreIndependentAndMissingEntriesReadAsNull) {
    const Value reply = ValueMap{{"rows", listOf(ValueMap{{"id", "4000000000"}})}, {"ok", true}};
    Value copy = reply;
    copy.editMap().edit("rows").editList().clear();

    // The id arrives as text and is too large for a 32-bit int, so asInt64() has to convert it at
    // full width.
    EXPECT_EQ(reply["rows"][0]["id"].asInt64(), 4'000'000'000);
    EXPECT_TRUE(copy["rows"][0]["id"].isNull());
    EXPECT_TRUE(reply["ok"]["deeper"][7].isNull());
    EXPECT_NE(reply, copy);
}

TEST(Values, ALongMapKeepsItsOrderAcrossErasing) {
    ValueMap map;
    for (int i = 99; i >= 0; --i) map.set(std::to_string(i), i);
    // Setting a key again replaces its value but keeps its place, so "99", inserted first, still
    // leads after "98" is erased.
    map.set("99", "again");
    EXPECT_TRUE(map.erase("98"));
    EXPECT_EQ(map.begin()->second, Value("again"));
    EXPECT_EQ(map.begin()[1].first, "97");
    EXPECT_EQ(map["3"].asInt(), 3);
    EXPECT_FALSE(map.contains("98"));
}

enum Currency : int { kLunar = 1, kGems = 2 };

struct Price : Object {
    Currency currency = kLunar;
    double amount = 0;

    static void describe(Members<Price>& m) { m.field("currency", &Price::currency).field("amount", &Price::amount); }
};

struct Offer : Price {
    std::vector<Ref<Offer>> extras;
    std::map<int, std::string> labels;
    std::optional<std::vector<int>> levels;
    // Left out of describe(), so neither incoming data nor a bound Value reaches it.
    int secret = 7;

    double doubled() const { return amount * 2; }
    const Offer& itself() const { return *this; }
    static void describe(Members<Offer>& m) {
        m.include<Price>().field("extras", &Offer::extras).field("labels", &Offer::labels);
        m.field("levels", &Offer::levels).getter("doubled", &Offer::doubled).getter("itself", &Offer::itself);
        m.constant("kLimit", 3);
    }
};

TEST(MemberTables, FillNestedRecordsAndExposeOnlyWhatIsListed) {
    registerClassAlias<Offer>("shop.Offer");
    // The text "2" becomes the enum value kGems, while "doubled" has only a getter and "secret" is
    // unlisted, so those two entries change nothing.
    const Value data = ValueMap{{"currency", "2"},
                                {"extras", listOf(ValueMap{{"amount", 1.5}})},
                                {"labels", ValueMap{{"5", "five"}}},
                                {"doubled", 9},
                                {"secret", 0}};
    const auto offer = data.as<Ref<Offer>>();
    EXPECT_EQ(offer->currency, kGems);
    EXPECT_EQ(offer->labels.at(5), "five");
    EXPECT_FALSE(offer->levels);
    EXPECT_EQ(offer->secret, 7);

    const Value bound = offer;
    // The nested amount of 1.5 doubles to 3.
    EXPECT_EQ(bound["itself"]["extras"][0]["doubled"].asNumber(), 3);
    EXPECT_EQ(bound["kLimit"].asInt(), 3);
    EXPECT_FALSE(bound.has("secret"));

    const ValueMap stored = storedMembersOf(*offer);
    EXPECT_EQ(stored.alias, "shop.Offer");
    // Two fields come from Price and three from Offer; getters and the constant are not stored,
    // but the empty levels still counts.
    EXPECT_EQ(stored.size(), 5u);
    EXPECT_EQ(stored["extras"].list().elementAlias, "shop.Offer");
}

TEST(MemberTables, RefuseTheWrongShapeAndSayWhere) {
    const auto fill = [](Value extras) { assignMembers(*make<Offer>(), {{"extras", extras}}); };
    using testing::ThrowsMessage;
    EXPECT_THAT([&] { fill(3); }, ThrowsMessage<ValueError>("Offer.extras: expected a list, found number"));
    EXPECT_THAT([&] { fill(listOf(make<Price>())); },
                ThrowsMessage<ValueError>("Offer.extras: expected a Offer, found Price"));
}

}  // namespace
}  // namespace driftkin
