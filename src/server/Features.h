/*
 * Declares the function that assembles the registry and the per-feature functions it calls in
 * turn. Each adds to the registry it is handed, so a feature declared here takes effect only once
 * allFeatures also calls it.
 */
#pragma once

#include "server/core/Registry.h"

namespace driftkin::server {

/// Every table and transaction of the game.
Registry allFeatures();

// Each of these is defined in the folder of its feature.
void registerAccounts(Registry& registry);
void registerAdmin(Registry& registry);
void registerMissions(Registry& registry);
void registerAlliances(Registry& registry);
void registerArena(Registry& registry);
void registerAllianceChallenges(Registry& registry);
void registerChat(Registry& registry);
void registerGameServices(Registry& registry);
void registerGifts(Registry& registry);
void registerNotifications(Registry& registry);
void registerPlayerInfos(Registry& registry);
void registerRaids(Registry& registry);
void registerReferrals(Registry& registry);
void registerReports(Registry& registry);
void registerSaves(Registry& registry);
void registerSocialNetwork(Registry& registry);
void registerSharedBeasts(Registry& registry);
void registerHelpPages(Registry& registry);
void registerSpecialOffers(Registry& registry);
void registerPurchases(Registry& registry);
void registerResidents(Registry& registry);
// Defined beside registerAdmin and dependent on it: the check for a developer's session reads
// player_types, a table that registerAdmin sets up.
void registerDeveloperTools(Registry& registry);

}  // namespace driftkin::server
