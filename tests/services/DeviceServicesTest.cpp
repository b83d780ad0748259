/*
 * Checks the device services through what they report: a test connects listeners that write to
 * m_Heard, acts, and compares what heard() delivers after turning the run loop. Whatever should
 * outlast a run is checked by making a second object of the same service, which can know only what
 * was stored or is held statically. Delays pass on the test clock in steps of 100 ms through
 * wait(), so the order and timing of reports are repeatable.
 */
#include "platform/desktop/ExternalAddress.h"
#include "platform/io/Files.h"
#include "platform/services/ExpansionFileDownloader.h"
#include "platform/services/GameServices.h"
#include "platform/services/LocalNotifier.h"
#include "platform/services/NativeAlert.h"
#include "platform/services/NotificationBanner.h"
#include "platform/services/RemoteNotifier.h"
#include "platform/services/SocialShare.h"
#include "platform/services/Trackers.h"
#include "services/ServiceTest.h"

namespace driftkin::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DeviceServices : public ServiceTest {
protected:
    // Notes the text that the signal carries, where note() writes a fixed name.
    auto noteText() {
        return [this](const std::string& text) { m_Heard.push_back(text); };
    }

    // The listeners are added before initNetwork(), because a stored session reports its login as
    // the network starts. A response is noted as its path and ids, for example "me/friends: 8 9".
    Ref<SocialShare> startNetwork() {
        const auto share = make<SocialShare>();
        for (const char* type :
             {SocialEvent::kLoggedIn, SocialEvent::kLoggedOut, SocialEvent::kLoginCancelled,
              SocialEvent::kRequestFailed, SocialEvent::kDialogFinished, SocialEvent::kDialogFailed}) {
            share->addEventListener(type, note(type));
        }
        share->addEventListener(SocialEvent::kResponse, [this](SocialEvent& event) {
            m_Heard.push_back(fmt::format("{}: {}", event.graphPath, fmt::join(event.ids, " ")));
        });
        share->initNetwork("1");
        return share;
    }
};

TEST_F(DeviceServices, TheGameAccountAndItsAchievementsLastAcrossRuns) {
    const auto first = make<GameServices>();
    first->signedIn.add(note("signed in"));
    first->achievementUnlocked.add(noteText());
    first->achievementFailed.add(note("failed"));
    // Unlocking before signing in fails and is not made up for later: only "hatch" is unlocked at
    // the end.
    first->unlockAchievement("early");
    first->signIn();
    first->unlockAchievement("hatch");
    EXPECT_THAT(heard(), ElementsAre("failed", "signed in", "hatch"));

    const auto second = make<GameServices>();
    // Only failure is listened for here, so an empty list means that the second sign-in went
    // through. The equal player id shows that the account was kept.
    second->signInFailed.add(note("failed"));
    second->signIn();
    EXPECT_THAT(heard(), IsEmpty());
    EXPECT_EQ(second->playerId(), first->playerId());
    EXPECT_THAT(GameServices::unlockedAchievements(), ElementsAre("hatch"));

    Files::writeText(Files::inStorage("services/account.json"), "{damaged");
    second->signIn();
    EXPECT_THAT(heard(), ElementsAre("failed"));
}

TEST_F(DeviceServices, ASocialSessionNeedsConsentAndLastsUntilLogout) {
    SocialShare::setAccount("7", {"8", "9"});
    auto share = startNetwork();
    share->authenticate("public_profile,user_friends");
    NativeAlert::current()->cancel();
    EXPECT_THAT(heard(), ElementsAre(SocialEvent::kLoginCancelled));
    // Without a session each request is answered with a failure event.
    share->requestFriends();
    share->showShareDialog({});
    EXPECT_THAT(heard(), ElementsAre(SocialEvent::kRequestFailed, SocialEvent::kDialogFailed));

    share->authenticate("public_profile,user_friends");
    click("button0");
    EXPECT_THAT(heard(), ElementsAre(SocialEvent::kLoggedIn));

    // The new object takes up the session without asking again, so kLoggedIn heads the next list
    // of notes.
    share = startNetwork();
    EXPECT_TRUE(share->isPermissionGranted("user_friends"));
    // A permission is compared as a whole: "friends" is merely a part of the granted
    // "user_friends".
    EXPECT_FALSE(share->isPermissionGranted("friends"));
    share->requestProfile();
    share->requestFriends();
    EXPECT_THAT(heard(), ElementsAre(SocialEvent::kLoggedIn, "me: 7", "me/friends: 8 9"));

    // The end of the dialog is heard twice, first by the listener on the returned object and then
    // by the one on the share itself.
    share->showShareDialog({.title = "My beast"})->addEventListener(SocialEvent::kDialogFinished, note("dialog"));
    click("button0");
    EXPECT_THAT(heard(), ElementsAre("dialog", SocialEvent::kDialogFinished));
    EXPECT_EQ(SocialShare::posts().at(0).title, "My beast");

    share->logout();
    EXPECT_FALSE(startNetwork()->isAuthenticated());
}

TEST_F(DeviceServices, OnlyWebAndMailAddressesAreOpened) {
    // The opener is replaced, so the test sees each address that would be handed to the system.
    // Returning true means that it was taken.
    ExternalAddress::setOpener([this](const std::string& url) {
        m_Heard.push_back(url);
        return true;
    });
    // Refused are an empty address, other schemes, something that reads as a command-line option,
    // a leading space, a missing host and a line break.
    for (const char* url :
         {"", "file:///etc/passwd", "javascript:x", "--help", " http://a", "http://", "http://a\nb"}) {
        EXPECT_FALSE(ExternalAddress::open(url)) << url;
    }
    // The scheme is matched in either case, and the address is passed on unchanged.
    Application::current().nativeStage().linkActivated.dispatch("HTTPS://example.org/?a=1");
    // The "?" and "=" in the recipient are escaped, so "?bcc=x" stays part of the address and adds
    // no field to the letter.
    make<SocialShare>()->showEmailComposer("Hi & bye", "help@example.org?bcc=x", "a\nb");
    EXPECT_THAT(heard(), ElementsAre("HTTPS://example.org/?a=1",
                                     "mailto:help@example.org%3Fbcc%3Dx?subject=Hi%20%26%20bye&body=a%0Ab"));
    EXPECT_FALSE(NativeAlert::current()) << "a letter that was handed on needs no word";

    // Where no mail program takes the letter, the player is told where to write.
    ExternalAddress::setOpener([](const std::string&) { return false; });
    make<SocialShare>()->showEmailComposer("Hi", "help@example.org", "a");
    const Ref<NativeAlert> alert = NativeAlert::current();
    ASSERT_TRUE(alert);
    EXPECT_THAT(alert->options().message, testing::HasSubstr("help@example.org"));
    alert->press(0);
}

TEST_F(DeviceServices, NotificationsLastAcrossRunsAndAppearWhenDue) {
    auto notifier = make<LocalNotifier>();
    const std::int64_t now = Clock::epochMillis();
    // Times count from now: "missed" falls due at 500, before the restart at 1000, and is not
    // shown afterwards. "shield" is entered twice, and one cancel() removes it for both times.
    for (const auto& [code, delay] : {std::pair("shield", 2000), {"missed", 500}, {"fuel", 5000}, {"shield", 3000}}) {
        notifier->notify(code, {.title = code, .body = "Come back", .fireTime = now + delay, .numberAnnotation = 3});
    }
    notifier->cancel("shield");
    Clock::advance(1000);

    notifier = make<LocalNotifier>();
    notifier->actionTaken.add(noteText());
    // The clock stands at 1000, so this reaches 4900, just short of the 5000 at which "fuel" is
    // due. The next 100 ms reach it exactly.
    wait(3900);
    EXPECT_FALSE(find(NotificationBanner::kInstanceName));
    wait(100);
    EXPECT_EQ(notifier->badgeNumber(), 3);
    click(NotificationBanner::kInstanceName);
    EXPECT_THAT(heard(), ElementsAre("fuel"));
    EXPECT_THAT(notifier->pending(), IsEmpty());
}

TEST_F(DeviceServices, ABannerWaitsForTheWindowAndThenPasses) {
    const auto notifier = make<LocalNotifier>();
    notifier->notify("fuel", {.title = "Fuel", .fireTime = Clock::epochMillis()});
    // The notification is due at once, but its banner does not use up its time while the window is
    // inactive. It is still there 1 second after activation and gone 10 seconds later.
    Application::current().deactivate();
    wait(10000);
    Application::current().activate();
    wait(1000);
    EXPECT_TRUE(find(NotificationBanner::kInstanceName));
    wait(10000);
    EXPECT_FALSE(find(NotificationBanner::kInstanceName));
}

TEST_F(DeviceServices, ThePushTokenStaysTheSame) {
    for (int run = 0; run < 2; ++run) {
        const auto notifier = make<RemoteNotifier>();
        notifier->tokenReceived.add(noteText());
        notifier->subscribe({"alert"});
    }
    // Two runs give two tokens: the first has 64 characters and the second must equal it.
    const auto tokens = heard();
    EXPECT_THAT(tokens, ElementsAre(testing::SizeIs(64), tokens.at(0)));
}

TEST_F(DeviceServices, AttributionArrivesBetweenFrames) {
    auto& tracker = AttributionTracker::shared();
    tracker.setAttributionCallback([this](const AttributionData& data) { m_Heard.push_back(data.network.value()); });
    tracker.reportAttribution({.network = "organic"});
    EXPECT_THAT(m_Heard, IsEmpty());
    EXPECT_THAT(heard(), ElementsAre("organic"));
}

TEST_F(DeviceServices, AnExpansionDownloadResumesAfterAFailureOrAPause) {
    const auto downloader = make<ExpansionFileDownloader>();
    downloader->statusReported.add([this](bool isPresent) { m_Heard.emplace_back(isPresent ? "present" : "absent"); });
    downloader->stateChanged.add(noteText());
    downloader->progressed.add([this](const ExpansionProgress& step) { m_Heard.push_back(step.progress); });
    // With no source set there is nothing to fetch, so the file counts as present. Once a source
    // is named the answer is "absent", and as no file exists at that path the download ends in
    // "Failed_Internet".
    downloader->requestStatus();
    const std::string source = Files::inStorage("source");
    ExpansionFileDownloader::setSource(source);
    downloader->requestStatus();
    downloader->startDownload("key");
    wait(500);
    EXPECT_THAT(heard(), ElementsAre("present", "absent", "Failed_Internet"));

    // 3 << 19 is 1,572,864 bytes, or 1.50MB. The last byte differs from the others, so the
    // comparison below also shows that the end arrived in its place.
    Bytes content(3 << 19, 1);
    content.back() = 2;
    Files::write(source, content);
    downloader->resumeDownload();
    // One step of the clock copies 1.00MB. The wait after the pause adds no progress, and resuming
    // goes on to 1.50MB.
    wait(100);
    downloader->pauseDownload();
    wait(500);
    EXPECT_THAT(heard(), ElementsAre("1.00MB/1.50MB", "Paused"));

    downloader->resumeDownload();
    wait(500);
    downloader->requestStatus();
    EXPECT_THAT(heard(), ElementsAre("1.50MB/1.50MB", "Completed", "present"));
    EXPECT_TRUE(Files::read(ExpansionFileDownloader::mainFilePath()) == content);

    // The storage directory is now a plain file, so nothing can be written below it. That ends in
    // "Failed", distinct from the "Failed_Internet" of a missing source.
    Files::setStorageDirectory(source);
    downloader->startDownload("key");
    wait(500);
    EXPECT_EQ(heard().back(), "Failed");
}

}  // namespace
}  // namespace driftkin::test
