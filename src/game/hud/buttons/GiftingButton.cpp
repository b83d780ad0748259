#include "game/hud/buttons/GiftingButton.h"

#include "game/player/Player.h"

namespace driftkin {

void GiftingButton::start() {
    ButtonElement::start();
    if (Player::player) Player::player->addEventListener(Player::kEventGiveGift, this, &GiftingButton::update);
    update();
}

void GiftingButton::update() {
    // Asking also frees the day's slots once the first gift of the day is old enough.
    setEnabled(Player::player && Player::player->canGiveGift());
}

void GiftingButton::cleanupInternal() {
    if (Player::player) Player::player->removeEventListener(Player::kEventGiveGift, this, &GiftingButton::update);
    ButtonElement::cleanupInternal();
}

}  // namespace driftkin
