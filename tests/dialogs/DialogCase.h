#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/playfield/Playfield.h"
#include "game/screen/Game.h"
#include "support/game/RulesTest.h"

namespace driftkin::test {

/// One dialog of the table: how to open it on the real content, for the main player of a fresh save.
struct DialogCase {
    std::string name;
    std::function<Ref<Dialog>()> open;
    /// Whether the back key closes it; a choice that the game cannot go on without stays.
    bool backKeyCloses = true;
};

struct StageSize {
    int width;
    int height;
};

/// Every dialog that the files of this folder registered, in the order of registration.
std::vector<DialogCase>& dialogCases();
/// Adds a case; a second case of the same name stops the program.
bool registerDialogCase(const std::string& name, std::function<Ref<Dialog>()> open, bool backKeyCloses = true);

/// The fixture that runs each case, in the homeworld's game mode and in one of the game's languages (the third part
/// of the parameter), with the packed art coming through the game's own loaders. Cases prepare the player with its
/// helpers: `DialogTable::addPet(5)`. Each round of a case starts as a reload of the player's data does, with a fresh
/// main player on an unloaded homeworld.
class DialogTable : public RulesTest, public testing::WithParamInterface<std::tuple<DialogCase, StageSize, int>> {
public:
    /// Places a finished building on the homeworld, where the next unload takes it away again.
    static Ref<Tile> addBuilding(const std::string& buildingType, int upgrade = 0);
    using RulesTest::addPet;
    using RulesTest::loadPlayer;
    using RulesTest::now;
    using RulesTest::player;
    using RulesTest::save;
    using RulesTest::wait;

protected:
    void SetUp() override;
    void TearDown() override;

    /// One frame of the game's loop: the loaders hand over what has arrived, then the widgets redraw.
    void loaderFrame();
    /// Runs frames until every picture and piece of art asked for has come and been placed, or has failed.
    void loadPictures();
    /// Closes every dialog and drops a fought battle, replaces the player and unloads the homeworld, then lets the last
    /// sounds end.
    void startAfresh();

private:
    Ref<Game> m_Game;
};

}  // namespace driftkin::test

/// Registers a dialog of the table; the body opens it and returns it.
///
///     DRIFTKIN_DIALOG_CASE(BeastCard) {
///         const Ref<Pet> pet = DialogTable::addPet(5);
///         return HudCreationManager::petInfoDialog(...);
///     }
#define DRIFTKIN_DIALOG_CASE(Name) DRIFTKIN_DIALOG_CASE_WITH(Name, true)
/// Registers a dialog that the back key must leave open.
#define DRIFTKIN_DIALOG_CASE_THAT_STAYS(Name) DRIFTKIN_DIALOG_CASE_WITH(Name, false)

#define DRIFTKIN_DIALOG_CASE_WITH(Name, backKeyCloses)                                 \
    static ::driftkin::Ref<::driftkin::Dialog> dialogCase##Name();                     \
    [[maybe_unused]] static const bool dialogCaseRegistered##Name =                    \
        ::driftkin::test::registerDialogCase(#Name, &dialogCase##Name, backKeyCloses); \
    static ::driftkin::Ref<::driftkin::Dialog> dialogCase##Name()
