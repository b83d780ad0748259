/*
 * Builds the registry that the server runs on by passing one object through the core tables and
 * then through each feature, which adds its own part.
 */
#include "server/Features.h"

#include "server/core/PostPace.h"
#include "server/core/Sessions.h"

namespace driftkin::server {

Registry allFeatures() {
    Registry registry;
    // The core tables come first because features build on them: an alliance schema step, for one,
    // copies rows into player_posts, which has to exist by then.
    Players::registerTables(registry);
    Sessions::registerTables(registry);
    PostPace::registerTables(registry);
    registerAccounts(registry);
    registerAdmin(registry);
    registerMissions(registry);
    registerAlliances(registry);
    registerArena(registry);
    registerAllianceChallenges(registry);
    registerChat(registry);
    registerGameServices(registry);
    registerGifts(registry);
    registerNotifications(registry);
    registerPlayerInfos(registry);
    registerRaids(registry);
    registerReferrals(registry);
    registerReports(registry);
    registerSaves(registry);
    registerSocialNetwork(registry);
    registerSharedBeasts(registry);
    registerHelpPages(registry);
    registerSpecialOffers(registry);
    registerPurchases(registry);
    registerResidents(registry);
    registerDeveloperTools(registry);
    return registry;
}

}  // namespace driftkin::server
