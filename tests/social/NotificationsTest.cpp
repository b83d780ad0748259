// The device notifications that the shield plans.

#include "game/Globals.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/notifications/LocalNotificationManager.h"
#include "managers/notifications/NotificationTagVO.h"
#include "platform/core/Clock.h"
#include "platform/io/Files.h"
#include "platform/services/LocalNotifier.h"
#include "support/TempFolder.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using Planned = std::vector<std::pair<std::string, std::int64_t>>;

// A fresh storage folder for each test, so that plans left by one test are not read by the next.
// The fixture drives the shield through the main player and reads the outcome back from the
// device's notifier.
class Notifications : public test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        Files::setStorageDirectory(m_Storage.path().string());
    }

    // The device type is a static that outlives the test, so it goes back to PC for whatever runs
    // next.
    void TearDown() override {
        Globals::s_DeviceType = Globals::kDeviceTypePc;
        RulesTest::TearDown();
    }

    /// One notification of each kind that the shield and the fuel plan, in place of the packed ones.
    static void useBareNotifications() {
        std::vector<Ref<NotificationTagVO>> tags;
        for (const auto trigger : {NotificationTagVO::kTypeShieldEnded, NotificationTagVO::kTypeShieldEndingSoon,
                                   NotificationTagVO::kTypeFuelFull}) {
            const auto tag = make<NotificationTagVO>();
            tag->m_TriggerType = trigger;
            // The three tags share one title; the test that uses them compares only codes and
            // times.
            tag->m_Title = "referral_reward_title";
            tags.push_back(tag);
        }
        GlobalDataManager::setList("LocalNotificationManager.s_NotificationTags", tags);
    }

    /// What the device has planned: each code with its time, in server seconds from now.
    static Planned planned() {
        // A notifier made anew for each reading: the plan has to be found outside the instance
        // that made it.
        const auto notifier = make<LocalNotifier>();
        Planned found;
        const std::int64_t now = Clock::epochMillis();
        for (const auto& [code, notification] : notifier->pending())
            found.emplace_back(code, (notification.fireTime - now + 500) / 1000);
        return found;
    }

    test::TempFolder m_Storage;
};

TEST_F(Notifications, AShieldIsAnnouncedBeforeAndAtItsEndOnlyWhileThereIsTimeForIt) {
    constexpr std::int64_t kMinute = 60;
    useBareNotifications();
    Globals::s_DeviceType = Globals::kDeviceTypeAndroid;
    LocalNotificationManager::init();
    ASSERT_TRUE(LocalNotificationManager::isEnabled());
    LocalNotificationManager::onGameLoadComplete();
    EXPECT_TRUE(planned().empty()) << "no shield, nothing to say";

    player().addShieldTime(2 * 60 * kMinute);
    const Planned twoHours = planned();
    ASSERT_EQ(twoHours.size(), 2U);
    // Both entries carry the same code, so only their order and time tell the warning (5400 s)
    // from the end (7200 s). The fuel tag adds nothing here.
    EXPECT_EQ(twoHours[0], std::make_pair(std::string("kShieldEnd"), 90 * kMinute)) << "half an hour before the end";
    EXPECT_EQ(twoHours[1], std::make_pair(std::string("kShieldEnd"), 120 * kMinute));

    // A new shield plans afresh: 40 minutes leave no time for the warning.
    player().clearShieldTime();
    player().addShieldTime(40 * kMinute);
    const Planned short_ = planned();
    // The warning would fall only 10 minutes from now and is dropped; the end, 40 minutes off,
    // stays.
    ASSERT_EQ(short_.size(), 1U);
    EXPECT_EQ(short_[0].second, 40 * kMinute);
    player().clearShieldTime();
    player().addShieldTime(20 * kMinute);
    // At 20 minutes even the end is too near to be planned, so the list is empty rather than one
    // entry long.
    EXPECT_TRUE(planned().empty());
}

TEST_F(Notifications, ThePackedNotificationsSayWhatHappened) {
    Globals::s_DeviceType = Globals::kDeviceTypeAndroid;
    LocalNotificationManager::init();
    LocalNotificationManager::onGameLoadComplete();
    player().addShieldTime(2 * 60 * 60);
    const auto notifier = make<LocalNotifier>();
    std::vector<std::string> titles;
    for (const auto& [code, notification] : notifier->pending()) titles.push_back(notification.title);
    // ElementsAre checks the order too: the warning's title comes before that of the end.
    EXPECT_THAT(titles, testing::ElementsAre("Shield ending soon", "Shield down"));
}

}  // namespace
}  // namespace driftkin
