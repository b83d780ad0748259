// The check after a schedule: the ledgers against what the server holds, the risks that the raids' losses charged, and
// what the player was told.

#include "faults/FaultSearch.h"

namespace driftkin::test {

void FaultSearch::noteTheRaidsEnds() {
    static_assert(RaidEnd::kSettled == 0 && RaidEnd::kCharged == 1 && RaidEnd::kUncharged == 2);
    onServer([this](server::Context& context) {
        context.db.runScript(R"(
            CREATE TABLE IF NOT EXISTS search_raid_ends (
                seq INTEGER PRIMARY KEY AUTOINCREMENT, kind INTEGER NOT NULL, raid TEXT, battle INTEGER);
            CREATE TABLE IF NOT EXISTS search_watched (player_id INTEGER PRIMARY KEY);
            CREATE TRIGGER IF NOT EXISTS search_loss_counted AFTER INSERT ON raid_losses
            WHEN NEW.attacker_id IN (SELECT player_id FROM search_watched) BEGIN
                INSERT INTO search_raid_ends (kind, raid) VALUES (CASE WHEN NEW.charged THEN 1 ELSE 2 END, NEW.raid);
            END;
            CREATE TRIGGER IF NOT EXISTS search_loss_charged AFTER UPDATE OF charged ON raid_losses
            WHEN NEW.attacker_id IN (SELECT player_id FROM search_watched) AND OLD.charged = 0 AND NEW.charged = 1
            BEGIN
                INSERT INTO search_raid_ends (kind, raid) VALUES (1, NEW.raid);
            END;
            CREATE TRIGGER IF NOT EXISTS search_battle_settled AFTER UPDATE OF finalized ON raid_battles
            WHEN (NEW.attacker_id IN (SELECT player_id FROM search_watched)
                  OR NEW.defender_id IN (SELECT player_id FROM search_watched))
                 AND OLD.finalized = 0 AND NEW.finalized <> 0 BEGIN
                INSERT INTO search_raid_ends (kind, battle) VALUES (0, NEW.id);
            END;)");
        context.db.run("INSERT OR IGNORE INTO search_watched (player_id) VALUES (?)", m_Player);
    });
}

std::vector<FaultSearch::RaidEnd> FaultSearch::readTheRaidsEnds() {
    std::vector<RaidEnd> ends;
    onServer([&](server::Context& context) {
        for (const Value& end : context.db.rows(R"(
            SELECT e.kind, COALESCE(e.raid, b.raid) AS raid, COALESCE(e.battle, 0) AS battle
            FROM search_raid_ends e LEFT JOIN raid_battles b ON b.id = e.battle ORDER BY e.seq)")) {
            ends.push_back({.kind = static_cast<RaidEnd::Kind>(end["kind"].asInt()),
                            .raid = end["raid"].isText() ? end["raid"].asText() : std::string(),
                            .battle = end["battle"].asInt64()});
        }
    });
    return ends;
}

std::vector<int> FaultSearch::risksCharged(const Ledger& of, const std::map<std::string, int>& registeredRisks,
                                           const std::vector<LossCounted>& losses, const Record& record) {
    const auto counted = std::ranges::find(losses, of.raidMark, &LossCounted::raid);
    if (counted != losses.end()) {
        if (counted->countedWithoutItsCharge && counted->defeatCost) return {*counted->defeatCost};
        std::optional<int> stored;
        if (counted->chargedByTheServer) {
            for (const Record::Registration& registration : record.registrations) {
                if (registration.marked == of.raidMark && registration.risk) stored = registration.risk;
            }
        } else {
            for (const Record::Loss& loss : record.losses) {
                if (loss.raid == of.raidMark && loss.mark == counted->device && loss.storedRisk)
                    stored = loss.storedRisk;
            }
        }
        if (stored) return {*stored};
    }
    std::vector<int> risks{of.raidRisk};
    const auto registered = registeredRisks.find(of.raidMark);
    if (registered != registeredRisks.end() && registered->second != of.raidRisk) risks.push_back(registered->second);
    return risks;
}

void FaultSearch::checkNoRaidStoodInTheWayOnceOver(const Record& record,
                                                   const std::map<std::string, std::int64_t>& registeredAt,
                                                   const std::set<std::string>& raidsRefused) {
    // The game's reckoning of the server's clock, by which a raid's mark tells when it began, may be a little off.
    constexpr std::int64_t kClockMarginSeconds = 10;
    for (const std::string& raid : record.registrationsAnswered) {
        // Registered, or refused for the homeworld's hold: no raid stood in its way.
        if (registeredAt.contains(raid) || raidsRefused.contains(raid)) continue;
        const std::size_t at = raid.rfind('@');
        const std::int64_t startedAt = std::stoll(raid.substr(at + 1));
        for (const auto& [other, registered] : registeredAt) {
            // A raid of the same device's never stands in the way of its next.
            if (other.compare(0, other.rfind('@'), raid, 0, at) == 0) continue;
            EXPECT_LT(startedAt, registered + raids::kLongestRaidSeconds + kClockMarginSeconds)
                << "the registration of raid " << raid << " refused for raid " << other
                << ", which the server had registered longer ago than a raid lasts";
        }
    }
}

void FaultSearch::checkWhatThePlayerWasTold(const Schedule& schedule, std::array<const Ledger*, 2> ledgers,
                                            const Record& record, const std::vector<LossCounted>& losses,
                                            const RaidEnds& ends,
                                            const std::function<std::vector<int>(const Ledger&)>& risksOf,
                                            const std::function<std::vector<int>(const Ledger&)>& nextRaidRisksOf) {
    // The device of each device's mark: the marks that its reports of a loss named, and those of its raid.
    std::map<std::string, int> deviceOfMark;
    for (const Record::Loss& loss : record.losses) deviceOfMark[loss.mark] = loss.device;
    const auto raidOn = [&ledgers](const std::string& raid) {
        for (const int device : {kThisDevice, kOtherDevice}) {
            if (ledgers[device] && ledgers[device]->raidBegan && ledgers[device]->raidMark == raid) return device;
            if (ledgers[device] && !raid.empty() && ledgers[device]->nextRaidMark == raid) return device;
        }
        return -1;
    };
    // A device's second raid, cut by a kill, has risks of its own.
    const auto risksOfRaid = [&](const std::string& raid, int fought) {
        return ledgers[fought]->nextRaidMark == raid ? nextRaidRisksOf(*ledgers[fought]) : risksOf(*ledgers[fought]);
    };
    for (const int device : {kThisDevice, kOtherDevice}) {
        if (!ledgers[device] || ledgers[device]->raidMark.empty()) continue;
        const std::string& mark = ledgers[device]->raidMark;
        deviceOfMark[mark.substr(0, mark.rfind('@'))] = device;
    }
    const auto tellerOf = [&deviceOfMark](const LossCounted& loss) {
        const auto found = deviceOfMark.find(loss.device);
        return found == deviceOfMark.end() ? -1 : found->second;
    };
    const auto notices = [&record](int device, bool lost, const std::set<std::string>& reasons = {}) {
        std::vector<const Record::Notice*> found;
        for (const Record::Notice& notice : record.notices) {
            if (notice.device == device && notice.lost == lost && (lost || reasons.contains(notice.what)))
                found.push_back(&notice);
        }
        return found;
    };
    // A reload closes the notice of a loss before the player has read it, and the device keeps the loss: the load
    // after the reload tells it again, with a notice of its own, or, where the device's last start ended first, its
    // next start does. A notice that a reload closed tells the loss only so.
    const auto toldOn = [&notices, &record](int device, const std::string& raid) {
        const std::vector<const Record::Notice*> shown = notices(device, true);
        return record.keptToTell[device].contains(raid) ||
               std::ranges::any_of(shown, [](const Record::Notice* notice) { return !notice->closedByAReload; });
    };
    // Where a loss may go untold: the device's loss is kept in its storage until the player closes its notice,
    // so each start of the device tells it, and both devices start again after the schedule. Device B's start may
    // not show the player's homeworld (the schedule left B on the other account); then, its last start before killed
    // or cut in the schedule, its notice may never have come in front (the kill came first, or its battle or a load
    // held the homeworld's notices back). The notice that a raid's results were taken back is kept in the device's
    // storage until the player closes it, as a loss is, so the same holds for it.
    const bool aLossCutPlayed = schedule.aLossCut && !m_RaidMarkedBeforeTheLastStarts.empty();
    const std::array<bool, 2> mayGoUntold{
        false, !m_OtherShowedTheHomeworldAgain &&
                   (aLossCutPlayed ? schedule.aLossCut->device == kOtherDevice : ends.cut[kOtherDevice])};
    const std::set<std::string> countsLost{"raid_results_counted_lost_info", "raid_results_settled_as_defence_info",
                                           "raid_results_refused_as_lost_info"};
    // Each loss that is to be told has a notice of its own on its device.
    std::array<int, 2> lossesFor{};
    std::array<int, 2> toBeToldOn{};
    for (const LossCounted& loss : losses) {
        const int teller = tellerOf(loss);
        EXPECT_GE(teller, 0) << "the server counted the loss of raid " << loss.raid
                             << " for a device that no start of the seed was: " << loss.device;
        if (teller < 0) continue;
        ++lossesFor[teller];
        const int fought = raidOn(loss.raid);
        const bool endedThere = fought >= 0 && ledgers[fought]->raidEnded && ledgers[fought]->raidMark == loss.raid;
        if (mayGoUntold[teller] || (teller == fought && endedThere && ends.cut[fought])) continue;
        const bool told = toldOn(teller, loss.raid) || !notices(teller, false, countsLost).empty() ||
                          (fought >= 0 && !notices(fought, false, countsLost).empty());
        EXPECT_TRUE(told) << "the loss of raid " << loss.raid << ", counted for device " << "AB"[teller]
                          << ", told to the player";
        if (notices(fought, false, countsLost).empty() && notices(teller, false, countsLost).empty())
            ++toBeToldOn[teller];
    }
    for (const int device : {kThisDevice, kOtherDevice}) {
        EXPECT_GE(static_cast<int>(notices(device, true).size()), toBeToldOn[device])
            << "device " << "AB"[device] << " told each of its raids' losses";
    }
    for (const int device : {kThisDevice, kOtherDevice}) {
        const std::vector<const Record::Notice*> lost = notices(device, true);
        EXPECT_TRUE(lost.empty() || lossesFor[device] > 0)
            << "device " << "AB"[device] << " told of a raid lost, and the server counts no loss for it";
        EXPECT_LE(std::ranges::count(lost, true, &Record::Notice::read), lossesFor[device])
            << "device " << "AB"[device] << " told of a raid's loss again after the player had read it";
        // The medals that each notice names, against what the losses counted for the device charged. A loss takes
        // the medals at risk, or all that the player holds when that is less, which leaves none: a figure below
        // the risk stands only where the game held no medals once the charge was taken (or held no save).
        for (const Record::Notice* notice : lost) {
            bool charged = false;
            bool known = false;
            for (const LossCounted& loss : losses) {
                const int fought = raidOn(loss.raid);
                if (tellerOf(loss) != device || fought < 0) continue;
                known = true;
                const bool tookAll = std::ranges::any_of(record.losses, [&](const Record::Loss& sent) {
                    return sent.device == device && sent.raid == loss.raid && sent.medalsAfter <= 0;
                });
                for (const int risk : risksOfRaid(loss.raid, fought)) {
                    charged = charged || notice->what == std::to_string(-risk);
                    for (int medals = 0; tookAll && medals <= std::min(-risk, ends.mostMedals) && !charged; ++medals)
                        charged = notice->what == std::to_string(medals);
                }
            }
            std::string risks;
            for (const LossCounted& loss : losses) {
                if (const int fought = raidOn(loss.raid); tellerOf(loss) == device && fought >= 0) {
                    for (const int risk : risksOfRaid(loss.raid, fought)) risks += fmt::format(" {}", risk);
                }
            }
            EXPECT_TRUE(charged || !known) << "device " << "AB"[device] << " told of " << notice->what
                                           << " medals lost, which is not what the loss charged: the risks" << risks;
        }
        // What a raid's results taken back told.
        const Ledger* raider = ledgers[device];
        std::set<std::string> reasons;
        bool toBeTold = false;
        if (raider && raider->raidEnded && ends.takenBack.contains(raider)) {
            reasons.insert("raid_results_unregistered_info");
            if (ledgers[kOtherDevice - device] && ledgers[kOtherDevice - device]->raidBegan)
                reasons.insert("raid_results_other_raid_uncounted_info");
            toBeTold = true;
        } else if (raider && raider->raidEnded && ends.countedLost.contains(raider)) {
            const auto loss = std::ranges::find(losses, raider->raidMark, &LossCounted::raid);
            if (loss->reportRefused) {
                reasons.insert("raid_results_refused_as_lost_info");
            } else {
                reasons.insert("raid_results_settled_as_defence_info");
                if (tellerOf(*loss) != device) reasons.insert("raid_results_counted_lost_info");
            }
            toBeTold = true;
        } else if (raider && raider->raidEnded && ends.cut[device]) {
            // Cut, the device may have had its results taken back before the kill, the registration having
            // registered no battle (see `mayLackTheResults`).
            reasons = {"raid_results_unregistered_info", "raid_results_other_raid_uncounted_info"};
        }
        std::vector<const Record::Notice*> back;
        for (const Record::Notice& notice : record.notices) {
            if (notice.device == device && !notice.lost) back.push_back(&notice);
        }
        for (const Record::Notice* notice : back) {
            EXPECT_TRUE(reasons.contains(notice->what))
                << "device " << "AB"[device] << " told that a raid's results were taken back (" << notice->what
                << "); the reasons that the server's counts allow: "
                << std::accumulate(reasons.begin(), reasons.end(), std::string(),
                                   [](const std::string& all, const std::string& each) { return all + each + " "; });
        }
        EXPECT_LE(std::ranges::count(back, true, &Record::Notice::read), 1)
            << "device " << "AB"[device] << " told again of its raid's results taken back";
        if (toBeTold && !ends.cut[device]) {
            EXPECT_FALSE(back.empty()) << "device " << "AB"[device] << " told that its raid's results were taken back";
        }
    }
}

void FaultSearch::check(const Schedule& schedule, const Ledger& asPlayed, const Found& found,
                        const Ledger* otherAsPlayed) {
    EXPECT_EQ(rewards::giftsWaiting(*this, m_Player), 0) << "gifts still wait";
    EXPECT_EQ(rewards::tournamentRewardCollected(*this, m_Player), 1);
    EXPECT_EQ(rewards::challengeRewardClaimed(*this, m_Player), 1);
    EXPECT_EQ(rewards::adminActionsWaiting(*this, m_Player), 0);
    EXPECT_EQ(rewards::purchasesWaiting(*this, m_Player), 0) << "the paid purchase waits";
    int lastRewardLevel = 0;
    std::int64_t referring = 0;
    int storedLunar = 0;
    int storedStargems = 0;
    int stolen = 0;
    int stars = 0;
    bool finalized = false;
    int attackerMedals = 0;
    int defenderMedals = 0;
    int storedMedals = 0;
    // The player's own raid, if the schedule has one: its battles as the server registered them, and the marks of
    // the raids whose loss the server took, each found never finished by a device.
    ValueList playersRaids;
    std::set<std::string> raidsLost;
    // The marks of the raids whose registration the server answered without a battle.
    std::set<std::string> raidsRefused;
    std::vector<LossCounted> lossesCounted;
    // The medals at risk that the server wrote into the stored save as it registered each raid, by the raid's
    // mark. They stand in the save until the game's own upload of the mark comes, and in its place when the
    // server's were there first (a reload then keeps the server's), so a loss may charge them instead of those that
    // the game reckoned from the medals that it held as the battle began.
    std::map<std::string, int> registeredRisks;
    // When the server registered each raid's battle, by its clock.
    std::map<std::string, std::int64_t> registeredAt;
    onServer([&](server::Context& context) {
        playersRaids = context.db.rows(
            "SELECT star_rating, lunar_stolen, finalized, raid FROM raid_battles WHERE attacker_id = ?", m_Player);
        for (const Value& raid :
             context.db.rows("SELECT raid, attacker_medals, defender_medals, battle_time FROM raid_battles "
                             "WHERE attacker_id = ? AND raid IS NOT NULL",
                             m_Player)) {
            registeredRisks[raid["raid"].asText()] =
                medals::rankChange(raid["attacker_medals"].asInt(), raid["defender_medals"].asInt(), false);
            registeredAt[raid["raid"].asText()] = raid["battle_time"].asInt64();
        }
        for (const Value& lost : context.db.rows(R"(
                 SELECT l.raid, l.device, l.report_refused, l.counted_for, b.unmarked_risk, b.attacker_medals,
                        b.defender_medals
                 FROM raid_losses l LEFT JOIN raid_battles b ON b.id = (
                     SELECT MAX(id) FROM raid_battles WHERE attacker_id = l.attacker_id AND raid = l.raid)
                 WHERE l.attacker_id = ?)",
                                                 m_Player)) {
            raidsLost.insert(lost["raid"].asText());
            LossCounted loss{.raid = lost["raid"].asText(),
                             .device = lost["device"].asText(),
                             .reportRefused = lost["report_refused"].asBool(),
                             .chargedByTheServer = !lost["counted_for"].isNull() || !lost["unmarked_risk"].isNull()};
            if (!lost["attacker_medals"].isNull()) {
                loss.defeatCost =
                    medals::battleDelta(lost["attacker_medals"].asInt(), lost["defender_medals"].asInt(), 0, true);
            }
            lossesCounted.push_back(loss);
        }
        for (const Value& refused : context.db.rows("SELECT raid FROM raid_refusals WHERE attacker_id = ?", m_Player)) {
            raidsRefused.insert(refused["raid"].asText());
        }
        const Value battle = context.db.row(
            "SELECT lunar_stolen, star_rating, finalized, attacker_medals, defender_medals FROM raid_battles "
            "WHERE id = ?",
            m_Battle);
        stolen = battle["lunar_stolen"].asInt();
        stars = battle["star_rating"].asInt();
        finalized = battle["finalized"].asInt() != 0;
        attackerMedals = battle["attacker_medals"].asInt();
        defenderMedals = battle["defender_medals"].asInt();
        storedMedals = context.saves.record(m_Player)["medals"].asInt();
        lastRewardLevel =
            context.db.value("SELECT last_reward_level FROM referrals WHERE referred_player_id = ?", m_Referred)
                .asInt();
        const Value root = context.saves.record(m_Player);
        referring = root["referringPlayerId"].asInt64();
        storedLunar = root["currency"].asInt();
        storedStargems = root["currency2"].asInt();
    });
    // A raid whose registration the server refused (the defender's homeworld no longer held for the player, or
    // under the other device's raid) leaves no battle on the server and has its results taken back: the figures
    // lack what it brought. Only a raid that no battle of the server's can be is counted so (none settled as it was
    // fought, and none beyond the one that the other device's raid may hold), on a device whose window was not cut.
    Ledger ledger = asPlayed;
    std::optional<Ledger> other;
    if (otherAsPlayed) other = *otherAsPlayed;
    Ledger* otherLedger = other ? &*other : nullptr;
    // A battle registered by a raid's mark is that raid's alone: two raids of the two devices may end alike.
    const auto settledAsFoughtBy = [&playersRaids](const Ledger& raider) {
        return std::ranges::any_of(playersRaids, [&raider](const Value& battle) {
            const bool itsRaid =
                battle["raid"].isNull() || raider.raidMark.empty() || battle["raid"].asText() == raider.raidMark;
            return itsRaid && battle["finalized"].asBool() && battle["star_rating"].asInt() == raider.raidStars &&
                   battle["lunar_stolen"].asInt() == raider.raidLunarTaken;
        });
    };
    const bool thisDeviceCut =
        schedule.killAfterMillis || endsInAnError(schedule) || killedDuringAStep(schedule, kThisDevice);
    const bool otherDeviceCut = schedule.otherKillAfterMillis.has_value() || killedDuringAStep(schedule, kOtherDevice);
    // On a device whose window was cut, the results may have been taken back before the cut, or not yet.
    std::set<const Ledger*> takenBack;
    std::set<const Ledger*> mayLackTheResults;
    for (const auto& [raider, cut, theOther] :
         {std::tuple(&ledger, thisDeviceCut, otherLedger), std::tuple(otherLedger, otherDeviceCut, &ledger)}) {
        if (!raider || !raider->raidEnded || settledAsFoughtBy(*raider)) continue;
        if (playersRaids.size() > (theOther && theOther->raidBegan ? 1U : 0U)) continue;
        if (cut) {
            mayLackTheResults.insert(raider);
            continue;
        }
        takenBack.insert(raider);
        raider->own.at(raider->raidChange) = OwnChange{};
    }
    // A raid whose results a device granted while the other device counted it lost first (its session made stale
    // before the results went up, and left for longer than a raid lasts): the server refuses the results' report
    // and settles the battle as lost, and the device takes back what the results brought by their amounts, keeping
    // the player's own changes since. The raid counts as that loss alone: the medals at risk, none of the results.
    std::set<const Ledger*> countedLost;
    for (const Ledger* raider : {&ledger, otherLedger}) {
        if (!raider || !raider->raidEnded || takenBack.contains(raider)) continue;
        if (raidsLost.contains(raider->raidMark) && !settledAsFoughtBy(*raider)) countedLost.insert(raider);
    }
    // A raid won on a device that the server settled as that device fought it: the results went up with its
    // report, or before it, so the save holds them, also on a device whose window was cut once the report ran.
    std::set<const Ledger*> heldWon;
    for (const Ledger* raider : {&ledger, otherLedger}) {
        if (raider && raider->raidEnded && raider->raidStars > 0 && settledAsFoughtBy(*raider)) {
            heldWon.insert(raider);
        }
    }
    // Every raid of the player's that the server registered is counted on the player's side, by its results or
    // by its loss, or the stored save still marks it under way, so that a start counts it lost: the server holds
    // no raid that nothing charges the player for.
    std::vector<std::string> uncounted;
    onServer([&](server::Context& context) {
        for (const Value& battle : context.db.rows(R"(
                SELECT raid FROM raid_battles
                WHERE attacker_id = ? AND battle_type IN (1, 2) AND raid IS NOT NULL AND attacker_counted = 0
                  AND raid NOT IN (SELECT raid FROM raid_losses WHERE attacker_id = ?))",
                                                   m_Player, m_Player))
            uncounted.push_back(battle["raid"].asText());
    });
    std::erase(uncounted, storedRaidMark());
    EXPECT_THAT(uncounted, testing::IsEmpty())
        << "a raid of the player's that the server registered, and that no save counts or marks";
    EXPECT_EQ(lastRewardLevel, kReferralLevel) << "the referring tier, as the server counts it";
    EXPECT_GT(referring, 0) << "referred";
    EXPECT_EQ(found.referredGifts, 1) << "the referred tier's gifts";
    EXPECT_EQ(found.referringGifts, 1) << "the referring tier's gifts";
    EXPECT_EQ(storedLunar, found.lunar) << "the next start shows what the server stores";
    EXPECT_EQ(storedStargems, found.stargems) << "the next start shows what the server stores";
    EXPECT_EQ(storedMedals, found.medals) << "the next start shows what the server stores";
    // The raid's medals once: as reported won, or as a defence settled, or none while it stands.
    const int raidMedals = stars > 0   ? medals::battleDelta(attackerMedals, defenderMedals, stars, false)
                           : finalized ? medals::rankChange(defenderMedals, attackerMedals, true)
                                       : 0;
    const int medals = std::max(0, m_MedalsAtTheStart + raidMedals);
    // The most that the player can have held, with every change that brought medals.
    int mostMedals = m_MedalsAtTheStart + std::max(0, raidMedals);
    for (const Ledger* of : {&ledger, otherLedger}) {
        for (const OwnChange& change : of ? of->own : std::vector<OwnChange>{})
            mostMedals += std::max(0, change.medals);
    }
    const bool raidedByThePlayer = ledger.raidBegan || (otherLedger && otherLedger->raidBegan);
    // The player's own change of medals, where one was made, is counted with both devices' changes below.
    const auto changedMedals = [](const Ledger* of) {
        return of && std::ranges::any_of(of->own, [](const OwnChange& change) { return change.medals != 0; });
    };
    if (!raidedByThePlayer && !changedMedals(&ledger) && !changedMedals(otherLedger)) {
        EXPECT_EQ(found.medals, medals) << "the raid's medals, once";
    }
    // One raid by the player at most on each device, each registered once and listed once.
    const auto raidSteps =
        static_cast<std::size_t>(std::ranges::count(schedule.steps, Action::kRaidAnother, &Step::action));
    const std::size_t mostRaids = std::max<std::size_t>(1, raidSteps);
    EXPECT_LE(playersRaids.size(), mostRaids) << "the player's raid registered once";
    EXPECT_LE(found.offensiveBattles, static_cast<int>(mostRaids))
        << "the player's raid listed once among their battles";
    EXPECT_EQ(found.offensiveBattlesRepeated, 0) << "the player's raid listed once among their battles";
    for (const auto& [raider, cut] : {std::pair(&ledger, schedule.killAfterMillis || endsInAnError(schedule) ||
                                                             killedDuringAStep(schedule, kThisDevice)),
                                      std::pair(otherLedger, schedule.otherKillAfterMillis.has_value() ||
                                                                 killedDuringAStep(schedule, kOtherDevice))}) {
        // A raid whose results the device granted, on a device whose window was then closed: the server holds
        // its one battle settled with the result that the game reported, and the save lists it once.
        // With a raid on each device, the battle that this one fought is one of the player's battles.
        if (!raider || !raider->raidEnded || cut || takenBack.contains(raider)) continue;
        if (countedLost.contains(raider)) {
            EXPECT_TRUE(std::ranges::any_of(playersRaids, [](const Value& battle) {
                return battle["finalized"].asBool() && battle["star_rating"].asInt() == 0;
            })) << "the player's raid, counted lost on the other device, settled as lost";
            continue;
        }
        if (mostRaids == 1) {
            ASSERT_EQ(playersRaids.size(), 1U) << "the player's raid registered";
            EXPECT_EQ(found.offensiveBattles, 1) << "the player's raid listed among their battles";
        }
        const bool settledAsFought = std::ranges::any_of(playersRaids, [raider](const Value& battle) {
            return battle["finalized"].asBool() && battle["star_rating"].asInt() == raider->raidStars &&
                   battle["lunar_stolen"].asInt() == raider->raidLunarTaken;
        });
        EXPECT_TRUE(settledAsFought) << "the player's raid settled as fought, with the lunar that the player took: "
                                     << raider->raidStars << " stars and " << raider->raidLunarTaken << " lunar";
        EXPECT_GE(found.offensiveBattles, 1) << "the player's raid listed among their battles";
    }
    for (const Ledger* raider : {&ledger, otherLedger}) {
        // What the results brought on the device: the lunar taken and the bonus, and the medals, once. On a device
        // whose window was cut, and whose raid the server holds no battle of, the registration may have been
        // refused while the battle ran: the results then went back in the moment they came, and brought nothing.
        if (!raider || !raider->raidEnded || takenBack.contains(raider)) continue;
        const OwnChange& brought = raider->own.at(raider->raidChange);
        if (mayLackTheResults.contains(raider) && brought == OwnChange{}) continue;
        EXPECT_EQ(brought, (OwnChange{.lunar = raider->raidLunarDue, .medals = raider->raidMedalsDue}))
            << "what the player's raid brought: " << brought.lunar << " lunar and " << brought.medals << " medals, for "
            << raider->raidLunarDue << " and " << raider->raidMedalsDue;
    }
    EXPECT_EQ(found.rewardChallengeId, rewards::kChallenge) << "the challenge's reward, held as taken";
    EXPECT_EQ(found.centsBought, kPouchCents) << "the paid purchase, counted once";
    EXPECT_EQ(found.purchaseRecords, 1) << "the paid purchase's record";
    EXPECT_EQ(found.challengeTokens, m_ChallengeTokens + rewards::kChallengeTokens) << "the challenge's tokens, once";
    EXPECT_EQ(found.stargemsFromGifts, m_StargemsFromGifts + kGiftOfStargems)
        << "the stargems received in gifts, the gift's once";

    // Every reward and the raid once (what the server settled it with: nothing, if the raid lasted too long for
    // the report), and the player's own changes up to some moment: all of them unless the start was killed.
    const int lunar = m_Lunar + kGiftOfLunar + found.tournamentLunar - stolen;
    const int stargems = m_Stargems + kGiftOfStargems + rewards::kChallengeStargems + rewards::kAdminStargems +
                         rewards::kPouchStargems + found.tournamentStargems;
    std::vector<std::pair<int, int>> kept{{lunar, stargems}};
    for (const OwnChange& change : ledger.own)
        kept.emplace_back(kept.back().first + change.lunar, kept.back().second + change.stargems);
    const std::pair<int, int> held{found.lunar, found.stargems};
    if (otherLedger) {
        // Each device's own changes up to some step of its own, or all of them when its window was closed; the
        // saves of the two add up lunar.
        const bool thisCut =
            schedule.killAfterMillis || endsInAnError(schedule) || killedDuringAStep(schedule, kThisDevice);
        // Lunar and medals after each step of the device's own (after its last only, when its window was closed).
        // A raid of the player's that began there and whose results the save lacks counts as lost at a later
        // start, by the medals that the save held at risk, unless the save never learnt of the battle either.
        // A raid whose results may have been taken back before the window was cut may lack them in any later
        // step.
        // A raid counted lost on the other device after its results were granted lacks them from then on, and
        // costs its risk; on a device whose window was cut, the take-back may not have come before the cut.
        // A raid that the stored save still marked as the starts after the schedule began, and whose loss the
        // server took for either device, can no longer be without its loss: a loss rides inside the upload that
        // charges its risk, so the server took it exactly when it stored the save with the charge (and this
        // device's starts, finding the mark of a raid lost here, count it again and are answered so).
        const auto lostAtTheLastStarts = [this, &raidsLost](const Ledger& of) {
            return of.raidBegan && !of.raidMark.empty() && of.raidMark == m_RaidMarkedBeforeTheLastStarts &&
                   raidsLost.contains(of.raidMark);
        };
        const Record record = readTheRecord();
        const std::vector<RaidEnd> raidEnds = readTheRaidsEnds();
        for (LossCounted& loss : lossesCounted) {
            loss.countedWithoutItsCharge = std::ranges::any_of(raidEnds, [&loss](const RaidEnd& end) {
                return end.kind == RaidEnd::kUncharged && end.raid == loss.raid;
            });
        }
        checkNoRaidStoodInTheWayOnceOver(record, registeredAt, raidsRefused);
        const auto risksOf = [&](const Ledger& of) { return risksCharged(of, registeredRisks, lossesCounted, record); };
        // A device's second raid, begun over the first one's report and cut by a kill once the server registered it,
        // is marked in the stored save by its registration, and a start counts it lost by that mark's risk, charged
        // as any raid's loss that a load counts: the same risks as a raid of the device's own whose results never
        // came. None where the server registered no battle for it.
        const auto nextRaidRisksOf = [&](const Ledger& of) {
            if (of.nextRaidMark.empty() || !registeredRisks.contains(of.nextRaidMark)) return std::vector<int>();
            const Ledger second{.raidBegan = true, .raidRisk = of.nextRaidRisk, .raidMark = of.nextRaidMark};
            return risksCharged(second, registeredRisks, lossesCounted, record);
        };
        // A raid whose registration the server answered without a battle, and that no later registration of the
        // same raid registered, never counted: it costs nothing, whichever start finds its mark.
        const auto registeredNoBattle = [&raidsRefused, &registeredRisks](const Ledger& of) {
            return !of.raidMark.empty() && raidsRefused.contains(of.raidMark) && !registeredRisks.contains(of.raidMark);
        };
        // What a device's own changes up to some step left: the lunar, the medals apart from its raid's, and the
        // medals of its raid's results and of its loss where they count.
        struct Part {
            int lunar = 0;
            int medals = 0;
            std::optional<int> results;
            std::optional<int> risk;
            /// The risk of the device's second raid, where one was registered.
            std::optional<int> nextRisk;
        };
        // A raid whose loss the server took with its charge, at any moment: a loss rides inside the upload that charges
        // it, so the stored medals hold that charge, whichever of the device's own changes came before it.
        const auto chargedOnTheServer = [&raidEnds](const Ledger& of) {
            return !of.raidMark.empty() && std::ranges::any_of(raidEnds, [&of](const RaidEnd& end) {
                return end.kind == RaidEnd::kCharged && end.raid == of.raidMark;
            });
        };
        const auto prefixes = [&mayLackTheResults, &countedLost, &heldWon, &lostAtTheLastStarts, &risksOf,
                               &nextRaidRisksOf, &registeredNoBattle, &chargedOnTheServer](const Ledger& of, bool cut) {
            std::vector<std::pair<int, int>> sums{{0, 0}};
            for (const OwnChange& change : of.own)
                sums.emplace_back(sums.back().first + change.lunar, sums.back().second + change.medals);
            std::vector<Part> kept;
            const auto keepLost = [&kept, &risksOf, &of](Part part) {
                for (const int risk : risksOf(of)) {
                    part.risk = risk;
                    kept.push_back(part);
                }
            };
            for (std::size_t count = cut ? 0 : sums.size() - 1; count < sums.size(); ++count) {
                const bool withoutTheResults = of.raidChange < 0 || static_cast<int>(count) <= of.raidChange;
                if (withoutTheResults && heldWon.contains(&of)) continue;
                const auto& [lunarSum, medalsSum] = sums[count];
                const OwnChange results = withoutTheResults ? OwnChange{} : of.own.at(of.raidChange);
                const Part asTheyCame{.lunar = lunarSum,
                                      .medals = medalsSum - results.medals,
                                      .results = withoutTheResults ? std::nullopt : std::optional<int>(results.medals)};
                const Part lackingTheResults{.lunar = lunarSum - results.lunar, .medals = medalsSum - results.medals};
                if (!withoutTheResults && countedLost.contains(&of)) {
                    keepLost(lackingTheResults);
                    if (!cut) continue;
                }
                if (!withoutTheResults || (!lostAtTheLastStarts(of) && !(of.raidBegan && chargedOnTheServer(of))))
                    kept.push_back(asTheyCame);
                if (of.raidBegan && withoutTheResults && !registeredNoBattle(of)) keepLost(asTheyCame);
                if (!withoutTheResults && mayLackTheResults.contains(&of)) kept.push_back(lackingTheResults);
            }
            if (const std::vector<int> next = nextRaidRisksOf(of); !next.empty()) {
                std::vector<Part> withTheNext;
                for (Part part : kept) {
                    for (const int risk : next) {
                        part.nextRisk = risk;
                        withTheNext.push_back(part);
                    }
                }
                kept = std::move(withTheNext);
            }
            return kept;
        };
        checkWhatThePlayerWasTold(schedule, {&ledger, otherLedger}, record, lossesCounted,
                                  {.takenBack = takenBack,
                                   .countedLost = countedLost,
                                   .cut = {thisDeviceCut, otherDeviceCut},
                                   .mostMedals = mostMedals},
                                  risksOf, nextRaidRisksOf);
        // The medals that both devices' parts leave. The medals never go below 0, so a change that takes more than
        // the player holds takes only what they hold, and what came before it no longer counts: each end of a raid
        // (the raid on the player, each raid's results, each loss's charge) goes on in the order in which the server
        // stored it, and the rest after them all. The order is the server's for every change of the medals but one
        // that rides in the same upload as a loss's charge, which the game may have made before or after the charge.
        // Two orders it does not follow, which no schedule was seen to reach: the player's own changes of the medals
        // apart from a raid's, put after every end, though one may have come before a loss that left no medals (the
        // check would then fail a sound game); and a loss charged on a device that has not loaded a win stored
        // meanwhile, which the game floors by its own figures before the reload merges them.
        const bool settledOnThePlayer = std::ranges::any_of(
            raidEnds, [this](const RaidEnd& end) { return end.kind == RaidEnd::kSettled && end.battle == m_Battle; });
        const std::array<const Ledger*, 2> raiders{&ledger, otherLedger};
        const auto medalsLeft = [&](const Part& mine, const Part& theirs) {
            int held = settledOnThePlayer ? m_MedalsAtTheStart : medals;
            std::array<std::optional<int>, 2> results{mine.results, theirs.results};
            std::array<std::optional<int>, 2> risks{mine.risk, theirs.risk};
            std::array<std::optional<int>, 2> nextRisks{mine.nextRisk, theirs.nextRisk};
            for (const RaidEnd& end : raidEnds) {
                if (end.kind == RaidEnd::kSettled && end.battle == m_Battle) held = std::max(0, held + raidMedals);
                if (end.kind == RaidEnd::kUncharged) continue;
                for (const int device : {kThisDevice, kOtherDevice}) {
                    const std::string& mark = raiders[device]->raidMark;
                    std::optional<int>& change = end.kind == RaidEnd::kSettled ? results[device] : risks[device];
                    if (!mark.empty() && end.raid == mark && change) {
                        held = std::max(0, held + *change);
                        change.reset();
                    }
                    const std::string& next = raiders[device]->nextRaidMark;
                    if (end.kind == RaidEnd::kCharged && !next.empty() && end.raid == next && nextRisks[device]) {
                        held = std::max(0, held + *nextRisks[device]);
                        nextRisks[device].reset();
                    }
                }
            }
            int rest = mine.medals + theirs.medals;
            for (const std::optional<int>& left :
                 {results[0], results[1], risks[0], risks[1], nextRisks[0], nextRisks[1]})
                rest += left.value_or(0);
            return std::max(0, held + rest);
        };
        std::vector<std::tuple<int, int, int>> either;
        for (const Part& mine : prefixes(ledger, thisCut)) {
            for (const Part& theirs :
                 prefixes(*otherLedger, schedule.otherKillAfterMillis || killedDuringAStep(schedule, kOtherDevice)))
                either.emplace_back(lunar + mine.lunar + theirs.lunar, stargems, medalsLeft(mine, theirs));
        }
        EXPECT_THAT(either, testing::Contains(std::tuple(found.lunar, found.stargems, found.medals)))
            << "lunar and medals as both devices' own changes left them (a raid of the player's among them), and "
               "the stargems of the rewards; the ledgers: "
            << ledger.write() << " and " << otherLedger->write() << "; found: " << found.write();
        return;
    }
    if (mayLackTheResults.contains(&ledger)) {
        // The steps after the raid's results, without them.
        const OwnChange& results = ledger.own.at(ledger.raidChange);
        const std::size_t steps = kept.size();
        for (std::size_t count = static_cast<std::size_t>(ledger.raidChange) + 1; count < steps; ++count)
            kept.emplace_back(kept[count].first - results.lunar, kept[count].second - results.stargems);
    }
    // The steps before the results of a raid that the server counts won are no longer what the save may hold.
    if (heldWon.contains(&ledger)) kept.erase(kept.begin(), kept.begin() + ledger.raidChange + 1);
    if (schedule.killAfterMillis || endsInAnError(schedule) || mayLackTheResults.contains(&ledger)) {
        EXPECT_THAT(kept, testing::Contains(held))
            << "lunar and stargems as they stood after some step; the ledger: " << ledger.write()
            << "; found: " << found.write();
    } else {
        EXPECT_EQ(held, kept.back()) << "every change of the player's own; the ledger: " << ledger.write()
                                     << "; found: " << found.write();
    }
}

}  // namespace driftkin::test
