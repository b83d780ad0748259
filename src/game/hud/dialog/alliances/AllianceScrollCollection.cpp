/*
 * Fills a vertical scroll list with one row per alliance record and turns a tap into a call on the
 * enclosing dialog. Rows and records are matched by index alone: the rebuild and the tap read the
 * published list through the same filter, so a changed list needs a rebuild before its rows and
 * records line up again.
 */
#include "game/hud/dialog/alliances/AllianceScrollCollection.h"

#include "game/hud/dialog/alliances/AllianceDialog.h"
#include "managers/alliances/AllianceVO.h"
#include "platform/display/Events.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

std::vector<Ref<AllianceVO>> alliancesIn(const Value& list) {
    std::vector<Ref<AllianceVO>> alliances;
    if (!list.isList()) return alliances;
    // Entries of another type are skipped, so an index counts the kept alliances, not the raw
    // entries.
    for (const Value& each : list.list())
        if (const auto alliance = each.object<AllianceVO>()) alliances.push_back(alliance);
    return alliances;
}

}  // namespace

AllianceScrollCollection::AllianceScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ScrollCollection(display, parent, kDirectionY) {}

void AllianceScrollCollection::rebuildCollection() {
    clearItems();
    m_Rows.clear();
    const std::vector<Ref<AllianceVO>> alliances = alliancesIn(getValue(kValueAllianceList));
    double offset = 0;
    for (const Ref<AllianceVO>& alliance : alliances) {
        const Ref<display::MovieClip> row = addItem(kRowSymbol, offset, alliance, kValueAlliance);
        row->setX(m_XBuffer);
        row->setCacheAsBitmap(true);
        m_Rows.push_back(row);
        // With rows 50 high and the gap of 12, the offsets run 0, 62, 124.
        offset += row->height() + m_YSpacing;
    }
    setFinalObjects();
    updateDisplay();
}

void AllianceScrollCollection::setFinalObjects() {
    if (!m_DragObject) return;
    const double window = m_MaskObject ? m_MaskObject->height() : 0;
    // Content 500 high in a window of 300 scrolls by 200 plus the end buffer; the floor of 0 stops
    // short content from scrolling backwards.
    m_FinalObjectPosition = onAxis(std::max(0.0, m_DragObject->height() - window + kEndScrollBuffer));
}

void AllianceScrollCollection::onClick(display::MouseEvent& event) {
    for (std::size_t i = 0; i < m_Rows.size(); ++i) {
        if (m_Rows[i]->visible() && m_Rows[i]->hitTestPoint(event.stageX, event.stageY)) return tapRow(i);
    }
}

void AllianceScrollCollection::tapRow(std::size_t index) {
    const std::vector<Ref<AllianceVO>> alliances = alliancesIn(getValue(kValueAllianceList));
    const auto dialog = getParentByType<AllianceDialog>();
    // The list is read afresh here, so it may have become shorter than the rows; such a tap is
    // ignored.
    if (index >= alliances.size() || !dialog) return;
    dialog->viewAlliance(*alliances[index]);
}

void AllianceScrollCollection::cleanupInternal() {
    m_Rows.clear();
    ScrollCollection::cleanupInternal();
}

void AllianceScrollCollectionItem::start() {
    HudElement::start();
    if (const auto row = getDisplayAsContainer()) row->setMouseChildren(false);
}

}  // namespace driftkin
