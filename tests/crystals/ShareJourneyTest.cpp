// Sharing a beast, from the card's request through the server to the page that the player's browser opens.

#include <httplib.h>

#include "engine/objects/Pet.h"
#include "game/hud/dialog/beasts/crystals/PetCardSharing.h"
#include "game/hud/dialog/beasts/crystals/PetShareCompleteDialog.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "platform/desktop/Application.h"
#include "platform/desktop/ExternalAddress.h"
#include "server/GameServer.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

TEST_F(Journey, ASharedBeastsCollectionPageOpensInTheBrowserAndShowsTheBeast) {
    std::vector<std::string> opened;
    ExternalAddress::setOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    runUntil(&Journey::playing);
    const Ref<Pet> pet = Player::player->newPetById(21, 5);
    ASSERT_TRUE(pet);
    PetCardSharing::shareThisPet(*pet);
    runUntil([] { return DialogManager::getDialogByType<PetShareCompleteDialog>() != nullptr; });

    const auto dialog = DialogManager::getDialogByType<PetShareCompleteDialog>();
    dialog->child<ButtonElement>(PetShareCompleteDialog::kOpenButton).trigger();
    ASSERT_EQ(opened.size(), 1U);
    const std::string root = gameServer().url();
    ASSERT_TRUE(opened[0].starts_with(root + "share/collection/")) << opened[0];
    // What the browser gets from that address.
    const auto page = clientOfTheServer(gameServer().port())->Get("/" + opened[0].substr(root.size()));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // Finding the text at position 0 makes this a test of the start only, so a character set may
    // follow the type.
    EXPECT_EQ(page->get_header_value("Content-Type").rfind("text/html", 0), 0U);
    EXPECT_NE(page->body.find(pet->petName()), std::string::npos);
    ExternalAddress::setOpener({});
}

}  // namespace
}  // namespace driftkin::test
