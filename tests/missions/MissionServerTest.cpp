// The server's side of A/B tests, names and the schedule of special events.

#include <fstream>

#include "server/Features.h"
#include "server/core/Backend.h"
#include "support/TempFolder.h"
#include "support/game/ServerCalls.h"

namespace driftkin::server {
namespace {

using testing::ElementsAre;

// Drives the server's calls against a backend on a temporary folder and checks their answers.
// SetUp writes the name filter and the event schedule as JSON files and creates two players. Most
// tests then send a call by name through ask and read the first element of the answer list; the
// profile and schedule tests work on the backend's Context directly. The backend exists before
// SetUp writes the files, so these tests depend on their being read later than its constructor.
class MissionServer : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "app" / "server");
        std::ofstream(folder.path() / "app" / "server" / "names.json") << R"({"blocked": ["admin", "rude"]})";
        // The two runs overlap from 150 to 200, so the schedule test can see none, one or both of
        // them. The second event leaves out "value", which must not keep it from being listed.
        std::ofstream(folder.path() / "app" / "server" / "events.json")
            << R"({"specialEvents": [{"id": 1, "event": 4, "startTime": 100, "finishTime": 200, "value": 2},
                                     {"id": 2, "event": 5, "startTime": 150, "finishTime": 300}]})";
        backend.with([&](Context& context) {
            ann = context.players.create("ann");
            bob = context.players.create("bob");
        });
    }

    template <class... Params>
    Value ask(std::int64_t playerId, const std::string& name, const Params&... params) {
        return test::runCall(backend, playerId, name, listOf(params...));
    }

    // Starts from an empty map on each call, so a key left by an earlier profile cannot hide that
    // the server stopped sending it.
    ValueMap profileOf(std::int64_t playerId) {
        ValueMap profile;
        backend.with([&](Context& context) { allFeatures().completeProfile(context, playerId, profile); });
        return profile;
    }

    // Must stay above backend: members are built in the order of declaration and backend takes its
    // paths from this folder. Destruction runs the other way, so the backend is gone before its
    // folder.
    test::TempFolder folder;
    Backend backend{{.dataDir = folder.path(), .appDir = folder.path() / "app"}, allFeatures()};
    std::int64_t ann = 0;
    std::int64_t bob = 0;
};

TEST_F(MissionServer, TheTestGroupComesBackWithTheProfile) {
    ask(ann, "joinABTest", ValueMap{{"abTestID", 5}, {"abTestGroupID", 2}});
    EXPECT_EQ(profileOf(ann)["abTestID"], 5);
    EXPECT_EQ(profileOf(ann)["abTestGroupID"], 2);
    // The group belongs to the player who joined, so bob's profile has none.
    EXPECT_TRUE(profileOf(bob)["abTestID"].isNull());
    ask(ann, "clearABTest");
    EXPECT_TRUE(profileOf(ann)["abTestID"].isNull());
}

TEST_F(MissionServer, NamesAreFiltered) {
    struct Case {
        std::string proposed;
        bool accepted;
        std::string kept;
    };
    // Outer spaces are cut before the name is kept, one letter is too short and 17 are too many.
    // "TheAdmin" fails because the blocked "admin" is found inside a name and whatever its case. A
    // refused name comes back as empty text.
    const std::vector<Case> cases = {
        {"  Zed ", true, "Zed"},
        {"x", false, ""},
        {"abcdefghijklmnopq", false, ""},
        {"TheAdmin", false, ""},
        {"so\tfine", false, ""},
        {"Ünïcödé", true, "Ünïcödé"},
        // The letters of every language of the game, and nothing that the game's name input does not take.
        {"Zoé Tester", true, "Zoé Tester"},
        {"Jürgen Groß", true, "Jürgen Groß"},
        {"Анна Ёлкина", true, "Анна Ёлкина"},
        {"Ÿvette Œuvray", true, "Ÿvette Œuvray"},
        {"Iñaki, João!", true, "Iñaki, João!"},
        {"O'Brien", false, ""},
        {"Ann_1", false, ""},
        {"Zoë 😀", false, ""},
        {"Ζωή", false, ""},
    };
    for (const Case& c : cases) {
        const Value answer = ask(ann, "getFilteredName", c.proposed)[0];
        EXPECT_EQ(answer["success"].asBool(), c.accepted) << c.proposed;
        EXPECT_EQ(answer["name"].asText(), c.kept) << c.proposed;
    }
}

TEST_F(MissionServer, AnAllianceNameTakesTheLettersOfEveryLanguageAndNoOtherCharacters) {
    // A refusal may come as success false or as an exception, and both count as false here. The
    // accepted name at the end uses the same other arguments, which shows that the refusals are
    // due to the name.
    const auto found = [&](const std::string& name) {
        try {
            return ask(ann, "startAlliance", name, "Всем привет!", 1, 1, 1, 0, 0)[0]["success"].asBool();
        } catch (const std::exception&) {
            return false;
        }
    };
    EXPECT_FALSE(found("Ann's crew"));
    EXPECT_FALSE(found("Ann_crew"));
    EXPECT_TRUE(found("Анна и Jürgen"));
}

TEST_F(MissionServer, ANameTakenByAnotherPlayerIsRefused) {
    // "BOB" collides with bob, so names are compared without regard to case.
    EXPECT_FALSE(ask(ann, "setPlayerName", "BOB")[0]["success"].asBool());
    const Value answer = ask(ann, "setPlayerName", "Annie")[0];
    EXPECT_TRUE(answer["success"].asBool());
    EXPECT_EQ(answer["username"], "Annie");
    EXPECT_TRUE(ask(ann, "setPlayerName", "annie")[0]["success"].asBool()) << "one's own name may change case";
}

TEST_F(MissionServer, TheScheduleSaysWhichEventsRun) {
    // Sets the clock and runs the call within one use of the Context, so the schedule is judged at
    // exactly the given time.
    const auto running = [&](std::int64_t now) {
        std::vector<int> ids;
        backend.with([&](Context& context) {
            context.now = now;
            Call call(context, ann, 0, {});
            const Value answer = allFeatures().run("getActiveSpecialEvents", call)[0];
            EXPECT_TRUE(answer["success"].asBool());
            for (const Value& event : answer["successMsg"].list()) ids.push_back(event["id"].asInt());
        });
        return ids;
    };
    // The start belongs to the run and the finish does not: event 1 runs from 100 up to 199 and is
    // gone at 200, while event 2, begun at 150, goes on.
    EXPECT_THAT(running(99), ElementsAre());
    EXPECT_THAT(running(100), ElementsAre(1));
    EXPECT_THAT(running(199), ElementsAre(1, 2));
    EXPECT_THAT(running(200), ElementsAre(2));
}

}  // namespace
}  // namespace driftkin::server
