// The texts that a player writes and other players read hold no control characters, nor those that turn text around
// or hide it; names keep to the names' set besides. A hostile client that sends them is refused, and nothing of it is
// stored.

#include <gmock/gmock.h>

#include "server/ServerClient.h"
#include "wire/GameTexts.h"

namespace driftkin::server {
namespace {

using namespace std::string_literals;

class PlayerTexts : public Server {
protected:
    void SetUp() override {
        Server::SetUp();
        leader = logIn("leader");
        joiner = logIn("joiner");
        founder = logIn("founder");
        ASSERT_TRUE(reply(leader, call("setPlayerName", listOf("Leader")))["success"].asBool());
        const Value alliance = reply(leader, call("startAlliance", listOf("Stars", "Fine", 0, 0, 0, 0, 0)));
        allianceId = alliance["alliance_id"].asInt64();
        ASSERT_GT(allianceId, 0) << json::stringify(alliance);
        server->backend().with([&](Context& context) {
            replayParams = fmt::format(
                R"({{"replay":{},"opponent":{}}})",
                context.db.insert("INSERT INTO raid_battles (battle_type, attacker_id, defender_id, attacker_medals, "
                                  "defender_medals, battle_time, finalized) VALUES (1, ?, ?, 0, 0, ?, 1)",
                                  leader.playerId, joiner.playerId, context.now),
                joiner.playerId);
        });
    }

    /// The item that answers the call; its header says whether the call was refused.
    Value item(const Login& login, const Value& call) { return batch(login, listOf(call))[1][0]; }
    Value reply(const Login& login, const Value& call) { return item(login, call)[1]; }

    /// Refused as a call that no sound client makes, or answered that it did not happen.
    bool isTurnedAway(const Login& login, const Value& call) {
        const Value answer = item(login, call);
        const Value result = answer[1];
        return answer[0].has(kItemError) ||
               (result.isMap() && (result.has("success") && !result["success"].asBool())) ||
               (result.isMap() && result["error"].asBool());
    }

    Value beastNamed(const std::string& name) {
        return save(
            listOf(update(std::to_string(leader.playerId) + "/pets/0", ValueMap{{"name", name}, {"index", 0}})));
    }

    Login leader;
    Login joiner;
    Login founder;
    std::int64_t allianceId = 0;
    /// Of a raid of the leader's on the joiner.
    std::string replayParams;
};

TEST_F(PlayerTexts, EveryTextThatOthersReadRefusesControlCharactersAndTakesWhatTheInputsTake) {
    const struct {
        const char* what;
        std::function<Value(const std::string&)> callWith;
        std::function<const Login&()> caller;
        bool isName;
    } texts[] = {
        {"a global chat message", [](const std::string& text) { return call("sendGlobalChatMessage", listOf(text)); },
         [&]() -> const Login& { return leader; }, false},
        {"an alliance's name",
         [](const std::string& text) { return call("startAlliance", listOf(text, "", 0, 0, 0, 0, 0)); },
         [&]() -> const Login& { return founder; }, true},
        {"an alliance's description",
         [](const std::string& text) { return call("editAlliance", listOf("Stars", text, 0, 0, 0, 0, 0)); },
         [&]() -> const Login& { return leader; }, false},
        {"an alliance chat message",
         [](const std::string& text) { return call("sendAllianceMessage", listOf(1, text, 0)); },
         [&]() -> const Login& { return leader; }, false},
        {"a shared replay's text",
         [&](const std::string& text) { return call("sendAllianceReplay", listOf(text, replayParams, 0)); },
         [&]() -> const Login& { return leader; }, false},
        {"a request to join",
         [&](const std::string& text) { return call("joinAllianceRequest", listOf(allianceId, text)); },
         [&]() -> const Login& { return joiner; }, false},
        {"a player's name", [](const std::string& text) { return call("setPlayerName", listOf(text)); },
         [&]() -> const Login& { return joiner; }, true},
        {"a beast's name asked for", [](const std::string& text) { return call("getFilteredName", listOf(text)); },
         [&]() -> const Login& { return leader; }, true},
        {"a beast's name in the save", [&](const std::string& text) { return beastNamed(text); },
         [&]() -> const Login& { return leader; }, true},
    };
    const std::pair<std::string, const char*> badCharacters[] = {
        {"\0"s, "NUL"},
        {"\x1b"s, "escape"},
        {"\n"s, "line feed"},
        {"\x7f"s, "delete"},
        {"\xc2\x85"s, "C1 NEL"},
        {"\xc2\x9b"s, "C1 CSI"},
        {"\xe2\x80\xae"s, "U+202E"},
        {"\xe2\x81\xa6"s, "U+2066"},
        {"\xe2\x80\x8b"s, "zero width space"},
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.what);
        for (const auto& [character, name] : badCharacters) {
            EXPECT_TRUE(isTurnedAway(text.caller(), text.callWith("Ab" + character + "cd"))) << name;
        }
        const std::string sound = text.isName ? "Zoë-Ñu" : "Été, ¡Sí! Да (5%)";
        EXPECT_FALSE(isTurnedAway(text.caller(), text.callWith(sound))) << "a text that the game's input takes";
    }

    // What was refused left nothing behind: every text refused began with "Ab", and no sound one does.
    server->backend().with([&](Context& context) {
        const Sql tables[] = {"SELECT * FROM global_chat_messages", "SELECT * FROM alliance_messages",
                              "SELECT * FROM alliances", "SELECT * FROM players", "SELECT * FROM save_rows"};
        for (const Sql& table : tables) {
            for (const Value& row : context.db.rows(table)) {
                for (const auto& [column, stored] : row.map()) {
                    const std::string text = stored.isBytes()
                                                 ? std::string(stored.bytes().begin(), stored.bytes().end())
                                             : stored.isText() ? stored.asText()
                                                               : "";
                    EXPECT_THAT(text, testing::Not(testing::HasSubstr("Ab"))) << table.text << " " << column;
                }
            }
        }
    });
}

// The game shows a description that begins with the mark of its own texts as one of them, in every player's language:
// a player's description may not pass for one.
TEST_F(PlayerTexts, AnAlliancesDescriptionCannotPassForOneOfTheGamesOwnTexts) {
    EXPECT_TRUE(
        isTurnedAway(leader, call("editAlliance", listOf("Stars", gametexts::marked("common"), 0, 0, 0, 0, 0))));
    EXPECT_FALSE(isTurnedAway(leader, call("editAlliance", listOf("Stars", "common", 0, 0, 0, 0, 0))));
    server->backend().with([&](Context& context) {
        EXPECT_EQ(context.db.value("SELECT description FROM alliances WHERE id = ?", allianceId), Value("common"));
    });
}

// A shared beast's card is a web page for anybody, made of the game's texts and the beast's name: it shows them
// without their control characters.
TEST_F(PlayerTexts, ASharedCardShowsItsTextsWithoutControlCharacters) {
    ValueList card = listOf("Leader", "Ab\u202Ecd\x1b[2J", 4, "", "flame", 1, 0, 5, 10, 1, 1, 1, 10, "Bite\n", "Bites",
                            "", "", "rare");
    card.form = ValueList::kArray;
    ASSERT_FALSE(item(leader, listOf("shareBeast", card))[0].has(kItemError));
    server->backend().with([&](Context& context) {
        const Value shared = context.db.row("SELECT name, skill_one FROM shared_beasts");
        EXPECT_EQ(shared["name"], Value("Abcd[2J"));
        EXPECT_EQ(shared["skill_one"], Value("Bite"));
    });
}

}  // namespace
}  // namespace driftkin::server
