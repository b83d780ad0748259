// A placed building's record over its save record, with its appointments sorted into one list per type.

#include "managers/buildings/BuildingDataVO.h"

#include <algorithm>

#include "generated/io2/AppointmentSaveData.h"
#include "generated/io2/BuildingSaveData.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"

namespace driftkin {
namespace {

/// No building has this many slots of one type. Records of other players are read as they come, and a slot number
/// beyond this would have the repair below create that many idle slots.
constexpr int kMaxAppointmentSlots = 64;

// Accepts 1 to 15; the default type 0 is not a job that can be stored.
bool isKnownType(int type) {
    return type >= BuildingConstants::kAppointmentTypeBreed && type <= BuildingConstants::kAppointmentTypeCOUNT;
}

}  // namespace

// Only attaches the save record. The appointment lists stay empty until start() has run.
BuildingDataVO::BuildingDataVO(BuildingSaveData& saveData) : m_SaveData(saveData) {}

// Builds the lists so that an appointment's position equals its slot number. It appends without
// clearing, so it must run only once.
void BuildingDataVO::start() {
    for (const auto& record : m_SaveData->m_AppointmentDatas.values()) {
        auto appointment = make<BuildingAppointmentDataVO>(luid(), *record);
        // Only the upper bound is tested here; a negative slot is removed by the repair below.
        if (!isKnownType(record->getType()) || record->getSlot() >= kMaxAppointmentSlots) {
            appointment->destroy(*m_SaveData);
            continue;
        }
        m_AppointmentDataHash[appointment->getType()].push_back(appointment);
    }
    for (auto& [type, list] : m_AppointmentDataHash) {
        // Stable, so of two records with the same slot the one read first stays in front and
        // survives.
        std::ranges::stable_sort(
            list, [](const auto& a, const auto& b) { return BuildingAppointmentDataVO::compareBySlot(*a, *b) < 0; });
        // The index moves on only when the slot matches. Slots 0, 2, 2 become 0, 1, 2: at index 1
        // a record for slot 1 is created, the first 2 then fits index 2, and the second 2, now at
        // index 3, is destroyed.
        for (int i = 0; i < static_cast<int>(list.size());) {
            const int slot = list[static_cast<std::size_t>(i)]->getSlot();
            if (slot < i) {
                list[static_cast<std::size_t>(i)]->destroy(*m_SaveData);
                list.erase(list.begin() + i);
            } else if (slot > i) {
                // The type is already a key, so this grows the list but leaves the map being
                // walked unchanged.
                addAppointmentData(type, i);
            } else {
                ++i;
            }
        }
    }
}

void BuildingDataVO::describe(Members<BuildingDataVO>& m) {
    m.getter("luid", &BuildingDataVO::luid)
        .getter("level", &BuildingDataVO::level)
        .getter("tileId", &BuildingDataVO::tileId)
        .getter("upgrade", &BuildingDataVO::upgrade)
        .getter("timesUsed", &BuildingDataVO::timesUsed);
}

void BuildingDataVO::destroy() {
    m_AppointmentDataHash.clear();
    m_SaveData->destroy();
}

// This and the accessors below go straight to the save record, so there is no second copy to keep
// in step.
int BuildingDataVO::luid() const {
    return m_SaveData->getLuid();
}

void BuildingDataVO::setLuid(int luid) {
    m_SaveData->setLuid(luid);
}

int BuildingDataVO::level() const {
    return m_SaveData->getLevel();
}

void BuildingDataVO::setLevel(int levelId) {
    m_SaveData->setLevel(levelId);
}

int BuildingDataVO::tileId() const {
    return m_SaveData->getTileId();
}

void BuildingDataVO::setTileId(int tileTagId) {
    m_SaveData->setTileId(tileTagId);
}

int BuildingDataVO::upgrade() const {
    return m_SaveData->getUpgrade();
}

void BuildingDataVO::setUpgrade(int upgrade) {
    m_SaveData->setUpgrade(upgrade);
}

int BuildingDataVO::timesUsed() const {
    return m_SaveData->getTimesUsed();
}

void BuildingDataVO::setTimesUsed(int count) {
    m_SaveData->setTimesUsed(count);
}

// Not const, because asking for an unseen type creates its empty list.
const std::vector<Ref<BuildingAppointmentDataVO>>& BuildingDataVO::getAppointmentDatasForType(AppointmentType type) {
    return m_AppointmentDataHash[type];
}

void BuildingDataVO::addAppointmentData(AppointmentType type, int slot) {
    auto& list = m_AppointmentDataHash[type];
    const auto record = m_SaveData->m_AppointmentDatas.add();
    record->setType(type);
    record->setSlot(slot);
    // Limits the position, not the stored slot: slot 5 in a list of two goes to the end, -1 to the
    // front.
    const auto at = std::min(static_cast<std::size_t>(std::max(slot, 0)), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), make<BuildingAppointmentDataVO>(luid(), *record));
}

}  // namespace driftkin
