// The homeworld HUD in windows of several sizes.

#include "game/Globals.h"
#include "game/hud/main/MainHud.h"
#include "game/screen/Game.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

const std::vector<std::string> kButtonsShownLater = {"attackBtn",    "optionsBtn",     "shopBtn", "friendsBtn",
                                                     "achievements", "leaderboardBtn", "shield",  "medals"};

// The missions badge is drawn on the corner of the button whose missions it counts.
const std::string kMissionsBadge = "player$getCompleteAchievementsCount";

bool sitsOn(const std::string& first, const std::string& second) {
    return (first == kMissionsBadge && second == "achievements") ||
           (first == "achievements" && second == kMissionsBadge);
}

struct WindowSize {
    int width;
    int height;
};

class HudSizes : public Journey, public testing::WithParamInterface<WindowSize> {
public:
    HudSizes() {
        m_StageWidth = GetParam().width;
        m_StageHeight = GetParam().height;
    }
};

std::string describe(const std::string& name, const Rect& box) {
    return fmt::format("{} at {},{} {}x{}", name, box.x, box.y, box.width, box.height);
}

TEST_P(HudSizes, EveryPartOfTheHudLiesOnTheScreenAndNoneCoversAnother) {
    runUntil(&Journey::playing);
    runFor(2000);
    dismissDialogs();
    const auto hud = refCast<display::DisplayObjectContainer>(Game::getInstance()->m_MainHud->getDisplay());
    ASSERT_TRUE(hud);
    const Rect screen{0, 0, double(m_StageWidth), double(m_StageHeight)};
    std::vector<std::pair<std::string, Rect>> shown;
    for (int index = 0; index < hud->numChildren(); ++index) {
        const auto child = hud->getChildAt(index);
        // The tutorial keeps some buttons back for a while, so their places are kept free for them.
        const bool shownLater = std::ranges::count(kButtonsShownLater, child->name()) > 0;
        if ((!child->visible() && !shownLater) || child->name() == "fullChatWindow") continue;
        const Rect box = child->getBounds(&*Globals::nativeStage);
        if (box.isEmpty()) continue;
        EXPECT_EQ(box.intersection(screen), box) << describe(child->name(), box) << " leaves the screen";
        shown.emplace_back(child->name(), box);
    }
    for (std::size_t first = 0; first < shown.size(); ++first) {
        for (std::size_t second = first + 1; second < shown.size(); ++second) {
            if (sitsOn(shown[first].first, shown[second].first)) continue;
            EXPECT_FALSE(shown[first].second.intersects(shown[second].second))
                << describe(shown[first].first, shown[first].second) << " covers "
                << describe(shown[second].first, shown[second].second);
        }
    }
    savePicture(fmt::format("journey-hud-{}x{}", m_StageWidth, m_StageHeight));
}

INSTANTIATE_TEST_SUITE_P(Windows, HudSizes,
                         testing::Values(WindowSize{1024, 768}, WindowSize{1280, 720}, WindowSize{2048, 1536}),
                         [](const testing::TestParamInfo<WindowSize>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace driftkin::test
