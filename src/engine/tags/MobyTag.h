#pragma once

#include "engine/tags/GameObjTag.h"

namespace driftkin {

struct FilenameTagVO;

/// The definition of a creature that walks the playfield.
struct MobyTag : GameObjTag {
    /// Positions in `statCoeffs`.
    enum Stat : int {
        kStatAttack = 0,
        kStatDefense = 1,
        kStatSpeed = 2,
        kStatHealth = 3,
    };
    static constexpr int kStatCount = 4;

    /// 0 also means 1.
    double scale = 1;
    double height = 0;
    std::string nameTag;
    std::string debugName;
    std::vector<double> statCoeffs;
    int xTiles = 1;
    int yTiles = 1;
    ValueList tileCoords;
    /// A species keeps its art in its skins instead.
    std::vector<Ref<FilenameTagVO>> filenames;

    using GameObjTag::GameObjTag;

    virtual std::string getFilename(const std::string& anim = "", int rotation = 0) const;
    /// The art for an animation and a rotation, or empty. Without an animation name, the first entry serves.
    std::string getFilenameFromList(const std::string& anim, int rotation,
                                    const std::vector<Ref<FilenameTagVO>>& list) const;
    std::string getFilenameFromList(const std::string& anim, int rotation) const;

    void setStat(int stat, double value);
    double getStat(int stat) const;
    virtual double getStatFromLevel(int stat, int level) const;

    static void describe(Members<MobyTag>& m);

protected:
    bool hasStat(int stat) const;
};

}  // namespace driftkin
