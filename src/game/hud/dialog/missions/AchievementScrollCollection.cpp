/*
 * Builds one row for each unlocked mission and shows either the primary ones or all of them by
 * placing rows in the scrolled area. m_Rows and m_Missions run in parallel, so an index means the
 * same mission in both and they have to change together. buildRows runs during initialisation;
 * after that a tab switch or a collected mission goes through placeRows, which lays the rows out
 * anew from the start position.
 */
#include "game/hud/dialog/missions/AchievementScrollCollection.h"

#include "engine/events/CustomEvent.h"
#include "engine/tags/SkillPointTag.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/missions/AchievementObject.h"
#include "game/player/Player.h"
#include "managers/missions/SkillPointManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {

AchievementScrollCollection::AchievementScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ScrollCollection(display, parent, kDirectionY) {}

void AchievementScrollCollection::initVariablesInternal() {
    buildRows();
    ScrollCollection::initVariablesInternal();
    if (Player::player) {
        Player::player->addEventListener(Player::EVENT_SKILLPOINT_COLLECTED, this,
                                         &AchievementScrollCollection::onMissionCollected);
    }
}

// The completion dialogs that opening the screen queued come before it, and closing one collects its mission: the
// row built for it a moment earlier would still show it waiting with its "!". A collected mission is not listed, so
// its row goes, as it would from a list built afresh.
void AchievementScrollCollection::onMissionCollected(CustomEvent& event) {
    const auto found = std::ranges::find_if(m_Missions, [&](const auto& mission) { return mission->id == event.id; });
    if (found == m_Missions.end()) return;
    const auto index = found - m_Missions.begin();
    const Ref<display::MovieClip> row = m_Rows[static_cast<std::size_t>(index)];
    if (const auto widget = getChildElementByDisplay<AchievementObject>(*row)) {
        widget->cleanup();
        removeChildElement(*widget);
    }
    removeVariable(kValueSkillPointTag, row->name());
    m_Rows.erase(m_Rows.begin() + index);
    m_Missions.erase(found);
    // This also takes the removed row out of the scrolled area: placeRows clears the area and puts
    // back only rows that are still in m_Rows.
    placeRows(m_ShowPrimary);
}

void AchievementScrollCollection::buildRows() {
    double offset = 0;
    for (const auto& mission : SkillPointManager::getUnlockedSkillPoints()) {
        const auto row = display::createSymbol(AchievementObject::kSymbol);
        // Bound under the row's own name before checkDisplay, because the row's widget finds its
        // mission through this variable.
        addVariable(mission, kValueSkillPointTag, row->name());
        // Read before the mission is marked as seen, so that marking it cannot change the look of
        // the row in this opening.
        const int status = SkillPointManager::getStatus(mission->id);
        SkillPointManager::setSeenSkillPoint(mission->id);
        // The rows are made once per opening; a tab switch only moves them.
        row->setCacheAsBitmap(true);
        // Placing only primary rows agrees with m_ShowPrimary starting as true; the others are
        // built too, but wait outside the scrolled area for the other tab.
        if (mission->m_PrimaryAchievement) {
            row->setPosition(kRowX, offset + m_ScrollObjectRelativePosition);
            addScrollableObject(*row);
            offset += rowPitch(*row);
        }
        HudManager::checkDisplay(row, this, false);
        if (const auto widget = getChildElementByDisplay<AchievementObject>(*row)) widget->showStatus(status);
        m_Rows.push_back(row);
        m_Missions.push_back(mission);
    }
}

void AchievementScrollCollection::placeRows(bool primaryOnly) {
    removeAllScrollableObjects();
    m_ScrollObjectRelativePosition = along(m_InitialObjectPosition);
    double offset = 0;
    for (std::size_t i = 0; i < m_Rows.size(); ++i) {
        // A skipped row adds nothing to the offset, so the shown rows close up. Rows 100 high
        // stand 105 apart: at 0, 105 and 210 from the start position.
        if (primaryOnly && !m_Missions[i]->m_PrimaryAchievement) continue;
        display::MovieClip& row = *m_Rows[i];
        row.setPosition(kRowX, offset + m_ScrollObjectRelativePosition);
        addScrollableObject(row);
        offset += rowPitch(row);
    }
    setFinalObjects();
    showVisibleChildren();
}

void AchievementScrollCollection::switchToPrimaryAchievements() {
    // A tap on the tab already shown ends here and so keeps the scroll position, which placeRows
    // would reset.
    if (m_ShowPrimary) return;
    m_ShowPrimary = true;
    placeRows(true);
}

void AchievementScrollCollection::switchToAllAchievements() {
    if (!m_ShowPrimary) return;
    m_ShowPrimary = false;
    placeRows(false);
}

void AchievementScrollCollection::setFinalObjects() {
    if (!m_DragObject) return;
    const double window = m_MaskObject ? m_MaskObject->height() : 0;
    // Content 800 high in a window of 500 gives 800 - 500 + 25 = 325. Without a mask the window
    // counts as 0.
    m_FinalObjectPosition = onAxis(m_DragObject->height() - window + kEndMargin);
}

void AchievementScrollCollection::cleanupInternal() {
    if (Player::player) {
        Player::player->removeEventListener(Player::EVENT_SKILLPOINT_COLLECTED, this,
                                            &AchievementScrollCollection::onMissionCollected);
    }
    // Needs the row names, so it has to come before m_Rows is cleared.
    for (const auto& row : m_Rows) removeVariable(kValueSkillPointTag, row->name());
    removeAllScrollableObjects();
    TutorialManager::removeTarget(TutorialManager::kTargetFirstSkillPointCollectButton);
    m_Rows.clear();
    m_Missions.clear();
    ScrollCollection::cleanupInternal();
}

}  // namespace driftkin
