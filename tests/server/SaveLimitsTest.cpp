#include <gmock/gmock.h>

#include "RawConnection.h"
#include "ServerClient.h"
#include "server/saves/SaveStore.h"

namespace driftkin::server {
namespace {

using namespace std::chrono_literals;

/// Rows just below what a row may hold.
constexpr std::size_t kRowText = 250'000;

std::string errorOf(const Value& reply) {
    return reply[1][0][0]["error"].isText() ? reply[1][0][0]["error"].asText() : std::string();
}

std::string batchRequest(const FormFields& form) {
    const std::string body = encodeForm(form);
    return fmt::format(
        "POST /php/transactions.php HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: {}\r\n\r\n{}",
        body.size(), body);
}

class SaveLimits : public Server {
protected:
    /// A row just below the limit, of letters that no other row has in that order, so that no reply can send it as a
    /// reference to another.
    static Value bulkyRow(const Login& login, int index) {
        std::string text(kRowText, ' ');
        std::uint32_t state = static_cast<std::uint32_t>(login.playerId * 1000 + index) * 2654435761U + 1;
        for (char& letter : text) {
            state ^= state << 13, state ^= state >> 17, state ^= state << 5;
            letter = static_cast<char>('a' + state % 26);
        }
        return update(fmt::format("{}/bulk/{}", login.playerId, index), ValueMap{{"blob", text}});
    }

    /// Fills the player's save as far as it may be filled.
    void fill(const Login& login) {
        for (int index = 0; index < kFitting; ++index) {
            ASSERT_EQ(errorOf(batch(login, listOf(save(listOf(bulkyRow(login, index)))))), "") << index;
        }
    }

    static constexpr int kFitting = static_cast<int>(SaveStore::kMostSaveBytes / (kRowText + 64));
};

// Neither a row nor the whole save grows beyond its limit: the upload that would make one so is refused whole, with a
// reason that says which, and nothing of it is stored; what was stored before stays, and rows that replace others
// count once.
TEST_F(SaveLimits, AnUploadThatMakesARowOrTheSaveLargerThanItsLimitIsRefusedWholeAndStoresNothing) {
    const Login login = logIn("device-1");
    const std::string root = std::to_string(login.playerId);

    const Value tooLarge = update(root + "/bulk/large", ValueMap{{"blob", std::string(SaveStore::kMostRowBytes, 'x')}});
    const Value refusedRow = batch(login, listOf(save(listOf(update(root, ValueMap{{"level", 3}}), tooLarge))));
    EXPECT_THAT(errorOf(refusedRow), testing::HasSubstr("row"));
    EXPECT_TRUE(load(login).empty()) << "the upload's other row was stored";

    // Each upload adds a row; the eight that fit go in, whatever rows the uploads rewrite meanwhile.
    for (int index = 0; index < kFitting; ++index) {
        const Value stored = batch(login, listOf(save(listOf(bulkyRow(login, index), bulkyRow(login, 0)))));
        EXPECT_EQ(errorOf(stored), "") << "row " << index;
    }
    const Value beyond = batch(login, listOf(save(listOf(update(root, ValueMap{{"level", 4}}), bulkyRow(login, 99)))));
    EXPECT_THAT(errorOf(beyond), testing::HasSubstr("save"));
    const auto rows = load(login);
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(kFitting));
    EXPECT_FALSE(rows.contains(root)) << "the refused upload's root was stored";

    // Once the save has room again, the same upload goes in.
    batch(login,
          listOf(call(kSave, listOf(0, 1003,
                                    ValueList{ValueMap{{kEntryPath, root + "/bulk/1"},
                                                       {kEntryPathHash, std::to_string(Crc::crc(root + "/bulk/1"))},
                                                       {kEntryType, kTypeDelete}}}))));
    EXPECT_EQ(errorOf(batch(login, listOf(save(listOf(update(root, ValueMap{{"level", 4}}), bulkyRow(login, 99)))))),
              "");
}

// The loads of one batch read no more than four of the largest saves together: a load beyond is refused alone.
TEST_F(SaveLimits, TheLoadsOfOneBatchReadNoMoreThanFourOfTheLargestSaves) {
    const Login login = logIn("device-1");
    fill(login);
    const Value loadCall = call(kLoadMain, listOf(listOf(1002, 1003)));
    const Value reply = batch(login, listOf(loadCall, loadCall, loadCall, loadCall, loadCall));
    ASSERT_EQ(reply[1].size(), 5U);
    for (int index = 0; index < 4; ++index) EXPECT_EQ(reply[1][index][2].asInt64(), login.playerId) << index;
    EXPECT_THAT(reply[1][4][0]["error"].asText(), testing::HasSubstr("too many saves"));
}

// Clients of one address that ask for four saves as large as a save may be and never read the replies hold no more than
// their share of the memory for replies: the requests beyond are refused at once with 503. A player of another
// address loads its save meanwhile, and once those clients have gone, their address is answered again.
TEST_F(SaveLimits, RepliesThatTheirClientsDoNotReadHoldNoMoreThanTheirAddressesShare) {
    const Login greedy = logIn("greedy");
    ValueList loads;
    for (int account = 0; account < 4; ++account) {
        const Login filled = logIn(fmt::format("filled-{}", account));
        fill(filled);
        loads.push_back(call(kLoadPvp, listOf(filled.playerId, listOf(1002, 1003))));
    }
    const Login player = logIn("player");
    batch(player, listOf(save(listOf(update(std::to_string(player.playerId), ValueMap{{"level", 7}})))));

    // Four players' saves, as many as a batch may read; the clients keep the system from taking much of the replies.
    const std::string request = batchRequest(batchForm(greedy, loads));
    std::vector<std::unique_ptr<RawConnection>> unread;
    for (int index = 0; index < 16; ++index) {
        unread.push_back(std::make_unique<RawConnection>(port, "127.0.0.2", 16 << 10));
        unread.back()->send(request);
    }
    std::this_thread::sleep_for(3s);
    EXPECT_EQ(load(player).size(), 1U) << "the other player's load";

    int answered = 0;
    int refused = 0;
    for (const auto& connection : unread) {
        const std::string status = connection->statusLine(ServerOptions{}.requestTimeLimit);
        answered += status == "HTTP/1.1 200" ? 1 : 0;
        refused += status == "HTTP/1.1 503" ? 1 : 0;
    }
    // A tenth of the budget holds one such reply.
    EXPECT_LE(answered, 2);
    EXPECT_EQ(answered + refused, 16);

    unread.clear();
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;;) {
        const RawConnection again(port, "127.0.0.2");
        again.send(request);
        if (again.statusLine(ServerOptions{}.requestTimeLimit) == "HTTP/1.1 200") break;
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the address is never answered again";
        std::this_thread::sleep_for(200ms);
    }
}

}  // namespace
}  // namespace driftkin::server
