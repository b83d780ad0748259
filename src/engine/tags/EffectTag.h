#pragma once

#include <map>

#include "platform/core/Core.h"

namespace driftkin {

struct FilenameTagVO;

/// The art and sounds of a battle effect, and the table of them all.
struct EffectTag : Object {
    static constexpr int EFFECT_TAG_ID_CAPTURE = 723;
    static constexpr int EFFECT_TAG_ID_SUPER_CAPTURE = 701;
    static constexpr char EFFECT_TARGET_ENEMY[] = "enemy";
    static constexpr char EFFECT_TARGET_SELF[] = "self";
    static constexpr char PROJECTILE_ALIGNMENT_CENTER[] = "center";
    static constexpr char PROJECTILE_ALIGNMENT_BASE[] = "base";
    static constexpr char PROJECTILE_SPECIAL_BEAM[] = "beam";
    static constexpr char PROJECTILE_SPECIAL_VACUUM[] = "vacuum";
    static constexpr char PROJECTILE_SPECIAL_BULLET[] = "bullet";

    int id = 0;
    std::string name;
    std::string sound;
    std::string targetSound;
    std::vector<Ref<FilenameTagVO>> filenames;
    std::string codeEffectClassName;
    /// "key:value, key:value"
    std::string codeEffectOptions;
    double contactDelay = 0;
    double scale = 1;
    std::vector<Ref<FilenameTagVO>> attackFilenames;
    std::vector<Ref<FilenameTagVO>> targetFilenames;
    std::vector<Ref<FilenameTagVO>> projectileFilenames;
    double projectileArc = 0;
    double projectileSpeed = 0;
    double projectileRotation = 0;
    double projectileAmount = 0;
    bool projectileReverse = false;
    std::string projectileAlignment;
    std::string projectileSpecial;
    Ref<FilenameTagVO> attackerMaskedAnimation;
    Ref<FilenameTagVO> targetMaskedAnimation;

    std::map<std::string, std::string> getOptions() const;
    /// The percentage of the effect's art that is present.
    double animsComplete() const;

    static void registerClassAliases();
    static void init();
    static bool inited();
    static bool tagsLoaded();

    static Ref<EffectTag> getTagByID(int tagId);
    /// Only names stored in lower case can be found; -1 for none.
    static int getTagIdByName(const std::string& tagName);
    static Ref<EffectTag> getTagByName(const std::string& tagName);

    static void describe(Members<EffectTag>& m);
};

}  // namespace driftkin
