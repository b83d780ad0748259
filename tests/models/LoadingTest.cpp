/*
 * Checks how libraries and models are shared, retried, reported and let go between a request and
 * its callback. The library tests work with ids: each load gives one, and the library lives as
 * long as an id holds it. The model tests sit a layer higher, where art arrives through the
 * loaders but callbacks wait for the model manager's update. That is why some tests call
 * runLoaders alone, to stop between the two stages, and others settle.
 */
#include "engine/models/DLoader.h"
#include "managers/assets/TovinAssetManager.h"
#include "models/ArtTest.h"
#include "tovin/display/Library.h"

namespace driftkin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using LibraryCache = ArtTest;
using ModelLoading = ArtTest;

TEST_F(LibraryCache, SharesOneLibraryUntilItsLastIdGoes) {
    std::vector<int> answered;
    const auto load = [&](int n) {
        return TovinAssetManager::loadSimple("art/beast.zip", [&, n](tovin::Library&) { answered.push_back(n); });
    };
    const int first = load(0);
    const int second = load(1);
    EXPECT_EQ(first, 0);
    // The id is given up while the file is still on its way, so only the second caller is
    // answered.
    TovinAssetManager::unload(first);
    runLoaders();
    EXPECT_THAT(answered, ElementsAre(1));

    const auto library = TovinAssetManager::getLibrary(second);
    TovinAssetManager::unload(second);
    // No update has run since the last id went, so the library is still there to be taken up
    // again. The answer still waits for the next frame and is not given inside the call.
    const int third = load(2);
    EXPECT_EQ(answered.size(), 1);
    runLoaders(1);
    EXPECT_THAT(answered, ElementsAre(1, 2));
    EXPECT_EQ(TovinAssetManager::getLibrary(third), library);
    EXPECT_EQ(m_Transfers, 1);

    // With no id left, one frame is enough to dispose of the library. The reference held here
    // keeps the object itself alive, but its symbols can no longer be read.
    TovinAssetManager::unload(third);
    runLoaders(1);
    EXPECT_THROW(library->movieSymbols(), std::logic_error);
}

TEST_F(LibraryCache, TellsEveryWaiterOfADamagedLibraryAndFetchesItAgain) {
    m_Served["beast.zip"] = {1, 2, 3};
    int errors = 0;
    for (int i = 0; i < 2; ++i) TovinAssetManager::load("art/beast.zip", {.m_OnError = [&](auto&) { ++errors; }});
    runLoaders();
    EXPECT_EQ(errors, 2);
    // Both waiters hear of the failure, but it is logged once.
    EXPECT_THAT(m_Errors, ElementsAre(HasSubstr("Could not load: art/beast.zip because ")));

    m_Served["beast.zip"] = beast();
    // The failure is not remembered: a later load of the same URL gets the good file.
    const int id = TovinAssetManager::load("art/beast.zip", {});
    runLoaders();
    EXPECT_TRUE(TovinAssetManager::getLibrary(id));
}

TEST_F(ModelLoading, CallsBackOnlyFromTheUpdateAndNeverForADisposedModel) {
    std::vector<int> frames;
    const ModelCallback note = [&](Model& model) { frames.push_back(model.curFrame()); };
    const auto a = ModelManager::getModel("art/beast.zip", "idle", {.onLoadCallback = note});
    // The library has no such symbol, yet the model loads with ten frames and keeps the frame it
    // was asked for.
    const auto b = ModelManager::getModel("art/beast.zip", "missing", {.frame = 4, .onLoadCallback = note});
    const auto gone = ModelManager::getModel("art/beast.zip", "idle", {.onLoadCallback = note});
    runLoaders();
    // Its art has arrived but its callback has not run, so the cleanup has to withdraw a callback
    // that is already due.
    gone->cleanup();
    EXPECT_FALSE(ModelManager::allLoaded());
    EXPECT_TRUE(ModelManager::handleCallbacks());
    EXPECT_FALSE(ModelManager::handleCallbacks());
    // The frame is 1 where the parameters name none, and the disposed model adds nothing.
    EXPECT_THAT(frames, ElementsAre(1, 4));
    EXPECT_EQ(b->totalFrames(), 10);
    EXPECT_TRUE(ModelManager::allLoaded());

    a->cleanup();
    b->cleanup();
    runLoaders();
    // Once the models are cleaned up and the loaders have run, no movie, library or model source
    // may be left alive.
    for (const char* name : {"Movie", "LibraryImpl", "ModelSourceVO"}) EXPECT_EQ(Object::census()[name], 0) << name;
}

TEST_F(ModelLoading, FailsOnlyWhenTheLoaderGivesUpAndThenCountsAsSettled) {
    int errors = 0;
    const ModelParams params{.onErrorCallback = [&](Model&) { ++errors; }};
    const auto late = ModelManager::getModel("art/late.zip", "idle", params);
    ModelManager::getModel("art/never.zip", "idle", params);
    const auto silent = ModelManager::getModel("art/never.zip", "idle");
    // Both files answer 404 at this point, which is still a reason to try again and not yet an
    // error.
    settle();
    EXPECT_EQ(errors, 0);

    m_Served["late.zip"] = beast();
    waitUntilGivenUp();
    settle();
    // Two models share the failed URL, but just one of them has an error callback; the late file
    // arrived on a retry.
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(late->getIsLoaded());
    EXPECT_FALSE(silent->getIsLoaded());
    EXPECT_TRUE(ModelManager::allLoaded());

    m_Served["never.zip"] = beast();
    // Giving up is not final for the URL: a new request fetches it again.
    loaded("art/never.zip");
}

TEST_F(ModelLoading, SettlesModelsWhoseArtCannotBeMade) {
    m_Served["empty.zip"] = pack::LibraryBuilder().build("empty.zip").bytes;
    m_Served["junk.atf"] = m_Served["junk.png"] = {1, 2, 3};
    for (const char* url : {"art/empty.zip", "art/junk.atf", "art/junk.png", "art/", ""}) {
        int errors = 0;
        const auto model = ModelManager::getModel(url, "idle", {.onErrorCallback = [&](Model&) { ++errors; }});
        // Even an empty URL, which could be refused at once, reports its error from the update and
        // not from inside getModel.
        EXPECT_EQ(errors, 0) << url;
        settle();
        EXPECT_TRUE(model->getHasFailed()) << url;
        EXPECT_EQ(errors, 1) << url;
    }
    EXPECT_TRUE(ModelManager::allLoaded());
}

TEST_F(ModelLoading, PoolsHandBackTheSameModel) {
    ModelManager::addModelToSimplePool("pool", "art/beast.zip", "idle");
    settle();
    const auto model = ModelManager::acquireModelFromSimplePool("pool", "art/beast.zip", "idle");
    EXPECT_TRUE(model->getIsLoaded());
    EXPECT_EQ(ModelManager::getPoolSize("pool", "art/beast.zip", "idle"), 0);
    ModelManager::releaseModelToSimplePool("pool", *model);
    // The pool owns a model that was released to it, so destroying the pool also cleans up the one
    // still referenced here.
    ModelManager::destroyPool("pool");
    EXPECT_FALSE(model->getIsLoaded());
}

TEST_F(ModelLoading, ADoubleBufferKeepsTheOldModelUntilTheNewOneIsShown) {
    const auto loader = make<DLoader>("art/beast.zip", "idle");
    settle();
    const auto first = loader->getContent();
    loader->load("art/beast.zip", "idle");
    // This replaces the load begun on the line before. Its callback starts yet another load, so a
    // loader must allow load to be called from its own callback.
    loader->load("art/beast.zip", "idle0", [](DLoader& self) { self.load("art/beast.zip", "wrapped"); });
    // The new content is not there yet, so getContent gives nothing while the old model stays on
    // display as the only child.
    EXPECT_FALSE(loader->getContent());
    EXPECT_THAT(loader->children(), ElementsAre(first));

    // The first settle shows "idle0", cleans up the old model and starts "wrapped"; the second one
    // brings "wrapped" in.
    settle();
    EXPECT_FALSE(first->getIsLoaded());
    settle();
    EXPECT_EQ(loader->getContent()->movieName, "wrapped");
    loader->unload();
    EXPECT_EQ(loader->numChildren(), 0);
    EXPECT_EQ(loader->urlStr(), "");
}

}  // namespace
}  // namespace driftkin
