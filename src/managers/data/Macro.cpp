/*
 * Holds the loaded table of tuning values and a separate map of multipliers by name, both shared
 * by the static methods below. Authored data passes from `parseXML` into the global data, and
 * `init` brings it from there into the table, so the order is parse, then init, then read.
 * `getVal` joins the two: it finds the stored cell and scales it. The multipliers never change the
 * cells themselves, so code that reads a tag's rows directly gets the unscaled numbers.
 */
#include "managers/data/Macro.h"

#include "engine/tags/VariantTable.h"
#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "platform/codec/XmlNode.h"

namespace driftkin {

namespace {

constexpr char kTagsKey[] = "Macro.s_AllTags";
constexpr int kMaxAuthoredColumns = 100;

// A factor and its reciprocal seldom cancel exactly.
constexpr double kAlmostOneLow = 0.999;
constexpr double kAlmostOneHigh = 1.001;

VariantTable<MacroValVO> s_Tags;
std::unordered_map<std::string, double> s_Multipliers;
bool s_Inited = false;

std::string nameOf(int id) {
    const Ref<MacroValVO> tag = s_Tags.get(id);
    return tag ? tag->name : "";
}

double multiplierOf(const std::string& name) {
    const auto found = s_Multipliers.find(name);
    // A factor of 0 counts as 1, as does a name without an entry.
    return found == s_Multipliers.end() || found->second == 0 ? 1 : found->second;
}

/// The columns are named "val", "val2", "val3" and so on.
std::vector<double> parseRow(const XmlNode& row) {
    std::vector<double> columns;
    for (int column = 1; column <= kMaxAuthoredColumns; ++column) {
        const std::string text = Utils::parseXmlNode(row, column == 1 ? "val" : "val" + std::to_string(column));
        // The first absent or empty column ends the row: with val, val2 and val4 authored, only
        // two columns are kept.
        if (text.empty()) break;
        columns.push_back(parseNumber(text));
    }
    return columns;
}

Ref<MacroValVO> parseValue(const XmlNode& node) {
    const auto intOf = [&node](const char* field) { return toInt(parseNumber(Utils::parseXmlNode(node, field))); };
    const auto tag = make<MacroValVO>();
    tag->id = intOf("id");
    tag->name = Utils::parseXmlNode(node, "name");
    tag->m_AbTestId = intOf("abtest_id");
    tag->m_AbTestGroupId = intOf("abtest_group_id");
    // Each child named "val" becomes one row, and the fields inside that child become its columns.
    for (const XmlNode& row : node.childrenNamed("val")) tag->valArr.push_back(parseRow(row));
    return tag;
}

}  // namespace

void MacroValVO::describe(Members<MacroValVO>& m) {
    m.include<DefsTag>().field("valArr", &MacroValVO::valArr);
}

void Macro::registerClassAliases() {
    RegisterClassAliases::add<MacroValVO>("managers.vo.MacroValVO");
}

void Macro::init() {
    s_Tags.load(GlobalDataManager::getList<MacroValVO>(kTagsKey));
    // Multipliers do not survive a reload, so whoever adjusted a value must do it again after
    // this.
    s_Multipliers.clear();
    s_Inited = true;
}

bool Macro::inited() {
    return s_Inited;
}

void Macro::parseXML(const XmlNode& element) {
    std::vector<Ref<MacroValVO>> tags;
    for (const XmlNode& node : element.childrenNamed("var")) tags.push_back(parseValue(node));
    GlobalDataManager::setList(kTagsKey, tags);
}

Ref<MacroValVO> Macro::getTag(int id) {
    return s_Tags.get(id);
}

Ref<MacroValVO> Macro::getTag(const std::string& name) {
    return s_Tags.get(name);
}

double Macro::getVal(const std::string& name, int index, int subIndex) {
    const Ref<MacroValVO> tag = getTag(name);
    if (!tag) {
        Debug::error("Tried to get macro val for unknown var: " + name);
        return 0;
    }
    if (index < 0 || index >= std::ssize(tag->valArr)) {
        Debug::error(fmt::format("Tried to get out of range index {} from macro value: {}", index, name));
        return 0;
    }
    const std::vector<double>& row = tag->valArr[index];
    // Unlike a bad row, a column outside the row gives 0 without a report, as rows may differ in
    // length.
    return subIndex >= 0 && subIndex < std::ssize(row) ? row[subIndex] * multiplierOf(name) : 0;
}

double Macro::getValByID(int id, int index, int subIndex) {
    return getVal(nameOf(id), index, subIndex);
}

// Names match exactly, and a new operation can be reached by name only once it has a line here.
Value Macro::getFuncVal(const std::string& funcName) {
    if (funcName == "inited") return inited();
    if (funcName == "currencyPayoutPerLevelUp") return currencyPayoutPerLevelUp();
    if (funcName == "glowbugTreeGlowbugPayout") return glowbugTreeGlowbugPayout();
    if (funcName == "glowbugTreeCurrencyPayout") return glowbugTreeCurrencyPayout();
    if (funcName == "getGlowbugDropChance") return getGlowbugDropChance();
    if (funcName == "getGiftRandomChances") return toValue(getGiftRandomChances());
    if (funcName == "getLunarGiftValues") return toValue(getLunarGiftValues());
    if (funcName == "getStargemGiftValues") return toValue(getStargemGiftValues());
    return nullptr;
}

void Macro::adjustMultiplier(int macroId, double multiplier) {
    const std::string name = nameOf(macroId);
    // Factors accumulate: 2 and then 1.5 give 3, and a later 1/3 brings the product back to about
    // 1, which removes the entry.
    const double product = multiplierOf(name) * multiplier;
    if (product > kAlmostOneLow && product < kAlmostOneHigh) {
        s_Multipliers.erase(name);
    } else {
        s_Multipliers[name] = product;
    }
}

}  // namespace driftkin
