#pragma once

#include "game/hud/dialog/DialogCodes.h"

// The named options with which dialogs are opened. Texts are already localized, unless noted.

namespace driftkin {

class BuildingAppointmentDataVO;
class ChallengePlanet;
class CrystalDataVO;
class Dialog;
class EggDataVO;
class Pet;
class TalismanDataVO;
class Tile;
class TournamentEvent;
class TournamentPlayer;
struct BuildingItemVO;
struct CampaignPlanetTag;
struct ChallengePlayerStateVO;
struct ChallengeTag;
struct LootTag;
struct TalismanRecipeTag;

/// A question and what it is about. Each confirmation reads the subjects that it shows.
struct ConfirmationOptions {
    std::string title = {};
    std::string info = {};
    Ref<Pet> pet = {};
    /// The other beast of a question about two, such as the feeder of a fusion.
    Ref<Pet> secondPet = {};
    Ref<Tile> tile = {};
    Ref<EggDataVO> eggData = {};
    Ref<CrystalDataVO> crystal = {};
    std::vector<Ref<TalismanDataVO>> talismans = {};
    Ref<TalismanRecipeTag> recipe = {};
    /// The dialog from which the question was asked, for a confirmation that closes it too.
    Weak<Dialog> fromDialog = {};
    int storeItemId = -1;
    /// The id of the sound that acceptance plays.
    int sound = -1;
};

struct SpendOptions {
    int stargems = -1;
    int lunar = -1;
    /// The key of the message; the dialog's own when empty.
    std::string info = {};
    int sound = -1;
    /// A price that changes while the question is open, as ending a running job costs less as it runs: the stargem
    /// question shows what it answers each second. 0 once the job has ended by itself, which closes the question.
    std::function<int()> livePrice = {};
};

struct ShortfallOptions {
    /// What the refused action costs.
    int lunarAmount = 0;
    int dustAmount = 0;
    /// Shown in place of the shortfall, unless -1.
    int totalCost = -1;
    /// An exponent on the price in stargems.
    double modifier = 1;
    /// The key of the message; the dialog's own when empty.
    std::string info = {};
};

struct CraftConfirmationOptions {
    std::string title = {};
    /// A key when an item's upgrade is sped up.
    std::string info = {};
    Ref<Tile> tile = {};
    Ref<LootTag> tag = {};
    Ref<BuildingItemVO> buildingItem = {};
    Ref<BuildingAppointmentDataVO> appointment = {};
    int upgradeLevel = 0;
    /// The craft's place in the queue.
    int index = -1;
    int stargems = -1;
    int sound = -1;
    /// The price of finishing now as it falls while the question is open (see `SpendOptions`).
    std::function<int()> livePrice = {};
};

struct BattleFuelOptions {
    Ref<CampaignPlanetTag> planet = {};
};

struct SpaceshipOptions {
    Ref<ChallengePlanet> challengePlanet = {};
    Ref<ChallengePlayerStateVO> challengePlayerState = {};
    Ref<ChallengeTag> arenaChallenge = {};
    Ref<TournamentPlayer> tournamentPlayer = {};
    /// The opponent's card, from which the editor was opened.
    Ref<Dialog> tournamentDialogInfo = {};
    Ref<TournamentEvent> tournamentEvent = {};
    bool closeCampaignOnBadParty = false;
};

enum TournamentDialogMode : int { kTournamentModeTrials = 0, kTournamentModeMultiplayer = 1 };

struct TournamentDialogOptions {
    /// When absent, multiplayer if the player has a name and a tournament is on.
    std::optional<TournamentDialogMode> mode = {};
    Ref<TournamentEvent> event = {};
    /// Opens the battle log of that event at once.
    bool log = false;
};

enum PetInfoType : int { kPetInfoFull = 1, kPetInfoLightWithTraining = 2 };

struct MissingRune {
    int lootId = 0;
    int count = 0;
};

}  // namespace driftkin
