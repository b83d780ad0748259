#pragma once

#include "platform/core/Core.h"

#include <algorithm>
#include <set>

namespace driftkin {

namespace display {
class Bitmap;
struct ColorTransform;
class DisplayObject;
}  // namespace display

namespace scene {
class DisplayObject;
}

struct AuditContinuationVO;
struct BitmapOptions;
struct DefsTag;
class GameObj;
struct Image;
struct TextBitmapOptions;
class VEZObject;
class XmlNode;

struct LookupOptions {
    /// Also searches the records and lists below, depth first.
    bool recursive = false;
    /// Passes over a zero that is found below.
    bool ignoreZero = false;
    /// Fields that the search does not enter.
    std::vector<std::string> ignoreFields{};
};

struct PercentOptions {
    bool isMultiplier = false;
    bool alwaysConvert = false;
};

/// The extension of vector-art files and UI symbol libraries.
inline constexpr char kVectorArtExtension[] = ".vec";

struct FilenameOptions {
    std::string extension = kVectorArtExtension;
};

struct NumericNodeOptions {
    double defaultVal = 0;
    int precision = 4;
};

struct UniformScaleOptions {
    bool stop = false;
    /// Applies `resetRegPoint` to a container of the GPU scene.
    bool reset = false;
    bool center = false;
};

/// Which details the listing of a display tree shows.
struct TraceChildrenOptions {
    /// With none, the lines are logged.
    Callback<void(const std::string&)> writeLine{};
    bool visibility = false;
    bool address = false;
    bool filter = false;
    bool loadCallstack = false;
    bool cleanupCallstack = false;
    bool alpha = false;
    bool widthHeight = false;
    bool scale = false;
    bool xy = false;
    bool globalXy = false;
    bool luid = false;
    bool sortIndex = false;
};

/// A memory estimate that is made one field at a time.
struct SizeEstimate {
    std::vector<Value> pending{};
    std::set<const Object*> visited{};
    int total = 0;
};

/// General helpers. They are tolerant: an absent or unsuitable argument gives a neutral result.
class Utils final {
public:
    using Fields = std::vector<std::pair<std::string, Value>>;
    using LineWriter = Callback<void(const std::string&)>;

    static constexpr char kEmptyString[] = "";
    static constexpr bool kFixedLen = true;

    // ---- Comparisons, flags and sizes (UtilsGeneral.cpp) ----

    enum Comparison : int {
        kComparisonNone = 0,
        kComparisonGreaterThan = 1,
        kComparisonEqualTo = 2,
        kComparisonLessThan = 3,
        kComparisonGreaterThanEqual = 4,
        kComparisonLessThanEqual = 5,
    };

    /// An unknown code gives false.
    static bool opCompare(double valueOne, std::uint32_t compare, double valueTwo);
    /// Whether the two share any bit.
    static constexpr bool doesFlagContainValue(std::uint32_t flag, std::uint32_t value) { return (flag & value) != 0; }
    /// Scales a size down, never up, to fit a box.
    static Point clampDimensions(double width, double height, double maxWidth, double maxHeight);
    static int numBytesToEncode(std::uint32_t x);
    static constexpr bool fixCompilerBug() { return true; }

    // ---- Versions and identifiers (UtilsGeneral.cpp) ----

    static std::string getApplicationVersionString();
    static std::uint32_t getApplicationVersion();
    /// Eight bits for each dot-separated part.
    static std::uint32_t packVersion(const std::string& version);
    /// The id in the name of the record's root, or -1.
    static std::int64_t getOwnerPlayerIdForVEZObject(const Ref<VEZObject>& vezObject);
    static std::string createUid();

    // ---- Events and callbacks (UtilsGeneral.cpp) ----

    /// `listener` is a receiver and its method, or a static function.
    template <class... Listener>
    static void addEventListener(EventDispatcher& thing, const std::string& eventType, Listener... listener) {
        thing.addEventListener(eventType, listener...);
    }
    template <class... Listener>
    static void removeEventListener(EventDispatcher& thing, const std::string& eventType, Listener... listener) {
        thing.removeEventListener(eventType, listener...);
    }
    /// Binds the leading arguments of a function. For a method, use `completion` or `weakly`.
    template <class Func, class... Bound>
    static auto curry(Func func, Bound... bound) {
        return [=](auto&&... rest) { return func(bound..., std::forward<decltype(rest)>(rest)...); };
    }
    static void getStackTraceEventHandler(Event& event);
    [[noreturn]] static void throwErrorEvent(Event& event);

    // ---- Lists and dictionaries ----

    static constexpr int COPY_DICTIONARY_FLAG_WEAK_KEYS = 1;
    enum LogicalArrayOp : int { kLogicalArrayOpAdd = 0, kLogicalArrayOpOr = 1 };

    template <class List, class Test>
    static int countFilter(const List& list, Test test) {
        return static_cast<int>(std::count_if(list.begin(), list.end(), test));
    }
    /// Removes only the first match.
    template <class T>
    static void removeElement(std::vector<T>& list, const std::type_identity_t<T>& elem) {
        const auto found = std::find(list.begin(), list.end(), elem);
        if (found != list.end()) list.erase(found);
    }
    template <class T>
    static void addUnique(std::vector<T>& list, const std::type_identity_t<T>& elem) {
        if (std::find(list.begin(), list.end(), elem) == list.end()) list.push_back(elem);
    }
    /// First occurrences keep their order.
    template <class T>
    static void makeListUnique(std::vector<T>& list) {
        std::vector<T> unique;
        for (const T& elem : list) addUnique(unique, elem);
        list = std::move(unique);
    }
    /// Shuffles with the unseeded source.
    template <class T>
    static void randomizeList(std::vector<T>& list) {
        for (std::size_t count = list.size(); count > 1; --count) std::swap(list[count - 1], list[randomIndex(count)]);
    }
    /// In a list sorted ascending by `property`, the position of an element that has the value, or -1.
    template <class T, class Property, class Key>
    static int bsearch(const std::vector<T>& list, Property property, const Key& value) {
        for (int low = 0, high = static_cast<int>(list.size()) - 1; low <= high;) {
            const int middle = (low + high) >> 1;
            const auto& key = std::invoke(property, list[middle]);
            if (key == value) return middle;
            if (key < value) {
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        return -1;
    }
    template <class T>
    static void clearList(std::vector<T>& list) {
        list.clear();
    }
    template <class T>
    static std::vector<T> copyList(const std::vector<T>& list) {
        return list;
    }
    template <class T>
    static bool arraysAreEqual(const std::vector<T>& a, const std::vector<T>& b) {
        return a == b;
    }
    template <class Map>
    static void clearDictionary(Map& dict) {
        dict.clear();
    }
    /// The map's type decides whether its keys are weak, whatever the flags say.
    template <class Map>
    static Map copyDictionary(const Map& dict, int /*flags*/ = 0) {
        return dict;
    }

    // ---- Values and records (UtilsValues.cpp): a record is a map, or an object with a member table ----

    /// A key or listed member of a record. One that is present wins, whatever it holds.
    static Value getObjectVal(const Value& obj, const std::string& field, const Value& defaultVal = kEmptyString,
                              const LookupOptions& options = {}, int depth = 0);
    /// The fields of an object, the keys of a map or the indexes of a list, with their values.
    static Fields describeObject(const Value& obj);
    /// Compares a number, a text and a truth value with one another as numbers.
    static bool looselyEqual(const Value& a, const Value& b);

    /// False for the empty text, although it reads as 0.
    static bool isNumeric(const Value& val);
    static bool isPrimitiveScalar(const Value& val);
    static bool isArray(const Value& val);
    static bool isArrayOrVector(const Value& val);
    /// These four see the keys of a map and the elements of a list, but not the fields of an object.
    static bool isEmptyObject(const Value& obj);
    static bool hasElements(const Value& obj);
    static int getNumElements(const Value& obj);
    static ValueList objectToArray(const Value& obj);
    static ValueList coerceToArray(const Value& node);
    /// False when either is null, or a field differs that reads as a number in at least one of them.
    static bool primitivesAreEqual(const Value& x, const Value& y);

    static Value shallowCopy(const Value& obj);
    static Value cloneObject(const Value& source);
    /// A deep copy through the member tables; null for an object whose class cannot be made.
    static Value clone(const Value& obj);
    static Ref<Object> newSibling(const Object& obj);
    static void copyObjectData(Object& dest, const Ref<Object>& src);
    static Value copyObjectProperty(const Value& value);
    /// The registered class of that short name, or null.
    static const ClassInfo* getClassByName(const std::string& name);
    static std::string getClassName(const Value& obj);
    /// Objects have no address that a log could show, so this is always null.
    static Value address(const Value& obj);

    // ---- Numbers, colours and text (UtilsText.cpp) ----

    static constexpr int kAbbreviationThreshold = 10000;
    static constexpr char kSymbolForKilo[] = "k";
    static constexpr char kSymbolForMega[] = "M";
    /// The channel value of a tint multiplier of 1.
    static constexpr double kNeutralTintChannel = 128;

    /// "1,234,567", in every language.
    static std::string numberWithCommas(double num);
    /// From the threshold on, three significant digits, truncated: "12,345" gives "12.3k".
    static std::string createAbbreviatedTextValueForString(const std::string& value,
                                                           int threshold = kAbbreviationThreshold);
    static std::string doubleDigitFormat(int value);
    /// Replaces each "%" by the next argument; numbers are rounded to two decimals.
    static std::string sprintf(const std::string& format, const ValueList& arguments);
    static std::string aToHex(std::uint32_t value);
    /// 50 and 0.5 both give 0.5, or as multipliers 1.5.
    static double percentCovert(double val, PercentOptions options = {});
    /// A multiplier of 1 gives the channel 0x80.
    static int rgbToColor(double r, double g, double b);
    static std::string capitalizeString(const std::string& text);
    static bool stringsMatch(const std::string& a, const std::string& b);
    static std::string trimString(const std::string& text);
    /// Keeps empty parts, so the empty text gives one.
    static std::vector<std::string> split(const std::string& text, char separator);
    static void hexDump(const std::string& /*text*/) {}

    // ---- Paths and addresses (UtilsPaths.cpp) ----

    static std::string stripPath(const std::string& path);
    static std::string addPath(const std::string& name, const std::string& path);
    static std::string santizeFilename(const std::string& name);
    /// The "tmp=" query marker keeps a file out of every cache.
    static bool hasFilenameHash(const std::string& name);
    static std::string addFilenameHash(const std::string& name);
    static std::string removeFilenameHash(const std::string& name);
    /// Adds a marker that stays the same for the whole run.
    static std::string addWorldBuilderHash(const std::string& name);
    static bool isAbsoluteUrl(const std::string& url);
    static bool isExternalURL(const std::string& url);
    /// The scheme and the host. Throws when the address begins with neither.
    static std::string getSiteFromURL(const std::string& url);

    // ---- Authoring forms (UtilsParsing.cpp): an empty field name reads the node itself ----

    using Names = std::vector<std::string>;

    /// The percent-decoded text of a field, or the default when it is missing or empty.
    static std::string parseNode(const Value& node, const std::string& field, const std::string& defaultVal = {});
    static int parseConstant(const Value& node, const std::string& field, const Names& names, int defaultVal = -1);
    static std::string parseStringConstant(const Value& node, const std::string& field, const Names& names,
                                           const std::string& defaultVal);
    static int parseColor(const Value& node, const std::string& field, int defaultVal = -1);
    static double parseNumericVal(const std::string& text, double defaultVal = 0);
    static double parsePercent(const std::string& text, double defaultVal = 0);
    static bool parseBoolean(const std::string& text, bool defaultVal = false);
    static std::string parseString(const std::string& text, const std::string& defaultVal = {});
    static std::string parseFilename(const std::string& text, const std::string& subPath = {},
                                     const FilenameOptions& options = {});
    /// Reads the tag's A/B group, and answers whether the tag is to be added. It may displace others of its id.
    static bool parseABTestData(std::vector<Ref<DefsTag>>& tags, DefsTag& tag,
                                const Callback<Ref<DefsTag>(int)>& lookup, const Value& node);

    static std::string parseXmlNode(const XmlNode& node, const std::string& field, const std::string& defaultVal = {});
    static int parseXmlConstant(const XmlNode& node, const std::string& field, const Names& names, int defaultVal = -1);
    static std::string parseXmlStringConstant(const XmlNode& node, const std::string& field, const Names& names,
                                              const std::string& defaultVal);
    static int parseXmlColor(const XmlNode& node, const std::string& field, int defaultVal = -1);
    static double parseXmlVal(const std::string& text, double defaultVal = 0);
    static double parseXmlPercent(const XmlNode& node, const std::string& field, double defaultVal = 0);
    static bool parseXmlBoolean(const XmlNode& node, const std::string& field, bool defaultVal = false);
    static std::string parseXmlString(const std::string& text, const std::string& defaultVal = {});
    static std::string parseXmlFilename(const std::string& text, const std::string& subPath = {},
                                        const FilenameOptions& options = {});

    static bool hasElements(const XmlNode& xml);
    static int getNumElements(const XmlNode& xml);
    static Value xmlToValue(const XmlNode& xml);
    /// A name that repeats gives a list.
    static Value xmlToObject(const XmlNode& xml);
    /// `text` is markup, and is not escaped.
    static XmlNode createXmlNode(const std::string& name, const std::string& text = {});
    static XmlNode createXmlNodeNumeric(const std::string& name, double value);
    /// These two leave a default value out.
    static void appendXmlNode(XmlNode& xml, const std::string& name, const std::string& text,
                              const std::string& defaultVal = {});
    static void appendXmlNodeNumeric(XmlNode& xml, const std::string& name, double value,
                                     NumericNodeOptions options = {});

    // ---- Memory estimates and dumps (UtilsDumps.cpp) ----

    /// Estimates the bytes of everything reachable; each object counts once. `verbose` logs the size of each field.
    static int getSize(const Value& obj, bool verbose = false);
    static SizeEstimate getSizeAsyncBegin(const Value& obj);
    /// 0 while work remains, then the total.
    static int getSizeAsyncContinue(SizeEstimate& state);

    /// Reads the fields and writes nothing.
    static void traceObject(const Value& obj, const std::string& indent = {});
    /// Without a writer, the dump is logged as one text.
    static void traceObjectRecursive(const Value& obj, const LineWriter& writeLine = {});
    /// Empties the text and gives a writer that appends lines to it. The text must outlive the writer.
    static LineWriter curryWriteLineString(std::string& outputString);
    static Ref<AuditContinuationVO> traceObjectBegin(const Value& obj, const LineWriter& writeLine,
                                                     const Ref<AuditContinuationVO>& parent = nullptr,
                                                     const std::string& indent = "| ");
    /// Does a bounded piece of the dump; true when it is done.
    static bool traceObjectContinue(AuditContinuationVO& root);
    static bool inAuditContinuationChain(const AuditContinuationVO& record, const Value& obj);
    static void dumpFile(const Value& data, const std::string& prefix, Callback<void()> callback = {});

    // ---- Display trees: removal and search (UtilsDisplayTree.cpp) ----

    using GpuObject = Ref<scene::DisplayObject>;
    using NativeObject = Ref<display::DisplayObject>;

    static constexpr int kMaxRemoves = 10000;

    static void safeRemovaleOfDisplayObject(const GpuObject& child);
    static void safeRemovaleOfDisplayObject(const NativeObject& child);
    /// False when `child` is not a direct child.
    static bool removeChild(const GpuObject& obj, const GpuObject& child);
    static bool removeChild(const NativeObject& obj, const NativeObject& child);
    /// Last first. Throws past `maxRemoves` children, unless that is 0.
    static void removeChildren(const GpuObject& obj, int maxRemoves = kMaxRemoves);
    static void removeChildren(const NativeObject& obj, int maxRemoves = kMaxRemoves);

    /// Depth first, through all descendants.
    static GpuObject getChildByName(const GpuObject& obj, const std::string& name);
    static NativeObject getChildByName(const NativeObject& obj, const std::string& name);
    /// The first descendant that was made from this symbol.
    static NativeObject getChildByType(const NativeObject& container, const std::string& symbolName);
    /// Unlike `getChildByName`, this may answer `target` itself.
    static GpuObject getChildClipByName(const GpuObject& target, const std::string& name, bool recursive = true);
    static bool hasChildClip(const GpuObject& target, const GpuObject& child, bool recursive = true);
    static int childCountByName(const GpuObject& obj, const std::string& name);
    static int childCountByName(const NativeObject& obj, const std::string& name);
    static bool hasParent(const GpuObject& target, const GpuObject& parent, bool recursive = true);
    static bool hasParent(const NativeObject& target, const NativeObject& parent, bool recursive = true);
    static bool equalsOrContains(const GpuObject& a, const GpuObject& b);

    /// The first of `target` and its ancestors that is a `T`.
    template <class T, class Node>
    static Ref<T> getParentByType(const Ref<Node>& target) {
        if (!target) return nullptr;
        if (Ref<T> match = refCast<T>(target)) return match;
        return getParentByType<T>(target->parent());
    }
    template <class T, class Node>
    static bool hasParentType(const Ref<Node>& target) {
        return static_cast<bool>(getParentByType<T>(target));
    }
    template <class T, class Node>
    static bool parentIsClass(const Ref<Node>& obj) {
        return obj && hasParentType<T>(obj->parent());
    }

    // ---- Display trees: visibility and layout (UtilsDisplayTree.cpp) ----

    /// Hides every descendant that has children of its own.
    static void hideChildren(const GpuObject& container);
    static void showChildAndParents(const GpuObject& container);
    static void hideAllChildrenExcept(const GpuObject& container, const std::vector<GpuObject>& exceptions);
    static void hideAllChildrenExcept(const NativeObject& container, const std::vector<NativeObject>& exceptions);
    static void hideComplete(const GpuObject& obj);
    static void hideComplete(const NativeObject& obj);
    static bool isWithinBoundsOf(const GpuObject& contents, const GpuObject& container);
    static Point stagePos(const GpuObject& obj);
    static void moveChildren(const GpuObject& container, double dx = 0, double dy = 0);
    static void moveChildren(const NativeObject& container, double dx = 0, double dy = 0);
    /// Grows or shrinks the clip to fit a box, keeping its proportions.
    static GpuObject uniformScale(double width, double height, UniformScaleOptions options, const GpuObject& clip);
    static NativeObject uniformScale(double width, double height, UniformScaleOptions options,
                                     const NativeObject& clip);
    /// Moves the content so that its top left corner, or its centre, lies on the object's origin.
    static void resetRegPoint(const GpuObject& obj, bool center = false);
    static void resetRegPoint(const NativeObject& obj, bool center = false);

    static void traceChildrenGpu(const GpuObject& obj, const std::string& indent = {},
                                 const TraceChildrenOptions& params = {});
    static void traceChildrenNative(const NativeObject& obj, const std::string& indent = {},
                                    const TraceChildrenOptions& params = {});

    // ---- Timelines (UtilsTimelines.cpp) ----

    static constexpr int kCurrentFrame = -1;

    /// Only clears the playing flag.
    static void stop(const Ref<GameObj>& obj);
    /// Stops every movie in the subtree.
    static void stop(const GpuObject& obj);
    /// Stops this clip, but not its children.
    static void stop(const NativeObject& obj);
    /// Sets the playing flag and plays the object's model.
    static void play(const Ref<GameObj>& obj);
    /// Plays every movie in the subtree, except one that stands on the frame it was to stop at.
    static void play(const GpuObject& obj);
    static void play(const NativeObject& obj);
    /// These three reach every clip in the subtree.
    static void stopNative(const NativeObject& obj);
    static void stopAll(const NativeObject& content, int frame = kCurrentFrame);
    static void playAll(const NativeObject& content, int frame = kCurrentFrame);
    /// Frames count from 1 and wrap round in each clip; frame 0 does nothing.
    static void stopAtFrame(const NativeObject& clip, int frame, bool recursive = true);
    /// A clip that lacks the frame stays where it is.
    static void playFromFrame(const NativeObject& clip, int frame, bool recursive = true);
    /// A movie's frames count from 0. An unknown frame or label does nothing.
    static void playFromFrame(const GpuObject& movie, int frame);
    static void playFromFrame(const GpuObject& movie, const std::string& label);
    static bool clipHasLabel(const NativeObject& clip, const std::string& label);
    /// The largest among the clip and its clip descendants; at least 1.
    static int totalFrames(const NativeObject& clip, bool recursive = true);
    static int currentFrame(const NativeObject& clip, bool recursive = true);
    static double clipLengthInSeconds(const NativeObject& clip);
    static void muteClip(const NativeObject& clip);

    // ---- Bitmaps (UtilsBitmaps.cpp; the options are in BitmapOptions.h) ----

    /// Null for an empty region or a failed drawing.
    static Ref<display::Bitmap> displayObjectToBitmap(const NativeObject& obj, const BitmapOptions& options);
    static Ref<display::Bitmap> textToBitmap(const std::string& text, const TextBitmapOptions& options);
    /// The box around the pixels that are not transparent, in the parent's coordinates.
    static Rect getVisibleBounds(const NativeObject& obj);
    /// The inverse of `rgbToColor`.
    static display::ColorTransform getColorTransform(int color, double colorMultiplier = 1);
    /// Loads the clip's file anew and hands over the copy between frames; null at once when it came from no file.
    static void duplicateClip(const NativeObject& clip, const Callback<void(const NativeObject&)>& onComplete);
    /// Both give base64 text.
    static std::string bitmapToJpeg(const Image& bitmap);
    static std::string bitmapToPng(const Image& bitmap);

private:
    static std::size_t randomIndex(std::size_t count);
};

}  // namespace driftkin
