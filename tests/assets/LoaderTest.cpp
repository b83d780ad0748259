/*
 * Runs the asset loaders against a local HTTP server and temporary folders, so that each test
 * decides which source holds a file. Loads are only started by the calls; the run loop does the
 * I/O and AssetManager::update() hands out the results, which is why the tests call settle()
 * before they look. Callbacks note what they got in one list, read by heard(), and the server
 * notes the paths it was asked for, read by asked(). Both lists are emptied by reading. Retries
 * hang on the clock, which stall() moves on by hand.
 */
#include <httplib.h>

#include <thread>

#include "engine/vo/FilenameTagVO.h"
#include "fileIoAne/FileIoAne.h"
#include "game/ClientSettings.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/ClipAssetManager.h"
#include "managers/assets/SnoAssetManager.h"
#include "platform/codec/Deflate.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/io/Files.h"
#include "support/TempFolder.h"
#include "wire/PackedData.h"

namespace driftkin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

Bytes bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

/// The loaders, with an empty package and a real server.
class Loader : public testing::Test {
protected:
    void SetUp() override {
        // This runs on the server's thread, so the lock guards the served files and the asked
        // paths against the test's own thread. Paths are noted before the lookup, so those
        // answered with 404 count as asked too.
        m_Server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(m_Lock);
            m_Asked.push_back(request.path);
            const auto file = m_Served.find(request.path);
            response.status = file == m_Served.end() ? 404 : 200;
            if (file != m_Served.end()) response.body.assign(file->second.begin(), file->second.end());
        });
        // A connection serves one request and closes, so none stays open waiting for more.
        m_Server.set_keep_alive_max_count(1);
        // The system picks a free port, and the address must be known before the settings below
        // are made from it.
        m_Root = fmt::format("http://127.0.0.1:{}", m_Server.bind_to_any_port("127.0.0.1"));
        // The loop after this waits until the server runs, so that no test sends a request too
        // early.
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running()) std::this_thread::yield();

        Globals::applySettings({.prodServer = m_Root});
        Globals::s_FileIoAne = make<FileIoAne>();
        Files::setApplicationDirectory(m_Package.path());
        Debug::setErrorObserver([this](const std::string& text) { m_Errors.push_back(text); });
    }

    void TearDown() override {
        // listen_after_bind() returns once the server is stopped; joining first would wait
        // forever.
        m_Server.stop();
        m_Thread.join();
    }

    void serve(const std::string& path, const Bytes& bytes) {
        const std::lock_guard lock(m_Lock);
        m_Served[path] = bytes;
    }

    // Hands over the paths and empties the list, so each check sees just the requests since the
    // last one.
    std::vector<std::string> asked() {
        const std::lock_guard lock(m_Lock);
        return std::exchange(m_Asked, {});
    }

    // Both files have to be in the package before init(), which reads them. The reading is not
    // done when init() returns: the manager reports itself ready after the I/O has run.
    static void startWithStash(const Bytes& stash, const AssetStash::Contents& contents) {
        Files::write(Files::inApplication(AssetStash::kStashFile), stash);
        Files::write(Files::inApplication(AssetStash::kContentsFile), AssetStash::encodeContents(contents));
        AssetManager::init();
        EXPECT_FALSE(AssetManager::inited());
        finishIo();
        EXPECT_TRUE(AssetManager::inited());
    }

    // Turns the loop at least once, even if it is not busy yet, and goes on until no work is left.
    static void finishIo() {
        do {
            RunLoop::turn();
        } while (RunLoop::busy());
    }

    /// Enough frames for a clip to arrive and be decoded.
    static void settle() {
        for (int frame = 0; frame < 3; ++frame) {
            // The I/O comes first, as update() can hand out only what has arrived. Further rounds
            // serve the loads that were waiting for a free place.
            finishIo();
            AssetManager::update(0);
        }
    }

    // Each round goes 1 ms past the wait of 8000 before a retry, so a failed transfer gets one
    // more try per round.
    static void stall(int times = 1) {
        for (int i = 0; i < times; ++i) {
            Clock::advance(8001);
            settle();
        }
    }

    Callback<void(const LoadError&)> noteError() {
        return [this](const LoadError& error) { m_Heard.emplace_back(error.willRetry ? "retry" : "failed"); };
    }

    // Bodies land in the same list as the error notes, so a test sees both in the order they came.
    LoadArgumentsVO request(LoadPriority priority = kPriorityNormal) {
        return {[this](const Bytes& bytes) { m_Heard.emplace_back(bytes.begin(), bytes.end()); }, noteError(),
                priority};
    }

    std::vector<std::string> heard() { return std::exchange(m_Heard, {}); }

    std::vector<std::string> fetch(const std::string& path) {
        AssetManager::loadAsset(path, request());
        // Nothing may be heard before loadAsset() returns, not even for a file at hand. Notes left
        // over from an earlier load would fail here as well.
        EXPECT_THAT(m_Heard, IsEmpty());
        settle();
        return heard();
    }

    Ref<display::MovieClip> loadClip(const std::string& path) {
        return ClipAssetManager::load(path,
                                      {[this](display::DisplayObject&) { m_Heard.emplace_back("clip"); }, noteError()});
    }

    const Bytes m_Picture = encodePng(Image::filled(3, 2, 0xFF112233));
    std::string m_Root;
    std::vector<std::string> m_Errors;

private:
    test::TempFolder m_Package;
    httplib::Server m_Server;
    std::thread m_Thread;
    std::mutex m_Lock;
    std::map<std::string, Bytes> m_Served;
    std::vector<std::string> m_Asked;
    std::vector<std::string> m_Heard;
};

TEST_F(Loader, TriesTheStashThePackageTheCacheAndTheNetworkInTurn) {
    const Bytes stash = deflateRaw(bytesOf("stash"));
    // The entry gives the offset, the packed size and whether the bytes are deflated.
    startWithStash(stash, {{"a", {0, toInt(stash.size()), true}}});
    for (const std::string name : {"a", "b"}) Files::writeText(Files::inApplication("assets/" + name), "package");
    for (const std::string name : {"a", "b", "c"}) Files::writeText(Files::inStorage("cache/" + name), "cache");
    // "a" is now in all four places, and each later name lacks one more of the first ones, so the
    // answer tells which source was reached.
    for (const std::string name : {"a", "b", "c", "d"}) serve("/assets/" + name, bytesOf("network"));

    EXPECT_THAT(fetch("a"), ElementsAre("stash"));
    // Stash entries go by their exact name, so the longer path misses the stash but finds the same
    // file in the package.
    EXPECT_THAT(fetch("assets/a"), ElementsAre("package"));
    EXPECT_THAT(fetch("b"), ElementsAre("package"));
    EXPECT_THAT(fetch("c"), ElementsAre("cache"));
    // A full address on the configured host passes over the stash and the package, yet shares the
    // cache entry of "a".
    EXPECT_THAT(fetch(m_Root + "/assets/a"), ElementsAre("cache"));
    EXPECT_THAT(fetch("d"), ElementsAre("network"));
    // The second answer comes from the cache that the first one filled, so the server is asked
    // once.
    EXPECT_THAT(fetch("d"), ElementsAre("network"));
    EXPECT_THAT(asked(), ElementsAre("/assets/d"));
    // A path that ends in a slash names no file, so no load is started.
    EXPECT_EQ(AssetManager::loadAsset("art/", request()), AssetManager::kInvalidCancelKey);
}

// The dot is not looked at and a folder's name does not count: "zip/icon.png" is a PNG and so is
// "nodotpng". The comparison minds the case, which leaves "ICON.PNG" unknown.
TEST(AssetTypes, AreToldByTheLastThreeLettersAlone) {
    const std::map<std::string, AssetManager::AssetType> cases{
        {"art/beast.zip", AssetManager::kAssetTypeTovin},   {"art/planet.vec", AssetManager::kAssetTypeVectorArt},
        {"art/ground.atf", AssetManager::kAssetTypeAtf},    {"zip/icon.png", AssetManager::kAssetTypePng},
        {"nodotpng", AssetManager::kAssetTypePng},          {"art/ICON.PNG", AssetManager::kAssetTypeUnknown},
        {"art/sound.ogg", AssetManager::kAssetTypeUnknown}, {"", AssetManager::kAssetTypeUnknown}};
    for (const auto& [path, type] : cases) EXPECT_EQ(AssetManager::getAssetTypeFromUrlStr(path), type) << path;
    EXPECT_EQ(AssetManager::generateCancelKey(), 1);
}

TEST_F(Loader, CachesByVersionAndNeverKeepsDataFilesOrEmptyBodies) {
    FilenameTagVO::setFilenameVersion("a.png", 1000002);
    // Path, address asked for, body, and the requests made by two fetches: 1 where the first
    // answer was cached, 2 where it was not. The version goes into the file name, and the query is
    // cut from the address but keeps the file out of the cache.
    const std::vector<std::tuple<std::string, std::string, std::string, int>> cases = {
        {"a.png", "/assets/a_1000002.png", "x", 1},
        {"xml/level.sno", "/1427496999006/assets/xml/level.sno", "x", 2},
        {"globalDataPatch.sno", "/assets/globalDataPatch.sno", "x", 1},
        {"b.png?tmp=1", "/assets/b.png", "x", 2},
        {"empty.png", "/assets/empty.png", "", 2}};
    for (const auto& [path, address, body, transfers] : cases) {
        serve(address, bytesOf(body));
        for (int i = 0; i < 2; ++i) EXPECT_THAT(fetch(path), ElementsAre(body)) << path;
        EXPECT_THAT(asked(), SizeIs(transfers)) << path;
    }

    // With the flag set, init() drops the cache, so a file that was cached above is fetched anew.
    Globals::s_NewAppVersion = true;
    AssetManager::init();
    fetch("a.png");
    EXPECT_THAT(asked(), SizeIs(1));
}

TEST_F(Loader, NoAddressLeavesTheCacheOrTheConfiguredHosts) {
    // The file lies right beside the cache folder, where a path with ".." would lead.
    Files::writeText(Files::inStorage("secret"), "secret");
    Files::createDirectory(Files::inStorage("cache"));
    // A comparison of the address's beginning alone would accept the last two: the "@" turns the
    // configured host into a user name, and the extra digit makes another port. They fail at once
    // instead of being retried, and no request goes out.
    for (const std::string& path : {std::string("../secret"), std::string("http://elsewhere.invalid/a.png"),
                                    m_Root + "@elsewhere.invalid/a.png", m_Root + "0/a.png"}) {
        EXPECT_THAT(fetch(path), ElementsAre("failed")) << path;
    }
    EXPECT_THAT(asked(), IsEmpty());

    serve("/secret", bytesOf("overwritten"));
    // The server may answer such an address, but the answer must not be stored over the file
    // outside the cache.
    EXPECT_THAT(fetch(m_Root + "/assets/../secret"), ElementsAre("overwritten"));
    EXPECT_EQ(Files::readText(Files::inStorage("secret")), "secret");
}

TEST_F(Loader, DeliversByPriorityAndSpreadsTheLowOnesOverFrames) {
    // One byte for each entry, so the text heard shows the order of delivery.
    startWithStash(bytesOf("hnl"), {{"high", {0, 1}}, {"normal", {1, 1}}, {"low", {2, 1}}});
    for (int i = 0; i < 25; ++i) AssetManager::loadAsset("low", request(kPriorityLow));
    AssetManager::loadAsset("normal", request());
    AssetManager::loadAsset("high", request(kPriorityHigh));

    // The low loads were asked for first and still come last, ten to a frame: 25 make 10, 10 and
    // 5. The high and the normal one go out in the first frame on top of those ten.
    for (const std::string expected : {"hnllllllllll", "llllllllll", "lllll"}) {
        AssetManager::update(0);
        EXPECT_EQ(fmt::to_string(fmt::join(heard(), "")), expected);
    }
}

TEST_F(Loader, OpensSixteenFilesAtOnceAndCancelsAtEveryStage) {
    Files::writeText(Files::inApplication("assets/a"), "a");
    serve("/assets/far", bytesOf("far"));
    std::vector<int> keys;
    for (int i = 0; i < 20; ++i) keys.push_back(AssetManager::loadAsset("a", request()));
    // Four of the twenty wait for a free place and are not counted as loading.
    EXPECT_EQ(AssetManager::getNumLoadingAssets(), 16);

    // Key 0 is cancelled while its file is open and key 19 while it still waits; "far", which only
    // the server has, goes right after its request.
    AssetManager::unload(keys[0]);
    AssetManager::unload(keys[19]);
    AssetManager::unload(AssetManager::loadAsset("far", request()));
    finishIo();
    // This file has been read but not handed out yet, and its callback must still stay silent.
    AssetManager::unload(keys[1]);
    EXPECT_EQ(AssetManager::getNumLoadingAssets(), 0);
    AssetManager::update(0);
    // Keys 2 to 15 make 14. The three that waited, 16 to 18, are opened afterwards and heard
    // below.
    EXPECT_THAT(heard(), SizeIs(14));
    settle();
    EXPECT_THAT(heard(), ElementsAre("a", "a", "a"));
}

TEST_F(Loader, RetriesAFailedTransferFiveTimesAndThenGivesUp) {
    EXPECT_THAT(fetch("late"), ElementsAre("retry"));
    serve("/assets/late", bytesOf("late"));
    // At exactly 8000 the retry is not due; the next stall() takes the clock past it.
    Clock::advance(8000);
    settle();
    EXPECT_THAT(heard(), IsEmpty());
    stall();
    EXPECT_THAT(heard(), ElementsAre("late"));

    asked();
    fetch("never");
    // fetch() has already taken the first "retry" away. The first try and five repeats make six
    // requests, each followed by a "retry"; the failure is told one wait later without a seventh
    // request. Eight rounds are more than enough for that.
    stall(8);
    EXPECT_THAT(heard(), ElementsAre("retry", "retry", "retry", "retry", "retry", "failed"));
    EXPECT_THAT(asked(), SizeIs(6));
}

TEST_F(Loader, ADamagedStashEntryFailsAlone) {
    // Four bytes for three entries: two marked as deflated that cannot be inflated, one reaching
    // from offset 2 far past the end, and a good one. The bad ones fail without a retry and are
    // named in the errors.
    startWithStash(bytesOf("\xFF\xFFok"), {{"garbled", {0, 2, true}}, {"beyond", {2, 9}}, {"sound", {2, 2}}});
    EXPECT_THAT(fetch("garbled"), ElementsAre("failed"));
    EXPECT_THAT(fetch("beyond"), ElementsAre("failed"));
    EXPECT_THAT(fetch("sound"), ElementsAre("ok"));
    EXPECT_THAT(m_Errors, ElementsAre(HasSubstr("garbled"), HasSubstr("beyond")));
}

TEST_F(Loader, ADamagedDataFileFailsAndIsFetchedAgain) {
    // Plain text is not a packed data file, so it is found in the cache but cannot be unpacked.
    Files::writeText(Files::inStorage("cache/globalDataPatch.sno"), "rubbish");
    serve("/assets/globalDataPatch.sno", packData(bytesOf("data")));
    // The first load must also throw the bad copy out of the cache, or the second would read it
    // again and not get to the server.
    for (const std::string expected : {"failed", "data"}) {
        SnoAssetManager::load("globalDataPatch.sno", request());
        settle();
        EXPECT_THAT(heard(), ElementsAre(expected));
    }
}

TEST_F(Loader, ClipsShareOneTransferThatOutlivesItsFirstHolder) {
    // The query keeps the file out of the cache, so a single request proves that the holders share
    // the loaded bytes.
    const std::string path = "a.png?tmp=1";
    serve("/assets/a.png", m_Picture);
    const auto first = loadClip(path);
    const auto second = loadClip(path);
    ClipAssetManager::unload(first);
    // Unloading twice must not take away the share of the second holder.
    ClipAssetManager::unload(first);
    EXPECT_EQ(ClipAssetManager::getNumPendingLoads(), 1) << "an unloaded holder waits no more";
    settle();
    EXPECT_EQ(ClipAssetManager::getNumPendingLoads(), 0);
    const auto third = loadClip(path);
    settle();

    EXPECT_THAT(heard(), ElementsAre("clip", "clip"));
    EXPECT_THAT(asked(), SizeIs(1));
    EXPECT_EQ(first->numChildren(), 0);
    // The name tells a holder that joined bytes already asked for, "dupe_", from the one that
    // started the load, "load_".
    EXPECT_EQ(second->name(), "dupe_" + path);
    EXPECT_NE(second->getChildAt(0), third->getChildAt(0));
    EXPECT_TRUE(refCast<display::Bitmap>(third->getChildAt(0))->smoothing());

    // The third holder becomes a child of the second so that one call lets go of both. With no
    // holder left the bytes are gone, and the next load asks the server again.
    second->addChild(third);
    ClipAssetManager::unloadChildren(*second);
    loadClip(path);
    settle();
    EXPECT_THAT(asked(), SizeIs(1));
    // The clip loader refuses a file type it cannot show with an exception, not through the error
    // callback.
    EXPECT_THROW(loadClip("library.zip"), std::invalid_argument);
}

TEST_F(Loader, AHolderDroppedWithoutUnloadingGivesBackItsShareOfTheBytes) {
    serve("/assets/a.png", m_Picture);
    auto dropped = loadClip("a.png");
    auto kept = loadClip("a.png");
    settle();
    EXPECT_THAT(asked(), SizeIs(1));
    dropped = nullptr;
    // Clearing the reference is not enough by itself; the collection and the frames after it let
    // the loader notice that the holder is gone.
    Object::collect();
    settle();
    auto later = loadClip("a.png");
    // This file may be cached on disk, so the lack of a request would not show that the bytes were
    // shared. The name does.
    EXPECT_EQ(later->name(), "dupe_a.png") << "a living holder keeps the bytes";
    settle();
    EXPECT_THAT(asked(), IsEmpty());

    kept = later = nullptr;
    Object::collect();
    settle();
    EXPECT_EQ(loadClip("a.png")->name(), "load_a.png") << "with every holder gone, so are the bytes";
    settle();
    EXPECT_THAT(heard(), ElementsAre("clip", "clip", "clip", "clip"));
}

TEST_F(Loader, PicturesShareTheirPixelsWhileShownAndKeepOnlyTheirFileOtherwise) {
    serve("/assets/a.png", m_Picture);
    const auto stage = make<display::Stage>(10, 10);
    const std::array shown{loadClip("a.png"), loadClip("a.png")};
    // Being on the stage is what makes a picture hold decoded pixels; the third holder stays off
    // it for comparison.
    for (const auto& holder : shown) stage->addChild(holder);
    const auto hidden = loadClip("a.png");
    settle();
    const auto pixelsOf = [](const Ref<display::MovieClip>& holder) {
        return refCast<display::Bitmap>(holder->getChildAt(0))->bitmapData();
    };
    const auto first = pixelsOf(shown[0]);
    const auto second = pixelsOf(shown[1]);
    // Each holder has bitmap data of its own, but both stand on one decoded image.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->sharedImage(), second->sharedImage());
    // Looked at before the pixel is read, because the read below has to decode the file to answer.
    EXPECT_FALSE(pixelsOf(hidden)->holdsPixels());
    EXPECT_EQ(pixelsOf(hidden)->getPixel32(2, 1), 0xFF112233u);

    // Drawing gives this holder its own copy of the image first, so the first holder keeps the old
    // colour.
    second->fillRect({0, 0, 1, 1}, 0xFFFFFFFF);
    EXPECT_EQ(first->getPixel32(0, 0), 0xFF112233u) << "a holder's change stays its own";
    const auto later = loadClip("a.png");
    stage->addChild(later);
    settle();
    EXPECT_EQ(pixelsOf(later)->sharedImage(), first->sharedImage()) << "a later holder is not decoded again";
}

TEST_F(Loader, AFailedClipTellsEveryWaiterAndTheNextRequestStartsAfresh) {
    // The transfer succeeds and the decoding fails, so both holders hear "failed" without any
    // retry.
    serve("/assets/damaged.png", bytesOf("rubbish"));
    const std::array holders{loadClip("damaged.png"), loadClip("damaged.png")};
    settle();
    EXPECT_THAT(heard(), ElementsAre("failed", "failed"));

    EXPECT_EQ(ClipAssetManager::getNumPendingLoads(), 0) << "a failed holder waits no more";

    const std::array waiting{loadClip("missing.png"), loadClip("missing.png")};
    stall();
    EXPECT_EQ(ClipAssetManager::getNumPendingLoads(), 2) << "the transfer is tried again";
    // The first try ran in the stall above. Five repeats and the final wait take six more rounds,
    // after which each of the two holders hears one failure.
    stall(6);
    EXPECT_EQ(std::ranges::count(heard(), "failed"), 2);
    EXPECT_EQ(ClipAssetManager::getNumPendingLoads(), 0);

    // The same paths now get a good picture, so neither the bad bytes nor the failed transfer may
    // be remembered.
    for (const std::string path : {"damaged.png", "missing.png"}) {
        serve("/assets/" + path, m_Picture);
        loadClip(path);
        settle();
        EXPECT_THAT(heard(), ElementsAre("clip")) << path;
    }
}

}  // namespace
}  // namespace driftkin
