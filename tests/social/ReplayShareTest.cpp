// The card of a battle shared in the alliance's chat, on the packed symbol: what it reads for each kind of battle and
// side, its stars, when its replay can be played, and how it waits for the battle and the opponent.

#include "game/battle/BattleRecordData.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/ReplayShare.h"
#include "managers/alliances/AllianceMessageVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/raids/PvpManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/Deflate.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/SymbolLibrary.h"
#include "support/game/RulesTest.h"
#include "wire/FastBase64.h"

namespace driftkin {
namespace {

// Builds a chat message that holds a battle record and an opponent, mounts the packed card under a
// HUD row, and reads back its texts, visible parts, star labels and play button. shared() makes
// the message and open() puts it on a new row and returns the card. Tests may alter the message
// before opening it, or afterwards to see the card catch up. The row is kept in m_Row, so a card
// returned by open() is to be used only until the next open() or the teardown.
constexpr std::int64_t kOpponent = 50;
constexpr std::int64_t kSharer = 51;

/// Packed as the game packs a record, but keeping its version, as a record of an older game would.
std::string recordText(int version) {
    const auto record = make<BattleRecordData>();
    record->m_Seed = 1;
    record->m_BattleVersion = version;
    // The order is AMF3, then zlib, then Base64; a reader has to undo the steps in reverse, so
    // changing one here makes the text unreadable to the card.
    return FastBase64::encode(deflateZlib(amf3::encode(Value(record))));
}

class ReplayCards : public test::RulesTest {
protected:
    void TearDown() override {
        // m_Row stays null until a test calls open(). The row is cleaned up before the base class
        // takes down what it set up.
        if (m_Row) m_Row->cleanup();
        RulesTest::TearDown();
    }

    ReplayShare& open(const Ref<AllianceMessageVO>& message) {
        // A test may open several cards in turn; the former row is cleaned up first, so two cards
        // do not run side by side.
        if (m_Row) m_Row->cleanup();
        const auto holder = make<display::Sprite>();
        dialogLayer->addChild(holder);
        m_Row = make<HudElement>(*holder, nullptr);
        // The message goes on the row before the card's elements are made and their variables
        // initialised, since the card gets its battle from this variable.
        m_Row->addVariable(message, HudValueNames::kValueChatMessage);
        const auto card = display::createSymbol(ReplayShare::kSymbol);
        holder->addChild(card);
        // Builds the HUD elements for the symbol beneath m_Row, which is where the lookup at the
        // end finds the ReplayShare. The three calls after it then bring the row to its finished
        // state, and frames() lets it draw.
        HudManager::checkDisplay(card, m_Row, false);
        m_Row->initVariables();
        m_Row->updateDisplay();
        m_Row->initCompleted();
        frames();
        return *m_Row->getChildElement<ReplayShare>();
    }

    // The rating is a set of bits, one for each star: 5 is 1 + 4 and lights star1 and star3, while
    // 7 lights star2 as well. The opponent's info is the same whoever attacked; sharerAttacked
    // only swaps the two ids in the record. The default version 5 is the one whose replay can be
    // played.
    static Ref<AllianceMessageVO> shared(int type, bool sharerAttacked, std::uint32_t stars, int version = 5) {
        auto record = make<BattleLogRecordVO>();
        record->m_Type = type;
        record->m_AttackerId = sharerAttacked ? kSharer : kOpponent;
        record->m_DefenderId = sharerAttacked ? kOpponent : kSharer;
        record->m_StarRating = stars;
        record->m_LunarStolen = 1200;
        record->m_AttackRecord = recordText(version);
        auto message = make<AllianceMessageVO>();
        message->m_Type = AllianceMessageVO::kMessageTypeReplay;
        message->m_ReplayRecord = record;
        message->m_ReplayOpponent = make<PlayerInfoVO>(kOpponent);
        message->m_ReplayOpponent->m_Name = "Zed";
        message->m_ReplayOpponent->m_AllianceId = -1;
        return message;
    }

    // The star has to be a direct child of the card's display and a movie clip; its frame label is
    // "star" when lit and "none" when not.
    std::string label(ReplayShare& card, const std::string& star) {
        return refCast<display::MovieClip>(card.getDisplayAsContainer()->getChildByName(star))->currentLabel();
    }

    Ref<HudElement> m_Row;
};

TEST_F(ReplayCards, TheCardReadsTheBattleFromTheSharersSide) {
    // A null sign means that the card shows no stars, logos or loot for this kind of battle.
    struct Case {
        int type;
        bool sharerAttacked;
        const char* kind;
        const char* sign;
    };
    // Challenge battles are about a planet, so their rows expect no amounts. Type 4 stands for a
    // kind without wording of its own: its amounts still appear, with the attacker's plus sign.
    const std::vector<Case> cases = {
        {PvpManager::kBattleTypePvp, true, "offense_against", "+"},
        {PvpManager::kBattleTypePvp, false, "defense_against", "-"},
        {PvpManager::kBattleTypeRevenge, true, "offense_against", "+"},
        {PvpManager::kBattleTypeChallenge, true, "planet_taken_from", nullptr},
        {PvpManager::kBattleTypeChallenge, false, "planet_lost_to", nullptr},
        {4, true, "", "+"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.type << (each.sharerAttacked ? " attacked" : " defended"));
        ReplayShare& card = open(shared(each.type, each.sharerAttacked, 5));
        if (each.type == PvpManager::kBattleTypePvp && each.sharerAttacked) savePicture("replay-share-raid");
        // The dereference tests the first character, so an empty kind is compared with empty text
        // and not looked up as a key.
        EXPECT_EQ(textOf(card, "opponentType"), *each.kind ? LocalizationManager::msg(each.kind) : "");
        const bool amounts = each.sign != nullptr;
        // Visibility is compared with the flag in both directions, so a part left visible on a
        // challenge card fails as well.
        for (const char* part : {"star1", "star3", "lunarLogo", "medalLogo", "sign", "info$lunarStolen"})
            EXPECT_EQ(shown(card, part), amounts) << part;
        if (!amounts) continue;
        EXPECT_EQ(textOf(card, "sign"), each.sign);
        EXPECT_EQ(label(card, "star1"), "star");
        EXPECT_EQ(label(card, "star2"), "none") << "a rating of 5 is the first and the third star";
        EXPECT_EQ(label(card, "star3"), "star");
        EXPECT_EQ(textOf(card, "info$lunarStolen"), "1,200");
        EXPECT_TRUE(shown(card, "friend$m_Name"));
        EXPECT_FALSE(shown(card, "friend$m_AllianceName")) << "the opponent is in no alliance";
    }
}

TEST_F(ReplayCards, OnlyARecordOfTheCurrentVersionCanBePlayed) {
    EXPECT_TRUE(enabled(open(shared(PvpManager::kBattleTypePvp, true, 1)), "replayButton"));
    // One version below the default is enough to disable the button, although the record itself
    // unpacks as before.
    EXPECT_FALSE(enabled(open(shared(PvpManager::kBattleTypePvp, true, 1, 4)), "replayButton"));
    const auto broken = shared(PvpManager::kBattleTypePvp, true, 1);
    broken->m_ReplayRecord->m_AttackRecord = "not a record";
    EXPECT_FALSE(enabled(open(broken), "replayButton"));
    takeProblems();
}

// The record is taken out of the message but kept, so the same battle can be delivered later while
// the card is already open.
TEST_F(ReplayCards, TheCardWaitsForBothTheBattleAndTheOpponent) {
    const auto message = shared(PvpManager::kBattleTypePvp, true, 7);
    const Ref<BattleLogRecordVO> record = std::exchange(message->m_ReplayRecord, nullptr);
    ReplayShare& card = open(message);
    EXPECT_FALSE(card.hasInformation());
    EXPECT_EQ(label(card, "star1"), "none");
    EXPECT_FALSE(shown(card, "friend$m_Name"));
    EXPECT_FALSE(enabled(card, "replayButton"));
    // Without a record the amount reads as zero, so callers may ask before the battle has arrived.
    EXPECT_EQ(card.lunarStolen(), 0);

    // Time passes with the opponent present and the battle still absent, which shows that waiting
    // alone does not complete the card.
    wait(std::chrono::seconds(2));
    frames();
    EXPECT_FALSE(card.hasInformation()) << "the opponent alone is not enough";
    // The field is set with no event sent, so the card has to look at the message again by itself;
    // one second is enough for that.
    message->m_ReplayRecord = record;
    wait(std::chrono::seconds(1));
    frames();
    EXPECT_TRUE(card.hasInformation());
    savePicture("chat-replay-card");
    EXPECT_EQ(label(card, "star2"), "star");
    EXPECT_TRUE(shown(card, "friend$m_Name"));
    EXPECT_TRUE(enabled(card, "replayButton"));
    EXPECT_EQ(card.lunarStolen(), 1200);
}

}  // namespace
}  // namespace driftkin
