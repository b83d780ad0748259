// The definition records of the alliance challenge map.

#include "engine/vo/FilenameTagVO.h"
#include "game/challenge/ChallengeBattleTag.h"
#include "game/challenge/ChallengePlanetTag.h"

namespace driftkin {

// Takes the first entry of the list as the planet's picture; what an empty list gives is decided
// by pathAt.
std::string ChallengePlanetTag::getFilename() const {
    return FilenameTagVO::pathAt(m_Filenames, 0);
}

// m_LocNameKey is left out on purpose of the data: it is filled from m_LocName at start-up and not
// read as a field.
void ChallengePlanetTag::describe(Members<ChallengePlanetTag>& m) {
    m.include<DefsTag>()
        .field("m_LocName", &ChallengePlanetTag::m_LocName)
        .field("m_Filenames", &ChallengePlanetTag::m_Filenames)
        .field("m_Scale", &ChallengePlanetTag::m_Scale)
        .field("m_BattleBackgroundId", &ChallengePlanetTag::m_BattleBackgroundId)
        .field("m_BattleBackground", &ChallengePlanetTag::m_BattleBackground);
}

void ChallengePlanetLocationTag::describe(Members<ChallengePlanetLocationTag>& m) {
    m.field("m_X", &ChallengePlanetLocationTag::m_X).field("m_Y", &ChallengePlanetLocationTag::m_Y);
}

// The fields of the base battle record are included first, so one record carries both sets.
void ChallengeBattleTag::describe(Members<ChallengeBattleTag>& m) {
    m.include<BattleTag>()
        .field("m_Difficulty", &ChallengeBattleTag::m_Difficulty)
        .field("m_RarityOrder", &ChallengeBattleTag::m_RarityOrder)
        .field("m_SpaceshipUpgrade", &ChallengeBattleTag::m_SpaceshipUpgrade);
}

}  // namespace driftkin
