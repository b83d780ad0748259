/*
 * Finds a creature's art by animation and rotation and works out its stats from a list of
 * coefficients. The shorter art lookups end in the one that takes a list, so a derived definition
 * can search other art by the same rules. Stats outside the list read as 0.
 */
#include "engine/tags/MobyTag.h"

#include "engine/vo/FilenameTagVO.h"
#include "managers/battle/CombatManager.h"

namespace driftkin {

std::string MobyTag::getFilename(const std::string& anim, int rotation) const {
    return getFilenameFromList(anim, rotation);
}

std::string MobyTag::getFilenameFromList(const std::string& anim, int rotation) const {
    return getFilenameFromList(anim, rotation, filenames);
}

std::string MobyTag::getFilenameFromList(const std::string& anim, int rotation,
                                         const std::vector<Ref<FilenameTagVO>>& list) const {
    // Without an animation name the rotation is ignored too. If the first entry is not set, the
    // search goes on for an entry whose own name is empty.
    if (anim.empty() && !list.empty() && list.front()->isSet()) return list.front()->getFilename();
    for (const Ref<FilenameTagVO>& file : list) {
        if (file->animName == anim && file->rot == rotation) return file->getFilename();
    }
    return "";
}

bool MobyTag::hasStat(int stat) const {
    return stat >= 0 && stat < std::ssize(statCoeffs);
}

void MobyTag::setStat(int stat, double value) {
    if (stat < 0) return;
    // Stats skipped by the growth become 0: setting stat 3 on an empty list gives four entries,
    // the first three 0.
    if (!hasStat(stat)) statCoeffs.resize(stat + 1);
    statCoeffs[stat] = value;
}

double MobyTag::getStat(int stat) const {
    return hasStat(stat) ? statCoeffs[stat] : 0;
}

double MobyTag::getStatFromLevel(int stat, int level) const {
    if (!hasStat(stat)) return 0;
    // Speed is the same at every level; the other stats go through the level formula.
    return stat == kStatSpeed ? getStat(stat) : CombatManager::calculateStatAtLevel(getStat(stat), level);
}

void MobyTag::describe(Members<MobyTag>& m) {
    m.include<GameObjTag>()
        .field("scale", &MobyTag::scale)
        .field("height", &MobyTag::height)
        .field("nameTag", &MobyTag::nameTag)
        .field("debugName", &MobyTag::debugName)
        .field("statCoeffs", &MobyTag::statCoeffs)
        .field("xTiles", &MobyTag::xTiles)
        .field("yTiles", &MobyTag::yTiles)
        .field("tileCoords", &MobyTag::tileCoords)
        .field("filenames", &MobyTag::filenames);
}

}  // namespace driftkin
