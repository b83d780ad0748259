/*
 * Fills a profile card by publishing the player, their social record, their alliance and each
 * party slot under names that the symbol's texts bind to. The party's power is summed while the
 * slots are published, and the title is styled before the base lays the dialog out. Cleanup
 * withdraws the same names and may also clean up the player object, depending on what the caller
 * asked for.
 */
#include "game/hud/dialog/PlayerInfoDialog.h"

#include "engine/objects/Pet.h"
#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/hud/common/HudText.h"
#include "game/hud/social/ChatWindow.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/PlayerTitle.h"
#include "managers/social/PlayerTitleManager.h"
#include "platform/core/Numbers.h"
#include "platform/display/DisplayObjectContainer.h"

namespace driftkin {
namespace {

constexpr char kTitle[] = "title";
// These two are the names of text children as well as binding paths, so they must match the
// symbol.
constexpr char kName[] = "friend$m_Name";
constexpr char kAllianceName[] = "friend$m_AllianceName";
constexpr char kPetPart[] = "pet";

}  // namespace

// `cleanup` decides whether closing also cleans up the player; a caller that goes on using that
// object passes false.
PlayerInfoDialog::PlayerInfoDialog(Player& player, const Ref<PlayerInfoVO>& playerInfo, bool cleanup)
    : Dialog(kSymbol, kFlags), m_PlayerData(&player), m_PlayerInfo(playerInfo), m_Cleanup(cleanup) {}

void PlayerInfoDialog::describe(Members<PlayerInfoDialog>& m) {
    m.getter("playerPartyPower", &PlayerInfoDialog::playerPartyPower);
}

std::string PlayerInfoDialog::playerPartyPower() const {
    return Utils::numberWithCommas(m_TotalPower);
}

void PlayerInfoDialog::initVariablesInternal() {
    // Not yet cached: the lookup fetches it, and the card shows no alliance meanwhile.
    m_AllianceData = AllianceManager::getCachedAlliance(m_PlayerData->getLastAllianceId());
    // Starts from zero so that a repeated run does not add the party twice.
    m_TotalPower = 0;
    addVariable(m_PlayerData, kValuePlayer);
    addVariable(m_PlayerInfo, kValueFriend);
    addVariable(m_AllianceData, kValueAlliance);
    addVariable(this, kValueInfo);
    for (int slot = 0; slot < kPartySlots; ++slot) {
        const Ref<Pet> pet = m_PlayerData->getPetFromPartySlot(slot);
        // An empty slot is published too, as null, and adds nothing to the power. With powers of
        // 10.6 and 20.7 the total goes from 10 to 30, not 31.
        addVariable(pet, kValuePet, kPetPart + std::to_string(slot));
        // The sum is a 32-bit integer, truncated at each step.
        if (pet) m_TotalPower = toInt(static_cast<double>(m_TotalPower) + pet->power());
    }
    showTitle();
    Dialog::initVariablesInternal();
}

// Without a record, a valid title index or a title, the card keeps the symbol's own layout and
// colours. The panel and the texts are each optional.
void PlayerInfoDialog::showTitle() {
    if (!m_PlayerInfo || !PlayerTitleManager::isValidTitleIndex(m_PlayerInfo->m_PlayerTitle)) return;
    const Ref<PlayerTitle> title = PlayerTitleManager::getPlayerTitle(m_PlayerInfo->m_PlayerTitle);
    if (!title) return;
    if (const auto color = title->getInfoColor()) {
        if (const auto panel = Utils::getChildByType(getDisplay(), kPanelBackground)) panel->setColorTransform(*color);
    }
    const auto titleText = findChild<HudText>(kTitle);
    if (!titleText) return;
    titleText->setColor(title->getTextColor());
    // Set before the field's height is read below, as the text can change it.
    titleText->setText(title->getTitle());
    // Tucks the alliance name under the title and the name above it. With a title at y 100, 20
    // high, and an overlap of 3, the alliance goes to 117; a name 18 high goes to 85 and ends at
    // 103.
    const double overlap = kTitleOverlap * Globals::s_GlobalScale;
    const auto& titleField = titleText->getDisplay();
    if (const auto alliance = findChild<HudText>(kAllianceName)) {
        alliance->getDisplay()->setY(titleField->y() + titleField->height() - overlap);
    }
    if (const auto name = findChild<HudText>(kName)) {
        name->getDisplay()->setY(titleField->y() + overlap - name->getDisplay()->height());
    }
}

void PlayerInfoDialog::onCloseClick() {
    // Belongs to the close button and the back button; a direct call of `close` leaves the chat
    // window's state alone.
    ChatWindow::keepExtended(false);
    close();
}

void PlayerInfoDialog::cleanupInternal() {
    removeVariable(kValuePlayer);
    removeVariable(kValueAlliance);
    removeVariable(kValueInfo);
    removeVariable(kValueFriend);
    for (int slot = 0; slot < kPartySlots; ++slot) removeVariable(kValuePet, kPetPart + std::to_string(slot));
    // The main player is spared whatever the flag says, because the rest of the game shares that
    // object.
    if (m_PlayerData && m_PlayerData != Player::player && m_Cleanup) m_PlayerData->cleanup();
    Dialog::cleanupInternal();
}

}  // namespace driftkin
