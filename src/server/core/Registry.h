#pragma once

#include "server/core/Call.h"

namespace driftkin::server {

/// Where each feature declares its tables, its transactions and its part in a log-in.
class Registry {
public:
    /// Gives the call's results: elements 1 and up of its reply item.
    using Handler = std::function<ValueList(Call&)>;
    using StartHook = void (*)(Context&);
    using ProfileHook = void (*)(Context&, std::int64_t playerId, ValueMap& profile);
    using ArrivalHook = void (*)(Context&, std::int64_t playerId);
    /// An HTML page for an address below the feature's folder, or nothing when there is none.
    using PageHook = std::optional<std::string> (*)(Context&, const std::string& path);

    /// The scripts that build a feature's tables. Each runs once in the life of a database, so a later change is a new
    /// script at the end of the list.
    void schema(const std::string& feature, std::vector<Sql> steps);

    /// The function's parameters after the first receive the call's, as `Call::arg` converts them. It returns the list
    /// of its results, or nothing.
    template <class Result, class... Params>
    void add(const std::string& name, Result (*function)(Call&, Params...)) {
        static_assert(std::is_void_v<Result> || std::is_same_v<Result, ValueList>, "return listOf(results...)");
        addHandler(name, [function](Call& call) {
            return [&]<std::size_t... positions>(std::index_sequence<positions...>) {
                if constexpr (std::is_void_v<Result>) {
                    function(call, call.arg<std::decay_t<Params>>(positions)...);
                    return ValueList();
                } else {
                    return function(call, call.arg<std::decay_t<Params>>(positions)...);
                }
            }(std::index_sequence_for<Params...>());
        });
    }
    void addHandler(const std::string& name, Handler handler);
    /// For a call that reads many players' records, which the game sends at most `most` times in a batch: the calls
    /// of that name beyond are refused without running, so that one batch cannot hold the server for long.
    void limitPerBatch(const std::string& name, int most);
    /// For a call that reads many players' records and whose answer is everybody's, such as a leaderboard: the calls of
    /// that name after the first in a batch get the first one's results without running.
    void answerOncePerBatch(const std::string& name);

    /// Runs at every start, once all tables exist.
    void onStart(StartHook hook) { m_StartHooks.push_back(hook); }
    /// Adds keys to the replies to a log-in and a resume, under the log-in's names: "alliance_id", "abTestID"...
    void onProfile(ProfileHook hook) { m_ProfileHooks.push_back(hook); }
    /// Runs when a player's game logs in or resumes its session, before either is answered and before the player
    /// counts as active again.
    void onArrival(ArrivalHook hook) { m_ArrivalHooks.push_back(hook); }
    /// Serves the web pages whose addresses begin with `folder`, such as "share/".
    void onPage(const std::string& folder, PageHook hook) { m_PageHooks.emplace_back(folder, hook); }

    // For the server itself

    /// Brings the tables up to date and runs the start hooks. Throws `StartError` for the tables of a newer server.
    void start(Context& context) const;
    /// Refuses a name that nobody has added.
    ValueList run(const std::string& name, Call& call) const;
    /// How many calls of that name one batch may hold; no limit but the batch's own for most.
    int mostPerBatch(const std::string& name) const;
    bool isAnsweredOncePerBatch(const std::string& name) const { return m_AnsweredOncePerBatch.contains(name); }
    void completeProfile(Context& context, std::int64_t playerId, ValueMap& profile) const;
    void arrive(Context& context, std::int64_t playerId) const;
    /// Whether a feature makes the pages of that address's folder.
    bool hasPages(const std::string& path) const;
    std::optional<std::string> page(Context& context, const std::string& path) const;

private:
    std::vector<std::pair<std::string, std::vector<Sql>>> m_Schemas;
    std::map<std::string, Handler> m_Handlers;
    std::map<std::string, int> m_MostPerBatch;
    std::set<std::string> m_AnsweredOncePerBatch;
    std::vector<StartHook> m_StartHooks;
    std::vector<ProfileHook> m_ProfileHooks;
    std::vector<ArrivalHook> m_ArrivalHooks;
    std::vector<std::pair<std::string, PageHook>> m_PageHooks;
};

}  // namespace driftkin::server
