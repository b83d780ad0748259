#pragma once

#include "engine/objects/GameObj.h"

namespace driftkin {

class MobyClip;
class Path;
struct FilenameTagVO;
struct MobyTag;
struct MonsterCollDataVO;

struct MobyOptions {
    /// The creature loads no art until its visual evolution changes.
    bool noAnims = false;
    /// The art is held back until `finishWaitingForAnims`.
    bool waitForAnims = false;
};

struct PlayAnimOptions {
    bool forceReload = false;
};

/// An animated creature that faces four ways, walks over the collision grid and wanders about.
class Moby : public GameObj {
public:
    static constexpr char ANIM_IDLE[] = "idle";
    static constexpr char ANIM_WALK[] = "walk";
    static constexpr char EVENT_ANIM_CHANGED[] = "EVENT_ANIM_CHANGED";

    /// Cells per second.
    static constexpr double WALK_SPEED = 3.5;
    static constexpr double DEFAULT_MEANDER_RADIUS = 3;
    // Seconds.
    static constexpr double MEANDER_WALK_MIN_TIME = 1;
    static constexpr double PATROL_WALK_SPEED = 1.75;
    static constexpr double PATROL_REST_MIN_TIME = 1.25;
    static constexpr double PATROL_REST_MAX_TIME = 2.5;
    static constexpr double MEANDER_WALK_MAX_TIME = 3;
    static constexpr double MEANDER_WAIT_MIN_TIME = 3;
    static constexpr double MEANDER_WAIT_MAX_TIME = 5;
    /// Cells per update per update.
    static constexpr double FALLING_ACCELERATION = 0.1;

    enum Gender : int {
        GENDER_UNDEFINED = 0,
        GENDER_FEMALE = 1,
        GENDER_GIRL = 1,
        GENDER_MALE = 2,
        GENDER_BOY = 2,
        GENDER_EITHER = 3,
    };
    enum ActionStatus : int {
        ACTION_STATUS_ERROR = -1,
        ACTION_STATUS_UNKNOWN = 0,
        ACTION_STATUS_OK = 1,
        ACTION_STATUS_COMPLETE = 2,
        ACTION_STATUS_COLLISION = 3,
    };

    /// Throws for a null tag.
    explicit Moby(const Ref<MobyTag>& tag, int level = 1, const MobyOptions& options = {});
    ~Moby() override;
    void start() override;
    void update() override;
    void cleanup() override;

    static void describe(Members<Moby>& m);

    // Level and stats

    int level() const;
    virtual void setLevel(int value);
    virtual void incLevel();
    virtual int getNextLevel() const;
    virtual double maxHealth() const;
    void setMaxHealth(double value);
    virtual double getBaseStat(int stat) const;
    virtual double getStat(int stat, bool ignoreBattleEffects = false) const;
    double getAttackMultiplierByType(int type) const;
    double getDefenseMultiplierByType(int type) const;
    /// Ignores an empty name.
    void setName(const std::string& value);

    // Art

    virtual std::string getFilename(const std::string& anim = "", int rotation = 0) const;
    std::vector<Ref<FilenameTagVO>> getFilenames() const;
    void loadAnims();
    void reloadAnims();
    void unloadAnims();
    void finishWaitingForAnims();
    void setVisualEvolution(int stage);
    void playAnim(const std::string& animName, const PlayAnimOptions& options = {});
    std::string curAnimName() const;
    std::string getCurAnimName() const;
    void qvRender(double scale = 1) override;
    void scaleClip(double scale = 1);
    double getScaleForClip(double scale = 1) const;
    void applyRotation();
    bool hitTest(int globalX, int globalY) const override;
    void adjustTintByRectangle(double maxDelta = 2);

    // Walking

    virtual void setAction(int action, const std::string& anim = "", const PlayAnimOptions& options = {});
    /// Milliseconds since the current action began.
    std::int64_t currentActionTime() const;
    void setRot(int value) override;
    void rotate() override;
    void turnTowardPos(const IsoVec& point);
    int calcFacingAngle(const IsoVec& point) const;
    ActionStatus moveTowardTarget();
    /// Climbs or falls to the ground, which is looked up unless given, and returns its height.
    double updateGroundZ(std::optional<double> groundZ = {});
    void doMeander();
    void setMeanderTarget();
    MonsterCollDataVO getMonsterCollData() const;

    // Walking an authored path

    /// Sets off toward the path's first node; a patrol turns round at either end and rests at every node.
    void followPath(const Ref<Path>& path, bool patrol = false);
    bool isOnPath() const { return m_Path != nullptr; }
    /// One step along the path; leaves the path when it ends or its next node is missing.
    void stepPath();

    Ref<MobyTag> mobyTag;
    Gender gender = GENDER_UNDEFINED;

    /// The evolution stage whose art is shown; -1 shows the tag's own.
    int m_VisualEvolution = -1;
    Ref<scene::Container> animClipContainer;
    std::vector<Ref<MobyClip>> animClips;
    Ref<MobyClip> curAnimClip;

    double walkSpeed = WALK_SPEED;
    IsoVec targetPos;
    /// The waypoints that follow `targetPos`.
    std::vector<IsoVec> navPath;
    double distToTarget = 0;
    double targetDistThresh = 0;
    double zVel = 0;
    /// Seconds covered by the current update.
    double actionTimeInterval = 0;
    std::int64_t lastUpdateTime = 0;
    std::int64_t actionStartTime = 0;

    bool canMeander = true;
    bool shouldStayInMeanderCenter = false;
    double meanderRadius = DEFAULT_MEANDER_RADIUS;
    std::optional<IsoVec> meanderCenter;
    // Deadlines on the millisecond clock; -1 for none, which counts as expired.
    std::int64_t walkTimer = -1;
    std::int64_t waitTimer = -1;
    /// Where the creature first meandered.
    IsoVec startPos;
    bool startPosSet = false;

private:
    MobyOptions m_Options;
    bool m_WaitForAnimsLoad = false;
    int m_Level = 1;
    double m_MaxHealth = 0;
    Ref<Path> m_Path;
    int m_PathIndex = 0;
    int m_PathDirection = 1;
    bool m_Patrolling = false;
    std::int64_t m_PathRestTimer = -1;
};

}  // namespace driftkin
