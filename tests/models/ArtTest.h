/*
 * Runs art loading inside the test process: a transport answers from a map of file names to bytes,
 * and a clock and run loop turned by hand take the place of real frames. SetUp installs the
 * transport before it starts the two managers; a test then fills the map, asks for art and calls
 * settle to move things along. The loaders run first in settle and the model manager second,
 * because its update makes models from what the loaders have brought in.
 */
#pragma once

#include <gmock/gmock.h>

#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "game/ClientSettings.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "managers/assets/AssetManager.h"
#include "pack/art/LibraryBuilder.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/io/Files.h"
#include "platform/io/HttpTransport.h"
#include "support/TempFolder.h"

namespace driftkin {

/// The loaders and the model manager, on an empty package and a server that has whatever a test puts there.
class ArtTest : public testing::Test {
protected:
    void SetUp() override {
        HttpTransport::replace(std::make_unique<DirectTransport>([this](const HttpRequest& request) {
            // Counted before the lookup, so a 404 is a transfer too.
            ++m_Transfers;
            // Only the name at the end of the URL is looked up, so "art/beast.zip" is answered by
            // the entry "beast.zip".
            const auto file = m_Served.find(Files::nameOf(request.url));
            if (file == m_Served.end()) return HttpResponse{404, {}, 0, {}};
            return HttpResponse{200, file->second, 0, {}};
        }));
        Globals::applySettings({.prodServer = "http://127.0.0.1:1"});
        Files::setApplicationDirectory(m_Package.path());
        Debug::setErrorObserver([this](const std::string& text) { m_Errors.push_back(text); });
        AssetManager::init();
        ModelManager::init();
        m_Served["beast.zip"] = beast();
    }

    /// "idle" has ten frames of a second each, "idle0" two, and "wrapped" holds "idle". All are 100 x 50.
    static Bytes beast() {
        pack::LibraryBuilder builder({.frameRate = 1});
        builder.addImage("body", Image::filled(100, 50, 0xFFFFFFFF), {});
        builder.addMovie({.id = "idle", .layers = {{"l", {{.duration = 10, .ref = "body"}}}}});
        builder.addMovie({.id = "idle0", .layers = {{"l", {{.duration = 2, .ref = "body"}}}}});
        builder.addStill("wrapped", "idle");
        return builder.build("beast.zip").bytes;
    }

    static void runLoaders(int frames = 12, int frameMs = 16) {
        for (int i = 0; i < frames; ++i) {
            Clock::advance(frameMs);
            // The run loop is drained before the asset manager's update, so the update sees the
            // results of this frame's work.
            do {
                RunLoop::turn();
            } while (RunLoop::busy());
            AssetManager::update(frameMs);
        }
    }

    static void settle() {
        runLoaders();
        // Zero time is passed, so this call brings no delayed bake closer.
        ModelManager::update(0);
    }

    // Each frame lasts one millisecond longer than the stream timeout, so a single frame makes an
    // unanswered request overdue.
    static void waitUntilGivenUp() { runLoaders(4 * AssetManager::kMaxRetries, AssetManager::kUrlStreamTimeout + 1); }

    static Ref<Model> loaded(const std::string& url, const std::string& movie = "", const ModelParams& params = {}) {
        const auto model = ModelManager::getModel(url, movie, params);
        settle();
        EXPECT_TRUE(model->getIsLoaded());
        return model;
    }

    test::TempFolder m_Package;
    std::map<std::string, Bytes> m_Served;
    std::vector<std::string> m_Errors;
    int m_Transfers = 0;
};

}  // namespace driftkin
