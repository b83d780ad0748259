#include "engine/tags/DefsTag.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "platform/codec/XmlNode.h"
#include "platform/core/Unicode.h"

#include <charconv>

namespace driftkin {

namespace {

constexpr int kHexBase = 16;
constexpr double kWholePercent = 100;

/// Takes `prefix` and exactly `digits` hexadecimal digits off the front of the text, if they stand there.
std::optional<char32_t> takeEscape(std::string_view& text, std::string_view prefix, std::size_t digits) {
    const std::size_t length = prefix.size() + digits;
    if (!text.starts_with(prefix) || text.size() < length) return std::nullopt;

    std::uint32_t code = 0;
    const char* end = text.data() + length;
    if (std::from_chars(end - digits, end, code, kHexBase).ptr != end) return std::nullopt;
    text.remove_prefix(length);
    return code;
}

/// A character beyond 16 bits is written as two escapes, the halves of a surrogate pair.
std::optional<char32_t> takeWideEscape(std::string_view& text) {
    constexpr char32_t kHighHalf = 0xD800, kLowHalf = 0xDC00, kHalfMask = 0xFC00, kFirstWide = 0x10000;

    const auto first = takeEscape(text, "%u", 4);
    if (!first || (*first & kHalfMask) != kHighHalf) return first;

    std::string_view rest = text;
    const auto second = takeEscape(rest, "%u", 4);
    if (!second || (*second & kHalfMask) != kLowHalf) return first;
    text = rest;
    return kFirstWide + ((*first - kHighHalf) << 10) + (*second - kLowHalf);
}

std::string percentDecoded(std::string_view text) {
    std::string result;
    while (!text.empty()) {
        auto character = takeWideEscape(text);
        if (!character) character = takeEscape(text, "%", 2);
        if (character) {
            result += unicode::encode(*character);
        } else {
            result += text.front();
            text.remove_prefix(1);
        }
    }
    return result;
}

std::string decodedOr(const std::string& text, const std::string& defaultVal) {
    return text.empty() ? defaultVal : percentDecoded(text);
}

int indexOfName(const std::string& text, const Utils::Names& names, int defaultVal) {
    const auto found = std::ranges::find(names, unicode::toLower(text));
    return found == names.end() ? defaultVal : static_cast<int>(found - names.begin());
}

std::string checkedName(const std::string& text, const Utils::Names& names, const std::string& defaultVal) {
    const int index = indexOfName(text, names, -1);
    return index < 0 ? defaultVal : names[index];
}

/// A number between `lowest` and 1 is a fraction already.
double readPercent(const std::string& text, double lowest, double defaultVal) {
    if (!Utils::isNumeric(text)) return defaultVal;
    const double number = parseNumber(text);
    return number > lowest && number < 1 ? number : number / kWholePercent;
}

}  // namespace

std::string Utils::parseNode(const Value& node, const std::string& field, const std::string& defaultVal) {
    const Value value = !field.empty() ? node[field] : node.isList() ? node[0] : node["0"];
    return decodedOr(value.asText(), defaultVal);
}

int Utils::parseConstant(const Value& node, const std::string& field, const Names& names, int defaultVal) {
    return indexOfName(parseNode(node, field), names, defaultVal);
}

std::string Utils::parseStringConstant(const Value& node, const std::string& field, const Names& names,
                                       const std::string& defaultVal) {
    return checkedName(parseNode(node, field), names, defaultVal);
}

int Utils::parseColor(const Value& node, const std::string& field, int defaultVal) {
    const std::string text = parseNode(node, field);
    return text.empty() ? defaultVal : static_cast<int>(std::strtoll(text.c_str(), nullptr, kHexBase));
}

double Utils::parseNumericVal(const std::string& text, double defaultVal) {
    return text.empty() ? defaultVal : parseNumber(text);
}

double Utils::parsePercent(const std::string& text, double defaultVal) {
    return readPercent(text, 0, defaultVal);
}

bool Utils::parseBoolean(const std::string& text, bool defaultVal) {
    return text == "true" || (text != "false" && defaultVal);
}

std::string Utils::parseString(const std::string& text, const std::string& defaultVal) {
    return text.empty() || text.find('<') != std::string::npos ? defaultVal : text;
}

std::string Utils::parseFilename(const std::string& text, const std::string& subPath, const FilenameOptions& options) {
    std::string name = parseString(text);
    if (name.empty()) return name;

    if (name.starts_with('/')) {
        name.erase(0, 1);
    } else if (name.find(subPath) == std::string::npos) {
        name = subPath + name;
    }
    return name.find('.') == std::string::npos ? name + options.extension : name;
}

bool Utils::parseABTestData(std::vector<Ref<DefsTag>>& tags, DefsTag& tag, const Callback<Ref<DefsTag>(int)>& lookup,
                            const Value& node) {
    tag.m_AbTestId = toInt(parseNumber(parseNode(node, "abtest_id")));
    tag.m_AbTestGroupId = toInt(parseNumber(parseNode(node, "abtest_group_id")));

    const bool inPlayersGroup =
        tag.m_AbTestId == Globals::m_AbTestId && tag.m_AbTestGroupId == Globals::m_AbTestGroupId;
    if (!lookup(tag.id) && (inPlayersGroup || tag.m_AbTestId <= 0)) return true;
    if (inPlayersGroup) std::erase_if(tags, [id = tag.id](const Ref<DefsTag>& other) { return other->id == id; });
    return inPlayersGroup;
}

std::string Utils::parseXmlNode(const XmlNode& node, const std::string& field, const std::string& defaultVal) {
    const XmlNode* element = field.empty() ? &node : node.child(field);
    return element ? decodedOr(element->toText(), defaultVal) : defaultVal;
}

int Utils::parseXmlConstant(const XmlNode& node, const std::string& field, const Names& names, int defaultVal) {
    return indexOfName(parseXmlNode(node, field), names, defaultVal);
}

std::string Utils::parseXmlStringConstant(const XmlNode& node, const std::string& field, const Names& names,
                                          const std::string& defaultVal) {
    return checkedName(parseXmlNode(node, field), names, defaultVal);
}

int Utils::parseXmlColor(const XmlNode& node, const std::string& field, int defaultVal) {
    const std::string text = parseXmlNode(node, field);
    if (text.empty()) return defaultVal;
    return toInt(parseNumber(text.find("0x") == std::string::npos ? "0x" + text : text));
}

double Utils::parseXmlVal(const std::string& text, double defaultVal) {
    return parseNumericVal(text, defaultVal);
}

double Utils::parseXmlPercent(const XmlNode& node, const std::string& field, double defaultVal) {
    return readPercent(parseXmlNode(node, field), -1, defaultVal);
}

bool Utils::parseXmlBoolean(const XmlNode& node, const std::string& field, bool defaultVal) {
    return parseBoolean(parseXmlNode(node, field), defaultVal);
}

std::string Utils::parseXmlString(const std::string& text, const std::string& defaultVal) {
    return parseString(text, defaultVal);
}

std::string Utils::parseXmlFilename(const std::string& text, const std::string& subPath,
                                    const FilenameOptions& options) {
    return parseFilename(text, subPath, options);
}

bool Utils::hasElements(const XmlNode& xml) {
    return xml.numElements() > 0;
}

int Utils::getNumElements(const XmlNode& xml) {
    return xml.numElements();
}

Value Utils::xmlToValue(const XmlNode& xml) {
    if (xml.children.size() <= 1) {
        if (std::string text = xml.toText(); !text.empty()) return text;
    }
    return xmlToObject(xml);
}

Value Utils::xmlToObject(const XmlNode& xml) {
    ValueMap object;
    for (const XmlNode& child : xml.children) {
        if (!child.isElement()) continue;

        Value& slot = object.edit(child.name);
        if (slot.isNull()) {
            slot = xmlToValue(child);
        } else {
            slot = coerceToArray(slot);
            slot.editList().push_back(xmlToValue(child));
        }
    }
    return object;
}

XmlNode Utils::createXmlNode(const std::string& name, const std::string& text) {
    return XmlNode::parse(fmt::format("<{0}>{1}</{0}>", name, text));
}

XmlNode Utils::createXmlNodeNumeric(const std::string& name, double value) {
    return createXmlNode(name, numberToText(value));
}

void Utils::appendXmlNode(XmlNode& xml, const std::string& name, const std::string& text,
                          const std::string& defaultVal) {
    if (text != defaultVal) xml.children.push_back(createXmlNode(name, text));
}

void Utils::appendXmlNodeNumeric(XmlNode& xml, const std::string& name, double value, NumericNodeOptions options) {
    if (value == options.defaultVal) return;
    xml.children.push_back(createXmlNodeNumeric(name, MathUtils::round(value, options.precision)));
}

}  // namespace driftkin
