/*
 * Schedules the device's notifications for a shield, full fuel, a tournament, building
 * appointments and a long absence. Each kind has a cancel code: the old notifications under it are
 * cancelled, then the loaded tags of that kind supply the texts for new ones. Shield and fuel
 * follow events of the player, while the tournament and the appointments are scheduled when a
 * caller asks. `init` has to come first, as it makes the notifier and loads the tags;
 * `onGameLoadComplete` then needs an existing player. Times are server seconds until `notify`
 * turns them into the device's clock.
 */
#include "managers/notifications/LocalNotificationManager.h"

#include "engine/events/CustomEvent.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/MonsterTag.h"
#include "game/Globals.h"
#include "game/player/Player.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/network/TimeManager.h"
#include "managers/notifications/NotificationTagVO.h"
#include "platform/core/Clock.h"
#include "platform/services/LocalNotifier.h"

namespace driftkin {

namespace {

constexpr char kTagsKey[] = "LocalNotificationManager.s_NotificationTags";
constexpr int kSecondsPerMinute = 60;
constexpr std::int64_t kMillisPerSecond = 1000;
/// The finish time of a paused appointment.
constexpr double kPausedFinishTime = std::numeric_limits<double>::max();
/// The upgrade index of a building, plus this, is the level its running upgrade reaches.
constexpr int kUpgradeToNextLevel = 2;

using Appointment = BuildingAppointmentDataVO;

}  // namespace

/// The variables that the texts of an appointment's notification name.
class MessageFormattingObject : public Object {
public:
    // Set by `rescheduleAppointments` for one appointment after another and null outside its loop;
    // the getters then give their fallback words.
    Ref<Appointment> m_BuildingAppointmentDataVO;

    std::string building() const {
        const Ref<Tile> tile = this->tile();
        return tile ? tile->tileName() : "building";
    }

    std::string pet() const {
        const Ref<Appointment>& appointment = m_BuildingAppointmentDataVO;
        // Only a fusion names its pet, the one at `getPetIndex`. Other appointments, a missing
        // player or an unknown index get the general word.
        if (appointment && appointment->getType() == BuildingConstants::kAppointmentTypeFuse && Player::player) {
            if (const Ref<Pet> base = Player::player->getPetByPetIndex(appointment->getPetIndex()))
                return base->petName();
        }
        return LocalizationManager::msg("pet");
    }

    std::string level() const {
        const Ref<Tile> tile = this->tile();
        const Ref<BuildingDataVO> data = tile ? tile->buildingData() : nullptr;
        // Index 0 is level 1, so a running upgrade there gives "2", and index 3 gives "5".
        return data ? std::to_string(data->upgrade() + kUpgradeToNextLevel) : "1";
    }

    // The message texts refer to these quoted names, so a name can change only together with the
    // texts.
    static void describe(Members<MessageFormattingObject>& m) {
        m.getter("building", &MessageFormattingObject::building)
            .getter("pet", &MessageFormattingObject::pet)
            .getter("level", &MessageFormattingObject::level);
    }

private:
    // Looked up afresh on each use, since the object passes from one appointment to the next. Null
    // without an appointment or a playfield, which both callers check.
    Ref<Tile> tile() const {
        const Ref<Playfield> playfield = Playfield::getInstance();
        if (!m_BuildingAppointmentDataVO || !playfield) return nullptr;
        return playfield->getTileByLuid(m_BuildingAppointmentDataVO->getTileLuid());
    }
};

namespace {

// True after `init` on every device, whereas `s_Enabled` becomes true only where a notifier was
// made.
bool s_Inited = false;
bool s_Enabled = false;
Ref<LocalNotifier> s_Notifier;
std::vector<Ref<NotificationTagVO>> s_NotificationTags;
Ref<MessageFormattingObject> s_Formatting;

// Keeps the order of the loaded list. Without a tag of the type the result is empty, and the
// caller's loop schedules nothing.
std::vector<Ref<NotificationTagVO>> tagsOf(NotificationTagVO::TriggerType type) {
    std::vector<Ref<NotificationTagVO>> tags;
    for (const Ref<NotificationTagVO>& tag : s_NotificationTags)
        if (tag->m_TriggerType == type) tags.push_back(tag);
    return tags;
}

void notify(const std::string& cancelCode, const std::string& title, const std::string& tickerText,
            const std::string& body, double scheduleStsTime, int numberAnnotation = 1) {
    // The server's clock and the device's may differ, so only the distance is carried over: at
    // server time 1000, a notification for 1060 fires 60000 ms after the device's present time.
    const double delay = scheduleStsTime - TimeManager::getServerTime();
    if (!s_Enabled || !s_Notifier) return;
    s_Notifier->notify(cancelCode,
                       {.title = title,
                        .tickerText = tickerText,
                        .body = body,
                        .fireTime = Clock::epochMillis() + static_cast<std::int64_t>(delay * kMillisPerSecond),
                        .numberAnnotation = numberAnnotation});
}

// The tag holds message keys, translated here without variables. Texts that name a building, pet
// or level need options and go to `notify` directly.
void notifyTag(const std::string& cancelCode, const NotificationTagVO& tag, double time) {
    notify(cancelCode, LocalizationManager::msg(tag.m_Title), LocalizationManager::msg(tag.m_TickerText),
           LocalizationManager::msg(tag.m_Body), time);
}

void onAddShield() {
    if (!Player::player) return;
    const double end = Player::player->getShieldEndTime();
    // Rounding the present down can only lengthen the rest: with an end of 5000 and a time of
    // 4000.7, 1000 seconds are left.
    const double left = end - std::floor(TimeManager::getServerTime());
    // Warning and end notice share one code, so this removes both. If the shield was shortened or
    // has ended, the old ones are gone even when nothing new is scheduled.
    LocalNotificationManager::cancelNotify(LocalNotificationManager::kShieldEndString);
    // The threshold decides whether a warning is scheduled at all, the other constant how long
    // before the end it fires. A lead of 30 minutes, say, puts it at `end` - 1800.
    if (left > LocalNotificationManager::kShieldPendingThresholdMinutes * kSecondsPerMinute) {
        for (const auto& tag : tagsOf(NotificationTagVO::kTypeShieldEndingSoon))
            notifyTag(LocalNotificationManager::kShieldEndString, *tag,
                      end - LocalNotificationManager::kShieldPendingMinutes * kSecondsPerMinute);
    }
    // The end notice has a limit of its own: a shield with no more than `kShieldPendingMinutes`
    // left gets none.
    if (left > LocalNotificationManager::kShieldPendingMinutes * kSecondsPerMinute) {
        for (const auto& tag : tagsOf(NotificationTagVO::kTypeShieldEnded))
            notifyTag(LocalNotificationManager::kShieldEndString, *tag, end);
    }
}

double getFuelNotificationSeconds() {
    // A setting in minutes, looked up by the spaceship's level and turned into seconds. The player
    // must exist.
    return kSecondsPerMinute * Macro::getVal("FuelFullNotificationMinutes", Player::player->getSpaceshipLevel());
}

void onFuelChangeEvent(CustomEvent& event) {
    const Player& player = *Player::player;
    // The event carries the present fuel in `id`. With a maximum of 100, an `id` of 40 and a rate
    // of 0.5 per second, 60 are missing and the tank is full in 120 seconds; the configured delay
    // comes on top.
    const double missing = player.getMaxFuel() - event.id;
    const double rate = player.getFuelReplenishRatePerSecond();
    // A rate of 0 would make the division infinite, or not a number when no fuel is missing.
    const double seconds = rate == 0 ? 0 : std::trunc(missing / rate);
    const double time = TimeManager::getServerTime() + seconds + getFuelNotificationSeconds();
    // Each change of the fuel makes the earlier estimate obsolete, so only the newest stays
    // scheduled.
    LocalNotificationManager::cancelNotify(LocalNotificationManager::kFuelFullString);
    for (const auto& tag : tagsOf(NotificationTagVO::kTypeFuelFull))
        notifyTag(LocalNotificationManager::kFuelFullString, *tag, time);
}

// Taking up one notification clears the badge and cancels whatever else is scheduled under the
// same code, such as the other appointments of that type.
void onNotificationActionEvent(const std::string& code) {
    if (s_Notifier) s_Notifier->setBadgeNumber(0);
    LocalNotificationManager::cancelNotify(code);
}

bool isMobile() {
    return Globals::s_DeviceType == Globals::kDeviceTypeiOS || Globals::s_DeviceType == Globals::kDeviceTypeAndroid;
}

// The left side of a condition. `species` is set in every subject that the functions below return,
// so `evaluateNotificationCondition` uses it without a check.
struct Subject {
    Ref<MonsterTag> species;
    int level = 0;
};

std::optional<Subject> petSubject(int petIndex) {
    const Ref<Pet> pet = Player::player ? Player::player->getPetByPetIndex(petIndex) : nullptr;
    if (!pet || !pet->tag) return std::nullopt;
    return Subject{pet->tag, pet->level()};
}

std::optional<Subject> subjectOf(const NotificationConditionVO& condition, const Appointment& appointment) {
    switch (condition.m_LhsSource) {
        case NotificationConditionVO::kLhsValueTypePetOne: return petSubject(appointment.getPetIndex());
        case NotificationConditionVO::kLhsValueTypePetTwo: return petSubject(appointment.getParentTwoPetIndex());
        // The result depends on the type of the appointment and is worked out after the switch.
        case NotificationConditionVO::kLhsValueTypeResult: break;
        default: return std::nullopt;
    }
    const int type = appointment.getType();
    if (type == BuildingConstants::kAppointmentTypeBreed || type == BuildingConstants::kAppointmentTypeIncubate) {
        const Ref<EggDataVO> egg = appointment.getEggData();
        const Ref<MonsterTag> species = egg ? MonsterManager::getTagByID(egg->getMonsterId()) : nullptr;
        if (!species) return std::nullopt;
        // An egg has no level to read, so its monster counts as level 1: a condition that asks for
        // a level above 1 fails.
        return Subject{species, 1};
    }
    // A fusion's result is judged by the pet at `getPetIndex`, the same one that
    // `kLhsValueTypePetOne` gives.
    if (type == BuildingConstants::kAppointmentTypeFuse) return petSubject(appointment.getPetIndex());
    return std::nullopt;
}

// The difference is left side minus right side. Level 7 against 5 gives 2, so operators 1 and 4
// hold and the others do not. The numbers come from the tags' data and must keep their meaning; an
// unknown one never holds.
bool holds(int op, int difference) {
    switch (op) {
        case 1: return difference > 0;
        case 2: return difference == 0;
        case 3: return difference < 0;
        case 4: return difference >= 0;
        case 5: return difference <= 0;
        default: return false;
    }
}

}  // namespace

void LocalNotificationManager::registerClassAliases() {
    RegisterClassAliases::add<NotificationTagVO>("managers.vo.NotificationTagVO");
    RegisterClassAliases::add<NotificationConditionVO>("managers.vo.NotificationConditionVO");
}

void LocalNotificationManager::init() {
    if (isMobile() && LocalNotifier::isSupported()) {
        s_Notifier = make<LocalNotifier>();
        s_Notifier->setBadgeNumber(0);
        // Drops what was scheduled before the update of the app, under whatever code.
        if (Globals::s_NewAppVersion) s_Notifier->cancelAll();
        s_Notifier->actionTaken.add(&onNotificationActionEvent);
        s_Enabled = true;
    }
    // Loaded on every device, also where nothing can be scheduled. The global data has to be
    // available by now.
    s_NotificationTags = GlobalDataManager::getList<NotificationTagVO>(kTagsKey);
    s_Formatting = make<MessageFormattingObject>();
    s_Inited = true;
}

bool LocalNotificationManager::inited() {
    return s_Inited;
}

bool LocalNotificationManager::isEnabled() {
    return s_Enabled;
}

void LocalNotificationManager::onGameLoadComplete() {
    Player& player = *Player::player;
    player.addEventListener(Player::kEventAddShieldTime, &onAddShield);
    player.addEventListener(Player::kEventFuelChange, &onFuelChangeEvent);
    // A shield that runs already raises no event for the new listener, so its notifications are
    // scheduled by hand. Fuel waits for its next change.
    onAddShield();
}

// The parameter is a point in server time, not a delay. Registering again replaces the earlier
// notice.
void LocalNotificationManager::onTournamentRegisterStart(int notifyTimeSeconds) {
    if (!Player::player) return;
    cancelNotify(kTournamentStartString);
    for (const auto& tag : tagsOf(NotificationTagVO::kTypeTournamentStart))
        notifyTag(kTournamentStartString, *tag, notifyTimeSeconds);
}

void LocalNotificationManager::onTournamentRegisterCancel() {
    cancelNotify(kTournamentStartString);
}

void LocalNotificationManager::cancelNotify(const std::string& cancelCode) {
    // Without a notifier nothing can be scheduled, so callers need no check of their own.
    if (s_Notifier) s_Notifier->cancel(cancelCode);
}

void LocalNotificationManager::rescheduleAppointments() {
    if (!s_Notifier) return;
    if (Player::player) {
        // Each run pushes the notice `kLoginNotifySeconds` further away, so it fires only when no
        // run has happened for that long.
        cancelNotify(kLoginLapseString);
        for (const auto& tag : tagsOf(NotificationTagVO::kTypeLoginLapse))
            notifyTag(kLoginLapseString, *tag, TimeManager::getServerTime() + kLoginNotifySeconds);
    }
    // Built once for all messages. The loop only exchanges the appointment inside `s_Formatting`,
    // so a message must be translated after that exchange and before the next one.
    const MsgOptions withVariables{.objects = {Value(s_Formatting)}};
    for (const auto& tag : tagsOf(NotificationTagVO::kTypeBuildingAppointment)) {
        // The code is the appointment's type as text, so all appointments of a type share it.
        const std::string code = std::to_string(tag->m_AppointmentType);
        cancelNotify(code);
        int count = 0;
        const auto type = static_cast<BuildingConstants::AppointmentType>(tag->m_AppointmentType);
        for (const Ref<Appointment>& appointment : BuildingManager::getAppointmentsByType(type)) {
            // A paused appointment has no real end. Its finish time, the largest double, would
            // also overflow the conversion to milliseconds in `notify`.
            if (appointment->getFinishTime() == kPausedFinishTime || !evaluateNotificationTag(*tag, *appointment))
                continue;
            s_Formatting->m_BuildingAppointmentDataVO = appointment;
            // The count rises only for appointments that pass the check above: three of them get
            // the numbers 1, 2 and 3.
            notify(code, LocalizationManager::msg(tag->m_Title, withVariables),
                   LocalizationManager::msg(tag->m_TickerText, withVariables),
                   LocalizationManager::msg(tag->m_Body, withVariables), appointment->getFinishTime(), ++count);
        }
    }
    // Releases the last appointment, which the shared object would otherwise keep alive.
    s_Formatting->m_BuildingAppointmentDataVO = nullptr;
}

bool LocalNotificationManager::evaluateNotificationTag(const NotificationTagVO& tag, const Appointment& appointment) {
    if (tag.m_TriggerType != NotificationTagVO::kTypeBuildingAppointment ||
        tag.m_AppointmentType != appointment.getType())
        return false;
    const auto& conditions = tag.m_Conditions;
    // A tag without conditions fits every appointment of its type; the loop below would find no
    // group and answer false.
    if (conditions.empty()) return true;
    // Neighbours with the same group index form a group. All conditions of a group must hold, and
    // one such group is enough. Indexes 0, 0, 1 mean "first and second, or third", but 0, 1, 0
    // makes three groups, so the members of a group must stand together. `end` always moves past
    // `start`, as a condition matches its own index.
    for (std::size_t start = 0; start < conditions.size();) {
        std::size_t end = start;
        while (end < conditions.size() && conditions[end]->m_GroupIndex == conditions[start]->m_GroupIndex) ++end;
        const bool groupHolds =
            std::all_of(conditions.begin() + static_cast<std::ptrdiff_t>(start),
                        conditions.begin() + static_cast<std::ptrdiff_t>(end),
                        [&](const auto& condition) { return evaluateNotificationCondition(*condition, appointment); });
        if (groupHolds) return true;
        start = end;
    }
    return false;
}

bool LocalNotificationManager::evaluateNotificationCondition(const NotificationConditionVO& condition,
                                                             const Appointment& appointment) {
    const std::optional<Subject> subject = subjectOf(condition, appointment);
    // Without a subject the condition fails whatever its operator, and so does the group that it
    // belongs to.
    if (!subject) return false;
    int difference = 0;
    switch (condition.m_LhsProperty) {
        case NotificationConditionVO::kPropertyRarity:
            // Rarity goes through its own comparison instead of a subtraction of the ids; its sign
            // takes the place of the difference.
            difference = MonsterRarityManager::rarityCompare(subject->species->getRarityId(), condition.m_RhsValue);
            break;
        case NotificationConditionVO::kPropertyElement:
            // 0 means the same element.
            difference = subject->species->getElementId() - condition.m_RhsValue;
            break;
        case NotificationConditionVO::kPropertyLevel: difference = subject->level - condition.m_RhsValue; break;
    }
    return holds(condition.m_Op, difference);
}

void NotificationConditionVO::describe(Members<NotificationConditionVO>& m) {
    m.field("m_LhsSource", &NotificationConditionVO::m_LhsSource)
        .field("m_LhsProperty", &NotificationConditionVO::m_LhsProperty)
        .field("m_RhsValue", &NotificationConditionVO::m_RhsValue)
        .field("m_Op", &NotificationConditionVO::m_Op)
        .field("m_ArrayOp", &NotificationConditionVO::m_ArrayOp)
        .field("m_GroupIndex", &NotificationConditionVO::m_GroupIndex);
}

// Title, body and ticker text are message keys. `m_Conditions` must keep the order of the data,
// since groups are found by neighbourhood.
void NotificationTagVO::describe(Members<NotificationTagVO>& m) {
    m.field("m_Id", &NotificationTagVO::m_Id)
        .field("m_Title", &NotificationTagVO::m_Title)
        .field("m_Body", &NotificationTagVO::m_Body)
        .field("m_TickerText", &NotificationTagVO::m_TickerText)
        .field("m_TriggerType", &NotificationTagVO::m_TriggerType)
        .field("m_AppointmentType", &NotificationTagVO::m_AppointmentType)
        .field("m_Conditions", &NotificationTagVO::m_Conditions);
}

}  // namespace driftkin
