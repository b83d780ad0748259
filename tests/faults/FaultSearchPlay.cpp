// The starts of a schedule: the player's actions on each device, the faults and the kills, what waits for the next
// start, and what the starts saw.

#include "faults/FaultSearch.h"
#include "server/raids/RaidRules.h"

namespace driftkin::test {
namespace {

/// The call that registers a battle.
constexpr char kInitBattle[] = "initBattle";

/// The raid and the device's mark of each report of a raid's loss that the calls hold.
void lossReportsIn(const Value& value, std::vector<std::pair<std::string, std::string>>& reports) {
    if (value.isList()) {
        for (const Value& each : value.list()) lossReportsIn(each, reports);
    } else if (value.isMap()) {
        if (value.has("device") && value.has("raid") && value["raid"].isText() && value["device"].isText())
            reports.emplace_back(value["raid"].asText(), value["device"].asText());
        for (const auto& [key, each] : value.map()) lossReportsIn(each, reports);
    }
}

/// The raid that each registration of a raid among the calls names.
void registrationsIn(const Value& value, std::vector<std::string>& raids) {
    if (value.isList()) {
        for (const Value& each : value.list()) registrationsIn(each, raids);
    } else if (value.isMap()) {
        if (value.has("attackerId") && value.has("defenderId") && value["raid"].isText())
            raids.push_back(value["raid"].asText());
        for (const auto& [key, each] : value.map()) registrationsIn(each, raids);
    }
}

}  // namespace

Ledger FaultSearch::play(const Schedule& schedule) {
    Ledger ledger;
    startToPlay();
    auto transport = std::make_unique<FaultyTransport>(gameServer().port());
    transport->faults.assign(schedule.faults.begin(), schedule.faults.end());
    FaultyTransport& faulty = *transport;
    m_Transport = &faulty;
    auto counter = std::make_unique<CallCounter>(std::move(transport));
    m_Calls = counter.get();
    HttpTransport::replace(std::move(counter));
    for (const Step& step : schedule.steps) {
        act(step, ledger);
        playOn(step.pauseMillis);
    }
    if (endsInAnError(schedule)) {
        // The program has ended on its own.
    } else if (killedJustAfterARefusal(schedule)) {
        const int refusals = SaveDataManager::refusedUploads();
        playOn(kLongestWaitForARefusalMillis, [refusals] { return SaveDataManager::refusedUploads() != refusals; });
        playOn(*schedule.killAfterMillis / 10);
    } else if (schedule.killAfterMillis) {
        playOn(*schedule.killAfterMillis);
    } else {
        // The player closes the window once the game has its answers: a game that is quit waits only a few
        // seconds for the last one.
        ledger.batches = kScheduledBatches - static_cast<int>(faulty.faults.size());
        faulty.faults.clear();
        playOnUntil("the answers", &TransactionManager::isIdle);
        closeTheWindow();
    }
    if (ledger.batches == 0) ledger.batches = kScheduledBatches - static_cast<int>(faulty.faults.size());
    noteProblems("the schedule's start");
    return ledger;
}

Ledger FaultSearch::playOn(const Schedule& schedule, int device) {
    Ledger ledger;
    // A device whose session the other has just made stale opens a gift only once it is back: it waits for the
    // verdict, so that the other device meets the gift open.
    m_AwaitVerdicts = true;
    if (schedule.skewedDevice == device) s_CalendarAheadMillis = schedule.skewMillis;
    if (!nextTurn()) return ledger;
    // The faults begin with the start, which must recover from them.
    auto transport = std::make_unique<FaultyTransport>(gameServer().port());
    const auto& faults = device == kThisDevice ? schedule.faults : schedule.otherFaults;
    const auto& sessionFaults = device == kThisDevice ? schedule.sessionFaults : schedule.otherSessionFaults;
    transport->faults.assign(faults.begin(), faults.end());
    transport->sessionFaults.assign(sessionFaults.begin(), sessionFaults.end());
    FaultyTransport& faulty = *transport;
    m_Transport = &faulty;
    auto counter = std::make_unique<CallCounter>(std::move(transport));
    m_Calls = counter.get();
    watchTheLossReports(*counter);
    HttpTransport::replace(std::move(counter));
    startToPlay();
    const std::vector<Turn> turns = turnsOf(schedule);
    m_KilledDuringTheMove = false;
    while (const std::optional<int> turn = nextTurn()) {
        // The rest of a step comes here only when the step ended before its battle began.
        if (turns.at(*turn).rest) continue;
        const Step& step = schedule.steps.at(turns.at(*turn).step);
        if (Application::current().exitCode() || m_KilledDuringTheMove) {
            // The device's steps end with it; the next raid over the report of one never taken is given up.
            if (step.uploadsRefusedFromTheReport) {
                for (const char* shape : {"next-raid-over-a-report", "next-raid-reloaded"})
                    noteUnplayed(shape, "the device had ended before the first raid's step");
            }
            continue;
        }
        comeBack();
        if (step.rewardsFault != FaultyTransport::kPass) faulty.rewardsFault = step.rewardsFault;
        for (std::size_t batch = 0; batch < step.nextFaults.size() && batch < faulty.faults.size(); ++batch)
            faulty.faults[batch] = step.nextFaults[batch];
        for (std::size_t request = 0; request < step.nextSessionFaults.size() && request < faulty.sessionFaults.size();
             ++request)
            faulty.sessionFaults[request] = step.nextSessionFaults[request];
        if (theRaidOnThePlayerBegins(schedule, turns.at(*turn).step))
            m_Battle = rewards::startRaid(*this, m_Raider, m_Player);
        act(step, ledger);
        if (step.rewardsFault != FaultyTransport::kPass && faulty.rewardsFault == FaultyTransport::kPass)
            notePlayed("reward-raced");
        if (m_KilledDuringTheMove) continue;
        playOn(step.pauseMillis);
    }
    const std::optional<std::int64_t> kill =
        device == kThisDevice ? schedule.killAfterMillis : schedule.otherKillAfterMillis;
    const bool ended = Application::current().exitCode().has_value() || m_KilledDuringTheMove;
    if (ended) {
        // The program has ended on its own.
    } else if (kill) {
        playOn(*kill);
    } else {
        ledger.batches = kScheduledBatches - static_cast<int>(faulty.faults.size());
        faulty.faults.clear();
        playOnUntil("the answers", &TransactionManager::isIdle);
        closeTheWindow();
    }
    if (ledger.batches == 0) ledger.batches = kScheduledBatches - static_cast<int>(faulty.faults.size());
    noteProblems(device == kThisDevice ? "device A" : "device B");
    return ledger;
}

void FaultSearch::comeBack() {
    if (!playingAsThePlayer()) return;
    TransactionManager::queue("getGiftsForPlayerId", [](const Value&) {}, Player::player->playerID);
    playOn(kComeBackPatienceMillis, [this] { return TransactionManager::isIdle() && playingAsThePlayer(); });
}

void FaultSearch::act(const Step& step, Ledger& ledger) {
    switch (step.action) {
        case Action::kOpenFromTheInbox: {
            auto answered = std::make_shared<bool>(false);
            GiftManager::getGiftsToClaim([answered](const std::vector<Ref<GiftVO>>& gifts) {
                *answered = gifts.empty();
                if (!gifts.empty())
                    GiftManager::giveThisGift(*gifts.front(), [answered](const std::string&) { *answered = true; });
            });
            if (m_AwaitVerdicts) playOn(kVerdictPatienceMillis, [answered] { return *answered; });
            return;
        }
        case Action::kOpenFromTheFriendsList:
            // The list shows what the start fetched until its own fetch answers, and drops a gift once opened.
            if (!GiftInbox::s_GiftsToGive.empty()) {
                const Ref<GiftVO> gift = GiftInbox::s_GiftsToGive.front();
                auto answered = std::make_shared<bool>(false);
                GiftManager::giveThisGift(*gift, [gift, answered](const std::string&) {
                    std::erase(GiftInbox::s_GiftsToGive, gift);
                    *answered = true;
                });
                if (m_AwaitVerdicts) playOn(kVerdictPatienceMillis, [answered] { return *answered; });
            }
            return;
        case Action::kCollect:
            if (const auto dialog = rewards::tournamentRewardOffered())
                tap(*dialog, TournamentRewardDialog::kCollectButton);
            return;
        case Action::kClaim:
            if (DialogManager::hasDialog() && !rewards::tournamentRewardOffered()) DialogManager::onAndroidBackButton();
            if (playingAsThePlayer()) {
                AllianceManager::refreshPlayerAlliance();
                Player::refreshAdminActions();
            }
            return;
        case Action::kEnterTheCode:
            if (playingAsThePlayer()) ReferralManager::addReferral(m_Code, [](std::int64_t, const std::string&) {});
            return;
        case Action::kFindLunar: return own(ledger, [&] { changeLunar(step.amount, "found on the ground"); });
        case Action::kSpendLunar: return own(ledger, [&] { changeLunar(-step.amount, "spent"); });
        case Action::kSpendStargems:
            return own(ledger, [&] {
                if (stargems() >= step.amount)
                    Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY2, -step.amount, "speed up");
            });
        case Action::kBuyLunar:
            return own(ledger, [&] {
                StoreManager::buyRemainingLunarFromStargems(kLunarBought * step.amount,
                                                            *StoreManager::getBuyLunarItem());
            });
        case Action::kUpload: playOn(SaveDataManager::kSaveInterval + kFrameMillis); return;
        case Action::kWait: playOn(step.amount * kLongestWaitMillis / kMostOwnChange); return;
        case Action::kRaid: {
            m_QuietBeforeTheReport = step.theGamesQuietBeforeTheReport;
            // The gift to open around the report, from the inbox as it stands before it.
            const bool opensAGift = step.aGiftOpensOnTheWay || step.aGiftsAnswerLostAsTheRaidLands;
            const std::vector<Ref<GiftVO>> gifts =
                opensAGift && playingAsThePlayer() ? waitingGifts() : std::vector<Ref<GiftVO>>();
            if (step.aGiftsAnswerLostAsTheRaidLands && !gifts.empty()) {
                // The server runs the gift's check and the raid lands; the answer is lost, and the game's resend
                // carries a wrong check value, so that the game resumes its session with the check still on its
                // way. The resume finds the save changed, and the check goes again, to be answered as it was,
                // while the game still holds the figures from before the raid.
                auto reported = std::make_shared<bool>(false);
                // The batches of the resumed session pass, until the reload has loaded the changed save.
                constexpr int kBatchesOfTheReload = 4;
                m_Transport->faults.insert(m_Transport->faults.begin(), kBatchesOfTheReload, FaultyTransport::kPass);
                m_Transport->faults.push_front(FaultyTransport::kWrongCheckValue);
                m_Transport->faults.push_front(FaultyTransport::kDropReply);
                m_Transport->afterServerRan = [this, reported] {
                    if (std::exchange(*reported, true)) return;
                    reportTheRaid();
                    notePlayed("gift-answer-lost-as-raided");
                };
                GiftManager::giveThisGift(*gifts.front(), [](const std::string&) {});
                playOn(kVerdictPatienceMillis, [reported] { return *reported; });
                m_Transport->afterServerRan = nullptr;
                if (!*reported) reportTheRaid();
                playOn(kComeBackPatienceMillis,
                       [] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError && playing(); });
                return;
            }
            reportTheRaid();
            if (!gifts.empty()) GiftManager::giveThisGift(*gifts.front(), [](const std::string&) {});
            if (step.findsLunarJustAfter) own(ledger, [&] { changeLunar(step.amount, "found on the ground"); });
            return;
        }
        case Action::kForcedReload:
            if (step.aGiftOpensAsTheDefenceSettles) return settleBesideAGift(step, ledger);
            onServer([this](server::Context& context) { context.players.requireReload(m_Player); });
            return;
        case Action::kMove:
            if (theServerChangesTheSaveAsTheMoveLeaves(step)) {
                m_Transport->beforeBatchWith = kMovesTheDevice;
                m_Transport->beforeThatBatch = [this] {
                    onServer([this](server::Context& context) { context.players.requireReload(m_Player); });
                };
            }
            signInTo(kOtherAccount, kOtherProof);
            if (step.killedAfterMillis) {
                // Killed while the move is under way: the start ends here, as a kill ends it.
                playOn(*step.killedAfterMillis);
                if (!playingAs(m_Other)) notePlayed("move-killed");
                m_KilledDuringTheMove = true;
                return;
            }
            playOnUntil("the other save", [this] { return playingAs(m_Other); });
            // The other save's start shows its notices, which the player reads first.
            playOn(2000);
            dismissDialogs();
            signInTo(m_AccountId, m_AccountProof);
            playOnUntil("the save of the player", [this] { return playingAsThePlayer(); });
            m_Transport->beforeThatBatch = nullptr;
            return;
        case Action::kLogInElsewhere: logInElsewhere(); return;
        case Action::kRaidAnother:
            raidTheRaider(step, ledger);
            // Where the defence settles first the device is killed after the step, however the raid went, as the
            // check takes it to be.
            if (step.theDefenceSettlesFirst) m_KilledDuringTheMove = true;
            return;
        case Action::kReloadToItsLastRound: {
            if (!playingAsThePlayer()) return;
            // The gift to open on the way, from the inbox as it stands before the reload.
            auto gifts = std::make_shared<std::vector<Ref<GiftVO>>>();
            if (step.aGiftOpensOnTheWay) {
                *gifts = waitingGifts();
                if (!playingAsThePlayer()) return;
            }
            // Opened once the third load of the reload has left, so that its verdict comes with the fourth.
            constexpr int kGiftOpensAfterLoads = 3;
            const long loadsDue = m_Calls->count(saveFormat::kLoadMain) + kGiftOpensAfterLoads;
            const auto openTheGiftWhenDue = [this, gifts, loadsDue] {
                if (gifts->empty() || m_Calls->count(saveFormat::kLoadMain) < loadsDue) return;
                GiftManager::giveThisGift(*gifts->front(), [](const std::string&) {});
                notePlayed("gift-at-the-last-round");
                gifts->clear();
            };
            TransactionManager::addPreTransactionCallback(&touchTheSave);
            GameLoader::forceReload();
            playOn(kUploadMillis, [&openTheGiftWhenDue] {
                openTheGiftWhenDue();
                return !playing();
            });
            playOn(kComeBackPatienceMillis, [&openTheGiftWhenDue] {
                openTheGiftWhenDue();
                return GameLoader::errorFlags() == GameLoader::kFlagsNoError && playing();
            });
            TransactionManager::removePreTransactionCallback(&touchTheSave);
            return;
        }
        case Action::kUncaughtError: {
            RunLoop::post([] { throw std::invalid_argument("a party without a slot for each of its beasts"); });
            Application& application = Application::current();
            playOnUntil("the end of the program", [&application] { return application.exitCode().has_value(); });
            return;
        }
    }
}

void FaultSearch::raidTheRaider(const Step& step, Ledger& ledger) {
    // A next raid over a report, or the first raid under it, that the play gives up notes why, for the shapes that
    // the two carry. The first raid's step does not know whether the next is reloaded; a note of a shape that the
    // schedule did not draw shows nowhere.
    const bool aRaidUnderTheNext = step.uploadsRefusedFromTheReport || step.overAReportStillToBeStored;
    const char* const thisRaid = step.overAReportStillToBeStored ? "the next raid" : "the first raid";
    const auto noteTheNextRaidUnplayed = [&step, aRaidUnderTheNext](const std::string& why) {
        if (!aRaidUnderTheNext) return;
        noteUnplayed("next-raid-over-a-report", why);
        if (step.reloadedAfterTheRegistration || step.uploadsRefusedFromTheReport)
            noteUnplayed("next-raid-reloaded", why);
        if (step.defendersMedalsMoved != 0) noteUnplayed("defenders-medals-moved", why);
    };
    // Given up, the next raid leaves the refusals drawn for it no end: the device's batches get the faults that the
    // schedule drew for them again, and the wish for the report's batch, should it still wait, is withdrawn.
    const auto giveUpTheNextRaid = [this, aRaidUnderTheNext, noteTheNextRaidUnplayed](const std::string& why) {
        if (!aRaidUnderTheNext) return;
        std::string ended;
        if (m_RefusalsWaitForTheReport) {
            m_RefusalsWaitForTheReport = false;
            if (m_Transport->beforeBatchWith == "finalizeBattle") {
                m_Transport->beforeBatchWith.clear();
                m_Transport->beforeThatBatch = nullptr;
            }
            ended = ", the refusals drawn from the first raid's report withdrawn";
        } else if (m_FaultsBeforeTheRefusals) {
            std::deque<FaultyTransport::Fault> drawn = *std::exchange(m_FaultsBeforeTheRefusals, std::nullopt);
            const std::size_t since =
                kScheduledBatches - std::min<std::size_t>(kScheduledBatches, m_Transport->faults.size());
            drawn.erase(drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(std::min(since, drawn.size())));
            m_Transport->faults = std::move(drawn);
            ended = ", the refusals from the first raid's report ended there";
        }
        noteTheNextRaidUnplayed(why + ended);
    };
    // A player who means to raid waits for the game to be back from a reload.
    playOn(kComeBackPatienceMillis, [this] { return playingAsThePlayer(); });
    const Ref<Game> game = Game::getInstance();
    if (!playingAsThePlayer() || !game || game->m_Battle) {
        giveUpTheNextRaid(fmt::format("{}'s device was not in play as its step began", thisRaid));
        return;
    }
    // The next raid begins over the first one's report still to be stored: the player waits until that report has
    // left, and every upload from then on is refused, as the first raid's step drew. Begun before, the next raid's
    // own wish for its registration's batch (the defender's medals moved) would take the transport's one slot, the
    // report would go up unrefused, and the refusals would begin only with a later batch that holds the report, such
    // as the first round of a reload that the schedule has every batch pass for. A report that never leaves leaves
    // no raid to begin over it. The wait is as long as a load's, which outlasts three batches in a row left without
    // an answer ahead of the report (each costs the watchdog's 50 seconds and the pause after it).
    if (step.overAReportStillToBeStored && m_RefusalsWaitForTheReport) {
        playOn(kLoadPatienceMillis, [this] { return !m_RefusalsWaitForTheReport; });
        if (m_RefusalsWaitForTheReport) {
            giveUpTheNextRaid(ledger.raidEnded ? fmt::format("the first raid's report had not left after {} s",
                                                             kLoadPatienceMillis / 1000)
                                               : std::string("the first raid's results never came"));
            return;
        }
        playOn(kComeBackPatienceMillis, [this] { return playingAsThePlayer(); });
        if (!playingAsThePlayer() || game->m_Battle) {
            giveUpTheNextRaid("the device was not back in play once the first raid's report left");
            return;
        }
    }
    // The raider's homeworld holds lunar to take, given as the step begins, so that every seed keeps its
    // starting save; so does a second homeworld, made as the step begins for the same reason.
    const std::int64_t defender = step.onASecondHomeworld ? addPlayer("Second raider") : m_Raider;
    onServer([this, defender](server::Context& context) {
        context.saves.setFields(defender, {}, ValueMap{{"currency", kRaidersLunar}});
        context.db.run("INSERT OR REPLACE INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)",
                       defender, m_Player, context.now);
    });
    const auto spoilTheReport = [this, fault = step.reportFault] {
        if (fault == FaultyTransport::kPass) return;
        m_Transport->beforeBatchWith = "finalizeBattle";
        m_Transport->beforeThatBatch = [this, fault] {
            if (!m_Transport->faults.empty()) m_Transport->faults.front() = fault;
        };
    };
    if (step.uploadsRefusedFromTheReport) {
        // From the report's batch on, until the device is killed in its next raid.
        m_RefusalsWaitForTheReport = true;
        refuseEveryUploadFromTheReport(ledger);
    } else if (step.registrationFault != FaultyTransport::kPass) {
        m_Transport->beforeBatchWith = kInitBattle;
        m_Transport->beforeThatBatch = [this, fault = step.registrationFault, spoilTheReport] {
            if (!m_Transport->faults.empty()) m_Transport->faults.front() = fault;
            spoilTheReport();
        };
    } else {
        spoilTheReport();
    }
    // The connection goes as the report leaves: none of the device's batches reach the server from then on, until
    // the raider's game has settled the raid. The faults that the schedule drew for them are kept for a raid that
    // the defence does not settle.
    auto keptFaults = std::make_shared<std::deque<FaultyTransport::Fault>>();
    if (step.theDefenceSettlesFirst) {
        m_Transport->beforeBatchWith = "finalizeBattle";
        m_Transport->beforeThatBatch = [this, keptFaults] {
            *keptFaults = m_Transport->faults;
            m_Transport->faults.assign(kScheduledBatches, FaultyTransport::kDropRequest);
        };
    }
    // Out of the homeworld's play while the battle runs, on the player's save all the same.
    const auto onThePlayersSave = [this] { return Player::player && Player::player->playerID == m_Player; };
    // The player looks at the homeworld for longer than the server holds it for them before beginning the raid.
    if (step.beginsOnceTheHoldIsOver) {
        playOn(kPastTheHoldMillis);
        if (!playingAsThePlayer() || game->m_Battle) return;
        // The registration and the upload that marks the raid in the stored save go up as they are.
        constexpr std::size_t kBatchesOfTheMark = 4;
        for (std::size_t batch = 0; batch < kBatchesOfTheMark && batch < m_Transport->faults.size(); ++batch)
            m_Transport->faults[batch] = FaultyTransport::kPass;
    }
    std::function<void()> withdrawTheMedalsMove;
    if (step.defendersMedalsMoved != 0)
        withdrawTheMedalsMove = moveTheDefendersMedalsAsTheRegistrationLeaves(defender, step.defendersMedalsMoved);
    const long registrationsBefore = m_Calls->count(kInitBattle);
    if (step.medalsLostBehindTheRegistration) {
        // The homeworld's load, the registration and the uploads after it go up as they are.
        constexpr std::size_t kBatchesAroundTheRegistration = 6;
        for (std::size_t batch = 0; batch < kBatchesAroundTheRegistration && batch < m_Transport->faults.size();
             ++batch)
            m_Transport->faults[batch] = FaultyTransport::kPass;
        s_MedalsBehindTheRegistration = {
            .ledger = &ledger, .medals = step.amount, .calls = m_Calls, .registrationsBefore = registrationsBefore};
        TransactionManager::addPreTransactionCallback(&loseMedalsBehindTheRegistration);
    }
    PvpManager::battlePlayer(defender);
    // The battle begins once the homeworld has loaded, which faults may hold back a long time; the player waits
    // for it, so that it does not begin unseen in a later step.
    playOn(kLoadPatienceMillis, [&] { return game->m_Battle != nullptr || !onThePlayersSave(); });
    if (!game->m_Battle || !onThePlayersSave()) {
        // A raid that never began leaves no wish of the medals' move behind for a later batch.
        if (withdrawTheMedalsMove) withdrawTheMedalsMove();
        giveUpTheNextRaid(fmt::format("{}'s battle never began", thisRaid));
        return;
    }
    // What the win brings at random (an egg, runes, currency) is not what the search counts.
    game->m_RandomRewardForBattle = nullptr;
    game->setBattleStyle(Player::kBattleStyleAuto);
    const std::string mark = PvpManager::raidOfMark(Player::player->m_PlayerSaveData->getPvpBattleDevice(),
                                                    Player::player->m_PlayerSaveData->getPvpBattleSts());
    // The device's second raid, which the ledger keeps beside the first; where the first never began, it is the
    // device's one raid.
    const bool aSecondRaid = step.overAReportStillToBeStored && ledger.raidBegan;
    if (aSecondRaid) {
        ledger.nextRaidMark = mark;
        ledger.nextRaidRisk = Player::player->m_PlayerSaveData->getPvpMedalRisk();
    } else {
        ledger.raidBegan = true;
        ledger.raidRisk = Player::player->m_PlayerSaveData->getPvpMedalRisk();
        ledger.raidMark = mark;
    }
    // The figures as they stood just before the results came: while the battle runs, the other device's changes
    // and this one's rewards may still reach them, by a reload among others.
    struct Figures {
        int lunar = 0;
        int stargems = 0;
        int medals = 0;
        int level = 0;
    } before;
    const auto takeFigures = [&] {
        before = {.lunar = lunar(),
                  .stargems = stargems(),
                  .medals = Player::player->getMedals(),
                  .level = Player::player->level()};
    };
    takeFigures();
    const auto untilTheResults = [&] {
        if (resultsGranted() || !game->m_Battle || !onThePlayersSave()) return true;
        takeFigures();
        return false;
    };
    const Ref<Player> raider = game->m_BattlePlayer;
    if (step.medalsLostBehindTheRegistration || step.overAReportStillToBeStored) {
        // The registration's answer comes before the kill that the step may draw.
        const auto answered = [&] {
            return game->m_BattleId > 0 ||
                   (m_Calls->count(kInitBattle) > registrationsBefore && TransactionManager::isIdle());
        };
        constexpr std::int64_t kAnswerPatienceMillis = 120'000;
        playOn(kAnswerPatienceMillis, [&] { return untilTheResults() || answered(); });
        TransactionManager::removePreTransactionCallback(&loseMedalsBehindTheRegistration);
        // Answered, the record notes it: with no battle for it on the server, it was refused for the raid in its way.
        if (answered() && step.medalsLostBehindTheRegistration) {
            appendToTheRecord(s_Record,
                              fmt::format("answered {} {} {}", thisDevice(), ledger.raidMark, game->m_BattleId));
            if (s_MedalsBehindTheRegistration.lost) notePlayed("medals-behind-the-registration");
        }
        if (answered() && step.overAReportStillToBeStored && game->m_BattleId > 0) notePlayed("next-raid-registered");
        if (step.reloadedAfterTheRegistration && answered() && !ledger.raidEnded) {
            // The first raid's results never came on the device, so its run holds no report to keep: killed, as
            // where no reload is drawn.
            noteUnplayed("next-raid-reloaded", "the first raid's results never came on the device: killed instead");
            m_KilledDuringTheMove = true;
            return;
        }
        if (step.reloadedAfterTheRegistration && answered()) {
            // The batches pass from here on; the server makes the session stale, and the device's next call finds
            // it so and loads the save again, which leaves the battle, before anything else of its is stored.
            m_Transport->faults.assign(kScheduledBatches, FaultyTransport::kPass);
            onServer([this](server::Context& context) { context.players.requireReload(m_Player); });
            playOn(kComeBackPatienceMillis, [&] { return !game->m_Battle && playingAsThePlayer(); });
            if (!game->m_Battle) notePlayed("next-raid-reloaded");
            playOn(kComeBackPatienceMillis,
                   [] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError && playing(); });
            return;
        }
    }
    if (step.restAfterStep >= 0 && !step.restAfterItsResults) {
        // A few seconds into the battle, the other device takes its turns; back, the device learns whether its
        // session went stale meanwhile, as the battle goes on.
        constexpr std::int64_t kIntoTheBattleMillis = 3000;
        playOn(kIntoTheBattleMillis, untilTheResults);
        if (!resultsGranted() && game->m_Battle && onThePlayersSave()) {
            nextTurn();
            TransactionManager::queue("getGiftsForPlayerId", [](const Value&) {}, m_Player);
            playOn(kComeBackPatienceMillis, [&] {
                if (untilTheResults()) return true;
                return TransactionManager::isIdle() && playingAsThePlayer();
            });
        }
    }
    if (step.killedAfterMillis) {
        playOn(*step.killedAfterMillis, untilTheResults);
        if (!resultsGranted()) {
            m_KilledDuringTheMove = true;
            return;
        }
    }
    // The ledger holds one raid's results on a device.
    if (aSecondRaid) {
        // Only a reloaded next raid whose registration had no answer in time comes here.
        giveUpTheNextRaid("the next raid's registration had no answer in time");
        return;
    }
    constexpr std::int64_t kLongestBattleMillis = 600'000;
    playOn(kLongestBattleMillis, untilTheResults);
    if (!resultsGranted() || !onThePlayersSave()) {
        if (step.uploadsRefusedFromTheReport)
            noteTheNextRaidUnplayed("the first raid's battle ended without its results on the device");
        return;
    }
    Player& player = *Player::player;
    ledger.raidEnded = true;
    ledger.raidStars = static_cast<int>(game->m_Battle->getStarRating());
    ledger.raidLunarTaken = game->m_Battle->getLunarJacked(Battle::kSideEnemy);
    ledger.raidChange = static_cast<int>(ledger.own.size());
    const bool won = game->m_Battle->isVictory();
    const int medals = PvpManager::rankChangeWithStars(
        PvpManager::getRankChange(before.medals, raider->getMedals(), won), game->m_Battle->getStarCount());
    ledger.raidMedalsDue = std::max(medals, -before.medals);
    ledger.raidLunarDue = ledger.raidLunarTaken + (player.level() - before.level) * Macro::currencyPayoutPerLevelUp() +
                          (won ? PvpManager::getPowerBonusLunar(player.getPartyPower(), raider->getPartyPower()) : 0);
    ledger.own.push_back({.lunar = lunar() - before.lunar,
                          .stargems = stargems() - before.stargems,
                          .medals = player.getMedals() - before.medals});
    // The other device starts afresh as the battle ends, while the save on the server still marks it under way:
    // what the battle brought and its report have yet to go up.
    if (step.theOtherStartsDuringIt || step.restAfterItsResults) nextTurn();
    // The player reads the results and leaves them, with the notices that came meanwhile.
    playOn(2000);
    dismissDialogs();
    playOn(kComeBackPatienceMillis,
           [] { return Game::gameMode() != GAME_MODE_END_OF_BATTLE && Game::gameMode() != GAME_MODE_BATTLE; });
    if (step.theDefenceSettlesFirst) reportOnceTheDefenceIsSettled(won, *keptFaults);
}

void FaultSearch::refuseEveryUploadFromTheReport(const Ledger& ledger) {
    m_Transport->beforeBatchWith = "finalizeBattle";
    m_Transport->beforeThatBatch = [this, &ledger] {
        // Another batch that names the call before the raid's results have come, such as the settlement of a defence
        // as the device loads the battle log, is not the report: the wish waits on for the next.
        if (!resultsGranted() && !ledger.raidEnded) return refuseEveryUploadFromTheReport(ledger);
        m_RefusalsWaitForTheReport = false;
        m_FaultsBeforeTheRefusals = m_Transport->faults;
        m_Transport->faults.assign(kScheduledBatches, FaultyTransport::kRefuseCall);
        // A reward's fault that an earlier step left waiting for its upload would take the place of the report's
        // refusal: it is given up, unplayed.
        if (std::exchange(m_Transport->rewardsFault, FaultyTransport::kPass) != FaultyTransport::kPass)
            noteUnplayed("reward-raced", "its fault given up for the refusals from the first raid's report on");
    };
}

std::function<void()> FaultSearch::moveTheDefendersMedalsAsTheRegistrationLeaves(std::int64_t defender, int by) {
    // The batch that registers the battle may have a wish of its own, or a later batch (the report's) one: the
    // move goes first, and the other wish stands after it. A wish set before a raid's step has fired by now (a next
    // raid over the first one's report waits for that report's batch), so none waits for a batch that leaves before
    // the registration.
    auto earlier = std::make_shared<std::pair<std::string, std::function<void()>>>(
        std::exchange(m_Transport->beforeBatchWith, kInitBattle), std::exchange(m_Transport->beforeThatBatch, nullptr));
    auto fired = std::make_shared<bool>(false);
    const auto putBackTheEarlier = [this, earlier] {
        auto& [name, wish] = *earlier;
        if (!wish) return;
        m_Transport->beforeBatchWith = name;
        m_Transport->beforeThatBatch = std::move(wish);
    };
    m_Transport->beforeThatBatch = [this, defender, by, earlier, fired, putBackTheEarlier] {
        *fired = true;
        onServer([&](server::Context& context) {
            const int medals = context.saves.record(defender)["medals"].asInt();
            context.saves.setFields(defender, {}, ValueMap{{"medals", std::max(0, medals + by)}});
        });
        notePlayed("defenders-medals-moved");
        if (earlier->second && earlier->first == kInitBattle) return earlier->second();
        putBackTheEarlier();
    };
    // Withdrawn before its batch has left, the move gives the slot back to the wish that it took it from, or leaves
    // it empty.
    return [this, fired, putBackTheEarlier] {
        if (*fired) return;
        *fired = true;
        if (m_Transport->beforeBatchWith != kInitBattle) return;
        m_Transport->beforeBatchWith.clear();
        m_Transport->beforeThatBatch = nullptr;
        putBackTheEarlier();
    };
}

void FaultSearch::reportOnceTheDefenceIsSettled(bool won, const std::deque<FaultyTransport::Fault>& keptFaults) {
    m_Transport->beforeBatchWith.clear();
    m_Transport->beforeThatBatch = nullptr;
    Value battle;
    onServer([&](server::Context& context) {
        battle = context.db.row(
            "SELECT id, battle_time FROM raid_battles WHERE attacker_id = ? AND battle_type IN (1, 2) "
            "AND finalized = 0 ORDER BY id DESC LIMIT 1",
            m_Player);
    });
    if (!won || battle.isNull() || keptFaults.empty()) {
        if (!keptFaults.empty()) m_Transport->faults = keptFaults;
        return;
    }
    std::int64_t now = 0;
    onServer([&](server::Context& context) { now = context.now; });
    constexpr std::int64_t kPastTheRaidSeconds = 10;
    const std::int64_t over = battle["battle_time"].asInt64() + raids::kLongestRaidSeconds + kPastTheRaidSeconds;
    playOn(std::max<std::int64_t>(0, over - now) * 1000);
    try {
        callAs(m_Raider, "finalizeBattle",
               {ValueMap{{"defenderId", m_Raider}, {"battleId", battle["id"]}, {"starRating", 0}, {"lunarStolen", 0}}});
    } catch (const std::exception&) {
        // Settled already.
    }
    // The next batch that leaves, the report's again, reaches the server; none after it does.
    m_Transport->faults.assign(kScheduledBatches, FaultyTransport::kDropRequest);
    m_Transport->faults.front() = FaultyTransport::kPass;
    constexpr std::int64_t kReportPatienceMillis = 120'000;
    playOn(kReportPatienceMillis, [this] { return m_Transport->faults.size() < kScheduledBatches; });
    constexpr std::int64_t kKilledAfterTheAnswerMillis = 3000;
    playOn(kKilledAfterTheAnswerMillis);
    m_KilledDuringTheMove = true;
}

void FaultSearch::settleBesideAGift(const Step& step, Ledger& ledger) {
    if (!playingAsThePlayer()) return;
    const std::vector<Ref<GiftVO>> gifts = waitingGifts();
    const auto gift = std::ranges::find(gifts, kGiftOfLunar, [](const Ref<GiftVO>& each) { return each->m_GiftValue; });
    if (gift == gifts.end() || !playingAsThePlayer()) return;
    s_GiftBesideTheSettlement = *gift;
    PvpManager::s_BattleLog.clear();
    TransactionManager::addPreTransactionCallback(&openTheGiftOnceTheLogHasCome);
    FaultyTransport& transport = *m_Transport;
    transport.beforeBatchWith = "finalizeBattle";
    transport.beforeThatBatch = [this, &transport, &ledger, lost = step.amount] {
        if (playingAsThePlayer() && Player::player->m_PlayerDataLoaded) {
            const int before = Player::player->getMedals();
            Player::player->adjustMedals(-lost);
            if (Player::player->getMedals() != before)
                ledger.own.push_back({.medals = Player::player->getMedals() - before});
        }
        SaveDataManager::exec();
        transport.beforeBatchWith = kConfirmsAGift;
        transport.beforeThatBatch = [this] {
            onServer([this](server::Context& context) {
                context.db.run("UPDATE gifts SET status = ? WHERE receiver_id = ? AND value = ?",
                               int{GiftVO::kGiftStatusReceived}, m_Player, kGiftOfLunar);
                const int stored = context.saves.record(m_Player)["currency"].asInt();
                context.saves.setFields(m_Player, {}, ValueMap{{"currency", stored + kGiftOfLunar}});
            });
        };
    };
    const int refusals = SaveDataManager::refusedUploads();
    PvpManager::loadBattleLog();
    constexpr std::int64_t kSettlementPatienceMillis = 60'000;
    playOn(kSettlementPatienceMillis, [refusals] { return SaveDataManager::refusedUploads() != refusals; });
    if (SaveDataManager::refusedUploads() != refusals) notePlayed("defence-beside-a-gift");
    TransactionManager::removePreTransactionCallback(&openTheGiftOnceTheLogHasCome);
    s_GiftBesideTheSettlement = nullptr;
    transport.beforeBatchWith.clear();
    transport.beforeThatBatch = nullptr;
    std::ranges::fill(transport.faults, FaultyTransport::kDropRequest);
}

void FaultSearch::loseMedalsBehindTheRegistration() {
    const Ref<Game> game = Game::getInstance();
    MedalsBehindTheRegistration& loss = s_MedalsBehindTheRegistration;
    if (!game || !game->m_Battle || !loss.ledger) return;
    TransactionManager::removePreTransactionCallback(&loseMedalsBehindTheRegistration);
    // The registration left already, alone: the upload would come after its answer.
    if (loss.calls->count(kInitBattle) != loss.registrationsBefore || !Player::player ||
        !Player::player->m_PlayerDataLoaded)
        return;
    const int before = Player::player->getMedals();
    Player::player->adjustMedals(-loss.medals);
    if (Player::player->getMedals() == before) return;
    loss.ledger->own.push_back({.medals = Player::player->getMedals() - before});
    SaveDataManager::exec();
    loss.lost = true;
}

void FaultSearch::openTheGiftOnceTheLogHasCome() {
    if (PvpManager::s_BattleLog.empty() || !s_GiftBesideTheSettlement) return;
    TransactionManager::removePreTransactionCallback(&openTheGiftOnceTheLogHasCome);
    GiftManager::giveThisGift(*std::exchange(s_GiftBesideTheSettlement, nullptr), nullptr);
}

std::vector<Ref<GiftVO>> FaultSearch::waitingGifts() {
    auto gifts = std::make_shared<std::vector<Ref<GiftVO>>>();
    auto answered = std::make_shared<bool>(false);
    GiftManager::getGiftsToClaim([gifts, answered](const std::vector<Ref<GiftVO>>& waiting) {
        *gifts = waiting;
        *answered = true;
    });
    playOn(kVerdictPatienceMillis, [answered] { return *answered; });
    return *gifts;
}

bool FaultSearch::reportTheRaid() {
    if (std::exchange(m_QuietBeforeTheReport, false)) {
        onServer([this](server::Context& context) {
            context.db.run("UPDATE players SET last_active = MIN(last_active, ?) WHERE id = ?",
                           context.now - server::raidrules::kPlayingSeconds - 1, m_Player);
        });
        notePlayed("quiet-before-the-report");
    }
    try {
        return callAs(m_Raider, "finalizeBattle", {rewards::reportOfAWonRaid(m_Battle)})[1].asBool();
    } catch (const std::exception&) {
        // Refused: reported already.
        return false;
    }
}

void FaultSearch::own(Ledger& ledger, const std::function<void()>& change) {
    if (!playingAsThePlayer()) return;
    const int lunarBefore = lunar();
    const int stargemsBefore = stargems();
    change();
    if (lunar() != lunarBefore || stargems() != stargemsBefore)
        ledger.own.push_back({.lunar = lunar() - lunarBefore, .stargems = stargems() - stargemsBefore});
}

void FaultSearch::touchTheSave() {
    if (!Player::player || !Player::player->m_PlayerDataLoaded) return;
    PlayerSaveData& save = *Player::player->m_PlayerSaveData;
    save.setLastPlayTime(save.getLastPlayTime() + 1);
}

void FaultSearch::changeLunar(int amount, const char* source) {
    if (lunar() + amount >= 0) Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY, amount, source);
}

Found FaultSearch::takeWhatWaits() {
    countTheCalls();
    startToPlay();
    if (!playingAsThePlayer()) {
        // The schedule ended while the device was on the other account: it comes back, and the start after
        // this one, on the player's save, takes what waits.
        dismissDialogs();
        signInTo(m_AccountId, m_AccountProof);
        playOnUntil("the save of the player", [this] { return playingAsThePlayer(); });
        playOn(kUploadMillis);
        noteProblems("the start that came back");
        closeTheWindow();
        return {.cameBack = true};
    }
    auto answered = std::make_shared<bool>(false);
    ReferralManager::addReferral(m_Code, [answered](std::int64_t, const std::string&) { *answered = true; });
    playOnUntil("the answer to the code", [answered] { return *answered; });
    for (int round = 0; round < kCollectRounds; ++round) collectWhatWaits();
    playOn(kUploadMillis);
    settle();
    reloadFromTheServer();
    noteProblems("the start after the schedule");

    Found found{.lunar = lunar(),
                .stargems = stargems(),
                .medals = Player::player->getMedals(),
                .rewardChallengeId = Player::player->m_PlayerSaveData->m_ChallengeSaveData->getRewardChallengeId(),
                .centsBought = static_cast<int>(std::lround(Player::player->getUsdBought() * 100)),
                .challengeTokens = Player::player->getChallengeTokens(),
                .stargemsFromGifts = Player::player->m_PlayerSaveData->getMaxStargemsFromGiftsPerDay()};
    std::set<int> listed;
    for (const int battle : Player::player->m_PlayerSaveData->m_OffensiveBattles.values()) {
        if (battle <= 0) continue;
        ++found.offensiveBattles;
        found.offensiveBattlesRepeated += listed.insert(battle).second ? 0 : 1;
    }
    for (const std::string& order : Player::player->m_PlayerSaveData->m_IapSaveData->m_FinalizedTransactions.values())
        found.purchaseRecords += order == kOrder ? 1 : 0;
    for (const auto& gift : GiftInbox::s_RewardGifts) {
        found.referredGifts += gift->m_GiftSource == kGiftSourceReferred ? 1 : 0;
        found.referringGifts += gift->m_GiftSource == kGiftSourceReferring ? 1 : 0;
    }
    for (const Ref<RewardTag>& reward : TournamentReward::rewardsFor(0, 1, 1)) {
        if (reward->m_GameVar == Player::GAME_VAR_CURRENCY) found.tournamentLunar += reward->m_Value;
        if (reward->m_GameVar == Player::GAME_VAR_CURRENCY2) found.tournamentStargems += reward->m_Value;
    }
    return found;
}

void FaultSearch::collectWhatWaits() {
    for (int gift = 0; gift < 4; ++gift) {
        auto gifts = std::make_shared<std::optional<std::vector<Ref<GiftVO>>>>();
        GiftManager::getGiftsToClaim([gifts](const std::vector<Ref<GiftVO>>& waiting) { *gifts = waiting; });
        playOnUntil("the gifts", [gifts] { return gifts->has_value(); });
        if ((*gifts)->empty()) break;
        auto verdict = std::make_shared<std::string>();
        GiftManager::giveThisGift(*(*gifts)->front(), [verdict](const std::string& result) { *verdict = result; });
        playOnUntil("the verdict on a gift", [verdict] { return !verdict->empty(); });
    }
    if (const auto dialog = rewards::tournamentRewardOffered()) tap(*dialog, TournamentRewardDialog::kCollectButton);
    dismissDialogs();
    AllianceManager::refreshPlayerAlliance();
    settle();
    Player::refreshAdminActions();
    settle();
    Clock::advance(kMinuteMillis);
    playOn(2000);
    if (const auto dialog = rewards::tournamentRewardOffered()) tap(*dialog, TournamentRewardDialog::kCollectButton);
    dismissDialogs();
    playOn(2000);
}

std::string FaultSearch::raidMarkedIn(const Value& root) {
    if (root["pvpBattleOpen"].isNull() || !root["pvpBattleOpen"].asBool()) return {};
    const Value device = root["pvpBattleDevice"];
    const Value startedAt = root["pvpBattleSts"];
    return PvpManager::raidOfMark(device.isNull() ? std::string() : device.asText(),
                                  startedAt.isNull() ? 0 : startedAt.asUint());
}

std::string FaultSearch::storedRaidMark() {
    std::string mark;
    onServer([&](server::Context& context) { mark = raidMarkedIn(context.saves.record(m_Player)); });
    return mark;
}

FaultSearch::Record FaultSearch::readTheRecord() const {
    Record record;
    std::map<std::string, std::size_t> byId;
    std::ifstream in(s_Record);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "shown") {
            Record::Notice notice;
            std::string id;
            std::string lostOrBack;
            words >> notice.device >> id >> lostOrBack >> std::ws;
            notice.lost = lostOrBack == "lost";
            std::getline(words, notice.what);
            byId[id] = record.notices.size();
            record.notices.push_back(notice);
        } else if (kind == "read" || kind == "reloaded") {
            int device = 0;
            std::string id;
            words >> device >> id;
            if (const auto found = byId.find(id); found != byId.end()) {
                Record::Notice& notice = record.notices[found->second];
                (kind == "read" ? notice.read : notice.closedByAReload) = true;
            }
        } else if (kind == "loss") {
            Record::Loss loss;
            std::string risk;
            words >> loss.device >> loss.raid >> loss.mark >> risk >> loss.medalsAfter;
            if (risk != "none") loss.storedRisk = std::stoi(risk);
            record.losses.push_back(loss);
        } else if (kind == "registration") {
            Record::Registration registration;
            std::string risk;
            words >> registration.device >> registration.raid >> registration.marked >> risk;
            if (risk != "none") registration.risk = std::stoi(risk);
            record.registrations.push_back(registration);
        } else if (kind == "answered") {
            int device = 0;
            std::string raid;
            words >> device >> raid;
            record.registrationsAnswered.push_back(raid);
        } else if (kind == "ended" || kind == "keeps") {
            int device = 0;
            std::string raid;
            words >> device >> raid;
            if (kind == "ended") {
                record.keptToTell.at(device).clear();
            } else {
                record.keptToTell.at(device).insert(raid);
            }
        } else if (kind == "played") {
            std::string shape;
            words >> shape;
            record.played.insert(shape);
        } else if (kind == "unplayed") {
            std::string shape;
            std::string why;
            words >> shape >> std::ws;
            std::getline(words, why);
            record.unplayed.emplace(shape, why);
        }
    }
    return record;
}

bool FaultSearch::playingAs(std::int64_t playerId) {
    return Player::player && Player::player->playerID == playerId && Player::player->m_PlayerDataLoaded &&
           GameLoader::errorFlags() == GameLoader::kFlagsNoError && playing();
}

void FaultSearch::startToPlay() {
    playOnUntil("play", &Journey::playing);
    playOn(2000);
}

void FaultSearch::playOn(std::int64_t millis, const std::function<bool()>& until) {
    watchTheNotices();
    for (const std::int64_t end = Clock::millis() + millis; Clock::millis() < end;) {
        if (Application::current().exitCode() || (until && until())) return;
        frame();
        answerMessages();
    }
}

void FaultSearch::playOnUntil(const char* what, const std::function<bool()>& condition) {
    // Long enough for the faults that one wait may meet: a batch or a log-in left without an answer costs the
    // watchdog's 50 seconds and the pause before it goes again, and a schedule may draw several of them in a row
    // (one wait for the answers before a move met five, and took 328 seconds). A game that never gets its answers
    // still fails it.
    constexpr std::int64_t kPatienceMillis = 900'000;
    watchTheNotices();
    for (const std::int64_t end = Clock::millis() + kPatienceMillis; !condition();) {
        if (Clock::millis() > end) {
            const Ref<Dialog> front = DialogManager::getActive();
            throw std::runtime_error(fmt::format("{} never came; error flags {}, the save of {}{}, in front {}", what,
                                                 GameLoader::errorFlags(), Globals::playerID,
                                                 Player::player && Player::player->m_PlayerDataLoaded ? " loaded" : "",
                                                 front ? front->className() : "nothing"));
        }
        if (Application::current().exitCode()) return;
        frame();
        answerMessages();
    }
}

void FaultSearch::answerMessages() {
    if (const Ref<NativeAlert> alert = NativeAlert::current(); alert && alert->isShowing()) alert->press(0);
}

void FaultSearch::signInTo(const std::string& account, const std::string& proof) {
    playOnUntil("the sign-in", &GameCenterManager::isSignedIn);
    // After the check of the sign-in that the game's start made, if it is still on its way.
    playOnUntil("the answers", &TransactionManager::isIdle);
    GameServices::setAccount({.playerId = account, .displayName = account, .proof = proof});
    GameCenterManager::signIn([](bool) {});
}

void FaultSearch::noteProblems(const char* where) {
    for (const std::string& problem : takeProblems()) fmt::print("{} saw: {}\n", where, problem);
    if (s_Record.empty()) return;
    appendToTheRecord(s_Record, fmt::format("ended {}", thisDevice()));
    if (const std::string kept = Files::inStorage(kLossesToTellFile); Files::exists(kept)) {
        std::istringstream lines(Files::readText(kept));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::vector<std::string> parts;
            for (std::string part; std::getline(fields, part, '\t');) parts.push_back(part);
            const bool takenBack = parts.size() > 5 && !parts[5].empty();
            if (parts.size() > 1 && !takenBack)
                appendToTheRecord(s_Record, fmt::format("keeps {} {}", thisDevice(), parts[1]));
        }
    }
}

int FaultSearch::thisDevice() {
    return fs::weakly_canonical(Files::inStorage("")).string() == s_OtherStoragePath ? kOtherDevice : kThisDevice;
}

void FaultSearch::watchTheNotices() {
    if (s_Record.empty() || s_WatchingIn == ::getpid()) return;
    s_WatchingIn = ::getpid();
    s_Told = make<ToldNotices>(s_Record, thisDevice());
}

void FaultSearch::notePlayed(const char* shape) {
    if (!s_Record.empty()) appendToTheRecord(s_Record, fmt::format("played {}", shape));
}

void FaultSearch::noteUnplayed(const char* shape, const std::string& why) {
    if (!s_Record.empty()) appendToTheRecord(s_Record, fmt::format("unplayed {} {}", shape, why));
}

void FaultSearch::watchTheLossReports(CallCounter& counter) {
    if (s_Record.empty()) return;
    counter.beforeEachBatch = [this](const Value& calls) {
        std::vector<std::pair<std::string, std::string>> reports;
        lossReportsIn(calls, reports);
        // The charge is in the game's figures as its upload leaves.
        const int medals = Player::player && Player::player->playerID == m_Player ? Player::player->getMedals() : -1;
        for (const auto& [raid, mark] : reports) {
            std::string risk = "none";
            onServer([&](server::Context& context) {
                const Value root = context.saves.record(m_Player);
                if (raidMarkedIn(root) == raid) risk = std::to_string(root["pvpMedalRisk"].asInt());
            });
            appendToTheRecord(s_Record, fmt::format("loss {} {} {} {} {}", thisDevice(), raid, mark, risk, medals));
        }
        std::vector<std::string> registrations;
        registrationsIn(calls, registrations);
        for (const std::string& raid : registrations) {
            std::string marked = "-";
            std::string risk = "none";
            onServer([&](server::Context& context) {
                const Value root = context.saves.record(m_Player);
                if (const std::string found = raidMarkedIn(root); !found.empty()) {
                    marked = found;
                    risk = std::to_string(root["pvpMedalRisk"].asInt());
                }
            });
            appendToTheRecord(s_Record, fmt::format("registration {} {} {} {}", thisDevice(), raid, marked, risk));
        }
    };
}

void FaultSearch::countTheCalls() {
    auto counter = std::make_unique<CallCounter>();
    watchTheLossReports(*counter);
    HttpTransport::replace(std::move(counter));
}

}  // namespace driftkin::test
