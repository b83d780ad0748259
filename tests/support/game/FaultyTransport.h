#pragma once

#include <deque>

#include "platform/io/HttpTransport.h"
#include "platform/io/NetworkTransport.h"

namespace driftkin::test {

/// Carries requests to the real server on loopback, and spoils the next few batches of transactions in a chosen way.
/// Other requests pass untouched.
class FaultyTransport : public HttpTransport {
public:
    enum Fault {
        /// The request never reaches the server.
        kDropRequest,
        /// The server runs the batch, and its answer is lost.
        kDropReply,
        /// The server runs the batch, and what comes back is not an answer.
        kGarbage,
        /// The server runs the batch, and the answer never comes.
        kNoReply,
        kWrongCheckValue,
        /// The request waits `kDelayMillis` of the virtual clock before it leaves.
        kDelay,
        /// The request reaches the server twice, and the second answer comes back.
        kRepeat,
        /// The batch's calls named `refusedCall` reach the server without their parameters, so that it refuses them
        /// and answers the rest. A batch without one passes, and leaves the fault for the next.
        kRefuseCall,
        /// As `kRefuseCall`, with the batch held back as `kDelay` holds it: what the game writes meanwhile waits
        /// for the refusal's answer.
        kRefuseCallLate,
        /// The batch passes untouched: a place in a schedule of faults for a batch that has none.
        kPass,
    };
    static constexpr std::int64_t kDelayMillis = 8000;

    explicit FaultyTransport(int port) : m_Port(port) {}

    std::deque<Fault> faults;
    /// How long `kDelay` holds a request back; one that the game gives up on meanwhile never leaves.
    std::int64_t delayMillis = kDelayMillis;
    /// The faults of the log-in and resume requests, one for each in turn, as `faults` are for the batches; the
    /// refusals and a wrong check value, which belong to batches, pass them untouched.
    std::deque<Fault> sessionFaults;
    /// The name of the calls that `kRefuseCall` and `kRefuseCallLate` spoil.
    std::string refusedCall = "io2Save";
    /// When not `kPass`, the next batch whose upload carries a reward's call has this fault rather than its own (which
    /// is passed over all the same): a reward's batch delayed, or refused late, say, while another device acts.
    Fault rewardsFault = kPass;
    /// When set, the faults begin with the first batch whose calls hold this text (the name of a call, or of a
    /// reward's call that an upload carries); the batches before it pass.
    std::string beginWith;
    /// When set, runs each time the server has run a batch whose answer the fault then loses or spoils.
    std::function<void()> afterServerRan;
    /// When set, runs once just before the first batch whose calls hold `beforeBatchWith` leaves, whatever the faults
    /// (the server changes the save as the call that moves the device is on its way, say).
    std::function<void()> beforeThatBatch;
    std::string beforeBatchWith;

    std::unique_ptr<HttpTransfer> start(const HttpRequest& request) override;

private:
    /// Posts the batch to the server at once and waits for its answer, which is thrown away.
    void forward(const HttpRequest& request) const;

    int m_Port;
    bool m_Begun = false;
    std::shared_ptr<NetworkTransport> m_Network = std::make_shared<NetworkTransport>();
};

}  // namespace driftkin::test
