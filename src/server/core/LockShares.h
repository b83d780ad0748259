#pragma once

#include <chrono>
#include <cstdint>
#include <unordered_map>

namespace driftkin::server {

/// How long each player's batches may hold the server's lock, so that no client that asks for much holds up the
/// others. Each player owes the time that its batches held the lock, and the debt runs off at a fair share of the
/// lock's time. A player who owes the whole allowance is refused until part of it has run off, and a batch is given
/// up once it has held the lock for as long as its player may still owe, or for the most that one batch may.
/// Used under the server's lock.
class LockShares {
public:
    using Clock = std::chrono::steady_clock;
    using Millis = std::chrono::duration<double, std::milli>;

    struct Limits {
        /// The share of the lock's time that each player's debt runs off at.
        double sharePerSecond = 0;
        /// The most that a player may owe.
        Millis allowance{0};
        /// The most that one batch may hold the lock.
        Millis mostPerBatch{0};
    };

    explicit LockShares(Limits limits) : m_Limits(limits) {}

    /// How long the player's next batch may hold the lock; zero or less when the player must wait.
    Millis mayHold(std::int64_t playerId, Clock::time_point now);
    /// The time that a batch of the player held the lock.
    void charge(std::int64_t playerId, Millis held, Clock::time_point now);

private:
    struct Debt {
        Millis owed{0};
        Clock::time_point since{};
    };

    Millis owedNow(Debt& debt, Clock::time_point now) const;
    void forgetPaid(Clock::time_point now);

    Limits m_Limits;
    std::unordered_map<std::int64_t, Debt> m_Debts;
};

}  // namespace driftkin::server
