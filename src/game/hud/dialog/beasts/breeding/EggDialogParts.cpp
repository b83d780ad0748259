/*
 * Holds the steps that the new egg dialogs share, as free functions that keep no state of their
 * own. A dialog publishes its egg while it sets up its variables, then asks chooseIncubatorButton
 * which way out to offer, and sells through askToSell, whose callback does the actual selling.
 * Species, incubators and words are looked up afresh on each call, so the answers follow the
 * current state of the game.
 */
#include "game/hud/dialog/beasts/breeding/EggDialogParts.h"

#include <string>

#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/PayoutWords.h"
#include "game/player/Player.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "managers/telemetry/StatsManager.h"

namespace driftkin::eggdialogs {

using BM = BuildingManager;

Ref<MonsterTag> speciesOf(const EggDataVO& egg) {
    return MonsterManager::getTagByID(egg.getMonsterId());
}

void publishEgg(HudElement& dialog, EggDataVO& egg) {
    dialog.addVariable(Ref<EggDataVO>(egg), HudValueNames::kValueEggData);
    dialog.addVariable(LootManager::getTagById(egg.getLootId()), HudValueNames::kValueLoot);
    const auto species = speciesOf(egg);
    // An egg whose species is not found still gets its picture and bindings; its rarity text is
    // blanked, so that no words from the symbol remain.
    const auto rarity = species ? species->rarity() : nullptr;
    if (const auto text = dialog.findChild<HudText>(kRarityText))
        text->setText(rarity ? MonsterRarityManager::nameAgreeingWith(rarity->m_Name, MonsterRarityManager::kEggNoun)
                             : "");
    showEggPicture(dialog, &egg);
}

void showEggPicture(HudElement& holder, const EggDataVO* egg) {
    const auto picture = holder.findChild(kEggPicture);
    if (!picture) return;
    const auto species = egg ? speciesOf(*egg) : nullptr;
    const std::string element = species ? ElementManager::idToName(species->elementId) : "";
    auto& clip = picture->clip();
    // The label is tested first, so the clip is not sent to a frame that it lacks.
    clip.hasLabel(element) ? clip.gotoAndStop(element) : clip.gotoAndStop(kMysteryFrame);
}

// Either button may be null; DealWithBattleEggDialog passes two nulls merely to learn the answer.
// When both are given, exactly one is left visible.
bool chooseIncubatorButton(EggDataVO& egg, ButtonElement* incubate, ButtonElement* alternative) {
    const AppointmentOptions options{.eggData = Ref<EggDataVO>(egg)};
    const auto best = BM::getBestIncubator(options);
    // The null test must come first, as the second half dereferences best. With no incubator at
    // all, canTake is false and the alternative is shown.
    const bool canTake =
        best && BM::canScheduleAppointment(*best, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle, options) ==
                    BM::kAppointmentErrorNone;
    if (incubate) incubate->setVisible(canTake);
    if (alternative) alternative->setVisible(!canTake);
    return canTake;
}

std::string whyTheEggWaits() {
    // A missing player counts as having no incubator.
    const bool anyIncubator = Player::player && !Player::player->getBuildingTiles(BM::kBuildingTypeIncubation).empty();
    return LocalizationManager::msg(anyIncubator ? "battle_egg_no_room" : "battle_egg_no_incubator");
}

std::string saleQuestion(const EggDataVO& egg) {
    const int worth = egg.calcSellValue();
    return saleQuestionFor("sell_egg_for_lunar", worth);
}

// Nothing is sold here: the egg goes along for display, and the callback must check the result
// before it acts.
void askToSell(Dialog& from, EggDataVO& egg, ConfirmationCallback callback) {
    HudCreationManager::confirmationDialogSellEgg(std::move(callback),
                                                  {.title = LocalizationManager::msg("confirmation_dialog_confirm"),
                                                   .info = saleQuestion(egg),
                                                   .eggData = Ref<EggDataVO>(egg),
                                                   .fromDialog = Weak<Dialog>(&from)});
}

void sendNewEggEvent(const std::string& funnel, const std::string& source, int speciesId) {
    StatsManager::event(kNewEggEvent, {{"funnel", funnel}, {"source", source}, {"monster", speciesId}});
}

}  // namespace driftkin::eggdialogs
