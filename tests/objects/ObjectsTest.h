/*
 * Prepares the world that tests of creatures and tiles run in and supplies builders for their
 * tags, tiles and art. The records from art() point at the library that SetUp serves, so an object
 * made from them gets its movies once it has loaded and settled. Player::player is shared state:
 * gates write to its table, and savedStates reads that back.
 */
#pragma once

#include "engine/objects/Tile.h"
#include "engine/objects/TileGameDataVO.h"
#include "engine/playfield/Iso.h"
#include "engine/tags/TileTag.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/player/Player.h"
#include "models/ArtTest.h"

namespace driftkin::test {

/// World objects at zoom 1, with a main player that holds no save, and art served from one animation library.
class ObjectsTest : public ArtTest {
protected:
    void SetUp() override {
        ArtTest::SetUp();
        Iso::setScale(1);
        GameObj::initLevelUIDs();
        Player::player = make<Player>(PlayerOptions{.mainPlayer = true, .loadBlobData = false});
        // The library is served under its bare name, while the art records ask for it as
        // "art/props.zip".
        m_Served["props.zip"] = props();
    }

    // The player is static and would otherwise outlive the test along with the states saved in it.
    void TearDown() override { Player::player = nullptr; }

    /// One-frame movies: "idle", "open", "close", "closing", "trigger1", "walk" and "attack", each 40 x 20.
    static Bytes props() {
        pack::LibraryBuilder builder({.frameRate = 1});
        builder.addImage("part", Image::filled(40, 20, 0xFFFFFFFF), {});
        // All movies draw the same picture, so tests tell them apart by movie name.
        for (const char* movie : {"idle", "open", "close", "closing", "trigger1", "walk", "attack"})
            builder.addMovie({.id = movie, .layers = {{"l", {{.duration = 1, .ref = "part"}}}}});
        return builder.build("props.zip").bytes;
    }

    /// Art records of "art/props.zip" for those animations, at rotation 0.
    static std::vector<Ref<FilenameTagVO>> art(const std::vector<std::string>& anims, int rot = 0) {
        // The order of the names matters, since objects fall back to their first animation.
        std::vector<Ref<FilenameTagVO>> files;
        for (const std::string& anim : anims) {
            const auto file = make<FilenameTagVO>("art/props.zip");
            file->animName = anim;
            file->rot = rot;
            files.push_back(file);
        }
        return files;
    }

    static Ref<TileTag> tileTag(int xTiles = 1, int yTiles = 1, const std::vector<std::string>& anims = {}) {
        const Ref<TileTag> tag = TileTag::newTileTag(TileTag::ITEM_TYPE_MISC);
        tag->xTiles = xTiles;
        tag->yTiles = yTiles;
        tag->filenames = art(anims);
        return tag;
    }

    // The tile is not loaded here, so a test can act on it before its art arrives.
    static Ref<Tile> tile(const Ref<TileTag>& tag, const std::string& action = "") {
        const Ref<Tile> made = make<Tile>();
        made->setTag(tag);
        made->tileGameData()->action = action;
        return made;
    }

    // This is the live table and not a copy, so it must not be kept past TearDown.
    static const std::vector<GameObjStateVO>& savedStates() { return Player::player->gameObjStateTable; }
};

}  // namespace driftkin::test
