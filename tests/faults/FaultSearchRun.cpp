// Preparing the fault search, keeping and restoring what the server and the devices hold between seeds, and playing
// each seed in a process of its own.

#include "faults/FaultSearch.h"

namespace driftkin::test {

// The transport goes first, so that nothing the base class does on its way down can still send
// through a transport that a seed put in place. Clearing `s_Record` keeps a later test from
// writing into the record of the last two-device seed.
void FaultSearch::TearDown() {
    HttpTransport::replace(nullptr);
    s_Record.clear();
    Journey::TearDown();
}

// Builds the state that each seed is put back to: the player's account, three other players, and
// rewards that wait untaken on the server. The order matters: the start below must be over before
// the rewards exist, the figures are read once they do, and `keep()` copies the lot at the end.
void FaultSearch::prepare() {
    Save::afterTutorial().withLunar(kStartLunar).withStargems(kStartStargems).prepare(*this);
    const Value account = json::parse(Files::readText(Files::inStorage("services/account.json")));
    m_AccountId = account["playerId"].asText();
    m_AccountProof = account["proof"].asText();
    onServer([&](server::Context& context) {
        // The account table is looked up by the MD5 of the account id, so the plain id from the
        // device's storage is hashed first.
        m_Player =
            context.db.value("SELECT player_id FROM platform_accounts WHERE md5 = ?", md5Hex(m_AccountId)).asInt64();
        // The level is raised on the stored save before the start below, so that the start finds
        // it and what it earns is taken there and not during a seed.
        context.saves.setFields(m_Player, {}, ValueMap{{"level", kReferralLevel}});
    });
    // What a start at that level earns by itself (the missions of the levels, which the game finds complete
    // when it looks at the alliance and pays as their notices close) is earned before the rewards come, in a
    // start that the player ends by closing the window.
    playEarlierStart([] {
        startToPlay();
        AllianceManager::refreshPlayerAlliance();
        playOn(kUploadMillis);
        dismissDialogs();
        playOn(kUploadMillis);
        closeTheWindow();
        return std::string();
    });
    m_Other = addPlayer("other");
    // The second player is tied to an account of their own, given by its checksum, its hash and
    // its proof. A seed can then meet an account that belongs to somebody else.
    callAs(m_Other, "updatePlatformId", {1, Crc::crc(kOtherAccount), md5Hex(kOtherAccount), kOtherProof});
    m_Raider = addPlayer("Raider");
    const std::int64_t referrer = addPlayer("Referrer");
    // The code comes from `Referrer`, who is not the player under test. The player can thus stand
    // on both sides: `m_Code` is another's code, while the row inserted below makes the player the
    // referrer of `Referred`.
    m_Code = callAs(referrer, "fetchReferralCode")[1]["referralCode"].asText();
    const std::int64_t referred = addPlayer("Referred", ValueMap{{"level", kReferralLevel}});
    // The referral is written straight into the table with 0 as the last rewarded level, although
    // the referred player is already at `kReferralLevel`, so no level of it counts as rewarded
    // yet.
    onServer([&](server::Context& context) {
        context.db.run(
            "INSERT INTO referrals (referred_player_id, referring_player_id, last_reward_level) VALUES (?, ?, 0)",
            referred, m_Player);
    });
    m_Referred = referred;
    rewards::giveAStaffGift(*this, m_Player, GiftVO::kGiftTypeLunar, kGiftOfLunar);
    rewards::giveAStaffGift(*this, m_Player, GiftVO::kGiftTypeStargem, kGiftOfStargems);
    rewards::endATournament(*this, m_Player);
    rewards::endAChallenge(*this, m_Player);
    rewards::grantStargems(*this, m_Player);
    rewards::payForAPouch(*this, m_Player, kOrder);
    // Read after the rewards are set up but before anyone takes them, from the server's save and
    // not from the device's. `search()` and `searchTwo()` take `m_Medals` as the medals a seed
    // starts with, so it must match what `keep()` copies next.
    onServer([&](server::Context& context) {
        const Value root = context.saves.record(m_Player);
        m_Lunar = root["currency"].asInt();
        m_Stargems = root["currency2"].asInt();
        m_Medals = root["medals"].asInt();
        m_StargemsFromGifts = root["maxStargemsFromGiftsPerDay"].asInt();
        m_ChallengeTokens =
            static_cast<int>(context.saves.record(m_Player, "challengeSaveData")["challengeTokens"].asNumber());
    });
    keep();
}

// Turns the prepared state into one with a second device of the same player. `prepare()` has
// already kept a state without it, and the `keep()` at the end replaces that one. The second
// device is a copy of the first one's storage, told apart by its uuid alone.
void FaultSearch::prepareTwoDevices() {
    prepare();
    fs::copy(Files::inStorage(""), m_OtherStorage.path(), fs::copy_options::recursive);
    s_OtherStoragePath = fs::weakly_canonical(m_OtherStorage.path()).string();
    const fs::path ids = m_OtherStorage.path() / PlatformManager::kUserGuidPath;
    // The uuid is read from the first device and looked for in the copy, which is still identical
    // at this point, so the search finds it. Without the replacement both storages would name the
    // same device.
    const std::string thisUuid =
        json::parse(Files::readText(Files::inStorage(PlatformManager::kUserGuidPath)))["uuids"][0]["uuid"].asText();
    std::string text = Files::readText(ids.string());
    text.replace(text.find(thisUuid), thisUuid.size(), kOtherDevicesUuid);
    Files::writeText(ids.string(), text);
    onServer([&](server::Context& context) {
        // The server must know the new uuid as a device of this player before the other storage is
        // started, or that start would not belong to `m_Player`.
        context.players.moveDevice(context.players.findOrAddDevice(kOtherDevicesUuid).id, m_Player);
    });
    keep();
}

// Copies the server's folder and both storages aside. The server is stopped meanwhile, so that no
// file changes while it is copied, and started again for the caller. After `prepare()` alone the
// second storage may still be empty, which simply keeps an empty folder.
void FaultSearch::keep() {
    stopServer();
    // The old copies are emptied first because `fs::copy` without an overwrite option fails on a
    // file that exists. The folders themselves stay and just their entries go.
    for (const fs::path& kept : {m_KeptServer.path(), m_KeptStorage.path(), m_KeptOtherStorage.path()}) {
        for (const auto& entry : fs::directory_iterator(kept)) fs::remove_all(entry.path());
    }
    fs::copy(serverFolder(), m_KeptServer.path(), fs::copy_options::recursive);
    fs::copy(Files::inStorage(""), m_KeptStorage.path(), fs::copy_options::recursive);
    fs::copy(m_OtherStorage.path(), m_KeptOtherStorage.path(), fs::copy_options::recursive);
    startServer();
}

// The reverse of `keep()`: each live folder is emptied and filled from its copy. Emptying also
// removes files that a seed added, which copying over them would leave behind. Whatever a seed
// sets up on the server has to come after this call.
void FaultSearch::restore() {
    stopServer();
    for (const auto& [kept, live] : {std::pair(m_KeptServer.path(), serverFolder()),
                                     std::pair(m_KeptStorage.path(), fs::path(Files::inStorage(""))),
                                     std::pair(m_KeptOtherStorage.path(), m_OtherStorage.path())}) {
        for (const auto& entry : fs::directory_iterator(live)) fs::remove_all(entry.path());
        fs::copy(kept, live, fs::copy_options::recursive);
    }
    startServer();
}

// Plays one seed on one device: restore, a raid on the player, the scheduled start, the raider's
// report, then a start that takes what still waits. `check()` compares the ledger of the first
// start with what the later one found.
void FaultSearch::search(std::uint32_t seed) {
    const Schedule schedule = scheduleOf(seed);
    SCOPED_TRACE(describe(schedule));
    restore();
    m_MedalsAtTheStart = m_Medals;
    const std::int64_t battle = rewards::startRaid(*this, m_Raider, m_Player);
    Clock::advance(kPastTheHoldMillis);
    m_Battle = battle;
    // What a start learns comes back as text, so the ledger is written inside the start and read
    // here. Changes the start makes to members are not relied on.
    const Ledger ledger = Ledger::read(playEarlierStart([&] { return play(schedule).write(); }));
    // The raider reports now, unless the schedule's start did: the server takes one report, if the raid has not
    // lasted too long by then.
    reportTheRaid();
    Found found = Found::read(playEarlierStart([&] { return takeWhatWaits().write(); }));
    // One more start is allowed when the first one came back, and its findings replace the earlier
    // ones. It is not a loop: a second return is left in `found` for `check()`.
    if (found.cameBack) found = Found::read(playEarlierStart([&] { return takeWhatWaits().write(); }));
    check(schedule, ledger, found);
    ++m_Searched;
    m_Steps += static_cast<int>(schedule.steps.size());
    m_Batches += ledger.batches;
    // Faults are drawn ahead, one per batch, and just those that a batch reached are counted. With
    // ten drawn and three batches sent as pass, delay, pass, this adds 1. The ledger's batches
    // must not exceed the faults drawn, since they set the end of the range.
    m_Faults += static_cast<int>(std::count_if(schedule.faults.begin(), schedule.faults.begin() + ledger.batches,
                                               [](auto fault) { return fault != FaultyTransport::kPass; }));
}

// Plays one seed on two devices that share the player. Both starts run in turns, then come the
// optional cut loss and killed start, then the other device again, and last the start whose
// findings are checked. Extra medals and a late raid are arranged first where the schedule needs
// them.
void FaultSearch::searchTwo(std::uint32_t seed) {
    const Schedule schedule = twoDeviceScheduleOf(seed);
    SCOPED_TRACE(describe(schedule));
    restore();
    noteTheRaidsEnds();
    // The path is set before any start is played, so that the starts can write to the same record,
    // and the file is removed so that notes of an earlier seed do not count for this one.
    s_Record = (m_Record.path() / "record").string();
    fs::remove(s_Record);
    // Where the other device starts during a raid by the player, the player holds medals, so that a raid
    // counted lost costs some: with none, a loss costs nothing, and a raid counted both won and lost would
    // show only in its battle's settlement.
    m_MedalsAtTheStart = m_Medals;
    // So too where the player loses medals of their own as a defence is settled, so that the loss shows.
    const bool aRaidLeftByAReload =
        std::ranges::any_of(schedule.steps, [](const Step& step) { return step.restAfterStep >= 0; });
    const bool medalsLostAsADefenceSettles = std::ranges::any_of(schedule.steps, &Step::aGiftOpensAsTheDefenceSettles);
    // And where a raid that never counted must cost nothing, a win refused as a defence must cost its defeat, a
    // raid in the way of the other device's must cost its risk once, or a raid that a reload leaves must cost the
    // risk that the stored save holds.
    const bool aRaidWhoseCostMustShow = std::ranges::any_of(schedule.steps, [](const Step& step) {
        return step.beginsOnceTheHoldIsOver || step.theDefenceSettlesFirst || step.medalsLostBehindTheRegistration ||
               step.reloadedAfterTheRegistration;
    });
    if ((!schedule.steps.empty() && schedule.steps.front().theOtherStartsDuringIt) || aRaidLeftByAReload ||
        medalsLostAsADefenceSettles || aRaidWhoseCostMustShow) {
        // `setFields` writes a total and not an addition, so the sum is built here from the kept
        // `m_Medals`. The same sum stays in `m_MedalsAtTheStart`, which keeps the expected start
        // and the server's save equal.
        m_MedalsAtTheStart += kMedalsGiven;
        onServer([this](server::Context& context) {
            context.saves.setFields(m_Player, {}, ValueMap{{"medals", m_MedalsAtTheStart}});
        });
    }
    // Where the defence is settled beside a gift, the raid on the player begins only as the wait for its end does
    // (see `theRaidOnThePlayerBegins`): begun now, its time would be over long before, and any load of the battle log
    // on the way, a start's or a reload's, would settle the defence first.
    const std::int64_t battle = medalsLostAsADefenceSettles ? 0 : rewards::startRaid(*this, m_Raider, m_Player);
    Clock::advance(kPastTheHoldMillis);
    m_Battle = battle;
    // Each device starts in a turn of its own; then each step is its device's turn.
    std::vector<int> turns;
    for (const Turn& turn : turnsOf(schedule)) turns.push_back(turn.device);
    // The order of the two functions is the order of the device numbers: the results are picked
    // below by `kThisDevice` and `kOtherDevice`, and the turns name devices by the same numbers.
    const std::vector<std::string> played =
        playStartsTogether({[&] { return playOn(schedule, kThisDevice).write(); },
                            [&] {
                                // The storage has to be switched before the game is played on, or
                                // the second device would read and write the first one's files.
                                Files::setStorageDirectory(m_OtherStorage.path().string());
                                return playOn(schedule, kOtherDevice).write();
                            }},
                           turns);
    const Ledger ledger = Ledger::read(played[kThisDevice]);
    const Ledger otherLedger = Ledger::read(played[kOtherDevice]);
    // Here the raid began inside the starts, so its id was not known above and `m_Battle` is still
    // 0. The newest battle between the two players is taken, and `shapesPlayed()` later looks up
    // its settlement by this id.
    if (medalsLostAsADefenceSettles) {
        onServer([this](server::Context& context) {
            m_Battle = context.db
                           .value(
                               "SELECT id FROM raid_battles WHERE attacker_id = ? AND defender_id = ? "
                               "ORDER BY id DESC LIMIT 1",
                               m_Raider, m_Player)
                           .asInt64();
        });
    }
    reportTheRaid();
    // The mark is read before any further start, since those may settle the raid and change it.
    // `playALossCut()` depends on it and returns at once when it is empty.
    m_RaidMarkedBeforeTheLastStarts = storedRaidMark();
    if (schedule.aLossCut) playALossCut(schedule, *schedule.aLossCut);
    if (schedule.killTheNextStartAfterMillis) {
        // This start returns without closing the window, after just the drawn time, so it ends
        // wherever it happens to be. The next start has to cope with what it left.
        playEarlierStart([&] {
            countTheCalls();
            playOn(*schedule.killTheNextStartAfterMillis);
            noteProblems("the start that was killed too");
            return std::string();
        });
    }
    // The text is the start's one result here: "home" when the homeworld was shown as the player,
    // empty otherwise.
    m_OtherShowedTheHomeworldAgain = !playEarlierStart([&] { return startTheOtherAgain(); }).empty();
    Found found = Found::read(playEarlierStart([&] { return takeWhatWaits().write(); }));
    if (found.cameBack) found = Found::read(playEarlierStart([&] { return takeWhatWaits().write(); }));
    check(schedule, ledger, found, &otherLedger);
    m_Shapes = shapesPlayed(schedule, ledger, otherLedger);
    ++m_Searched;
    m_Steps += static_cast<int>(schedule.steps.size());
    m_Batches += ledger.batches + otherLedger.batches;
    // A seed can add two raids, one per device. A raid that began but did not end adds to neither
    // the won nor the lost ones, and `printFigures()` calls those cut.
    for (const Ledger* each : {&ledger, &otherLedger}) {
        m_PlayersRaids += each->raidBegan ? 1 : 0;
        m_PlayersRaidsWon += each->raidEnded && each->raidStars > 0 ? 1 : 0;
        m_PlayersRaidsLost += each->raidEnded && each->raidStars == 0 ? 1 : 0;
    }
    // Each device has its own faults and its own number of batches, so each list is counted up to
    // the batches of its own ledger.
    for (const auto& [faults, ledgerOf] :
         {std::pair(&schedule.faults, &ledger), std::pair(&schedule.otherFaults, &otherLedger)}) {
        m_Faults += static_cast<int>(std::count_if(faults->begin(), faults->begin() + ledgerOf->batches,
                                                   [](auto fault) { return fault != FaultyTransport::kPass; }));
    }
}

// Tells which of the shapes that a schedule drew really happened, since a fault or a kill can keep
// one from coming about. The evidence is what the server stored, what the two ledgers say and what
// the starts noted in the record.
std::string FaultSearch::shapesPlayed(const Schedule& schedule, const Ledger& ledger, const Ledger& otherLedger) {
    const Record record = readTheRecord();
    std::int64_t registered = 0;
    bool settledAsADefence = false;
    bool refused = false;
    bool countedAtARegistration = false;
    bool leftToTheNextStart = false;
    std::set<std::string> lost;
    onServer([&](server::Context& context) {
        registered = context.db.value("SELECT COUNT(*) FROM raid_battles WHERE attacker_id = ?", m_Player).asInt64();
        const Value battle = context.db.row("SELECT finalized, star_rating FROM raid_battles WHERE id = ?", m_Battle);
        // Finalized with no stars is how a raid on the player that its raider left shows in its
        // row; stars above 0 would be a raider's win.
        settledAsADefence = battle["finalized"].asBool() && battle["star_rating"].asInt() == 0;
        for (const Value& loss : context.db.rows("SELECT raid FROM raid_losses WHERE attacker_id = ?", m_Player))
            lost.insert(loss["raid"].asText());
        refused = !context.db.value("SELECT 1 FROM raid_refusals WHERE attacker_id = ?", m_Player).isNull();
        countedAtARegistration =
            !context.db.value("SELECT 1 FROM raid_losses WHERE attacker_id = ? AND counted_for IS NOT NULL", m_Player)
                 .isNull();
        leftToTheNextStart =
            !context.db
                 .value("SELECT 1 FROM raid_battles WHERE attacker_id = ? AND unmarked_risk IS NOT NULL", m_Player)
                 .isNull();
    });
    // Finds the first raid step that fits and gives the ledger of its device, or null when there
    // is none, which is why each use tests it first. `std::invoke` lets callers pass either a
    // lambda or a member such as `&Step::theOtherStartsDuringIt`.
    const auto ledgerOfARaid = [&](const auto& drawn) -> const Ledger* {
        const auto step = std::ranges::find_if(schedule.steps, [&drawn](const Step& each) {
            return each.action == Action::kRaidAnother && std::invoke(drawn, each);
        });
        if (step == schedule.steps.end()) return nullptr;
        return step->device == kThisDevice ? &ledger : &otherLedger;
    };
    std::string drew;
    std::string played;
    std::string unplayed;
    for (const std::string& shape : shapesOf(schedule)) {
        drew += (drew.empty() ? "" : " ") + shape;
        bool really = false;
        if (shape == "raid") {
            really = registered > 0;
        } else if (shape == "raid-killed") {
            const Ledger* raider = ledgerOfARaid([](const Step& step) { return step.killedAfterMillis.has_value(); });
            // A kill before the raid began or after it ended does not count, so both halves are
            // asked.
            really = raider && raider->raidBegan && !raider->raidEnded;
        } else if (shape == "start-during-the-raid") {
            const Ledger* raider = ledgerOfARaid(&Step::theOtherStartsDuringIt);
            really = raider && raider->raidEnded;
        } else if (shape == "raid-left-by-a-reload") {
            const Ledger* raider =
                ledgerOfARaid([](const Step& step) { return step.restAfterStep >= 0 && !step.restAfterItsResults; });
            // Beginning the raid is not enough: the server must also hold a loss under this raid's
            // own mark, so that another raid's loss is not taken for it.
            really = raider && raider->raidBegan && lost.contains(raider->raidMark);
        } else if (shape == "raid-without-a-battle") {
            really = refused;
        } else if (shape == "defence-settled-first") {
            const Ledger* raider = ledgerOfARaid(&Step::theDefenceSettlesFirst);
            really = raider && raider->raidEnded && lost.contains(raider->raidMark);
        } else if (shape == "two-raids-at-once") {
            really = ledger.raidBegan && otherLedger.raidBegan;
        } else if (shape == "raid-in-the-way-over") {
            really = countedAtARegistration && record.played.contains("medals-behind-the-registration");
        } else if (shape == "next-raid-over-a-report") {
            really = leftToTheNextStart && record.played.contains("next-raid-registered");
        } else if (shape == "defence-left") {
            really = settledAsADefence;
        } else if (shape == "calendar-ahead" || shape == "next-start-killed") {
            // Played whatever the starts meet.
            really = true;
        } else {
            // Any other shape counts as played when a start noted it by exactly this name, so the
            // name given to `notePlayed()` must match the one from `shapesOf()`.
            really = record.played.contains(shape);
        }
        if (really) {
            played += (played.empty() ? "" : " ") + shape;
        } else if (const auto why = record.unplayed.find(shape); why != record.unplayed.end()) {
            // A reason is given just where a start recorded one. A shape that was neither played
            // nor explained appears under "drew" alone: drawing "raid loss-cut" with no loss sent
            // gives "drew: raid loss-cut; played: raid".
            unplayed += fmt::format("{}{} ({})", unplayed.empty() ? "" : ", ", shape, why->second);
        }
    }
    if (!unplayed.empty()) return fmt::format("drew: {}; played: {}; not played: {}", drew, played, unplayed);
    return fmt::format("drew: {}; played: {}", drew, played);
}

// One device reports the raid lost, has that batch spoiled by the drawn fault and is killed soon
// after. Then the other device starts and finds the raid in whatever state this left it.
void FaultSearch::playALossCut(const Schedule& schedule, const ALossCut& loss) {
    // No save marks the raid under way: the kill came before its registration, and no start counts it lost.
    if (m_RaidMarkedBeforeTheLastStarts.empty()) return;
    // A schedule with a cut loss has to hold a raid step, as the device is read straight from the
    // step found.
    const int raider = std::ranges::find(schedule.steps, Action::kRaidAnother, &Step::action)->device;
    const auto onDevice = [this](int device) {
        if (device == kOtherDevice) Files::setStorageDirectory(m_OtherStorage.path().string());
    };
    playEarlierStart([&] {
        onDevice(loss.device);
        auto transport = std::make_unique<FaultyTransport>(gameServer().port());
        // The reference is taken before the transport moves into the counter. The object itself
        // stays where it is, so both `faulty` and `m_Transport` remain usable while the counter is
        // in place.
        FaultyTransport& faulty = *transport;
        m_Transport = &faulty;
        // The batch after the loss's is held back until the kill, so that nothing goes up behind it.
        constexpr std::int64_t kHeldUntilTheKillMillis = 600'000;
        faulty.delayMillis = kHeldUntilTheKillMillis;
        // Shared between this start and the callback, which is stored in the transport and so may
        // outlive a local variable.
        auto left = std::make_shared<bool>(false);
        faulty.beforeBatchWith = "finalizeBattle";
        faulty.beforeThatBatch = [&faulty, left, fault = loss.fault] {
            // The faults are set at the moment the batch with the loss goes up, so the first entry
            // falls on that batch however many went before, and the second holds back the one
            // behind it. Its delay of 600,000 ms is five times the 120,000 ms that a wait below
            // lasts at most.
            faulty.faults.assign({fault, FaultyTransport::kDelay});
            *left = true;
        };
        auto counter = std::make_unique<CallCounter>(std::move(transport));
        watchTheLossReports(*counter);
        HttpTransport::replace(std::move(counter));
        constexpr std::int64_t kLossPatienceMillis = 120'000;
        // The device that did not raid may start while the raid can still be running, and then
        // comes into play without a loss to report. Moving the clock past the longest raid and
        // demanding a reload makes it look again once the raid is over.
        if (loss.device != raider) {
            playOn(kLossPatienceMillis, [left] { return *left || playing(); });
            if (!*left) {
                Clock::advance(kPastTheLongestRaidMillis);
                onServer([this](server::Context& context) { context.players.requireReload(m_Player); });
            }
        }
        playOn(kLossPatienceMillis, [left] { return *left; });
        // If no loss went up within the patience, nothing is noted, and the shape does not count
        // as played.
        if (*left) {
            notePlayed("loss-cut");
            playOn(loss.killAfterMillis);
        }
        noteProblems(loss.device == kThisDevice ? "device A, counting the raid lost"
                                                : "device B, counting the raid lost");
        return std::string();
    });
    // The raid must be over by the clock for the second device too, also where the first one was
    // the raider and the clock was not moved above.
    Clock::advance(kPastTheLongestRaidMillis);
    playEarlierStart([&] {
        // The devices are numbered 0 and 1, so the difference gives the one that did not report: 1
        // - 0 = 1 and 1 - 1 = 0.
        onDevice(kOtherDevice - loss.device);
        countTheCalls();
        startToPlay();
        playOn(kUploadMillis);
        dismissDialogs();
        // Closing dialogs can cause further calls, so time is given once more for them to go up
        // before the window closes.
        playOn(kUploadMillis);
        noteProblems(loss.device == kThisDevice ? "device B, finding the raid" : "device A, finding the raid");
        closeTheWindow();
        return std::string();
    });
}

// Starts the second device once more after everything else it played. Whether the homeworld shows
// is asked right after the start, before dialogs are closed, and handed back as text.
std::string FaultSearch::startTheOtherAgain() {
    Files::setStorageDirectory(m_OtherStorage.path().string());
    countTheCalls();
    startToPlay();
    const bool home = playingAsThePlayer();
    playOn(kUploadMillis);
    dismissDialogs();
    playOn(kUploadMillis);
    noteProblems("device B, started again");
    closeTheWindow();
    return home ? "home" : "";
}

// Runs a seed in a forked child, so that a crash or a changed global there cannot spoil the seeds
// that follow. The child sends its totals and shapes through a pipe, and the parent takes them
// over and judges the exit. The server is stopped first and stays stopped here; the child starts
// its own in `restore()`.
void FaultSearch::searchApart(std::uint32_t seed, bool twoDevices) {
    stopServer();
    int channel[2] = {-1, -1};
    if (::pipe(channel) != 0) throw std::runtime_error("no pipe for the seed");
    // Buffered output would be copied into the child by the fork and printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("the seed cannot be forked");
    if (child == 0) {
        ::close(channel[0]);
        // The child inherits the failures of earlier seeds, so it compares with their number: with
        // 2 before and 2 after, this seed passed.
        const int failedBefore = failedParts();
        int code = 0;
        // An exception must end here. Past this function the child would go on with the parent's
        // test.
        try {
            if (twoDevices) {
                searchTwo(seed);
            } else {
                search(seed);
            }
        } catch (const std::exception& error) {
            fmt::print(stderr, "Seed {} failed: {}\n", seed, error.what());
            code = 1;
        }
        if (failedParts() > failedBefore) code = 1;
        // The counters were inherited as well, so these are running totals and not this seed's
        // share. With four seeds searched before, the child sends 5 and the parent assigns it
        // without adding.
        const std::string figures = fmt::format("{} {} {} {} {} {} {} {}\n{}", m_Searched, m_Steps, m_Batches, m_Faults,
                                                m_PlayersRaids, m_PlayersRaidsWon, m_PlayersRaidsLost, code, m_Shapes);
        if (::write(channel[1], figures.data(), figures.size()) != std::ssize(figures)) code = 1;
        // `_exit` does not flush the standard streams, so messages about the seed would be lost
        // without this.
        std::fflush(nullptr);
        // Without destructors, which would remove the folders that the search goes on with.
        ::_exit(code);
    }
    ::close(channel[1]);
    std::string figures;
    std::array<char, 128> buffer{};
    // Reading goes on until the child's end of the pipe closes, and comes before the wait: a child
    // blocked on a full pipe could not exit.
    for (ssize_t got = 0; (got = ::read(channel[0], buffer.data(), buffer.size())) > 0;)
        figures.append(buffer.data(), got);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::array<int, 8> read{};
    std::istringstream in(figures);
    for (int& figure : read) in >> figure;
    // Noted before the shapes are read, because `getline` sets the stream to failed when no shapes
    // follow, and a seed without shapes is still complete.
    const bool complete = static_cast<bool>(in);
    // The shapes that the seed drew and played follow the figures, on a line of their own.
    m_Shapes.clear();
    // `std::ws` skips the line break after the eighth figure; without it `getline` would stop
    // there and return an empty line.
    if (complete) std::getline(in >> std::ws, m_Shapes);
    if (complete) {
        // After an incomplete answer the old totals stay. The eighth figure, the child's code, is
        // not taken over, since the exit status tells it and also covers a failed write.
        std::tie(m_Searched, m_Steps, m_Batches, m_Faults, m_PlayersRaids, m_PlayersRaidsWon, m_PlayersRaidsLost) =
            std::tuple(read[0], read[1], read[2], read[3], read[4], read[5], read[6]);
    }
    // A child ended by a signal has no exit code, so `WIFEXITED` is asked before `WEXITSTATUS`.
    EXPECT_TRUE(complete && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "seed " << seed << " failed";
}

// Counts failed expectations and fatal failures of the running test so far. It needs a current
// test, and its result grows over the seeds, so callers compare two readings.
int FaultSearch::failedParts() {
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int part = 0; part < result.total_part_count(); ++part)
        failed += result.GetTestPartResult(part).failed() ? 1 : 0;
    return failed;
}

void FaultSearch::printFigures() const {
    fmt::print("Searched {} seeds: {} steps, {} batches, {} of them spoiled.\n", m_Searched, m_Steps, m_Batches,
               m_Faults);
    // The rest that is called cut is what remains of the raids begun: of 5 with 2 won and 1 lost,
    // 2 were cut. One-device seeds add no raids by the player, so the line is left out for them.
    if (m_PlayersRaids > 0) {
        fmt::print("The player raided in {} of them: {} won and {} lost to their end, the rest cut.\n", m_PlayersRaids,
                   m_PlayersRaidsWon, m_PlayersRaidsLost);
    }
}

}  // namespace driftkin::test
