// The bar's prices, and its watch over the jobs whose price it shows: once one starts, ends or is handed over, the bar
// is built again, so that it never offers to buy the end of a job that has already ended, nor withholds the price of
// one that has started.

#include "engine/objects/Tile.h"
#include "engine/vo/CostVO.h"
#include "game/hud/common/HudText.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/network/TimeManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"

namespace driftkin {

namespace {

using BM = BuildingManager;

constexpr char kHatchText[] = "tilebar_hatch";

}  // namespace

void TargetTileHud::setChildVisible(const Ref<display::DisplayObject>& button, const char* name, bool visible) {
    if (const auto container = refCast<display::DisplayObjectContainer>(button)) {
        if (const auto child = container->getChildByName(name)) child->setVisible(visible);
    }
}

TargetTileHud::JobState TargetTileHud::jobState(const Tile& tile, AppointmentType type, int slot) {
    const auto appointment = BM::getAppointmentData(tile, type, slot);
    if (!appointment || !appointment->isScheduled()) return kJobGone;
    if (BM::isAppointmentFinished(tile, type, slot)) return kJobEnded;
    return appointment->isStarted(TimeManager::getServerTime()) ? kJobRunning : kJobWaiting;
}

bool TargetTileHud::watchJob(const Ref<display::DisplayObject>& button, Tile& tile, AppointmentType type, int slot) {
    const JobState state = jobState(tile, type, slot);
    m_WatchedJobs.push_back({type, slot, state, button});
    if (state != kJobEnded) return false;
    // An ended job is handed over free, so its button shows no price.
    setChildVisible(button, "speedUpGem", false);
    setChildVisible(button, "cost$value", false);
    if (button->linkageName() == "EggButtonMC") {
        setChildVisible(button, "finishText", false);
        if (const auto container = refCast<display::DisplayObjectContainer>(button)) {
            if (const auto ready = container->getChildByName<display::TextField>("readyText")) {
                ready->setText(kHatchText);
                ready->setVisible(true);
            }
        }
    }
    return true;
}

void TargetTileHud::startWatchingJobs() {
    if (m_WatchedJobs.empty() || m_WatchingJobs) return;
    TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, this, &TargetTileHud::checkWatchedJobs);
    m_WatchingJobs = true;
}

void TargetTileHud::stopWatchingJobs() {
    m_WatchedJobs.clear();
    if (!std::exchange(m_WatchingJobs, false)) return;
    TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this, &TargetTileHud::checkWatchedJobs);
}

void TargetTileHud::checkWatchedJobs() {
    const Ref<Tile> tile = m_Tile;
    if (!tile || m_CleaningUp) return;
    bool awaitingCompletion = false;
    bool started = false;
    for (const WatchedJob& job : m_WatchedJobs) {
        const JobState state = jobState(*tile, job.type, job.slot);
        // The building manager completes these within a second of their end; the bar waits for that, so that it is
        // built again only once. A job queued behind one of them starts as it ends, and waits with it.
        const bool completesItself = std::ranges::count(BM::kAppointmentTypesAutoComplete, job.type) > 0;
        if (state == kJobEnded && job.state == kJobRunning && completesItself) {
            awaitingCompletion = true;
            continue;
        }
        if (state == kJobRunning && job.state == kJobWaiting) {
            started = true;
            continue;
        }
        if (state != job.state) {
            stopWatchingJobs();
            rebuild();
            return;
        }
    }
    if (started && !awaitingCompletion) {
        stopWatchingJobs();
        rebuild();
        return;
    }
    refreshSpeedUpPrices(*tile);
    recolourPrices();
}

bool TargetTileHud::handOverEndedJob(AppointmentType type, int slot, CompleteFinish complete) {
    const Ref<Tile> tile = m_Tile;
    if (!tile || jobState(*tile, type, slot) != kJobEnded) return false;
    // Construction and upgrades complete where they stand; every other job shows its result as a tap on the
    // building does.
    if (type == BM::kAppointmentTypeConstruction || type == BM::kAppointmentTypeUpgrade) {
        (this->*complete)(tile, kReturnTypeStarGems);
        return true;
    }
    if (const auto hud = mainHud()) hud->clearTargetTile();
    BM::handleBuildingClick(*tile);
    return true;
}

// ---- Prices ----

void TargetTileHud::bindSpeedUpCost(const Ref<display::DisplayObject>& button, Tile& tile, AppointmentType type,
                                    int slot) {
    const auto costs = BM::getCostsForSpeedUpAppointment(tile, type, slot);
    addVariable(costs.empty() ? Value() : Value(costs.front()), "cost", button->name());
    watchJob(button, tile, type, slot);
    const std::string symbol = button->linkageName();
    if (symbol == "FinishNowButtonMC" || symbol == "FinishUpgradeButtonMC" || symbol == "FinishBreedingButtonMC") {
        if (std::find(m_CostButtons.begin(), m_CostButtons.end(), button) == m_CostButtons.end())
            m_CostButtons.push_back(button);
    }
}

/// Red while the player's stargems are below the bound speed-up cost, which falls as the job runs.
void TargetTileHud::markUnaffordable(const Ref<display::DisplayObject>& button) {
    const auto widget = getChildElementByDisplay(*button);
    if (!widget) return;
    const auto text = widget->findChild<HudText>("cost$value");
    if (!text || !widget->getObject<CostVO>("cost")) return;
    showPrice(*text, [widget] {
        const auto cost = widget->getObject<CostVO>("cost");
        const auto player = Player::getInstance();
        return !cost || !player || player->getCurrency2() >= cost->value;
    });
}

void TargetTileHud::showPrice(HudText& text, Callback<bool()> affordable) {
    m_ShownPrices.push_back(
        {.text = Ref<HudText>(&text), .ownColour = text.textField().textColor(), .affordable = std::move(affordable)});
    if (const auto player = Player::getInstance(); player && !m_Payer) {
        m_Payer = player;
        for (const char* event :
             {Player::EVENT_CURRENCY_CHANGE, Player::EVENT_CURRENCY2_CHANGE, Player::kEventDustChange})
            player->addEventListener(event, this, &TargetTileHud::recolourPrices);
    }
    recolourPrices();
}

void TargetTileHud::recolourPrices() {
    for (const ShownPrice& price : m_ShownPrices)
        price.text->setColor(price.affordable() ? price.ownColour : kInsufficientFundsTextFormat);
}

void TargetTileHud::stopFollowingBalance() {
    m_ShownPrices.clear();
    const auto player = std::exchange(m_Payer, nullptr);
    if (!player) return;
    for (const char* event : {Player::EVENT_CURRENCY_CHANGE, Player::EVENT_CURRENCY2_CHANGE, Player::kEventDustChange})
        player->removeEventListener(event, this, &TargetTileHud::recolourPrices);
}

void TargetTileHud::refreshSpeedUpPrices(Tile& tile) {
    for (const WatchedJob& job : m_WatchedJobs) {
        if (job.state != kJobRunning || !job.button) continue;
        const auto costs = BM::getCostsForSpeedUpAppointment(tile, job.type, job.slot);
        if (costs.empty() || !costs.front()) continue;
        const auto bound = getChildElementByDisplay(*job.button);
        const auto shown = bound ? bound->getObject<CostVO>("cost") : nullptr;
        if (shown && shown->value == costs.front()->value) continue;
        addVariable(Value(costs.front()), "cost", job.button->name());
        if (const auto text = bound ? bound->findChild<HudText>("cost$value") : nullptr) text->updateDisplay();
    }
}

}  // namespace driftkin
