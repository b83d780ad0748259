// The server's side of a shared beast: the addresses it answers with and the pages behind them.

#include "server/Features.h"
#include "server/core/Backend.h"
#include "support/TempFolder.h"
#include "support/game/ServerCalls.h"

namespace driftkin::server {
namespace {

// Calls the server's share handler directly, with no network between, and then asks the same
// backend for the pages whose addresses it returned. A player named Ann is created before each
// test and does the sharing, while the cards claim another player's name. That mismatch lets the
// tests show that the page takes the name from the server and not from the caller. Addresses come
// back complete, so their root is cut off before the page is looked up.
class ShareServer : public testing::Test {
protected:
    void SetUp() override {
        backend.with([&](Context& context) { ann = context.players.create("Ann"); });
    }

    // The eighteen values stand in the order the game sends them, with the beast's name, index and
    // picture in places 1 to 3. The two empty texts before the rarity stand for a missing second
    // skill.
    static ValueList card(const std::string& name, int index, const std::string& picture = "https://cdn.test/b.png") {
        return listOf("Not Ann", name, index, picture, "flame", 1, 40, 12, 300, 55, 44, 20, 410, "Scorch", "Burns.", "",
                      "", "Rare");
    }

    Value share(const ValueList& values) { return test::runCall(backend, ann, "shareBeast", values); }

    /// The part of an address below the server's root.
    static std::string path(const Value& url) { return url.asText().substr(std::string(kRoot).size()); }

    static constexpr char kRoot[] = "http://game.test/";
    // Must stay above the backend: members are built in this order and destroyed in reverse, so
    // the folder exists for as long as the backend uses it.
    test::TempFolder folder;
    Backend backend{{.dataDir = folder.path(), .publicUrl = kRoot}, allFeatures()};
    std::int64_t ann = 0;
};

TEST_F(ShareServer, ASharedBeastGetsAPageThatKeepsItsAddressAndShowsItsCardAsText) {
    const Value first = share(card("<script>x</script>", 3));
    // The reply holds the address of the player's collection, that of the beast's own page, and
    // the picture.
    ASSERT_EQ(first.size(), 3U);
    EXPECT_EQ(first[0].asText(), fmt::format("{}share/collection/{}", kRoot, ann));
    EXPECT_TRUE(first[1].asText().starts_with(std::string(kRoot) + "share/beast/")) << first[1].asText();
    EXPECT_EQ(first[2].asText(), "https://cdn.test/b.png");

    const auto page = backend.pageOrAsset(path(first[1]));
    EXPECT_EQ(page.status, Backend::kOk);
    EXPECT_EQ(page.contentType.rfind("text/html", 0), 0U);
    // Holds for the whole page, so the page may not contain a plain script tag of its own either.
    EXPECT_EQ(page.body.find("<script>"), std::string::npos) << "the name is text, never markup";
    EXPECT_NE(page.body.find("&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(page.body.find("Ann"), std::string::npos) << "the server's name for the player";
    EXPECT_EQ(page.body.find("Not Ann"), std::string::npos);

    // Index 3 again but under a new name: the page belongs to the player's beast with that index,
    // so a rename does not move it.
    const Value again = share(card("Pip", 3));
    EXPECT_EQ(again[1], first[1]) << "sharing the beast again keeps its page";
    // A second beast, index 4, whose picture is no web address. The beast is still listed below,
    // just without that picture.
    share(card("Moss", 4, "javascript:alert(1)"));
    const auto collection = backend.pageOrAsset(path(first[0]));
    EXPECT_EQ(collection.status, Backend::kOk);
    EXPECT_NE(collection.body.find("Pip"), std::string::npos);
    EXPECT_NE(collection.body.find("Moss"), std::string::npos);
    EXPECT_EQ(collection.body.find("javascript:"), std::string::npos) << "only a web address becomes a picture";
}

TEST_F(ShareServer, UnknownPagesAreNotFound) {
    // Nothing has been shared here, so even well-formed numbers lead nowhere. "1x" has something
    // after its digits, and the last address names no kind of page.
    for (const std::string unknown : {"share/beast/999", "share/beast/1x", "share/collection/12345", "share/"}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(backend.pageOrAsset(unknown).status, Backend::kNotFound);
    }
}

TEST(ShareServerWithoutAddress, ABackendThatKnowsNoAddressMakesNoPage) {
    test::TempFolder folder;
    // Differs from the fixture's backend in having no public address, from which the links would
    // be built.
    Backend backend{{.dataDir = folder.path()}, allFeatures()};
    std::int64_t player = 0;
    backend.with([&](Context& context) { player = context.players.create("Bo"); });
    const Value results =
        test::runCall(backend, player, "shareBeast",
                      listOf("Bo", "Pip", 1, "", "flame", 0, 0, 1, 10, 5, 5, 5, 50, "", "", "", "", "Common"));
    // The failure arrives as plain text in the place where a success carries the collection's
    // address, so the receiver has to look at the text to tell them apart.
    EXPECT_EQ(results[0].asText(), "Failed to get url");
}

}  // namespace
}  // namespace driftkin::server
