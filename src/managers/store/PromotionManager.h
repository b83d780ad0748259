#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class Player;
struct StoreItemVO;
class VEZObject;

/// Decides which special offers the player sees, and when.
class PromotionManager {
public:
    /// How long a setback keeps the regular pool open.
    static constexpr int kReconsiderTimeSeconds = 5000;
    static constexpr int kMaxPromotions = 2;
    static constexpr int kRegularPromotionTimeInHours = 4;
    static constexpr int kLevelFivePromotionId = 4884;

    static void registerClassAliases();
    static void onGameLoadComplete();

    /// The item exists, is live, and its conditions are complete.
    static bool isPromotionApplicable(const Player& player, const Ref<StoreItemVO>& item);
    /// The regular promotion on offer now, drawn anew where one is due; -1 for none.
    static int evaluateRegularPromotions(Player& player);
    /// Advances the schedules and remembers a pair of offers, without showing it; false when there is no pair.
    static bool displayPlayerPromotions(Player& player);
    /// Schedules the item's dependents from a server time.
    static void evaluateDependentPromotions(const StoreItemVO& item, std::uint32_t sts);
    /// Evaluates both kinds, with their effects on the save.
    static bool canDisplayPlayerPromotions(Player& player);

    static void displayPlayerCachePromotions();
    static void displayPlayerPromosFromButton();
    static void checkLevelPromos(Player& player);
    /// A change of the save that brought levels has been taken back (a raid's results that the server refused): an
    /// offer that level five made goes with that level, and waits for the player to reach it again.
    static void followSavedLevel();
    /// Whether the record is an offer's that the player bought: a purchase is the player's own, and a change of the
    /// save taken back (see `SaveDataManager::takeBack`) keeps the record that it made, so that the offer never comes
    /// again.
    static bool recordsAPurchase(const VEZObject& record);

private:
    /// `chain` holds the promotions that led here.
    static void evaluateDependents(const StoreItemVO& item, std::uint32_t sts, std::vector<int> chain);
};

}  // namespace driftkin
