#pragma once

#include "engine/objects/GameObj.h"

namespace driftkin {

class PathNode;
struct PathGameDataVO;

/// The nodes of one authored path, found by their index rather than their place in the list; and the registry of paths.
class Path final : public Object {
public:
    explicit Path(int pathId);
    void start() override;

    /// Made, and registered, when missing; never null.
    static Ref<Path> getPath(int pathID);
    static Ref<Path> getPathByName(const std::string& name);
    /// A number looks up by id, any other text by name.
    static Ref<Path> getTag(const std::string& nameOrId);
    static std::vector<std::string> getAllNames();
    static std::string getDefaultPathName(int pathID);
    static void removeAllPaths();
    static int getNewEditPathID();
    static const std::vector<Ref<Path>>& paths();
    /// Joins the node's path, moving the nodes at its index and above up by one.
    static void insertNode(PathNode& node);
    /// Leaves the node's path, moving the nodes above its index down by one.
    static void removeNode(PathNode& node);

    Ref<PathNode> getNode(int nodeIndex) const;
    int lastNodeIndex() const;
    Ref<PathNode> lastNode() const;
    /// The name of the node with index 0, or empty.
    std::string name() const;

    int id = 0;
    std::vector<Ref<PathNode>> nodes;

private:
    static void unregister(const Path& path);
};

/// One point of an authored path in a level; never shown.
class PathNode final : public GameObj {
public:
    PathNode();
    ~PathNode() override;
    void start() override;

    static void describe(Members<PathNode>& m);

    /// The record in `gameData`, never a copy.
    Ref<PathGameDataVO> pathGameData() const;
    int pathID() const;
    /// Leaves the old path and goes last in the new one.
    void setPathID(int value);
    int nodeIndex() const;
    void setNodeIndex(int value);

    /// Joins the path of its id once the level's objects are in place.
    void validatePathData();
    void qvRender(double scale = 1) override;
    void onRemoveFromPlayfield() override;
    void onAddToPlayfield() override;
    const std::vector<GameDataFormatEntry>& getGameDataFormatArray() const override;

    Weak<Path> path;
    bool indicesAssigned = false;
    int oldPathID = -1;
    int oldNodeIndex = -1;
};

}  // namespace driftkin
