// The profile card and the friends list's rows, on the real dialogs.

#include <gmock/gmock.h>

#include "engine/objects/Pet.h"
#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/FriendPanel.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/PlayerInfoDialog.h"
#include "game/hud/dialog/social/FriendsDialog.h"
#include "game/hud/dialog/social/FriendsScrollCollection.h"
#include "generated/io2/PetSaveData.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/FacebookManager.h"
#include "managers/social/GameCenterManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/PlayerTitle.h"
#include "managers/social/PlayerTitleManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/MovieClip.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

// The tag id given to each beast of the other player's party; the beasts differ by level alone.
constexpr int kSpecies = 21;

// A friend's entry whose name carries the id, so that a test can tell whose card or row it reads.
// The alliance name is filled in whatever the rank: a row that hides it does so because of the
// rank, not for want of a name.
Ref<PlayerInfoVO> infoOf(std::int64_t id, int rank, std::uint32_t source = PlayerInfoVO::kFriendSourceFlagFacebook) {
    auto made = make<PlayerInfoVO>(id);
    made->m_Name = "Mira " + std::to_string(id);
    made->m_AllianceName = "Night Owls";
    made->m_AllianceRank = rank;
    made->m_FriendSource = source;
    made->m_Level = 10;
    return made;
}

// Opens the real dialogs over a rules-test player and looks at what they show. The tests take the
// active dialog as the one they opened, so each closes its card before it opens another.
class Profiles : public test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Marked as viewed before any dialog is opened, since the tests expect their own dialog to
        // be the active one.
        TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogDailyBonus);
    }

    // The Facebook state is static and friendRows() changes it, so it is put back here for the
    // tests that follow.
    void TearDown() override {
        FacebookManager::s_CanAccessFacebook = false;
        FacebookManager::s_LoggedIn = false;
        FacebookManager::s_PlayerFriends.clear();
        RulesTest::TearDown();
    }

    // Opens the friends dialog on the given friends and returns the panels of its rows in the
    // order of the list. The friends must be in place before the dialog is created. A panel can be
    // null when a row's display has no element of that type, so callers check both the count and
    // each row.
    std::vector<Ref<FriendPanel>> friendRows(const std::vector<Ref<PlayerInfoVO>>& friends) {
        FacebookManager::s_CanAccessFacebook = true;
        FacebookManager::s_PlayerFriends = friends;
        HudCreationManager::friendsDialog();
        frames();
        m_Friends = refCast<FriendsDialog>(DialogManager::getActive());
        EXPECT_TRUE(m_Friends);
        // ASSERT_TRUE cannot be used in a function that returns a value; the empty list makes the
        // caller's own check of the count fail instead.
        if (!m_Friends) return {};
        m_Friends->list().createTotalFriendList();
        m_Friends->list().onSwitchFriendsDialogState(FriendsScrollCollection::kStateFriends);
        frames();
        std::vector<Ref<FriendPanel>> rows;
        // The list holds display objects; each is mapped back to the panel that owns it.
        for (const auto& row : m_Friends->list().rows())
            rows.push_back(m_Friends->list().getChildElementByDisplay<FriendPanel>(*row));
        return rows;
    }

    // Keeps the dialog referenced after friendRows() returns, while the test still works with its
    // rows.
    Ref<FriendsDialog> m_Friends;
};

TEST_F(Profiles, TheCardBindsTheOtherPlayersPartyAddsItsPowerAndReleasesThePlayerOnlyWhenAskedTo) {
    for (const bool release : {true, false}) {
        SCOPED_TRACE(release);
        // Each pass loads a player of its own: 51 when the card is to release it, 50 when not.
        const Ref<Player> other = loadOtherPlayer(50 + release, [](PlayerSaveData& data) {
            int index = 0;
            for (const int slot : {0, 2, 5}) {
                const auto pet = data.m_Pets.add();
                pet->setIndex(index);
                pet->setTagId(kSpecies);
                pet->setLevel(5 + index * 3);
                // The slot refers to the beast by index, and the index moves on only after it is
                // stored: slots 0, 2 and 5 get beasts 0, 1 and 2, at levels 5, 8 and 11. The gaps
                // show that empty slots are passed over.
                data.m_Party.set(slot, index++);
            }
        });
        // The last filled slot must resolve to a beast, or the sum below could leave it out on
        // both sides unnoticed.
        ASSERT_TRUE(other->getPetFromPartySlot(5));
        HudCreationManager::playerInfoDialog(*other, *infoOf(other->playerID, 2), release);
        frames();
        const auto card = refCast<PlayerInfoDialog>(DialogManager::getActive());
        ASSERT_TRUE(card);
        int expected = 0;
        for (int slot = 0; slot < 6; ++slot) {
            if (const auto pet = other->getPetFromPartySlot(slot)) expected += pet->power();
        }
        EXPECT_EQ(card->totalPower(), expected);
        // The same sum as text, with separators: 1234 would read "1,234".
        EXPECT_EQ(card->playerPartyPower(), Utils::numberWithCommas(expected));
        EXPECT_EQ(textOf(*card, "friend$m_Name"), "Mira " + std::to_string(other->playerID));
        DialogManager::onAndroidBackButton();
        frames();
        EXPECT_FALSE(DialogManager::hasDialog());
        // The flag decides the player's fate on closing: destroyed in the first pass, still alive
        // in the second.
        EXPECT_EQ(other->m_Destroyed, release);
    }
}

TEST_F(Profiles, TheMainPlayersOwnCardSumsItsPartyAndIsNeverReleased) {
    const auto first = addPet(8);
    const auto second = addPet(12);
    player().setPartySlot(0, first->getIndex());
    player().setPartySlot(4, second->getIndex());
    // The release argument is left to its default here, and the check after closing shows that the
    // default spares the main player.
    HudCreationManager::playerInfoDialog(player(), *infoOf(player().playerID, 7));
    frames();
    const auto card = refCast<PlayerInfoDialog>(DialogManager::getActive());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->totalPower(), first->power() + second->power());
    // Two sums of zero would also be equal, so the total must be above zero for the comparison to
    // mean anything.
    EXPECT_GT(card->totalPower(), 0);
    // Each card of the party shows its beast whole, inside the card, not a portrait cut at its edges.
    for (const auto& [slot, pet] : {std::pair{0, first}, std::pair{4, second}}) {
        const auto tile = card->findChild<HudElement>("pet" + std::to_string(slot));
        ASSERT_TRUE(tile);
        const auto picture = tile->findChild<HudImage>("pet$getHudFilenameFullBody");
        ASSERT_TRUE(picture) << "slot " << slot;
        EXPECT_EQ(picture->getValue("pet$getHudFilenameFullBody").asText(), pet->getHudFilenameFullBody());
        const auto shown = picture->getDisplay();
        const Rect box{shown->x(), shown->y(), picture->m_Width, picture->m_Height};
        const Rect frame = tile->getDisplay()->getBounds(tile->getDisplay().get());
        // A box equal to its own intersection with the frame lies wholly inside it. A picture
        // spanning 10 to 60 in a frame that ends at 50 would be cut to 10 to 50 and differ.
        EXPECT_EQ(box.intersection(frame), box) << "slot " << slot;
        // The level is not written over the beast.
        for (const char* part : {"levelText", "pet$level"}) {
            const auto written = Utils::getChildByName(tile->getDisplay(), part);
            ASSERT_TRUE(written) << part;
            // Measured in the tile's coordinates, the space in which the picture's box is compared
            // with the frame.
            const Rect words = written->getBounds(tile->getDisplay().get());
            EXPECT_FALSE(words.intersects(box)) << "slot " << slot << ", " << part << " at " << words.x << ","
                                                << words.y << " " << words.width << "x" << words.height;
        }
    }
    // A slot without a beast shows only the card's background.
    for (const int slot : {0, 1}) {
        const auto tile = card->findChild<HudElement>("pet" + std::to_string(slot));
        ASSERT_TRUE(tile);
        for (const char* part : {"levelText", "dpsText", "powBg"}) {
            const auto shown = Utils::getChildByName(tile->getDisplay(), part);
            ASSERT_TRUE(shown) << part;
            // Slot 0 holds a beast and slot 1 does not. Checking both shows that the parts are
            // hidden because the slot is empty, not hidden on every tile.
            EXPECT_EQ(shown->visible(), slot == 0) << "slot " << slot << ", " << part;
        }
    }
    savePicture("profile");
    card->close();
    frames();
    EXPECT_FALSE(player().m_Destroyed);
}

TEST_F(Profiles, AValidTitleIsShownInItsColourBetweenTheNameAndTheAllianceName) {
    auto champion = make<PlayerTitle>();
    champion->m_Index = 4;
    champion->m_Loc = "profile_title";
    champion->m_TextColor = 0xFFD000;
    // The table is replaced before init(), so that index 4, which the player's entry names below,
    // leads to this title.
    GlobalDataManager::setList(PlayerTitleManager::kPlayerTitleAlias, std::vector{champion});
    PlayerTitleManager::init();
    auto info = infoOf(player().playerID, 2);
    info->m_PlayerTitle = 4;
    HudCreationManager::playerInfoDialog(player(), *info);
    frames();
    const auto card = refCast<PlayerInfoDialog>(DialogManager::getActive());
    ASSERT_TRUE(card);
    auto& title = card->child<HudText>("title");
    // An empty title would match an empty text field and prove nothing.
    ASSERT_FALSE(champion->getTitle().empty());
    EXPECT_EQ(textOf(*card, "title"), champion->getTitle());
    const auto& name = *card->child<HudText>("friend$m_Name").getDisplay();
    const auto& alliance = *card->child<HudText>("friend$m_AllianceName").getDisplay();
    const auto& shown = *title.getDisplay();
    // The neighbours overlap the title by 3 units, scaled. At scale 1, with the title at y 100 and
    // 20 high, the name ends at 103 and the alliance name starts at 117.
    EXPECT_DOUBLE_EQ(name.y() + name.height(), shown.y() + 3 * Globals::s_GlobalScale) << "the name overlaps its top";
    EXPECT_DOUBLE_EQ(alliance.y(), shown.y() + shown.height() - 3 * Globals::s_GlobalScale);

    // An index that the table does not hold leaves the card as the symbol has it.
    card->close();
    // The first card has to be gone before the second opens, or the active dialog could still be
    // the old one.
    frames();
    info->m_PlayerTitle = 9;
    HudCreationManager::playerInfoDialog(player(), *info);
    frames();
    const auto plain = refCast<PlayerInfoDialog>(DialogManager::getActive());
    ASSERT_TRUE(plain);
    EXPECT_NE(textOf(*plain, "title"), champion->getTitle());
}

// Three rows cover the cases: a member at rank 1, someone at rank 7, who has no rank name and
// whose alliance stays hidden, and the player, whose own row offers no gift.
TEST_F(Profiles, AFriendRowShowsTheRankOfAMemberOnlyAndOffersAGiftToOthers) {
    struct Case {
        std::int64_t id;
        int rank;
        std::string rankName;
        bool allianceShown;
        bool giftEnabled;
    };
    const std::vector<Case> cases = {
        {60, 1, AllianceManager::rankNameFromRank(1), true, true},
        {61, 7, "", false, true},
        {kPlayerId, 4, AllianceManager::rankNameFromRank(4), true, false},
    };
    std::vector<Ref<PlayerInfoVO>> friends;
    for (const Case& each : cases) friends.push_back(infoOf(each.id, each.rank));
    const auto rows = friendRows(friends);
    // The rows are matched to the cases by position, so a missing or extra row must stop the test
    // here.
    ASSERT_EQ(rows.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].id);
        const auto row = rows[i];
        ASSERT_TRUE(row);
        EXPECT_EQ(row->allianceRankString(), cases[i].rankName);
        EXPECT_EQ(shown(*row, "friend$m_AllianceName"), cases[i].allianceShown);
        EXPECT_EQ(row->child<ButtonElement>("GiftButtonMC").m_ButtonEnabled, cases[i].giftEnabled);
        EXPECT_FALSE(shown(*row, "visitButton"));
        EXPECT_FALSE(shown(*row, "facebookFriend")) << "the social network is logged out";
        EXPECT_FALSE(shown(*row, "gamecenterFriend"));
    }
    savePicture("friend-rows");

    // The player's own row opens the card at once, without a load.
    tap(*rows[2], "friend$m_Name");
    frames();
    const auto card = refCast<PlayerInfoDialog>(DialogManager::getActive());
    ASSERT_TRUE(card);
    EXPECT_EQ(textOf(*card, "friend$m_Name"), "Mira " + std::to_string(kPlayerId));
}

// The row asks the game services that are never available, so even a signed-in player sees no such marker.
TEST_F(Profiles, AFriendRowNeverMarksAFriendFromTheGameServices) {
    GameCenterManager::s_CanViewGameCenter = true;
    // The friend carries the Game Center flag and the viewer is allowed to view Game Center, so
    // neither of these accounts for the hidden marker.
    const auto rows = friendRows(
        {infoOf(60, 1, PlayerInfoVO::kFriendSourceFlagGameCenter | PlayerInfoVO::kFriendSourceFlagFacebook)});
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(rows[0]);
    EXPECT_FALSE(shown(*rows[0], "gamecenterFriend"));
}

}  // namespace
}  // namespace driftkin
