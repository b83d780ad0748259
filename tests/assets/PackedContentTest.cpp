/*
 * Checks that the packed content can be loaded, decoded and looked up by the game's own code. The
 * fixture points the file layer at the packed folder and starts the asset and model managers, and
 * the stash's contents table then says what must be readable. The read helpers start loads whose
 * callbacks pass a check to judge, which files the path under read or failed. Since results may
 * arrive over several frames, a test has to run the loaders before it looks at those lists. The
 * other two tests read the packed files directly, to build the symbols of the display library and
 * to match picture names against the contents table.
 */
#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/playfield/LevelDozads.h"
#include "fileIoAne/FileIoAne.h"
#include "game/ClientSettings.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/SnoAssetManager.h"
#include "managers/assets/TovinAssetManager.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/data/UIManager.h"
#include "platform/audio/Sound.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/Deflate.h"
#include "platform/codec/Json.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/io/Files.h"
#include "platform/scene/BitmapFont.h"
#include "platform/scene/Texture.h"
#include "support/TempFolder.h"
#include "support/game/ContentFolder.h"
#include "tovin/display/Library.h"
#include "tovin/display/Movie.h"
#include "wire/PackedData.h"

namespace driftkin {
namespace {

using testing::IsEmpty;

/// The packed content, read from its stash by the game's own loaders, with no server to fall back on.
class PackedContent : public testing::Test {
protected:
    void SetUp() override {
        Globals::applySettings({.prodServer = "http://127.0.0.1:1"});
        Globals::s_FileIoAne = make<FileIoAne>();
        Files::setApplicationDirectory(test::packedContentFolder().string());
        Files::setStorageDirectory(m_Storage.path().string());
        // Set before AssetManager::init, so that errors reported during start-up are collected
        // too.
        Debug::setErrorObserver([this](const std::string& text) { m_Errors.push_back(text); });
        AssetManager::init();
        runLoaders(1);
        // One frame must be enough to finish the start-up. If it is not, this fatal assertion
        // leaves SetUp and GoogleTest skips the test body, so no test runs on half-started
        // managers.
        ASSERT_TRUE(AssetManager::inited());
        ModelManager::init();
        // Has to precede any decoding, since AMF3 names the class of a typed object by its alias.
        RegisterClassAliases::registerClassAliases();
    }

    // Reads and decodes the table anew on each call, straight from the file and not through
    // AssetManager, so the loaders are measured against an independent list.
    static AssetStash::Contents contents() {
        return AssetStash::decodeContents(Files::read(Files::inApplication(AssetStash::kContentsFile)));
    }

    // Plays the part of the game's main loop. The default of 40 frames at 16 ms moves the clock on
    // by 640 ms, which leaves room for loads that start further loads, as readFont does.
    static void runLoaders(int frames = 40) {
        for (int i = 0; i < frames; ++i) {
            Clock::advance(16);
            // Turns the run loop at least once and then until it is idle, so that finished work is
            // delivered before the managers update.
            do {
                RunLoop::turn();
            } while (RunLoop::busy());
            AssetManager::update(16);
            TovinAssetManager::update(16);
            ModelManager::update(16);
        }
    }

    /// The bytes of a file as the game's asset loader hands them over.
    void loadBytes(const std::string& path, Callback<void(const Bytes&)> check) {
        AssetManager::loadAsset(path, {std::move(check), [this](const LoadError& error) {
                                           // An error that will be retried is not a verdict yet;
                                           // only the final one counts as a failure.
                                           if (!error.willRetry) m_Failed.push_back(error.path + ": " + error.text);
                                       }});
    }

    /// Says what is wrong with a file, or nothing.
    void judge(const std::string& path, const std::function<void()>& check) {
        try {
            check();
            // Reached only when the check did not throw. A file whose callback never runs lands in
            // neither list, which is why the test also compares the read paths with the contents.
            m_Read.insert(path);
        } catch (const std::exception& error) {
            m_Failed.push_back(path + ": " + error.what());
        }
    }

    void readLibrary(const std::string& path) {
        TovinAssetManager::loadSimple(path, [this, path](tovin::Library& library) {
            judge(path, [&] {
                if (library.movieSymbols().empty()) throw std::runtime_error("the library holds no movie");
                for (const std::string& name : library.movieSymbols()) {
                    const Ref<tovin::Movie> movie = library.createMovie(name);
                    if (!movie || movie->numFrames() < 1) throw std::runtime_error("cannot play " + name);
                }
                // A library without images passes, whereas one without movies has already been
                // refused above.
                for (const std::string& name : library.imageSymbols()) {
                    if (!library.createImage(name)) throw std::runtime_error("cannot show " + name);
                }
            });
        });
    }

    void readData(const std::string& path) {
        SnoAssetManager::loadSimple(path, [this, path](const Bytes& bytes) {
            judge(path, [&] {
                const Value decoded = amf3::decode(bytes);
                // The global data is a map of tables; any other .sno file must decode to a level
                // object.
                if (path != kGlobalDataPath) {
                    if (!decoded.object<PlayfieldDozadVO>()) throw std::runtime_error("this is no level");
                    return;
                }
                for (const auto& [key, table] : decoded.map()) {
                    // An entry that is not a list is treated as an empty one, so it passes
                    // unchecked.
                    for (const Value& record : table.isList() ? table.list() : ValueList()) {
                        if (!record.isObject()) throw std::runtime_error(key + " holds a record of no known class");
                    }
                }
            });
        });
    }

    void readSound(const std::string& path) {
        loadBytes(path, [this, path](const Bytes& bytes) {
            judge(path, [&] {
                Sound sound;
                sound.loadCompressed(bytes);
                if (sound.lengthMs() <= 0) throw std::runtime_error("the sound is silent");
            });
        });
    }

    void readJson(const std::string& path) {
        loadBytes(path, [this, path](const Bytes& bytes) {
            // The parsed value is dropped, as only an exception counts against the file.
            judge(path, [&] { json::parse(std::string(bytes.begin(), bytes.end())); });
        });
    }

    /// A glyph description, with the picture of the same name.
    void readFont(const std::string& path) {
        // For example, "fonts/a.xml" loses its last four characters and becomes "fonts/a.png".
        const std::string picture = path.substr(0, path.size() - std::string_view(".xml").size()) + ".png";
        loadBytes(picture, [this, path](const Bytes& pixels) {
            // The pixels are captured by value because this callback may run after the outer one
            // has returned. The verdict is filed under the .xml path; the picture is judged
            // separately as a file of its own.
            loadBytes(path, [this, path, pixels](const Bytes& glyphs) {
                judge(path, [&] {
                    const auto font = make<scene::BitmapFont>(scene::Texture::fromPixels(decodeImage(pixels)),
                                                              std::string(glyphs.begin(), glyphs.end()));
                    if (!font->glyph(U'0') || !font->glyph(U'9')) throw std::runtime_error("the font has no digits");
                });
            });
        });
    }

    test::TempFolder m_Storage;
    std::vector<std::string> m_Errors;
    std::vector<std::string> m_Failed;
    // A set, so a path that is read twice counts once and the size can be compared with that of
    // the contents.
    std::set<std::string> m_Read;
};

TEST_F(PackedContent, TheGameReadsEveryFileOfTheStash) {
    std::map<std::string, int> kinds;
    std::vector<std::pair<std::string, Ref<Model>>> pictures;
    for (const auto& [path, entry] : contents()) {
        // The last suffix with its dot, compared by case: "a.b.zip" gives ".zip", but "a.PNG"
        // would end in the failure branch.
        const std::string kind = std::filesystem::path(path).extension().string();
        ++kinds[kind];
        if (kind == ".zip") {
            readLibrary(path);
        } else if (kind == ".png" || kind == ".jpg") {
            // Pictures have no callback here, so the model is kept and asked after the frames have
            // run whether it has loaded.
            pictures.emplace_back(path, ModelManager::getModel(path));
        } else if (kind == ".sno") {
            readData(path);
        } else if (kind == ".ogg") {
            readSound(path);
        } else if (kind == ".json") {
            readJson(path);
        } else if (kind == ".xml") {
            readFont(path);
        } else {
            m_Failed.push_back(path + ": the game has no loader for this kind of file");
        }
    }
    runLoaders();
    for (const auto& [path, model] : pictures) {
        if (model->getIsLoaded()) m_Read.insert(path);
    }

    EXPECT_THAT(m_Failed, IsEmpty());
    EXPECT_THAT(m_Errors, IsEmpty());
    EXPECT_EQ(m_Read.size(), contents().size());
    // The size comparison only tells that something is missing; this names each missing path.
    for (const auto& [path, entry] : contents()) EXPECT_TRUE(m_Read.contains(path)) << path << " never arrived";
    // Each kind of output is there at all, so that a pack that writes nothing of it does not pass.
    for (const char* kind : {".zip", ".png", ".jpg", ".sno", ".ogg", ".xml"}) EXPECT_GT(kinds[kind], 0) << kind;
    // The lookups above insert an absent kind with a count of 0, so it is listed here as well.
    for (const auto& [kind, count] : kinds) std::cout << count << " " << kind << "\n";
}

TEST_F(PackedContent, EverySymbolOfTheLibraryCanBeMade) {
    const auto library = make<display::SymbolLibrary>(Files::read(Files::inApplication(AssetStash::kUiSymbolsFile)));
    // Installed before any symbol is created. Failing names are gathered rather than asserted one
    // by one, so a single run lists them all.
    library->install();
    std::vector<std::string> broken;
    for (const std::string& name : library->linkageNames()) {
        if (!library->create(name)) broken.push_back(name);
    }
    EXPECT_THAT(broken, IsEmpty());
    EXPECT_THAT(m_Errors, IsEmpty());
    std::cout << library->linkageNames().size() << " symbols\n";
}

TEST_F(PackedContent, HoldsEveryPictureThatTheGameAsksForByName) {
    // The call is qualified because the new variable already hides the method's name within its
    // own initializer.
    const auto contents = PackedContent::contents();
    const auto global = contents.at(kGlobalDataPath);
    // Only the entry's own slice of the stash is read. A missing entry makes the at() call above
    // throw, which fails the test.
    Bytes bytes = Files::readRange(Files::inApplication(AssetStash::kStashFile), global.offset, global.length);
    // The layers come off in order: raw inflation if the entry is flagged as deflated, then
    // unpackData, then AMF3 decoding. The result is in place before UIManager starts.
    GlobalDataManager::setGlobalData(amf3::decode(unpackData(global.deflated ? inflateRaw(bytes) : bytes)).map());
    UIManager::init();

    // By name, how many pictures each must have: one for each stage of a beast from 0 to 3, one for each state of
    // the chest, the loop and the pop of the ready text, the small and the large lunar burst.
    const std::pair<const char*, int> wanted[] = {
        {"unspecified_url", 1},
        {"collectible_backdrop", 1},
        {"collectible_pet", 1},
        {"collectible_egg", 1},
        {"collectible_crystal", 1},
        {"lunar_coin", 1},
        {"lunar_coins", 1},
        {"cosmic_dust", 1},
        {"cosmic_dusts", 1},
        {"arena_swords", 1},
        {"tile_placement_ok", 1},
        {"tile_placement_move", 1},
        {"tile_placement_cancel", 1},
        {"tile_footprint_valid", 1},
        {"tile_footprint_invalid", 1},
        {"tile_footprint_arrows", 1},
        {"expansion_flag", 1},
        {"pet_drop", 1},
        {"pet_shadow", 4},
        {"ko_text", 1},
        {"battle_ready_text", 2},
        {"battle_countdown", 1},
        {"lunar_frenzy", 1},
        {"time_limit_warning", 1},
        {"battle_treasure", 4},
        {"up_arrow", 1},
        {"down_arrow", 1},
        {"target_on", 1},
        {"target_off", 1},
        {"target_extra", 1},
        {"tombstone", 1},
        {"finger pointer", 1},
        {"tutorial arrow", 1},
        {"lunar_collection_explosion", 2},
        {"no alliance icon", 1},
        {"No mascot but alliance", 1},
    };
    // Guards the table itself, so that a row cannot be dropped unnoticed. With the counts above 1,
    // the 36 rows make 44 lookups.
    ASSERT_EQ(std::size(wanted), 36u);
    for (const auto& [name, count] : wanted) {
        // Indices that resolve to the same file collapse here: pet_shadow asks for four and must
        // yield three files, so two of its stages share one.
        std::set<std::string> distinct;
        for (int index = 0; index < count; ++index) {
            const std::string file = UIManager::getImageFilename(name, index);
            EXPECT_TRUE(contents.contains(file)) << name << " " << index << ": '" << file << "' is not packed";
            distinct.insert(file);
        }
        // Stages 1 to 3 of a beast cast shadows of their own sizes, and the chest looks different after each hit.
        if (std::string_view(name) == "pet_shadow") EXPECT_EQ(distinct.size(), 3u);
        // Compared as string views, because == on two const char pointers would compare addresses
        // and not text.
        if (std::string_view(name) == "battle_treasure") EXPECT_EQ(distinct.size(), 4u);
    }
}

}  // namespace
}  // namespace driftkin
