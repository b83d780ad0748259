// A reply of the game server to a batch of calls, through the channel that sent the batch, up to the callbacks that
// wait for its items, and on to the chat windows' lists that show the messages those callbacks merged.

#include "FuzzInput.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/social/ChatWindow.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/arena/LeaderboardManager.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/raids/PvpManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/social/GlobalChatManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/store/StoreManager.h"
#include "platform/codec/Base64.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/io/HttpTransport.h"
#include "platform/services/NativeAlert.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"
#include "wire/Protocol.h"

using namespace driftkin;

namespace {

/// The calls of each batch, whose names the fuzzer can find in the seeds.
constexpr const char* kCalls[] = {"io2LoadMain", "io2Save", "reticulateSplines"};
constexpr int kMaxTurns = 4;
constexpr std::int64_t kPlayerId = 7;
constexpr int kStoreTurns = 100;
/// An author whom the player has muted, so that the chat's messages by that author are muted as they arrive.
constexpr std::int64_t kMutedAuthorId = 3;

std::string s_Body;
int s_Inputs = 0;
int s_Requests = 0;
int s_InputsSent = 0;
/// One on the global chat, one on the alliance's.
std::vector<Ref<ChatWindow>> s_ChatWindows;

/// Reads the items as a callback would, so that a reply of the wrong shape is noticed where it is used.
void touch(const Value& item) {
    for (const Value& part : item.list()) part.kindName();
}

/// The requests of the features that read other players' data, each through the manager that reads its reply.
void requestFeatures() {
    PvpManager::loadBattleLog();
    PvpManager::checkPvp(1, [](int) {});
    PvpManager::getRecords({1, 2}, [](const PvpManager::Records&) {});
    PvpManager::loadPvpPlayer(1, [](Player&) {});
    MPTournamentManager::loadPlayerInfo();
    MPTournamentManager::loadPoolInfo();
    MPTournamentManager::loadTournamentInfo();
    MPTournamentManager::loadRegisteredInfo();
    LeaderboardManager::refreshLeaderboardData([] {});
    AllianceManager::refreshPlayerAlliance();
    AllianceManager::getAlliances("", 1, [](const std::vector<Ref<AllianceVO>>&) {});
    AllianceManager::getAlliance(1, true);
    AllianceManager::getMessages();
    AllianceManager::refreshChallenge();
    AllianceManager::refreshChallengeWithPlayers();
    AllianceManager::refreshChallengePlanet(1, [] {}, true);
    // Twice, so that the second reply merges into the messages of the first.
    GlobalChatManager::getMessages();
    GlobalChatManager::getMessages();
    GlobalChatManager::setChatRoomNumber(GlobalChatManager::getCurrentChatRoomNumber());
    GlobalChatManager::silencePlayer(1, [](const Value&) {});
    PlayerInfoManager::getPlayerInfos({1, 2}, [](const PlayerInfoManager::PlayerInfos&) {});
    // Last: a message sends the batch at once.
    GlobalChatManager::sendMessage("hello");
}

/// A main player on a fresh save, as the rules' tests have it, for the managers whose replies change the player.
void startPlayer() {
    Globals::playerID = kPlayerId;
    TimeManager::init();
    TimeManager::postInit();
    TimeManager::setServerTime(static_cast<double>(Clock::epochMillis() / TimeManager::kSecondInMs));
    SaveDataManager::init();
    test::initRuleManagers();
    for (int turns = 0; !StoreManager::inited() && turns < kStoreTurns; ++turns) RunLoop::turn();
    Player::init();
    Player::player->loadPlayerHandler();
    Player::player->setActivePlanet(Player::kHomeLevelId);
    Player::player->mutePlayer(kMutedAuthorId);
}

/// A chat window open on that panel, whose list makes a row of every message that the replies bring.
void openChat(display::DisplayObjectContainer& dialogLayer, ChatWindow::Panel panel) {
    const auto display = display::createSymbol(ChatWindow::kSymbol);
    dialogLayer.addChild(display);
    const auto window = make<ChatWindow>(*display, nullptr);
    window->initVariables();
    window->initCompleted();
    window->setActivePanel(panel);
    s_ChatWindows.push_back(window);
}

/// The widgets redraw what the replies changed, and what nothing holds is destroyed, as between frames. The stage's
/// frame itself would also run the frame driver, which has no game screen here.
void frame() {
    HudManager::update();
    Object::collect();
}

/// Every input starts from empty rooms in the first room of the language, as after a log-in, and from an empty alliance
/// board; without a language the chat has no room to ask for.
void resetChats() {
    GlobalChatManager::init();
    GlobalChatManager::setChatLanguage("en");
    AllianceManager::clearCachedMessages();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Clock::useVirtualTime(fuzz::kStartOfTime);
    test::loadPackedContent();
    HttpTransport::replace(std::make_unique<DirectTransport>([](const HttpRequest&) {
        ++s_Requests;
        return HttpResponse{.status = 200, .body = {s_Body.begin(), s_Body.end()}};
    }));
    // A harness whose channel stopped sending would go on fuzzing nothing.
    std::atexit([] { std::fprintf(stderr, "%d of %d inputs reached the channel\n", s_InputsSent, s_Inputs); });
    const Ref<display::DisplayObjectContainer> dialogLayer =
        test::useDialogStage(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
    startPlayer();
    TransactionManager::init();
    PvpManager::init();
    MPTournamentManager::init();
    AllianceManager::init();
    resetChats();
    // As the game's loading does, so that the panels hear of the player's new messages.
    HudVariableManager::init();
    openChat(*dialogLayer, ChatWindow::kChatPanelGlobal);
    // The alliance's panel opens only for a member; once open, it stays so whatever the replies say of the alliance.
    AllianceManager::playerAlliance = make<AllianceVO>();
    openChat(*dialogLayer, ChatWindow::kChatPanelAlliance);
    frame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ++s_Inputs;
    const int requests = s_Requests;
    const fuzz::FuzzInput input = fuzz::splitInput(data, size);
    s_Body = input.wrapped ? protocol::kStartTag + base64::encode(input.rest) + protocol::kEndTag
                           : std::string(input.rest.begin(), input.rest.end());

    for (const char* call : kCalls) TransactionManager::queueCall(call, touch, {});
    requestFeatures();
    TransactionManager::flush();
    for (int turn = 0; RunLoop::busy() && turn < kMaxTurns; ++turn) RunLoop::turn();
    RunLoop::turn();
    // The list makes its rows in one frame, and they draw what they show in the next.
    frame();
    frame();
    if (s_Requests > requests) ++s_InputsSent;

    // Whatever the reply did, the next one meets a channel that is free again.
    while (const Ref<NativeAlert> alert = NativeAlert::current()) alert->dispose();
    DialogManager::closeAll();
    resetChats();
    PvpManager::cancelPlayerLoad(1);
    TransactionManager::purgeAll();
    GameLoader::init();
    TransactionManager::resetErrorState();
    TransactionManager::onSessionResumed();
    Clock::advance(TransactionManager::kErrorCooldownMilliseconds);
    return 0;
}
