// Two hours of play, round after round of the same visits to the homeworld's screens, must end with no more living
// objects, textures among them, than the first ten minutes left: what grows from round to round is left behind. The
// rounds buy and breed nothing, so the player's own possessions do not grow, and no class is allowed to. Every few
// rounds the player's data is loaded afresh.

#include <numeric>

#include "managers/buildings/BuildingConstants.h"
#include "platform/core/Clock.h"
#include "platform/desktop/Application.h"
#include "platform/display/Events.h"
#include "platform/scene/gpu/Renderer.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"

namespace driftkin::test {
namespace {

using namespace journey;
using namespace std::chrono_literals;

constexpr auto kFirstCount = 10min;
constexpr auto kPlayed = 2h;
constexpr auto kLookAtAScreen = 2s;
constexpr auto kRestBetweenRounds = 30s;
/// Now and then the player's data is loaded afresh, as when the server asks for it.
constexpr int kRoundsBetweenReloads = 4;

/// Buttons of the homeworld's HUD whose screens a player looks at and leaves with the back key.
constexpr const char* kHudButtons[] = {"ShopButtonMC", "AchievementsButtonMC", "OptionsButtonMC", "FriendsButtonMC",
                                       "AttackButtonMC"};
constexpr const char* kBuildings[] = {
    BuildingConstants::kBuildingTypeBreeding, BuildingConstants::kBuildingTypeIncubation,
    BuildingConstants::kBuildingTypeHabitat, BuildingConstants::kBuildingTypeSpaceShip};

void pressBack() {
    Application& application = Application::current();
    application.keyDown({.keyCode = display::kKeyEscape});
    Journey::frame();
    application.keyUp({.keyCode = display::kKeyEscape});
    Journey::runFor(kTapPauseMillis);
}

/// A look at the screen: the picture is drawn as the window would draw it, with the textures that it needs.
void look() {
    Journey::current().wait(kLookAtAScreen);
    Application::current().screenshot();
}

/// Back to the bare homeworld, as a player finds it after they have closed what stands on it.
void backHome() {
    for (int press = 0; press < kMostDismissedDialogs && (DialogManager::hasDialog() || !Journey::playing()); ++press) {
        pressBack();
    }
    Journey::current().wait(kLookAtAScreen);
}

/// One visit to every screen of `kHudButtons` and to a few buildings, with a drag over the homeworld, then a rest and,
/// every few rounds, a reload.
void playARound(int round) {
    for (const char* button : kHudButtons) {
        backHome();
        Journey::current().tap(button);
        look();
    }
    for (const char* building : kBuildings) {
        backHome();
        Journey::current().tapBuilding(building);
        look();
    }
    backHome();
    Journey::drag({300, 500}, {700, 300});
    Journey::drag({700, 300}, {300, 500});
    backHome();
    Journey::current().wait(kRestBetweenRounds);
    if (round % kRoundsBetweenReloads == kRoundsBetweenReloads - 1) Journey::current().restart();
}

constexpr char kGpuTextures[] = "textures on the GPU";

/// Living objects by class, on the bare homeworld once what the last round started has settled, and the textures that
/// the renderer holds once it has drawn it.
std::map<std::string, int> countAtHome() {
    backHome();
    Journey::settle();
    look();
    auto census = Object::census();
    census[kGpuTextures] = static_cast<int>(scene::Renderer::shared().textureCount());
    return census;
}

TEST_F(Journey, LongPlayForTwoHoursLeavesNoMoreLivingObjectsOrTexturesThanTheFirstTenMinutes) {
    start(Save::afterTutorial());
    const std::int64_t began = Clock::millis();
    const auto playedFor = [began] { return std::chrono::milliseconds(Clock::millis() - began); };
    int rounds = 0;
    for (; playedFor() < kFirstCount; ++rounds) playARound(rounds);
    const auto first = countAtHome();
    const int roundsFirst = rounds;
    for (; playedFor() < kPlayed; ++rounds) playARound(rounds);
    const auto last = countAtHome();

    std::vector<std::string> grown;
    for (const auto& [name, count] : last) {
        const auto before = first.find(name);
        const int was = before == first.end() ? 0 : before->second;
        if (count > was) grown.push_back(fmt::format("{}: {} -> {}", name, was, count));
    }
    EXPECT_THAT(grown, testing::IsEmpty());
    EXPECT_GT(rounds, 2 * roundsFirst) << "the rounds went on for the two hours";
    const auto total = [](const std::map<std::string, int>& census) {
        return std::accumulate(census.begin(), census.end(), 0,
                               [](int sum, const auto& item) { return sum + item.second; });
    };
    fmt::print(
        "{} rounds, {} of them in the first ten minutes; {} living objects then, {} at the end, of them {} and {} "
        "textures; {} and {} textures on the GPU\n",
        rounds, roundsFirst, total(first), total(last), first.at("Texture"), last.at("Texture"), first.at(kGpuTextures),
        last.at(kGpuTextures));
}

}  // namespace
}  // namespace driftkin::test
