#pragma once

#include <functional>

#include "server/ServerOptions.h"
#include "server/core/Database.h"
#include "server/core/GameData.h"
#include "server/core/Players.h"
#include "server/saves/SaveStore.h"
#include "wire/Protocol.h"

namespace driftkin::server {

class Registry;

/// Thrown for a call that no sound client makes. What the call wrote is undone, and it is answered by an error item.
/// An outcome that a player can bring about, such as a name that is taken, is an ordinary result instead.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// What the server's code works with. The server runs one piece of work at a time, each in a database transaction.
struct Context {
    Database& db;
    GameData& data;
    Players players;
    SaveStore saves;
    const ServerOptions& options;
    /// Server time in seconds; it stands still for the length of a request.
    std::int64_t now;
    /// The transactions, for a call that runs others within its own step.
    const Registry* registry = nullptr;
};

/// One call of a batch.
class Call : public Context {
public:
    Call(const Context& context, std::int64_t player, std::int64_t device, ValueList params)
        : Context(context), playerId(player), deviceId(device), m_Params(std::move(params)) {}

    /// Whose session this is. An id among the parameters never says who is calling.
    const std::int64_t playerId;
    /// The row of the table `devices` that logged in.
    const std::int64_t deviceId;
    /// A reward's call that runs inside an upload under a token, which names one giving of the reward: a reward given
    /// already refuses it, so that a second giving (by another device of the account) is not stored. A raid's report
    /// and a defence's settlement run so too.
    bool underToken = false;
    /// Runs in a step of its own once the call has been refused and what it wrote undone: what a refused call must
    /// still keep (a raid's report refused inside an upload still settles the raid as the report alone would).
    std::function<void()> keptOnRefusal;

    const ValueList& params() const { return m_Params; }

    /// A number may arrive as text. Refuses the call when a number is missing or is none, or when a list or a map has
    /// another shape. A missing text is empty, and `std::optional` takes whatever is missing.
    template <class T = Value>
    T arg(std::size_t position) const {
        const Value value = position < m_Params.size() ? m_Params[position] : Value();
        if constexpr ((std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>) {
            if (value.isNull() || !std::isfinite(value.asNumber())) {
                throw Refusal(fmt::format("parameter {} is not a number", position));
            }
        }
        return value.as<T>();
    }

    /// Adds a "serverMessage" item behind this call's own.
    void sendMessage(protocol::MessageCode code, const std::string& text) {
        const ValueMap header{{protocol::kItemServiceName, protocol::kServerMessage}};
        m_Messages.emplace_back(listOf(header, fmt::format("{:08x}", std::uint32_t{code}), text));
    }
    const ValueList& messages() const { return m_Messages; }

private:
    ValueList m_Params;
    ValueList m_Messages;
};

}  // namespace driftkin::server
