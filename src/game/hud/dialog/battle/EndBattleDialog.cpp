#include "game/hud/dialog/battle/EndBattleDialog.h"

#include "engine/nav/Nav.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/RewardTag.h"
#include "engine/util/Utils.h"
#include "game/battle/Battle.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/campaign/CampaignPlanetsScrollMap.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudEvent.h"
#include "game/hud/HudManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/beasts/breeding/NewBattleEggDialog.h"
#include "game/hud/dialog/beasts/crystals/NewCrystalDialog.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/buildings/AppointmentOptions.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/LocalizationManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/tutorial/GameplayTipVO.h"
#include "managers/tutorial/TipsManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

constexpr char kVictoryFrame[] = "victory";
constexpr char kDefeatFrame[] = "defeat";
constexpr std::array<const char*, EndBattleDialog::kStarCount> kStarClips = {"winStar", "lunarStar", "timeStar"};
constexpr char kLunarCaptured[] = "lunarCaptured";
constexpr char kLunarTotal[] = "lunarThatGotJacked";
constexpr char kLunarLost[] = "lunarLost";
constexpr char kXpTotal[] = "xpGained";
constexpr char kBattleTip[] = "info$getBattleTip";
constexpr char kThreeStarText[] = "threeStarText";
constexpr char kRewardChild[] = "reward";
constexpr char kDoneButton[] = "DoneButtonMC";
constexpr char kExitButton[] = "ExitBattleButtonMC";
constexpr char kTryAgainButton[] = "TryAgainDialogButtonMC";
constexpr char kMedalsWon[] = "medalsWon";
constexpr char kMedalsLost[] = "medalsLost";
constexpr std::array<const char*, 5> kVictoryMedalParts = {"medalsWon", "medalsPlus", "medalsSymbol", "medalsText",
                                                           "medalsBg"};
/// The defeat's panel also says what its figure counts, as the victory's does.
constexpr std::array<const char*, 4> kDefeatMedalParts = {"medalsLost", "medalsSymbolLost", "medalsTextLost",
                                                          "medalsBgFail"};
constexpr char kRewardSound[] = "reward_loot";
constexpr char kCountUpSound[] = "lunar_postbattle";
constexpr char kEggSource[] = "wild battle victory";
constexpr char kExitKey[] = "exit";
constexpr char kCurrencyVariable[] = "currency";
/// The side whose lunar the player takes.
constexpr int kEnemySide = 2;
/// The frame from which a star clip plays to light up.
constexpr int kLitStarFrame = 2;
/// Incubating an egg from the end of a battle leads back home until this tutorial is done.
constexpr int kIncubationTutorial = 46;
constexpr int kLunarAbbreviationThreshold = 1000000;

constexpr std::array<std::pair<std::uint32_t, const char*>, 4> kConditionalTips = {{
    {1, "conditionaltip_execute_strong_element_attack"},
    {2, "conditionaltip_higher_level_beasts"},
    {4, "conditionaltip_party_efficient"},
    {8, "conditionaltip_beast_assigned_target"},
}};

}  // namespace

EndBattleDialog::EndBattleDialog(ConfirmationCallback callback, Battle& battle, EndBattleItemsVO& items,
                                 const Ref<CampaignPlanetTag>& planetTag, const Ref<CampaignBattleTag>& battleTag)
    : ConfirmationDialog(kSymbol, kFlags, std::move(callback)),
      m_EndedBattle(&battle),
      m_GainedItems(&items),
      m_PlanetTag(planetTag) {
    m_BattleTag = battleTag;
    m_ReturnValue = kReturnTypeFalse;
    // The results come first: an egg or a crystal that the battle has just announced gives way to them, and Done or
    // Try again offers it again. The egg stays in the cargo; closing the crystal's dialog does what closing it always
    // does (it may move the crystal into a free crystallizer slot).
    if (const auto eggDialog = DialogManager::getDialogByType<NewBattleEggDialog>())
        DialogManager::closeDialog(eggDialog);
    if (Player::player) m_EggHold = Player::player->getFirstEggData();
    if (const auto crystalDialog = DialogManager::getDialogByType<NewCrystalDialog>()) {
        m_CrystalHold = crystalDialog->getCrystal();
        DialogManager::closeDialog(crystalDialog);
    }
    m_CallBackDialog = DialogManager::getDialogByFlag(kDialogFlagEndBattleItem);
    m_EndLunarJacked = battle.getLunarJacked(kEnemySide) + items.m_LunarAwarded;
    if (isVictory()) m_EndXpGained = items.m_XpGained;
}

void EndBattleDialog::describe(Members<EndBattleDialog>& m) {
    m.include<ConfirmationDialog>().getter("getBattleTip", &EndBattleDialog::getBattleTip);
}

bool EndBattleDialog::isVictory() const {
    return m_EndedBattle && m_EndedBattle->isVictory();
}

void EndBattleDialog::start() {
    // The frame comes first, so that the widgets are built on what it shows.
    if (isVictory()) {
        clip().gotoAndStop(kVictoryFrame);
        for (const char* name : kStarClips) m_SpecificStars.push_back(refCast<display::MovieClip>(displayChild(name)));
        m_SpecificStarPosition = 0;
        m_CurrentAnimationState = kShowSpecificStars;
        // The won battle may have opened the next battle or planet: the map redraws the planet's pieces.
        CampaignPlanetsScrollMap::reloadSelectedPlanet(m_PlanetTag);
    } else {
        clip().gotoAndStop(kDefeatFrame);
    }
    ConfirmationDialog::start();
    setupMedalPanel();
    if (m_CurrentAnimationState == kShowSpecificStars) {
        m_Display->addEventListener(Event::ENTER_FRAME, this, &EndBattleDialog::onFrame);
        m_FrameHandlerAttached = true;
    }
}

// ---- Texts and rewards ----

std::string EndBattleDialog::capturedText() const {
    const double share = m_EndedBattle->getLunarJackPercent(kEnemySide) * 100;
    const std::string percent = LocalizationManager::percentText(toInt(roundHalfUp(share)));
    const int bonus = m_GainedItems->m_LunarAwarded;
    if (bonus <= 0) return percent;
    // A won raid's total holds a bonus on top of what was taken. The battle log counts only what was taken from the
    // defender, so the line names that figure too, and the two screens agree.
    return LocalizationManager::msg(
        "battle_lunar_captured_bonus",
        {Utils::numberWithCommas(m_EndedBattle->getLunarJacked(kEnemySide)), percent, Utils::numberWithCommas(bonus)});
}

void EndBattleDialog::initVariablesInternal() {
    ConfirmationDialog::initVariablesInternal();
    m_EndLunarText = findChild<HudText>(kLunarTotal);
    if (m_EndLunarText) {
        m_EndLunarText->setAbbrieviatedText(kLunarAbbreviationThreshold);
        m_EndLunarText->setText("0");
    }
    m_ExpGainedText = findChild<HudText>(kXpTotal);
    if (m_ExpGainedText) m_ExpGainedText->setText("0");
    if (isVictory()) {
        if (const auto captured = findChild<HudText>(kLunarCaptured)) captured->setText(capturedText());
    }
    showLunarLost();
    if (!m_GainedItems->m_Rewards.empty()) {
        for (const auto& reward : m_GainedItems->m_Rewards) {
            if (!reward) continue;
            const int star = reward->getStarReward();
            if (star >= 0) {
                if (star < kStarCount) m_StarRewards[static_cast<std::size_t>(star)] = reward;
                continue;
            }
            bindNextReward(reward);
            if (reward->m_Type == RewardTag::kRewardTypeGameVar && reward->m_GameVar == kCurrencyVariable) {
                m_EndLunarJacked += reward->getValue();
            }
        }
        const auto spawns = m_BattleTag ? m_BattleTag->m_SpawnInfo : std::vector<Ref<SpawnInfoVO>>{};
        if (const auto text = findChild<HudText>(kThreeStarText)) {
            text->setText(LocalizationManager::msg("battle_three_star", {Battle::thirdStarTime(spawns) / 1000}));
        }
    }
    // Every reward slot that nothing fills shows nothing, not even its frame, until a star's reward takes it.
    const auto container = getDisplayAsContainer();
    for (int i = m_RewardIndex; container && container->getChildByName(kRewardChild + std::to_string(i)); ++i) {
        addVariable(nullptr, kValueReward, kRewardChild + std::to_string(i));
        container->getChildByName(kRewardChild + std::to_string(i))->setVisible(false);
    }
    centreShownRewards();
}

// The total counts all the lunar that the battle brought; what of it went beyond the storage's cap is named
// under it, so that the results and the notice of the loss read together.
void EndBattleDialog::showLunarLost() {
    const auto words = findChild<HudText>(kLunarLost);
    if (!words) return;
    const int lost = m_GainedItems->m_LunarLost;
    words->setVisible(lost > 0);
    if (lost > 0) {
        words->setText(LocalizationManager::msgForCount("battle_lunar_lost", lost, {Utils::numberWithCommas(lost)}));
    } else {
        closeUpUnder(*words->getDisplay());
    }
}

// The rows from the experience total down to the tip move up into the room of a line that is hidden, so that no gap
// stands between the two totals; the buttons keep their place at the bottom of the window.
void EndBattleDialog::closeUpUnder(const display::DisplayObject& hidden) {
    const auto container = getDisplayAsContainer();
    const auto next = findChild<HudText>(kXpTotal);
    const auto last = findChild<HudText>(kBattleTip);
    if (!container || !next || !last) return;
    const double top = hidden.getBounds(container.get()).y;
    const double shift = next->getDisplay()->getBounds(container.get()).y - top;
    const Rect end = last->getDisplay()->getBounds(container.get());
    const double bottom = end.y + end.height;
    if (shift <= 0) return;
    for (const auto& child : container->children()) {
        const Rect box = child->getBounds(container.get());
        if (child.get() == &hidden || box.y < top + shift || box.y + box.height > bottom) continue;
        child->setY(child->y() - shift);
    }
}

void EndBattleDialog::bindNextReward(const Ref<RewardTag>& reward) {
    const std::string child = kRewardChild + std::to_string(m_RewardIndex);
    addVariable(reward, kValueReward, child);
    ++m_RewardIndex;
    if (const auto slot = displayChild(child)) slot->setVisible(true);
    if (const auto widget = findChild<HudElement>(child)) widget->updateDisplay();
    centreShownRewards();
}

// The slots fill from the left, so the row of those in use moves right by half the room that the others leave.
void EndBattleDialog::centreShownRewards() {
    const auto container = getDisplayAsContainer();
    if (!container) return;
    if (m_RewardSlotX.empty()) {
        for (int i = 0; const auto slot = container->getChildByName(kRewardChild + std::to_string(i)); ++i) {
            m_RewardSlotX.push_back(slot->x());
        }
    }
    const int total = static_cast<int>(m_RewardSlotX.size());
    const int used = std::min(m_RewardIndex, total);
    const double shift = used == 0 ? 0 : (m_RewardSlotX[total - 1] - m_RewardSlotX[used - 1]) / 2;
    for (int i = 0; i < total; ++i) {
        if (const auto slot = container->getChildByName(kRewardChild + std::to_string(i))) {
            slot->setX(m_RewardSlotX[i] + shift);
        }
    }
}

void EndBattleDialog::updateDisplayInternal() {
    ConfirmationDialog::updateDisplayInternal();
    if (!isVictory() && m_EndLunarText) m_EndLunarText->setText(Utils::numberWithCommas(m_EndLunarJacked));
}

// ---- The victory animation ----

void EndBattleDialog::onFrame() {
    switch (m_CurrentAnimationState) {
        case kShowSpecificStars: {
            if (m_FrameCounter >= kWaitForFrameSpecificStars) {
                const int position = m_SpecificStarPosition;
                const auto index = static_cast<std::size_t>(position);
                if ((m_EndedBattle->getStarRating() & (1U << position)) != 0) {
                    if (index < m_SpecificStars.size() && m_SpecificStars[index]) {
                        m_SpecificStars[index]->gotoAndPlay(kLitStarFrame);
                    }
                    if (m_StarRewards[index]) {
                        bindNextReward(m_StarRewards[index]);
                        SoundManager::playIgnoreSoundCheck(kRewardSound);
                    }
                    updateDisplay();
                    // The widgets drew this frame before the stars moved on; the box that has just come into view
                    // draws its reward now, or it would show empty until the next frame.
                    HudManager::update();
                }
                m_FrameCounter = 0;
                if (++m_SpecificStarPosition > kStarCount - 1) m_CurrentAnimationState = kShowValuesIncreasing;
            }
            ++m_FrameCounter;
            break;
        }
        case kShowValuesIncreasing: {
            ++m_FrameCounter;
            const auto shown = [this](int total) {
                return Utils::numberWithCommas(
                    std::floor(static_cast<double>(total) * m_FrameCounter / kFramesToShowTextIncrease));
            };
            if (m_EndLunarText) m_EndLunarText->setText(shown(m_EndLunarJacked));
            if (m_ExpGainedText) m_ExpGainedText->setText(shown(m_EndXpGained));
            if (m_FrameCounter % kLunarPostBattleFrames == 0) SoundManager::playIgnoreSoundCheck(kCountUpSound);
            if (m_FrameCounter >= kFramesToShowTextIncrease) m_CurrentAnimationState = kFinishedAnimations;
            break;
        }
        default:
            m_Display->removeEventListener(Event::ENTER_FRAME, this, &EndBattleDialog::onFrame);
            m_FrameHandlerAttached = false;
            break;
    }
}

// ---- Buttons and the medal panel ----

void EndBattleDialog::initButtons() {
    m_AcceptButton = findChild<ButtonElement>(kDoneButton);
    if (m_AcceptButton) {
        m_AcceptButton->addClickFunction(weakly(this, &EndBattleDialog::onAcceptClick));
        // Done is this question's accept, which the tutorial points at as it does at any question's.
        TutorialManager::addTarget(TutorialManager::kTargetConfirmButton, m_AcceptButton->getDisplay());
    }
    m_ExitButton = findChild<ButtonElement>(kExitButton);
    if (m_ExitButton) m_ExitButton->addClickFunction(weakly(this, &EndBattleDialog::onExitClick));
    m_DeclineButton = findChild<ButtonElement>(kTryAgainButton);
    if (m_DeclineButton) {
        m_DeclineButton->addClickFunction(weakly(this, &EndBattleDialog::onDeclineClick));
        if (!TutorialManager::canReBattle()) {
            // Shown, but not yet usable.
            m_DeclineButton->setEnabled(false);
        } else if (m_GainedItems->m_IsPvpBattle || !m_PlanetTag) {
            m_DeclineButton->setVisible(false);
        }
    }
    layoutButtons();
}

void EndBattleDialog::initClose() {
    // No close button: the dialog ends only through its answers.
}

// The three buttons stand in one row, centred. A hidden one leaves no gap: the shown ones move together so that they
// stand centred where the whole row stood. A raid's medal panel is centred over the row, so its buttons stand centred
// under the medals rather than on top of one another, as laying both out on the panel's middle would put them.
void EndBattleDialog::layoutButtons() {
    double rowLeft = std::numeric_limits<double>::max();
    double rowRight = std::numeric_limits<double>::lowest();
    double shownLeft = rowLeft;
    double shownRight = rowRight;
    std::vector<Ref<display::DisplayObject>> shown;
    for (const auto& button : {m_DeclineButton, m_ExitButton, m_AcceptButton}) {
        if (!button) continue;
        const auto display = button->getDisplay();
        rowLeft = std::min(rowLeft, display->x());
        rowRight = std::max(rowRight, display->x() + display->width());
        if (!display->visible()) continue;
        shown.push_back(display);
        shownLeft = std::min(shownLeft, display->x());
        shownRight = std::max(shownRight, display->x() + display->width());
    }
    if (shown.empty()) return;
    const double shift = (rowLeft + rowRight) / 2 - (shownLeft + shownRight) / 2;
    for (const auto& display : shown) display->setX(display->x() + shift);
}

void EndBattleDialog::setupMedalPanel() {
    const bool victory = isVictory();
    if (!m_GainedItems->m_IsPvpBattle) {
        if (victory) {
            for (const char* name : kVictoryMedalParts) showDisplayChild(name, false);
        } else {
            for (const char* name : kDefeatMedalParts) showDisplayChild(name, false);
        }
        return;
    }
    if (const auto medals = findChild<HudText>(victory ? kMedalsWon : kMedalsLost)) {
        medals->setText(std::to_string(m_GainedItems->m_MedalsDifference));
    }
}

// ---- Answers ----

void EndBattleDialog::answerWith(DialogResult result) {
    m_ReturnValue = result;
    close();
}

void EndBattleDialog::onExitClick() {
    answerWith(kReturnTypeExit);
}

void EndBattleDialog::onAndroidBackButton() {
    m_ExitButton ? onExitClick() : onAcceptClick();
}

void EndBattleDialog::showItemDialog(DialogResult resultWithoutExit) {
    const auto item = m_CallBackDialog.lock();
    if (!item) return answerWith(resultWithoutExit);
    m_ItemDialogResult = resultWithoutExit;
    m_WaitingForItemDialog = item;
    DialogManager::pushDialog(*item);
    item->addEventListener(kEventTypeClose, this, &EndBattleDialog::onItemDialogClosed);
}

void EndBattleDialog::onItemDialogClosed(HudEvent& event) {
    if (m_WaitingForItemDialog) {
        m_WaitingForItemDialog->removeEventListener(kEventTypeClose, this, &EndBattleDialog::onItemDialogClosed);
    }
    m_WaitingForItemDialog = nullptr;
    const bool exit = event.m_Data.has(kExitKey) && event.m_Data[kExitKey].asBool();
    answerWith(exit ? kReturnTypeExit : m_ItemDialogResult);
}

void EndBattleDialog::refreshHeldEgg() {
    // The egg may have been dealt with since the dialog opened.
    m_EggHold = Player::player ? Player::player->getFirstEggData() : nullptr;
}

void EndBattleDialog::onAcceptClick() {
    refreshHeldEgg();
    if (Player::player && Player::player->checkBattleEggQueueWithoutWindow() && m_EggHold) {
        HudCreationManager::dealWithBattleEggDialog(*m_EggHold, kEggSource,
                                                    weakly(this, &EndBattleDialog::onDoneEggResult));
    } else if (m_CrystalHold) {
        HudCreationManager::newCrystalDialog(*m_CrystalHold, weakly(this, &EndBattleDialog::onDoneCrystalResult));
    } else if (m_CallBackDialog) {
        showItemDialog(kReturnTypeTrue);
    } else {
        answerWith(kReturnTypeTrue);
    }
}

void EndBattleDialog::incubateHeldEgg(DialogResult found, DialogResult refused, DialogResult notFound) {
    const auto egg = Player::player ? Player::player->getFirstEggData() : nullptr;
    const auto incubator = egg ? BuildingManager::getBestIncubator({.eggData = egg}) : nullptr;
    if (!incubator) {
        m_ReturnValue = notFound;
        return;
    }
    const auto error =
        BuildingManager::canScheduleAppointment(*incubator, BuildingConstants::kAppointmentTypeIncubate,
                                                BuildingConstants::kAppointmentSlotIdle, {.eggData = egg});
    if (error == BuildingConstants::kAppointmentErrorNone) {
        m_ReturnValue = found;
        const Ref<EggDataVO> held = m_EggHold;
        BuildingManager::startEggPlacement(*m_EggHold, kEggSource, [held] {
            if (Player::player) Player::player->removeEggFromBattleEggQueue(*held);
        });
        return;
    }
    m_ReturnValue = refused;
    if (const auto field = Nav::playfield()) field->panToIsoPos(incubator->pos);
    BuildingManager::handleBuildingClick(*incubator);
}

void EndBattleDialog::onDoneEggResult(DialogResult result) {
    // The egg's question offers to keep the egg in the cargo for later, and having no cargo button, closing it is how
    // the player takes that choice: Done goes on with the egg left in the cargo. Asking again at every Done would
    // refuse the choice and leave only hatching, selling, or Home, which skips where Done leads.
    if (result == kReturnTypeTrue || result == kReturnTypeExit) return answerWith(kReturnTypeTrue);
    if (result != kReturnTypeFalse) return;
    incubateHeldEgg(kReturnTypeTrue, kReturnTypeExit, kReturnTypeTrue);
    if (!TutorialManager::tutorialComplete(kIncubationTutorial)) m_ReturnValue = kReturnTypeExit;
    close();
}

void EndBattleDialog::onDoneCrystalResult(DialogResult result) {
    if (result == kReturnTypeSell || result == kReturnTypeDone) return answerWith(kReturnTypeTrue);
    if (result == kReturnTypeCrystalizer || result == kReturnTypeCargo) return answerWith(kReturnTypeExit);
}

bool EndBattleDialog::offerFuelIfShort() {
    if (!m_PlanetTag || !Player::player || Player::player->canPayFuel(m_PlanetTag->getBattleFuelCost())) return false;
    HudCreationManager::purchaseFuelFromBattleDialog(completion(this, &EndBattleDialog::onRetryFuelResult),
                                                     {.planet = m_PlanetTag});
    return true;
}

void EndBattleDialog::onDeclineClick() {
    refreshHeldEgg();
    if (Player::player && Player::player->checkBattleEggQueueWithoutWindow() && m_EggHold) {
        HudCreationManager::dealWithBattleEggDialog(*m_EggHold, kEggSource,
                                                    weakly(this, &EndBattleDialog::onRetryEggResult));
    } else if (m_CrystalHold) {
        HudCreationManager::newCrystalDialog(*m_CrystalHold, weakly(this, &EndBattleDialog::onRetryCrystalResult));
    } else if (offerFuelIfShort()) {
        return;
    } else if (m_CallBackDialog) {
        showItemDialog(kReturnTypeFalse);
    } else {
        answerWith(kReturnTypeFalse);
    }
}

void EndBattleDialog::onRetryEggResult(DialogResult result) {
    // As after Done, an egg whose question is closed waits in the cargo, and the battle is fought again.
    if (result == kReturnTypeTrue || result == kReturnTypeExit) {
        m_ReturnValue = kReturnTypeFalse;
        if (!offerFuelIfShort()) close();
    } else if (result == kReturnTypeFalse) {
        incubateHeldEgg(kReturnTypeFalse, kReturnTypeExit, kReturnTypeFalse);
        close();
    }
}

void EndBattleDialog::onRetryCrystalResult(DialogResult result) {
    if (result == kReturnTypeSell || result == kReturnTypeDone) {
        if (result == kReturnTypeSell) m_CrystalHold = nullptr;
        m_ReturnValue = kReturnTypeFalse;
        if (!offerFuelIfShort()) close();
    } else if (result == kReturnTypeCrystalizer || result == kReturnTypeCargo) {
        answerWith(kReturnTypeExit);
    }
}

void EndBattleDialog::onRetryFuelResult(DialogResult result, double) {
    if (result != kReturnTypeBattleFuel && result != kReturnTypeRefillFuel) return;
    if (m_CallBackDialog) return showItemDialog(m_ReturnValue);
    close();
}

// ---- The tip ----

std::string EndBattleDialog::getBattleTip() const {
    if (!m_BattleTip) m_BattleTip = pickBattleTip();
    return *m_BattleTip;
}

std::string EndBattleDialog::pickBattleTip() const {
    const std::uint32_t reported = m_GainedItems ? m_GainedItems->m_ConditionalTipFlag : 0;
    for (const auto& [bit, key] : kConditionalTips) {
        if ((reported & bit) != 0) continue;
        // Asking records the tip as seen, so each one is offered once.
        if (Player::player && !Player::player->hasSeenAdvanceTip(bit)) return LocalizationManager::msg(key);
    }
    const auto tip = TipsManager::getTipFromCategoryCombat();
    return tip ? tip->tipText : "";
}

void EndBattleDialog::cleanupInternal() {
    removeVariable(kValueInfo);
    if (m_FrameHandlerAttached) m_Display->removeEventListener(Event::ENTER_FRAME, this, &EndBattleDialog::onFrame);
    m_FrameHandlerAttached = false;
    if (m_WaitingForItemDialog) {
        m_WaitingForItemDialog->removeEventListener(kEventTypeClose, this, &EndBattleDialog::onItemDialogClosed);
    }
    m_WaitingForItemDialog = nullptr;
    if (m_ExitButton) m_ExitButton->removeClickFunction();
    if (m_AcceptButton) m_AcceptButton->removeClickFunction();
    if (m_DeclineButton) m_DeclineButton->removeClickFunction();
    m_ExitButton = nullptr;
    m_EndLunarText = nullptr;
    m_ExpGainedText = nullptr;
    m_SpecificStars.clear();
    m_StarRewards = {};
    m_EndedBattle = nullptr;
    ConfirmationDialog::cleanupInternal();
}

}  // namespace driftkin
