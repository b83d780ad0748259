#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"
#include "support/TempFolder.h"
#include "support/game/OnlineTest.h"

namespace driftkin {
class HudElement;
class InfoDialog;
class Tile;
namespace display {
class DisplayObject;
}
}  // namespace driftkin

namespace driftkin::test {

class Journey;

/// Thrown by a step whose screen a reload took away while the player was about to tap on it: the game put up a notice
/// that it reloads (one of the server's own players raided the homeworld meanwhile, say), the player answered it, and
/// the game is back in play on the homeworld. A journey that plays for long catches it and goes on from there.
class ReloadedMeanwhile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The save that a journey starts from. Anything other than a new player is made in an earlier start of the game,
/// played in full against the same server, whose upload leaves real records there; a few of its facts may then be
/// set on the stored records, as the server's own tools would.
class Save {
public:
    /// A player who has never played: the journey's start is the first.
    static Save newPlayer() { return {}; }
    /// A player who has played the first tutorial to its end, tapping where the game points, with this starter.
    static Save afterTutorial(int starter = kFirstStarter);

    /// After the tutorial the stored root record holds this much lunar.
    Save withLunar(int amount) &&;
    /// And this many stargems.
    Save withStargems(int amount) &&;
    /// And this much fuel in the tank, as it stood when the tutorial ended.
    Save withFuel(int amount) &&;
    /// Then, in a start of the game after that, the player gets `count` beasts of the starter's species at `level`,
    /// made as an egg's beast is, and houses them; while the habitats are full, another is bought in the store with
    /// that lunar, or one is upgraded once the store sells no more.
    Save withStarterKin(int count, int level) &&;

    /// Plays the earlier start, if any, and arranges the stored records; the journey's own start comes next.
    void prepare(Journey& journey) const;

private:
    static constexpr int kFirstStarter = 21;

    std::optional<int> m_Starter;
    std::optional<int> m_Fuel;
    std::optional<int> m_Lunar;
    std::optional<int> m_Stargems;
    int m_KinCount = 0;
    int m_KinLevel = 1;
};

/// One beast as the server has stored it.
struct SavedBeast {
    int index = -1;
    /// Empty until the player names it.
    std::string name;
    int species = 0;
    int level = 1;
    int echelon = 0;
    int evolutionStage = 0;
    bool inBreeding = false;
    bool inCryo = false;
    bool inFusion = false;
    bool inIncubation = false;
    /// Crystals fused into it since its echelon last rose.
    int crystalEnhancement = 0;
    /// The level-unique id of the habitat whose place holds it, or 0.
    int habitat = 0;
    /// The level-unique id of the cryo building that stores it, or 0.
    int cryo = 0;
};

/// The whole client, started as the program starts it, on the packed content against a real server on loopback, with
/// a virtual clock. A reported error, a missing text or an unresolved binding fails the test.
///
/// A journey acts only as a player can: it taps what is shown and enabled, drags and waits. Each step answers the
/// journey, so that steps read as a sentence:
///
///     start(Save::afterTutorial()).tapBuilding("breeding").tap("StartBreedingButtonMC").pickParents(0, 1);
///
/// A step that finds nothing to do as a player fails the test with the name of what it looked for.
class Journey : public OnlineTest {
public:
    static constexpr int kStageWidth = 1024;
    static constexpr int kStageHeight = 768;

    /// Starts the server and the client; the start-up runs on the frames that the test asks for.
    void SetUp() override;
    void TearDown() override;

    /// The journey of the running test.
    static Journey& current();

    // Steps

    /// Makes the save (see `Save`), then lets the game start, reach the homeworld and sends its notices away.
    Journey& start(const Save& save = Save::newPlayer());
    /// Starts a player who has done the tutorial and holds this much lunar, and who has since reached `level`.
    Journey& startAfterTheTutorialAt(int level, int lunar);
    /// Taps the shown and enabled widget of this instance or symbol name on the screen in front: the active dialog,
    /// and without one the selected building's action bar or the main HUD. What covers it is waited out; a notice of
    /// the game is answered (see `answerTheNotice`), and `ReloadedMeanwhile` is thrown when the widget has gone then.
    Journey& tap(const std::string& nameOrSymbol);
    /// Brings the player's first building of this kind ("breeding", "incubation", "fusion"...) into view with a drag if
    /// it is not, and taps it.
    Journey& tapBuilding(const std::string& kind);
    /// Taps the text field of this name on the screen in front, clears it with the backspace key and types the text.
    Journey& type(const std::string& field, const std::string& text);
    /// Sends the dialogs in front away, brings the building into view with a drag if it is not, and taps it until it
    /// answers with a dialog or its action bar: a selected building first puts its bar away, and one just built
    /// takes a tap for that.
    Journey& tapTile(const Tile& tile);
    /// Puts a building's action bar away with the back key, if one is up, so that the HUD's buttons that step aside
    /// under it come back.
    Journey& putTheActionBarAway();
    /// Leaves the homeworld idle for as long as the game takes to ask whether one of the server's own players raids it,
    /// and answers the notice of a raid that came, after which the save has loaded again. A journey whose long spells
    /// of building make the player due such a raid lets it come here rather than between two of its later steps.
    Journey& letADueRaidOfTheResidentsCome();
    /// Presses Escape, as the window's key path gives it, and lets a second pass for what it brings up.
    static void pressEscape();
    /// Lets the time pass on the virtual clock; the message that an idle game shows is answered as a player would.
    Journey& wait(std::chrono::milliseconds duration);
    /// Lets the save go up and loads the player's data from the server afresh, as the next start of the game does,
    /// and sends the notices away.
    Journey& restart();
    /// Sends away the tutorial texts and notices that stand in front, as a player does once they are read.
    Journey& readNotices();
    /// Drags the list of this name in the active dialog until its entry at `index`, in the order of the beasts it was
    /// given, is the selected one.
    Journey& pickFromList(const std::string& list, int index);
    /// The two parents in the breeding dialog, by their place in the left and in the right list.
    Journey& pickParents(int left, int right);
    /// Taps the breeding building whose egg is ready, and sends the egg to an incubator.
    Journey& collectEgg();
    /// Taps the incubator whose beast has hatched, and places the beast in a habitat with room for it.
    Journey& hatchAndPlace();
    /// While the game asks for a building to take a beast, taps the first of this kind that can take it.
    Journey& chooseBuildingFor(const std::string& kind, int petIndex);
    /// Opens the store on its buildings tab and taps the card of this item.
    Journey& tapStoreItem(int storeItemId);
    /// Buys the store item (a building) on the store's buildings tab, puts it where the game places it (among the
    /// others, when the store asks whether it may) and waits until it is built.
    Journey& buyBuilding(int storeItemId);
    /// Upgrades the building from its action bar, paying the price that its dialog asks, and waits until it is done.
    Journey& upgradeBuilding(const Tile& building);
    /// The player's building of this kind that was put up last.
    static Ref<Tile> newestBuilding(const std::string& kind);
    /// The point of the screen where a tap reaches the building, or nothing while no point of it that is on the screen
    /// does (it lies out of view, or under something else).
    static std::optional<Point> tapPointOf(const Tile& building);
    /// When the store asks whether a building may stand among the others, as it does when no spot is left clear of
    /// them, agrees, as a player who wants the building does.
    static void agreeToACrowdedSpot();
    /// Taps the tick of the placement in progress.
    Journey& confirmPlacement();

    // What the player has, as the server holds it

    /// Once the game has sent its pending changes.
    std::vector<SavedBeast> savedBeasts();
    /// How long the job of the player's first building of this kind still runs, as its timer shows, with a second to
    /// spare; zero when it has ended or there is none.
    static std::chrono::milliseconds timeLeft(const std::string& kind);
    /// The same for one building: its construction or upgrade, or its own kind of job; a habitat's beasts count
    /// as none.
    static std::chrono::milliseconds timeLeft(const Tile& building);
    /// Waits until the game has ended the building's work (its construction or upgrade, or its own kind of job, such
    /// as an egg in an incubator or an item in the laboratory), which it does by the server's clock a little after
    /// the timer; the first building of a kind, when there is one. Not for a building whose own work goes on, such as
    /// a dust collector's.
    Journey& waitUntilDone(const Tile& building);
    /// Waits only until the building's construction or upgrade has ended, whatever work of its own it then starts.
    Journey& waitUntilBuilt(const Tile& building);
    Journey& waitUntilDone(const std::string& kind);

    // Lower-level moves, also for journeys of their own

    /// The game screen is in play.
    static bool playing();
    /// When the game shows a notice (that it went idle, lost the connection or reloads after a raid), answers it as a
    /// player does, waits until the game plays again and sends the dialogs in front away; gives back what it said.
    static std::optional<std::string> answerTheNotice();
    /// The notices, in front or waiting, that lunar went beyond the storage's cap, first queued first.
    static std::vector<Ref<InfoDialog>> lunarLostNotices();
    /// Writes NAME.png into the folder named by DRIFTKIN_PICTURES, if that is set.
    static void savePicture(const std::string& name);
    /// A finger down and up at a stage point, then time enough for what the tap starts and for the next button to take
    /// a tap.
    static Journey& tap(Point point);
    /// A tap on the middle of a widget, or of a display object of the classic tree.
    static Journey& tap(const HudElement& widget);
    static Journey& tap(const display::DisplayObject& display);
    /// A tap on a descendant of the widget, found by instance name or symbol name.
    static Journey& tap(const HudElement& screen, const std::string& nameOrSymbol);
    /// A finger held down at one point, moved in small steps to another, held still there and lifted.
    static Journey& drag(Point from, Point to);
    /// The mouse moved to a stage point and its wheel turned by notches there; positive notches turn it away from the
    /// player.
    static Journey& wheel(Point at, int notches);
    /// Lets the save go up, then loads the player's data from the server afresh, as a restart does, and waits for play.
    static void reloadFromTheServer();
    /// Sends the dialogs that stand on the homeworld away with the back key, as a player does, at most eight of them.
    static void dismissDialogs();
    /// Closes the window as a player does, and waits until the game has sent what it holds.
    static void closeTheWindow();
    /// The player starts the game on another device of theirs, which makes this game's session stale.
    static void logInElsewhere();

    /// Plays `session` as the player's earlier start of the game, in a copy of this process made before any frame has
    /// run, against the same server and storage; the test's own game then starts as the next one. Gives back what the
    /// session gave back. A failure, a problem or an exception in the session fails the test.
    std::string playEarlierStart(const std::function<std::string()>& session);

    /// Plays several starts of the game at once, each a session in a copy of this process as `playEarlierStart` makes
    /// them, against the same server: the devices of one player, say. They take turns, so that a seed plays them in
    /// one order every time: `turns` names, in order, the session whose turn comes. A session does nothing before its
    /// first call of `nextTurn`, which ends its turn (from the second call on) and waits for its next, giving the
    /// turn's place in `turns`, or nothing once no turn of it is left, after which the session ends. Each session
    /// begins its turn at the latest time that any of them has reached. Gives back what each session gave back.
    std::vector<std::string> playStartsTogether(const std::vector<std::function<std::string()>>& sessions,
                                                const std::vector<int>& turns);
    /// In a session of `playStartsTogether`: ends the turn and waits for the next.
    static std::optional<int> nextTurn();

    /// The problems seen so far, which the test then no longer fails on.
    std::vector<std::string> takeProblems();

protected:
    /// The window's size; a fixture for another size sets it before `SetUp`.
    int m_StageWidth = kStageWidth;
    int m_StageHeight = kStageHeight;
    /// The device's language, which the game takes as it starts; a fixture for another sets it before `SetUp`.
    std::string m_Language = "en";

private:
    Journey& tapInView(const Tile& tile);

    TempFolder m_Storage;
    std::shared_ptr<std::vector<std::string>> m_Problems = std::make_shared<std::vector<std::string>>();
};

}  // namespace driftkin::test
