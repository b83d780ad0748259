/*
 * Supplies the fixed texts and numbers by which game code and the tutorial's arrow agree on what
 * to point at. TutorialManager derives from it, so callers can reach the constants through the
 * manager and hand a target text to addTarget() or removeTarget(). Those calls accept any string,
 * so a mistyped literal would still compile, while a mistyped constant name does not.
 */
#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// The names under which widgets and world objects offer themselves to the tutorial's arrow.
struct TutorialTargets {
    // A character array, not a std::string: == between two such arrays compares addresses, so turn
    // one side into a std::string to compare the text.
    static constexpr char kTargetStoreButton[] = "store button";
    static constexpr char kTargetBuildingTab[] = "building tab";
    static constexpr char kTargetHabitatButton[] = "store habitat button";
    static constexpr char kTargetBreederButton[] = "store breeder button";
    static constexpr char kTargetConfirmBuyTileButton[] = "confirm buy tile";
    static constexpr char kTargetStartingHabitat[] = "starting habitat";
    static constexpr char kTargetHabitatBeastSlot1[] = "habitat beast slot 1";
    static constexpr char kTargetTrainBeastButton[] = "train beast button";
    static constexpr char kTargetCampaignButton[] = "campaign button";
    /// The same button while a won egg or crystal waits in the cargo behind it.
    static constexpr char kTargetCargoButton[] = "cargo button";
    static constexpr char kTargetFirstCampaignPlanet[] = "first campaign planet";
    static constexpr char kTargetFirstCampaignStart[] = "first campaign start battle";
    // The text does not say which dialog holds it. A dialog that closes after another has taken
    // over the name should pass its own object to removeTarget(), which then leaves the newer
    // entry in place.
    static constexpr char kTargetCloseDialog[] = "close dialog";
    static constexpr char kTargetConfirmButton[] = "confirm button";
    static constexpr char kTargetStartingIncubator[] = "starting incubator";
    static constexpr char kTargetIncubatorEggSlot1[] = "incubator egg slot 1";
    static constexpr char kTargetPlaceBeastButton[] = "place beast button";
    static constexpr char kTargetPlaceInHabitat[] = "place in habitat";
    static constexpr char kTargetFirstBreeder[] = "first breeder";
    static constexpr char kTargetStartBreedButton[] = "start breed button";
    static constexpr char kTargetSpeedUpBreeding[] = "speed up breeding";
    static constexpr char kTargetIncubateButton[] = "incubate button";
    static constexpr char kTargetKeepInCargoButton[] = "keep in cargo button";
    static constexpr char kTargetSpaceShip[] = "space ship";
    static constexpr char kTargetCreatePartyButton[] = "create party button";
    static constexpr char kTargetBreedButton[] = "breed button";
    static constexpr char kTargetSkillPointsButton[] = "skill points button";
    static constexpr char kTargetFirstSkillPointCollectButton[] = "first skill point collect button";
    static constexpr char kTargetPartyWindowHidden[] = "party window hidden";
    static constexpr char kTargetPreBattleHidden[] = "pre battle hidden";
    static constexpr char kTargetAutoBattleButton[] = "auto battle button";
    static constexpr char kTargetBattleNowButton[] = "battle now button";
    static constexpr char kTargetFinishConstruction[] = "finish construction";
    static constexpr char kTargetCancelConfirmation[] = "cancel confirmation";
    static constexpr char kTargetSpaceshipPet[] = "spaceship pet";
    static constexpr char kTargetSpaceshipConfirm[] = "spaceship confirm";
    static constexpr char kTargetRandomizeParty[] = "randomize party";
    static constexpr char kTargetBreedingClose[] = "breeding cloase";

    // Store items, tiles, campaign records and missions that are targets.
    static constexpr int kTargetHabitatId = 24;
    static constexpr int kTargetBreederId = 9;
    // The same number as kTargetHabitatId, yet a different kind of id. Both are plain ints, so the
    // compiler cannot catch one used for the other.
    static constexpr int kTargetStartingHabitatLuid = 24;
    static constexpr int kTargetStartingIncubatorLuid = 5;
    static constexpr int kTargetStartingSpaceShipLuid = 10;
    static constexpr int kTargetFirstCampaignPlanetId = 386;
    // Not the battle that ends the tutorial, which is TutorialManager::kTutorialLastBattleId, 468.
    static constexpr int kTargetFirstCampaignBattleId = 464;
    static constexpr int kTargetFirstSkillPointId = 329;

    // The side of the arrow on which its tip is.
    static constexpr char kTargetDirectionTopLeft[] = "top left";
    // The tip is in the middle of the upper edge, so the arrow points up and its body lies below
    // the target; "bottom center" is the reverse.
    static constexpr char kTargetDirectionTopCenter[] = "top center";
    static constexpr char kTargetDirectionTopRight[] = "top right";
    static constexpr char kTargetDirectionBottomLeft[] = "bottom left";
    static constexpr char kTargetDirectionBottomCenter[] = "bottom center";
    static constexpr char kTargetDirectionBottomRight[] = "bottom right";
    // A word of its own, so a check for an empty direction does not catch it.
    static constexpr char kTargetDirectionNone[] = "none";
};

}  // namespace driftkin
