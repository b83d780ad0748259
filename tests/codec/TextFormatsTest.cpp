/*
 * Pins down the text codecs: JSON, Base64, MD5, URL-encoded forms and the signed test store
 * receipt. Most tests compare exact text in both directions and then list input that must be
 * refused. Form decoding is the exception, as it makes the best of malformed input. The receipt
 * test builds on JSON, since the signature covers the receipt's JSON text.
 */
#include "codec/Hex.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Form.h"
#include "platform/codec/Json.h"
#include "platform/codec/Md5.h"
#include "platform/codec/TestStoreReceipt.h"

namespace driftkin::test {
namespace {

struct Link : Object {
    Weak<Link> next;

    static void describe(Members<Link>& m) { m.field("next", &Link::next); }
};

TEST(Json, KeepsKeyOrderAndWritesWholeNumbersPlainly) {
    const std::string text = R"({"z":[1,-2.5,1767614400000,null,true],"a":{"é":"q\"\n"},"":{}})";
    const Value value = json::parse(text);
    // The number exceeds 32 bits and must be written back without exponent or fraction for the
    // text to match.
    EXPECT_EQ(value["z"][2].asInt64(), 1767614400000);
    EXPECT_EQ(value["a"]["é"].asText(), "q\"\n");
    EXPECT_EQ(json::stringify(value), text);
    EXPECT_EQ(json::parse(R"("\ud83d\ude00")").asText(), "😀");
}

TEST(Json, WritesWhatItHasNoFormFor) {
    const auto link = make<Link>();
    EXPECT_EQ(json::stringify(listOf(kNaN, kInfinity, Bytes{7}, "\xFF", link)), R"([null,null,[7],"�",{"next":null}])");
    link->next = link;
    // The link now leads to itself, so writing it out would never end. The weak reference is
    // followed like any other member.
    EXPECT_THROW(json::stringify(link), ValueError);
}

TEST(Json, RefusesBadText) {
    // 1e999 is well-formed but overflows a double, and the last text is not valid UTF-8.
    for (const char* text : {"", "{", "[1,]", "{\"a\" 1}", "1 2", "1e999", "\"\xFF\""}) {
        EXPECT_THAT([&] { json::parse(text); }, isRefusedAs("malformed")) << text;
    }
    EXPECT_THAT([] { json::parse(std::string(100000, '[')); }, isRefusedAs("nested too deeply"));
    // The explicit length keeps the zero byte and the x in the string. Without it the text would
    // be just "1", which is valid.
    EXPECT_THROW(json::parse(std::string("1\0x", 3)), DecodeError);
}

TEST(Base64, PadsAndIsStrict) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF", "+/8="}};
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(base64::encode(bytesOf(plain)), text);
        EXPECT_EQ(base64::decode(text), bytesOf(plain));
    }
    // Refused are missing or surplus padding, data after the padding, a space, and the URL
    // alphabet's - and _ in place of + and /.
    for (const char* text : {"Zg", "Z===", "====", "Zg==Zg==", "Zm9 ", "Zm-_"}) {
        EXPECT_THROW(base64::decode(text), DecodeError) << text;
    }
}

TEST(Md5, GivesThePublishedDigests) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("a"), "0cc175b9c0f1b6a831c399e269772661");
}

TEST(Form, EscapesSeparatorsAndToleratesSloppyInput) {
    const FormFields fields = {{"a b", "x+/=&é"}, {"empty", ""}};
    EXPECT_EQ(encodeForm(fields), "a%20b=x%2B%2F%3D%26%C3%A9&empty=");
    EXPECT_EQ(decodeForm(encodeForm(fields)), fields);
    // Empty pieces are skipped, only the first = separates name from value, + reads as a space
    // though it is written as %20, and broken escapes stay as they are.
    EXPECT_EQ(decodeForm("&a=1+2=3&flag&p=%zz%4"), (FormFields{{"a", "1 2=3"}, {"flag", ""}, {"p", "%zz%4"}}));
}

TEST(TestStoreReceipt, OnlyAWholeSignedReceiptIsAccepted) {
    const TestStoreReceipt receipt{"order", "app", "gems1", 1767614400000, "token"};
    const std::string signature = TestStoreReceipt::sign(receipt.toJson());
    EXPECT_EQ(TestStoreReceipt::verify(receipt.toJson(), signature), receipt);

    TestStoreReceipt dearer = receipt;
    dearer.productId = "gems9";
    EXPECT_FALSE(TestStoreReceipt::verify(dearer.toJson(), signature));
    // A matching signature is not enough: the signed text must also parse as a receipt with its
    // fields.
    for (const char* text : {"{}", "not json"})
        EXPECT_FALSE(TestStoreReceipt::verify(text, TestStoreReceipt::sign(text)));
}

}  // namespace
}  // namespace driftkin::test
