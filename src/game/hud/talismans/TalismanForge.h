#pragma once

#include "platform/display/MovieClip.h"

namespace driftkin {

class HudElement;
class TalismanDataVO;

/// The talisman screens are closed while the player's cosmic forge is being upgraded; a player without a forge
/// counts as not upgrading.
bool isCosmicForgeUpgrading();
/// Tells the player that the forge is being upgraded.
void showCosmicForgeUpgradeNotice();

/// A named part of a widget's symbol that is no widget of its own, such as a backdrop or a badge; null when absent.
Ref<display::MovieClip> namedPart(const HudElement& widget, const std::string& name);

/// Binds the crystal of each of the talisman's slots as "loot" for the pictures "crystal0" to "crystal2".
void bindTalismanCrystals(HudElement& widget, const Ref<TalismanDataVO>& talisman);
void unbindTalismanCrystals(HudElement& widget);

}  // namespace driftkin
