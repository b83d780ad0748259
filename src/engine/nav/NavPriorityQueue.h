#pragma once

#include <list>

#include "engine/playfield/IsoVec.h"

namespace driftkin {

/// A cell of a search with its node key, which is computed once. The position is held, not copied.
class NavIsoStrPairVO {
public:
    explicit NavIsoStrPairVO(IsoVec& pos) : m_IsoVec(&pos), m_Str(pos.nodeStr()) {}

    IsoVec& isoVec() const { return *m_IsoVec; }
    const std::string& str() const { return m_Str; }

private:
    IsoVec* m_IsoVec;
    std::string m_Str;
};

/// The open set of a path search, in ascending order of f-score. Among equal scores the newest comes first.
class NavPriorityQueue {
public:
    void insert(double fScore, IsoVec& pos);
    /// Removes the first node; none when the queue is empty.
    std::optional<NavIsoStrPairVO> getBestFscore();
    bool contains(const std::string& key) const;
    int length() const { return static_cast<int>(m_Nodes.size()); }

private:
    struct Node {
        double fScore;
        NavIsoStrPairVO isoVecPair;
    };

    std::list<Node> m_Nodes;
    std::unordered_set<std::string> m_StrDict;
};

}  // namespace driftkin
