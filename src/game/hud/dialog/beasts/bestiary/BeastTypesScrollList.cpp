/*
 * Shows one element's category at a time and keeps scrolling disabled until that category has been
 * built. Each change of element or rarity runs refresh(), which either lays out a built category
 * at the start position or begins a per-frame watch. The watch fills the bar from the arrived
 * portraits plus an artificial head start, then calls refresh() again. A tap on a portrait
 * disables the list until the finished-viewing event arrives on the stage.
 */
#include "game/hud/dialog/beasts/bestiary/BeastTypesScrollList.h"

#include "engine/tags/MonsterTag.h"
#include "game/Globals.h"
#include "game/hud/HudManager.h"
#include "game/hud/common/BasicFillBar.h"
#include "game/hud/dialog/beasts/bestiary/BeastJournalIcon.h"
#include "game/hud/dialog/beasts/bestiary/BeastsByType.h"
#include "game/hud/dialog/beasts/bestiary/BestiaryDialog.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterManager.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {

BeastTypesScrollList::BeastTypesScrollList(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ScrollCollection(display, parent, kDirectionY) {}

void BeastTypesScrollList::describe(Members<BeastTypesScrollList>& m) {
    m.getter("getCurrentLoaded", &BeastTypesScrollList::getCurrentLoaded)
        .getter("getAllBeastsCount", &BeastTypesScrollList::getAllBeastsCount);
}

void BeastTypesScrollList::start() {
    ScrollCollection::start();
    m_LoadingBar = findChild<BasicFillBar>(kLoadingBar);
    if (m_LoadingBar) m_LoadingBar->setVisible(false);
}

void BeastTypesScrollList::initVariablesInternal() {
    addVariable(this, kValueInfo);
    ScrollCollection::initVariablesInternal();
}

void BeastTypesScrollList::initCompletedInternal() {
    // The order of s_ElementsInOrder fixes the index into m_AllBeastDisplays, so element 2 is
    // "flora". It must agree with the toggles of BestiaryDialog and with the table in
    // BeastsByType::filter().
    for (const char* element : s_ElementsInOrder) {
        const auto display = display::createSymbol(kCategorySymbol);
        // Both variables are set under the display's name before checkDisplay() gets the display,
        // since the category's start() counts its portraits from the pet list.
        addVariable(MonsterManager::getMonstersWithElement(ElementManager::nameToId(element)), kValuePetList,
                    display->name());
        addVariable(std::string(element), kValueSlot, display->name());
        m_AllBeastDisplays.push_back(display);
        HudManager::checkDisplay(display, this);
    }
    refresh();
    ScrollCollection::initCompletedInternal();
}

Ref<BeastsByType> BeastTypesScrollList::categoryOf(const display::DisplayObject& display) const {
    return getChildElementByDisplay<BeastsByType>(display);
}

Ref<BeastsByType> BeastTypesScrollList::currentCategory() const {
    return m_CurrentBeastDisplay ? categoryOf(*m_CurrentBeastDisplay) : nullptr;
}

void BeastTypesScrollList::onFilterChanged() {
    refresh();
}

void BeastTypesScrollList::refresh() {
    const int element = getValue(kValueMonsterElement).asInt();
    // Scrolling stays off through the early returns below; only a category that is ready reaches
    // enable().
    disable();
    if (m_LoadingBar) m_LoadingBar->setVisible(false);
    m_BarLyingPadding = 0;
    if (m_LoadingBar) m_LoadingBar->updateBar();
    // The old category is taken out while m_CurrentBeastDisplay still points to it. After a rarity
    // change the same one is put back further down.
    if (m_CurrentBeastDisplay) removeScrollableObject(*m_CurrentBeastDisplay);
    if (element < 0 || element >= static_cast<int>(m_AllBeastDisplays.size())) return;

    m_CurrentBeastDisplay = m_AllBeastDisplays[element];
    const auto category = currentCategory();
    if (!category) return;
    // On the first visit this only starts the build, so m_BeastListCreated is still false
    // afterwards and the watch takes over.
    category->updateBeasts();
    if (!category->m_BeastListCreated) {
        if (m_LoadingBar) m_LoadingBar->setVisible(true);
        m_BarLyingPadding = 0;
        startWatch();
        return;
    }
    stopWatch();
    resetScrollDelta();
    // A filter change alters the number of rows, so the category goes back to the initial position
    // and setFinalObjects() works out the scroll end anew.
    m_ScrollObjectRelativePosition = along(m_InitialObjectPosition);
    m_CurrentBeastDisplay->setY(m_ScrollObjectRelativePosition);
    addScrollableObject(*m_CurrentBeastDisplay);
    setFinalObjects();
    showVisibleChildren();
    enable();
}

void BeastTypesScrollList::setFinalObjects() {
    ScrollCollection::setFinalObjects();
    m_FinalObjectPosition = m_FinalObjectPosition + onAxis(kEndScrollBuffer);
}

double BeastTypesScrollList::getCurrentLoaded() const {
    const auto category = currentCategory();
    // With 40 portraits, 12 of them arrived and three frames watched, the bar stands at 12 + 15 =
    // 27 out of 40 + 30 = 70.
    return category ? category->m_AllCreatedBeastProfiles + m_BarLyingPadding : 0;
}

double BeastTypesScrollList::getAllBeastsCount() const {
    const auto category = currentCategory();
    return category ? category->m_AllBeastsOfType + kBarLyingAmountMax : 0;
}

// ---- The loading watch ----

void BeastTypesScrollList::startWatch() {
    // Choosing another unbuilt category during a watch keeps the one listener, because
    // watchLoading() asks for the current category on each frame.
    if (m_Loading) return;
    m_Loading = true;
    Globals::nativeStage->addEventListener(Event::ENTER_FRAME, this, &BeastTypesScrollList::watchLoading);
}

void BeastTypesScrollList::stopWatch() {
    if (!m_Loading) return;
    m_Loading = false;
    if (Globals::nativeStage) {
        Globals::nativeStage->removeEventListener(Event::ENTER_FRAME, this, &BeastTypesScrollList::watchLoading);
    }
}

void BeastTypesScrollList::watchLoading() {
    if (m_LoadingBar) m_LoadingBar->updateBar();
    // The head start grows by 5 a frame up to 30, so even an empty category needs six frames to
    // reach its total.
    m_BarLyingPadding = std::min(m_BarLyingPadding + kBarLyingAmountPerFrame, kBarLyingAmountMax);
    if (getCurrentLoaded() < getAllBeastsCount()) return;
    if (m_LoadingBar) m_LoadingBar->setVisible(false);
    stopWatch();
    // The last portrait can arrive before the build has marked itself complete; refresh() then
    // starts a new watch with the head start back at 0.
    refresh();
}

// ---- Taps ----

void BeastTypesScrollList::onClick(display::MouseEvent& event) {
    const auto category = currentCategory();
    if (!category) return;
    const auto portrait = category->portraitAt({event.stageX, event.stageY});
    if (!portrait) return;
    disable();
    if (const auto journal = getParentByType<BestiaryDialog>()) journal->setViewingSpecies(true);
    // The listener goes on before onProfileClick(), which sends the event at once for a portrait
    // the player does not own. Added later, it would miss that event and the list would stay
    // disabled.
    Globals::nativeStage->addEventListener(kFinishedViewingEvent, this, &BeastTypesScrollList::onFinishedViewing);
    portrait->onProfileClick();
}

void BeastTypesScrollList::onFinishedViewing() {
    Globals::nativeStage->removeEventListener(kFinishedViewingEvent, this, &BeastTypesScrollList::onFinishedViewing);
    enable();
    if (const auto journal = getParentByType<BestiaryDialog>()) journal->setViewingSpecies(false);
}

void BeastTypesScrollList::cleanupInternal() {
    stopWatch();
    if (Globals::nativeStage) {
        // The list can be torn down while a species card is still open, and then this listener is
        // still registered.
        Globals::nativeStage->removeEventListener(kFinishedViewingEvent, this,
                                                  &BeastTypesScrollList::onFinishedViewing);
    }
    // The displays' names are the keys of these variables, so m_AllBeastDisplays is cleared only
    // at the end.
    for (const auto& display : m_AllBeastDisplays) {
        removeVariable(kValuePetList, display->name());
        removeVariable(kValueSlot, display->name());
    }
    m_CurrentBeastDisplay = nullptr;
    m_LoadingBar = nullptr;
    ScrollCollection::cleanupInternal();
    m_AllBeastDisplays.clear();
}

}  // namespace driftkin
