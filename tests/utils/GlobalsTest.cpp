/*
 * Checks how start-up settings become global values, how asset addresses are put together, how the
 * stage is scaled and how the stash file is read. Globals keeps its state in static members, so
 * each test first sets what it relies on, through the environment, applySettings or a new stage.
 */
#include "game/Globals.h"

#include "engine/util/Utils.h"
#include "fileIoAne/FileIoAne.h"
#include "game/ClientSettings.h"
#include "generated/ProjectInfo.h"
#include "platform/desktop/Application.h"
#include "platform/display/Stage.h"
#include "platform/io/Files.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

namespace driftkin {
namespace {

TEST(Globals, InitReadsTheSettingsAndTheApplication) {
    // The environment and the application have to be in place before init, which reads both.
    setenv("DRIFTKIN_SERVER", "http://game.test", 1);
    setenv("DRIFTKIN_CONTENT_HOSTS", "http://a.test/, http://b.test", 1);
    setenv("DRIFTKIN_PROJECT_HASH", "0x10", 1);
    setenv("DRIFTKIN_RELEASE_PUBLIC_KEY", "release", 1);
    Application::create({.capabilities = {.applicationId = "com.vivevurizarav.release.k7.qel",
                                          .versionNumber = "1.5.2",
                                          .manufacturer = "An iOS device",
                                          .os = "Phone OS 8.1 Model7,2"}});
    Globals::init();

    EXPECT_EQ(Globals::TRANSACTIONS_URL, "http://game.test/1427496999006/");
    // The list is split at the comma, the space is dropped, and the missing slash is added to the
    // second host.
    EXPECT_THAT(Globals::SERVER_DEV_CDNS, testing::ElementsAre("http://a.test/", "http://b.test/"));
    EXPECT_EQ(ProjectInfo::PROJECT_HASH, 16u);
    EXPECT_EQ(Globals::getPublicKey(), "release");
    EXPECT_EQ(Globals::s_BuildIdentifier, "1.5.2");
    // The model comes from the last word of the system's name, not from the manufacturer field.
    EXPECT_EQ(Globals::s_Manufacturer, "Model7,2");
}

TEST(Globals, DataComesFromTheServerAndArtFromTheContentHosts) {
    Globals::applySettings({.prodServer = "http://game.test/", .contentHosts = {"http://a.test/", "http://b.test/"}});

    EXPECT_EQ(Globals::getAssetUrl("xml/a.sno"), "http://game.test/1427496999006/assets/xml/a.sno");
    EXPECT_TRUE(Globals::fromCdn(Globals::getCdn("xml/a.sno")));
    // The "assets/" prefix is optional. The two addresses are equal only because the same path
    // leads to the same host each time.
    EXPECT_EQ(Globals::getAssetUrl("assets/a.png"), Globals::getAssetUrl("a.png"));
    EXPECT_THROW(Globals::getAssetUrl("http://elsewhere.test/a.png"), std::invalid_argument);
    // The server was configured with http, yet its https address still counts as internal.
    EXPECT_FALSE(Utils::isExternalURL("https://game.test/1427496999006/php"));
    EXPECT_TRUE(Utils::isExternalURL("http://elsewhere.test/"));

    std::set<std::string> hosts;
    for (int i = 0; i < 20; ++i) hosts.insert(Globals::getCdn(fmt::format("art/{}.png", i)));
    // Twenty paths give just two values, so getCdn returns the host without the path, and the art
    // is spread over both hosts.
    EXPECT_EQ(hosts.size(), 2u);
}

TEST(Globals, TheDesignStageFitsTheScreen) {
    // The numbers fit a design of 1024 by 768 where the tighter side decides: 1280 / 1024 = 1.25
    // but 720 / 768 = 0.9375. The playfield's scale stops at 1.75.
    for (const auto& [width, height, global, playfield] : std::vector<std::tuple<int, int, double, double>>{
             {2048, 1536, 2, 1.75}, {1280, 720, 0.9375, 0.9375}, {512, 768, 0.5, 0.5}}) {
        Globals::nativeStage = make<display::Stage>(width, height);
        Globals::setGlobalStageScale();
        EXPECT_EQ(Globals::s_GlobalScale, global);
        EXPECT_EQ(Globals::s_PlayfieldScale, playfield);
    }
}

TEST(FileIoAne, OnlyTheFirstWrapperReadsTheStash) {
    const test::TempFolder folder;
    Files::setApplicationDirectory(folder.path());
    Files::writeText(Files::inApplication("stash"), "abcdef");
    const auto first = make<FileIoAne>();

    // The first wrapper keeps its claim even before its own init, and a failed init does not use
    // that claim up.
    EXPECT_FALSE(make<FileIoAne>()->init("stash"));
    EXPECT_FALSE(first->init("missing"));
    ASSERT_TRUE(first->init("stash"));

    Bytes bytes{'x'};
    // The arguments are the place in the target, the place in the file and the length: three bytes
    // from position 2 are "cde", written after the 'x'.
    EXPECT_TRUE(first->readBytes(bytes, 1, 2, 3));
    // 4 + 3 = 7 passes the end of the six bytes, so the read fails and the target stays unchanged.
    EXPECT_FALSE(first->readBytes(bytes, 0, 4, 3));
    EXPECT_EQ(bytes, (Bytes{'x', 'c', 'd', 'e'}));
}

}  // namespace
}  // namespace driftkin
