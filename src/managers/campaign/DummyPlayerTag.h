/*
 * Declares the record of a made-up opponent together with the static table that holds them all and
 * the searches over it.
 */
#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class Player;

/// A made-up opponent; only a debug build loads the table.
struct DummyPlayerTag : Object {
    // Empty until `init` has run.
    static inline std::vector<Ref<DummyPlayerTag>> tagsArray;

    int id = 0;
    // Not among the members that `describe` lists, so loading the table does not fill it.
    Ref<Player> player;
    std::int64_t playerID = 0;
    std::string firstName;
    std::string lastName;
    int level = 0;
    int battleRanking = 0;

    std::string name() const;

    static void registerClassAliases();
    static void init();
    static bool inited();
    static Ref<DummyPlayerTag> getTag(const std::string& nameOrId);
    static Ref<DummyPlayerTag> getTagByName(const std::string& name);
    static Ref<DummyPlayerTag> getTagByID(int id);
    static std::vector<std::string> getAllNames();

    static void describe(Members<DummyPlayerTag>& m);
};

}  // namespace driftkin
