/*
 * Keeps the shared registry of paths and the membership of their nodes. A node's path id and index
 * live in its PathGameDataVO; the node list of a path is unsorted, so order comes from the indices
 * alone. Setters go through insertNode, which makes room by shifting other indices, and removeNode
 * closes the gap again. Changes made directly to the record are picked up by validatePathData
 * during rendering, which moves the node between lists without renumbering. A path that loses its
 * last node leaves the registry.
 */
#include "engine/objects/PathNode.h"

#include "engine/objects/PathGameDataVO.h"

namespace driftkin {

namespace {

std::vector<Ref<Path>> s_Paths;
int s_EditPathID = 0;

constexpr char kDefaultPathName[] = "path ID ";

// Gives -1 for an empty list, which makes the renumbering loop in removeNode run zero times.
int largestIndex(const std::vector<Ref<PathNode>>& nodes, const PathNode* except = nullptr) {
    int largest = -1;
    for (const Ref<PathNode>& node : nodes) {
        if (node.get() != except) largest = std::max(largest, node->nodeIndex());
    }
    return largest;
}

}  // namespace

// The record

const std::vector<std::string> PathGameDataVO::ACTION_OPTION_NAMES = {"stop"};

const GameDataFormat& PathGameDataVO::formatArray() {
    static constexpr int kFieldWidth = 40;
    static const GameDataFormat kFormat = {
        {.field = "pathID", .width = kFieldWidth, .defaultVal = "-1"},
        {.field = "nodeIndex", .width = kFieldWidth, .defaultVal = "-1"},
        {.field = "action", .type = GameDataFormatEntry::kString, .defaultVal = "", .options = ACTION_OPTION_NAMES},
    };
    return kFormat;
}

void PathGameDataVO::describe(Members<PathGameDataVO>& m) {
    m.field("pathID", &PathGameDataVO::pathID)
        .field("nodeIndex", &PathGameDataVO::nodeIndex)
        .field("action", &PathGameDataVO::action);
}

// The registry of paths

Path::Path(int pathId) : id(pathId) {}

void Path::start() {
    s_Paths.push_back(this);
}

// An unknown id yields a new path, so the result is not null, unlike that of getPathByName.
// Registration itself happens in start.
Ref<Path> Path::getPath(int pathID) {
    for (const Ref<Path>& path : s_Paths) {
        if (path->id == pathID) return path;
    }
    return make<Path>(pathID);
}

Ref<Path> Path::getPathByName(const std::string& name) {
    for (const Ref<Path>& path : s_Paths) {
        if (!path->nodes.empty() && path->nodes.front()->name == name) return path;
    }
    return nullptr;
}

Ref<Path> Path::getTag(const std::string& nameOrId) {
    const double number = parseNumber(nameOrId);
    // Text that parses as a number is taken as an id, so "7" means path 7 even if a path bears the
    // name "7".
    if (!nameOrId.empty() && !std::isnan(number)) return getPath(toInt(number));
    return getPathByName(nameOrId);
}

std::vector<std::string> Path::getAllNames() {
    std::vector<std::string> names;
    for (const Ref<Path>& path : s_Paths) {
        // The name comes from the node at index 0, so a path without such a node is left out.
        if (std::string pathName = path->name(); !pathName.empty()) names.push_back(pathName);
    }
    return names;
}

std::string Path::getDefaultPathName(int pathID) {
    return kDefaultPathName + std::to_string(pathID);
}

void Path::removeAllPaths() {
    s_EditPathID = 0;
    s_Paths.clear();
}

// With ids 0 and 3 the answer is 4, as gaps are not reused; without paths it is 0. The id is not
// reserved, so a second call before a path with it is registered returns the same number.
int Path::getNewEditPathID() {
    int largest = -1;
    for (const Ref<Path>& path : s_Paths) largest = std::max(largest, path->id);
    s_EditPathID = largest + 1;
    return s_EditPathID;
}

const std::vector<Ref<Path>>& Path::paths() {
    return s_Paths;
}

void Path::unregister(const Path& path) {
    // Compares by address, not by id.
    std::erase_if(s_Paths, [&path](const Ref<Path>& each) { return each.get() == &path; });
}

void Path::insertNode(PathNode& node) {
    const Ref<Path> path = getPath(node.pathID());
    // A node already in the list is left alone, so inserting it twice neither duplicates it nor
    // shifts the others again.
    if (std::ranges::any_of(path->nodes, [&node](const Ref<PathNode>& each) { return each.get() == &node; })) return;
    const int index = node.nodeIndex();
    const bool taken =
        std::ranges::any_of(path->nodes, [index](const Ref<PathNode>& each) { return each->nodeIndex() == index; });
    if (taken) {
        // Goes from the highest index down. With 0, 1, 2 and a new node at 1, 2 becomes 3 and then
        // 1 becomes 2, leaving 1 free. Going up would move the old 1 to 2 and then both nodes at 2
        // to 3. The record is written directly because setNodeIndex would call insertNode again.
        for (int k = largestIndex(path->nodes); k >= index; --k) {
            for (const Ref<PathNode>& other : path->nodes) {
                if (other->nodeIndex() == k) other->pathGameData()->nodeIndex = k + 1;
            }
        }
    }
    path->nodes.push_back(node);
}

void Path::removeNode(PathNode& node) {
    const Ref<Path> path = getPath(node.pathID());
    const int index = node.nodeIndex();
    // The node leaves the list before the renumbering, so its own record keeps its index and
    // onAddToPlayfield can put it back in the same place.
    std::erase_if(path->nodes, [&node](const Ref<PathNode>& each) { return each.get() == &node; });
    const int largest = largestIndex(path->nodes);
    // Goes upward, each node moving into the place just freed: after removing 1 from 0, 1, 2, 3,
    // the old 2 becomes 1 and the old 3 becomes 2.
    for (int k = index; k <= largest; ++k) {
        for (const Ref<PathNode>& other : path->nodes) {
            if (other->nodeIndex() == k) other->pathGameData()->nodeIndex = k - 1;
        }
    }
    // The local reference keeps the path alive while the registry lets go of it.
    if (path->nodes.empty()) unregister(*path);
}

Ref<PathNode> Path::getNode(int nodeIndex) const {
    for (const Ref<PathNode>& node : nodes) {
        if (node->nodeIndex() == nodeIndex) return node;
    }
    return nullptr;
}

int Path::lastNodeIndex() const {
    return largestIndex(nodes);
}

// Last means the highest index, not the latest entry in the list.
Ref<PathNode> Path::lastNode() const {
    return nodes.empty() ? nullptr : getNode(lastNodeIndex());
}

std::string Path::name() const {
    const Ref<PathNode> first = getNode(0);
    return first ? first->name : "";
}

// Path nodes

PathNode::PathNode() = default;

PathNode::~PathNode() = default;

void PathNode::start() {
    GameObj::start();
    classType = CLASS_PATHNODE;
    gameData = make<PathGameDataVO>();
}

void PathNode::describe(Members<PathNode>& m) {
    m.include<GameObj>().getter("pathID", &PathNode::pathID).getter("nodeIndex", &PathNode::nodeIndex);
}

Ref<PathGameDataVO> PathNode::pathGameData() const {
    if (const Ref<PathGameDataVO> data = refCast<PathGameDataVO>(gameData)) return data;
    // A level entry without its record counts as a node of no path.
    static const Ref<PathGameDataVO> kNoPath = make<PathGameDataVO>();
    kNoPath->pathID = -1;
    kNoPath->nodeIndex = -1;
    return kNoPath;
}

int PathNode::pathID() const {
    return pathGameData()->pathID;
}

void PathNode::setPathID(int value) {
    // Must come before the id changes, because removeNode finds the old path through the node's
    // current id.
    if (path) Path::removeNode(*this);
    if (!refCast<PathGameDataVO>(gameData)) gameData = make<PathGameDataVO>();
    pathGameData()->pathID = value;
    const Ref<Path> joined = Path::getPath(value);
    path = joined;
    // Appends the node: a path holding 0, 1 and 2 has size 3, so the node gets index 3.
    setNodeIndex(int(joined->nodes.size()));
}

int PathNode::nodeIndex() const {
    return pathGameData()->nodeIndex;
}

void PathNode::setNodeIndex(int value) {
    if (!refCast<PathGameDataVO>(gameData)) gameData = make<PathGameDataVO>();
    pathGameData()->nodeIndex = value;
    Path::insertNode(*this);
}

void PathNode::validatePathData() {
    // Cheap exit for the usual case in which neither number has changed since the last check.
    if (pathID() == oldPathID && nodeIndex() == oldNodeIndex) return;
    indicesAssigned = true;
    if (const Ref<Path> previous = path) {
        std::erase_if(previous->nodes, [this](const Ref<PathNode>& each) { return each.get() == this; });
        if (previous->nodes.empty()) std::erase(s_Paths, previous);
    }
    const Ref<Path> joined = Path::getPath(pathID());
    path = joined;
    // Prevents a second entry if the node has already joined through insertNode.
    if (std::ranges::none_of(joined->nodes, [this](const Ref<PathNode>& each) { return each.get() == this; }))
        joined->nodes.push_back(this);
    oldPathID = pathID();
    oldNodeIndex = nodeIndex();
}

// Draws nothing itself; rendering serves as the moment to notice edited ids and indices.
void PathNode::qvRender(double /*scale*/) {
    validatePathData();
}

void PathNode::onRemoveFromPlayfield() {
    // Until validatePathData has run with changed numbers, the node is left out of the renumbering
    // on removal and on adding.
    if (indicesAssigned) Path::removeNode(*this);
}

void PathNode::onAddToPlayfield() {
    if (indicesAssigned) Path::insertNode(*this);
}

const std::vector<GameDataFormatEntry>& PathNode::getGameDataFormatArray() const {
    return PathGameDataVO::formatArray();
}

}  // namespace driftkin
