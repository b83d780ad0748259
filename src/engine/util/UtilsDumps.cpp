#include "engine/util/AuditContinuationVO.h"
#include "engine/util/FileUtils.h"
#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "platform/core/Unicode.h"
#include "platform/scene/Container.h"

namespace driftkin {

namespace {

constexpr int kClosingDashes = 26;
constexpr int kDisplayChildIndent = 7;

/// An estimate of the bytes that a value takes without those it refers to.
int ownSize(const Value& value) {
    std::size_t size = sizeof(Value);
    if (value.isText()) size += value.asText().size();
    if (value.isObject()) size += sizeof(Object);
    return static_cast<int>(size + value.bytes().size());
}

/// The fields and, of a container in the GPU scene, the children.
Utils::Fields partsOf(const Value& value) {
    Utils::Fields parts = Utils::describeObject(value);
    if (const auto container = value.object<scene::Container>()) {
        for (const auto& child : container->children()) parts.emplace_back(child->name(), child);
    }
    return parts;
}

/// Sizes one pending value, and returns its parts.
Utils::Fields sizeNext(SizeEstimate& state) {
    const Value value = std::move(state.pending.back());
    state.pending.pop_back();
    if (value.isObject() && !state.visited.insert(value.object().get()).second) return {};
    state.total += ownSize(value);
    return partsOf(value);
}

std::string addressText(const Value& obj) {
    return Debug::format("%", {Utils::address(obj)});
}

void writeLine(const AuditContinuationVO& record, int level, const std::string& text) {
    record.writeLine(fmt::format("{}:{}{}", level, record.indent, text));
}

void writeHeader(AuditContinuationVO& record) {
    const Value& obj = record.obj;
    const std::string length = obj.isList() ? fmt::format(" length: {}", obj.size()) : "";
    writeLine(record, record.indentLevel,
              "Object: " + Utils::getClassName(obj) + " address: " + addressText(obj) + length);

    for (const auto& field : Utils::describeObject(obj)) record.keyNames.push_back(field.first);
    if (!obj.isList()) std::ranges::stable_sort(record.keyNames, {}, &unicode::toLower);
    record.keyNames.emplace_back(AuditContinuationVO::kEndMarker);
}

void beginChild(AuditContinuationVO& record, const Value& child, std::size_t spaces) {
    const std::string indent = record.indent + std::string(spaces, ' ') + "| ";
    record.childContinuationVO = Utils::traceObjectBegin(child, record.writeLine, record, indent);
}

bool isLeftOut(const AuditContinuationVO& record, const Value& value) {
    return value.isNull() || (value.isList() && value.size() == 0) || value.object<AuditContinuationVO>() ||
           Utils::inAuditContinuationChain(record, value);
}

/// Writes fields up to one that needs a record of its own, and answers whether it met one.
bool writeFields(AuditContinuationVO& record) {
    const bool inList = record.obj.isList();
    while (record.currentChild + 1 < record.keyNames.size()) {
        const std::size_t position = record.currentChild++;
        const std::string& name = record.keyNames[position];
        const Value value = inList ? record.obj[position] : record.obj[name];
        if (isLeftOut(record, value)) continue;

        const int level = record.indentLevel + (inList ? 1 : 0);
        const std::string label = inList ? '[' + name + ']' : name + ':' + Utils::getClassName(value);
        if (!Utils::isPrimitiveScalar(value)) {
            writeLine(record, level, inList ? label + ':' : label);
            beginChild(record, value, unicode::length(name) + (inList ? 2 : 0));
            return true;
        }
        writeLine(record, level,
                  label + ": " + (value.isText() && !inList ? '"' + value.asText() + '"' : value.asText()));
    }
    return false;
}

bool beginNextDisplayChild(AuditContinuationVO& record) {
    const auto container = record.obj.object<scene::Container>();
    while (container && record.displayObjectChild + 1 < container->numChildren()) {
        const auto child = container->getChildAt(++record.displayObjectChild);
        if (Utils::inAuditContinuationChain(record, child)) continue;

        writeLine(record, record.indentLevel + 1,
                  fmt::format("| ({}): display object child [{}/{}] :", child->className(), record.displayObjectChild,
                              container->numChildren()));
        beginChild(record, child, kDisplayChildIndent);
        return true;
    }
    return false;
}

/// One step; true when it finished the record.
bool traceObjectContinueInternal(AuditContinuationVO& record) {
    if (record.obj.isNull() || record.obj.object<AuditContinuationVO>()) {
        writeLine(record, record.indentLevel, "");
        return true;
    }
    if (record.keyNames.empty()) writeHeader(record);
    if (writeFields(record) || beginNextDisplayChild(record)) return false;

    writeLine(record, record.indentLevel,
              fmt::format("{} {} final size ({}): end {}", std::string(kClosingDashes, '-'),
                          Utils::getClassName(record.obj), record.size, addressText(record.obj)));
    return true;
}

}  // namespace

int Utils::getSize(const Value& obj, bool verbose) {
    SizeEstimate state = getSizeAsyncBegin(obj);
    for (const auto& [name, part] : sizeNext(state)) {
        const int before = state.total;
        state.pending.push_back(part);
        while (!state.pending.empty()) getSizeAsyncContinue(state);
        if (verbose) Debug::log(fmt::format("{}: {}", name, state.total - before));
    }
    return state.total;
}

SizeEstimate Utils::getSizeAsyncBegin(const Value& obj) {
    SizeEstimate state;
    state.pending.push_back(obj);
    return state;
}

int Utils::getSizeAsyncContinue(SizeEstimate& state) {
    if (!state.pending.empty()) {
        for (const auto& part : sizeNext(state)) state.pending.push_back(part.second);
    }
    return state.pending.empty() ? state.total : 0;
}

void Utils::traceObject(const Value& obj, const std::string& /*indent*/) {
    describeObject(obj);
}

void Utils::traceObjectRecursive(const Value& obj, const LineWriter& writeLine) {
    std::string gathered;
    const auto root = traceObjectBegin(obj, writeLine ? writeLine : curryWriteLineString(gathered));
    while (!traceObjectContinue(*root)) {
    }
    if (!writeLine) Debug::log(gathered);
}

Utils::LineWriter Utils::curryWriteLineString(std::string& outputString) {
    outputString.clear();
    return [&outputString](const std::string& line) { outputString += line + '\n'; };
}

Ref<AuditContinuationVO> Utils::traceObjectBegin(const Value& obj, const LineWriter& writeLine,
                                                 const Ref<AuditContinuationVO>& parent, const std::string& indent) {
    const auto record = make<AuditContinuationVO>();
    record->obj = obj;
    record->indent = indent;
    record->indentLevel = parent ? parent->indentLevel + 1 : 0;
    record->parentContinuationVO = parent;
    record->writeLine = writeLine;
    record->size = ownSize(obj);
    return record;
}

bool Utils::traceObjectContinue(AuditContinuationVO& root) {
    Ref<AuditContinuationVO> deepest = root;
    while (deepest->childContinuationVO) deepest = deepest->childContinuationVO;
    if (!traceObjectContinueInternal(*deepest)) return false;
    if (deepest == &root) return true;

    deepest->parentContinuationVO->size += deepest->size;
    deepest->parentContinuationVO->childContinuationVO = nullptr;
    return false;
}

bool Utils::inAuditContinuationChain(const AuditContinuationVO& record, const Value& obj) {
    if (!obj.isObject()) return false;
    return record.obj == obj ||
           (record.parentContinuationVO && inAuditContinuationChain(*record.parentContinuationVO, obj));
}

void Utils::dumpFile(const Value& data, const std::string& prefix, Callback<void()> callback) {
    FileUtils::dumpFile(data, prefix, std::move(callback));
}

}  // namespace driftkin
