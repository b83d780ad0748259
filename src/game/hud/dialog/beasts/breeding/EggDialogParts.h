#pragma once

#include <string>

#include "game/hud/dialog/DialogCodes.h"

// What the dialogs about a new egg have in common: the egg's bindings, the choice of incubator and the sale.

namespace driftkin {

class ButtonElement;
class Dialog;
class EggDataVO;
class HudElement;
struct MonsterTag;

namespace eggdialogs {

inline constexpr char kRarityText[] = "eggRarity";
/// A clip with a frame for each element, and "mystery".
inline constexpr char kEggPicture[] = "eggPicture";
inline constexpr char kEggPictureSymbol[] = "EggPictureMC";
inline constexpr char kMysteryFrame[] = "mystery";
inline constexpr char kIncubateButton[] = "IncubateDialogButtonMC";
/// The words on the incubate button.
inline constexpr char kIncubateLabel[] = "incubateLabel";
inline constexpr char kNewEggEvent[] = "new_egg";
inline constexpr char kFunnelKeep[] = "keep";
inline constexpr char kFunnelSell[] = "sell";

Ref<MonsterTag> speciesOf(const EggDataVO& egg);
/// Publishes "eggData" and "loot", names the rarity in "eggRarity" and shows the egg of its element, where the
/// symbol has them.
void publishEgg(HudElement& dialog, EggDataVO& egg);
/// Turns the "eggPicture" under `holder`, where there is one, to the egg of the element of `egg`, or to the mystery
/// egg without an egg or when the element has no egg of its own.
void showEggPicture(HudElement& holder, const EggDataVO* egg);
/// Keeps the incubate button when the best incubator can take the egg now; otherwise it keeps the other one. Answers
/// whether the egg can be incubated now.
bool chooseIncubatorButton(EggDataVO& egg, ButtonElement* incubate, ButtonElement* alternative);
/// Why an egg that no incubator can take now waits in the cargo, and what lets it out: building an incubator when
/// there is none, else a busy one's beast hatching and moving to a habitat.
std::string whyTheEggWaits();
/// The sale's question, and, when the lunar storage cannot take all that the egg pays, what it has room for and what
/// would be lost, so that the player may spend first or keep the egg.
std::string saleQuestion(const EggDataVO& egg);
/// Asks whether to sell the egg for its worth; `callback` hears the answer.
void askToSell(Dialog& from, EggDataVO& egg, ConfirmationCallback callback);
void sendNewEggEvent(const std::string& funnel, const std::string& source, int speciesId);

}  // namespace eggdialogs
}  // namespace driftkin
