/*
 * Builds a portrait for every stage of a category's species over several frames, then lays out
 * those that pass the filter. start() measures the grid from template portraits and counts the
 * portraits to expect. The first updateBeasts() sorts the species by rarity and hooks buildStep()
 * to the frame event; once the build is complete, later calls run filter(). Two counters differ in
 * unit: m_CreatedBeastProfiles counts species built, m_AllCreatedBeastProfiles counts portraits
 * whose image has loaded or failed.
 */
#include "game/hud/dialog/beasts/bestiary/BeastsByType.h"

#include "engine/tags/MonsterTag.h"
#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/hud/HudManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/beasts/bestiary/BeastJournalIcon.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/data/LocalizationManager.h"
#include "platform/core/Clock.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

// Ranks outside 0 to 5 are never hidden by filter(), whatever the mask.
constexpr int kRankedRarities = 6;

int rankOf(const MonsterTag& species) {
    return MonsterRarityManager::getRarityOrder(species.rarityId);
}

}  // namespace

BeastsByType::BeastsByType(display::DisplayObject& display, const Ref<HudElement>& parent)
    : HudElement(display, parent) {}

void BeastsByType::start() {
    // The templates only show the grid; taken out before the base makes widgets, they never become portraits.
    measureGrid();
    HudElement::start();
    for (const auto& species : getValue(kValuePetList).list()) {
        // One portrait per stage: species with 3, 2 and 1 stages add up to 6. The total stands
        // before the build begins, because the loading bar measures against it.
        if (const auto tag = species.object<MonsterTag>()) m_AllBeastsOfType += static_cast<double>(tag->m_Evos.size());
    }
}

void BeastsByType::measureGrid() {
    const auto symbol = getDisplayAsContainer();
    std::vector<Ref<display::DisplayObject>> templates;
    int seen = 0;
    for (int i = 0; i < symbol->numChildren(); ++i) {
        const auto child = symbol->getChildAt(i);
        if (child->linkageName() != kPortraitSymbol) continue;
        templates.push_back(child);
        ++seen;
        if (seen == 1) {
            m_DisplayOffsetX = toInt(child->x());
            m_DisplayOffsetY = toInt(child->y());
        } else if (m_DisplaySpacingX == 0 && i + 1 < symbol->numChildren()) {
            // The gaps come from the second template and the child after it, which is expected to
            // its right and higher up. With the second at (10, 120), 100 wide, and the next at
            // (115, 10), 100 high, they are 115 - 110 = 5 across and 120 - 110 = 10 down.
            const auto next = symbol->getChildAt(i + 1);
            m_DisplaySpacingX = toInt(next->x() - (child->x() + child->width()));
            m_DisplaySpacingY = toInt(child->y() - (next->y() + next->height()));
        }
    }
    // Removal waits until the loop is over, since taking a child out would shift the indices it
    // walks by.
    for (const auto& each : templates) each->removeFromParent();
}

void BeastsByType::updateBeasts() {
    if (!m_BeastListCreated) {
        // A call during the build must neither clear the half-filled lists nor hook buildStep() a
        // second time.
        if (m_Building) return;
        m_AllCreatedBeastProfiles = 0;
        m_CreatedBeastProfiles = 0;
        m_AllBeastsInList.clear();
        m_Species.clear();
        for (const auto& species : getValue(kValuePetList).list()) {
            if (const auto tag = species.object<MonsterTag>()) m_Species.push_back(tag);
        }
        // Lowest rank first; the stable sort keeps species of equal rank in the order of the pet
        // list. The rows later follow this order.
        std::ranges::stable_sort(m_Species, {}, [](const auto& tag) { return rankOf(*tag); });
        const std::string element = getValue(kValueSlot).asText();
        if (const auto title = findChild<HudText>(kTitle)) title->setText(LocalizationManager::msg(element));
        m_Building = true;
        Globals::nativeStage->addEventListener(Event::ENTER_FRAME, this, &BeastsByType::buildStep);
    } else {
        filter();
    }
    updateDisplay();
}

void BeastsByType::buildStep() {
    const std::int64_t begun = Clock::millis();
    // The clock is checked after each species, so a frame builds at least one and may overrun the
    // budget. At 8 ms each, the checks read 8, 16 and 24, which makes three species.
    do {
        // Completion is noticed on the pass after the last species, which can fall in the next
        // frame. An empty category completes on its first step.
        if (m_CreatedBeastProfiles >= static_cast<int>(m_Species.size())) {
            stopBuilding();
            m_BeastListCreated = true;
            return;
        }
        buildSpecies(*m_Species[m_CreatedBeastProfiles]);
        ++m_CreatedBeastProfiles;
    } while (Clock::millis() - begun < kTimePerFrame);
}

void BeastsByType::buildSpecies(MonsterTag& species) {
    for (int stage = 0; stage < static_cast<int>(species.m_Evos.size()); ++stage) {
        const auto portrait = display::createSymbol(kPortraitSymbol);
        // The icon reads both variables while it is initialised, so they must exist before
        // checkDisplay() is called.
        addVariable(Ref<MonsterTag>(&species), kValueMonsterTag, portrait->name());
        addVariable(stage, kValueIndex, portrait->name());
        // Made while detached; the filter pass places and attaches it.
        getDisplayAsContainer()->addChild(portrait);
        HudManager::checkDisplay(portrait, this);
        portrait->removeFromParent();
        m_AllBeastsInList.push_back(portrait);
    }
}

void BeastsByType::stopBuilding() {
    m_Building = false;
    if (Globals::nativeStage) {
        Globals::nativeStage->removeEventListener(Event::ENTER_FRAME, this, &BeastsByType::buildStep);
    }
}

void BeastsByType::onBeastJournalImageLoaded() {
    ++m_AllCreatedBeastProfiles;
}

void BeastsByType::filter() {
    const std::uint32_t mask = getValue(kValueRarityMask).asUint();
    const int elementIndex = getValue(kValueMonsterElement).asInt();
    const std::string element = getValue(kValueSlot).asText();
    static constexpr std::array<const char*, 6> kElements = {"aquatic", "flame", "flora", "lightning", "snow", "terra"};
    // A category whose own element is not the chosen one lays out nothing.
    const bool foreign =
        elementIndex < 0 || elementIndex >= static_cast<int>(kElements.size()) || element != kElements[elementIndex];
    // A mask of 0 hides nothing. Mask 5 has bits 0 and 2, so ranks 0 and 2 show while 1, 3, 4 and
    // 5 are hidden.
    const auto hidden = [mask](int rank) {
        return rank >= 0 && rank < kRankedRarities && mask != 0 && !Utils::doesFlagContainValue(mask, 1U << rank);
    };

    int row = -1;
    int column = 0;
    std::string previous;
    bool any = false;
    const auto symbol = getDisplayAsContainer();
    for (const auto& portrait : m_AllBeastsInList) {
        // Detaching comes first, so a portrait that is filtered out stays off the display and
        // portraitAt() skips it.
        portrait->removeFromParent();
        const auto icon = getChildElementByDisplay<BeastJournalIcon>(*portrait);
        const auto species = icon ? icon->species() : nullptr;
        if (foreign || !species || hidden(rankOf(*species))) continue;
        // A change of name starts a new row. This relies on buildSpecies() adding the stages of
        // one species next to each other.
        if (!any || species->name != previous) {
            ++row;
            column = 0;
        }
        // With offset 10, spacing 5 and width 100, column 2 lies at 10 + 105 * 2 = 220.
        portrait->setPosition(m_DisplayOffsetX + (m_DisplaySpacingX + portrait->width()) * column,
                              m_DisplayOffsetY + (m_DisplaySpacingY + portrait->height()) * row);
        ++column;
        symbol->addChild(portrait);
        previous = species->name;
        any = true;
    }
}

Ref<BeastJournalIcon> BeastsByType::portraitAt(Point stagePoint) const {
    for (const auto& portrait : m_AllBeastsInList) {
        if (!portrait->parent() || !portrait->hitTestPoint(stagePoint.x, stagePoint.y)) continue;
        return getChildElementByDisplay<BeastJournalIcon>(*portrait);
    }
    return nullptr;
}

void BeastsByType::cleanupInternal() {
    stopBuilding();
    // The variables are keyed by the portraits' names, so the list has to outlive this loop.
    for (const auto& portrait : m_AllBeastsInList) {
        removeVariable(kValueMonsterTag, portrait->name());
        removeVariable(kValueIndex, portrait->name());
    }
    HudElement::cleanupInternal();
    m_AllBeastsInList.clear();
    m_Species.clear();
}

}  // namespace driftkin
