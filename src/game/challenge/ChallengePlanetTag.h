#pragma once

#include "engine/tags/DefsTag.h"

namespace driftkin {

struct FilenameTagVO;

/// A name and a picture for a planet of the challenge map.
struct ChallengePlanetTag : DefsTag {
    /// A key in the data, translated at start-up.
    std::string m_LocName;
    /// The key that `m_LocName` held in the data, kept so that a second start-up translates the key and not the name.
    std::string m_LocNameKey;
    std::vector<Ref<FilenameTagVO>> m_Filenames;
    double m_Scale = 1;
    int m_BattleBackgroundId = 0;
    Ref<FilenameTagVO> m_BattleBackground;

    std::string getFilename() const;
    Ref<FilenameTagVO> getBattleBackgroundTagVO() const { return m_BattleBackground; }

    static void describe(Members<ChallengePlanetTag>& m);
};

/// A place on the challenge map.
struct ChallengePlanetLocationTag : Object {
    double m_X = 0;
    double m_Y = 0;

    static void describe(Members<ChallengePlanetLocationTag>& m);
};

}  // namespace driftkin
