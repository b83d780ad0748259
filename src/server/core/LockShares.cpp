/*
 * Keeps a debt of lock time for each player, which shrinks as the clock moves on. `mayHold` turns
 * it into the time left to a batch, and `charge` adds what a batch took; both first bring the debt
 * up to date through `owedNow`.
 */
#include "server/core/LockShares.h"

#include <algorithm>

namespace driftkin::server {
namespace {

/// Players whose debt has run off are forgotten once this many are kept.
constexpr std::size_t kDebtsKeptBeforeSweep = 10000;

}  // namespace

LockShares::Millis LockShares::owedNow(Debt& debt, Clock::time_point now) const {
    const Millis elapsed = std::max(Millis(0), std::chrono::duration_cast<Millis>(now - debt.since));
    // The share is a plain fraction of the elapsed time: at 0.1, a debt of 500 ms is down to 300
    // ms after two seconds.
    debt.owed = std::max(Millis(0), debt.owed - elapsed * m_Limits.sharePerSecond);
    debt.since = now;
    return debt.owed;
}

LockShares::Millis LockShares::mayHold(std::int64_t playerId, Clock::time_point now) {
    const auto found = m_Debts.find(playerId);
    const Millis owed = found == m_Debts.end() ? Millis(0) : owedNow(found->second, now);
    // Negative when the debt is above the allowance, since `charge` adds the whole time held
    // without a cap.
    return std::min(m_Limits.mostPerBatch, m_Limits.allowance - owed);
}

void LockShares::charge(std::int64_t playerId, Millis held, Clock::time_point now) {
    if (m_Debts.size() >= kDebtsKeptBeforeSweep) forgetPaid(now);
    Debt& debt = m_Debts.try_emplace(playerId, Debt{Millis(0), now}).first->second;
    debt.owed = owedNow(debt, now) + held;
}

void LockShares::forgetPaid(Clock::time_point now) {
    for (auto entry = m_Debts.begin(); entry != m_Debts.end();) {
        entry = owedNow(entry->second, now) <= Millis(0) ? m_Debts.erase(entry) : std::next(entry);
    }
}

}  // namespace driftkin::server
