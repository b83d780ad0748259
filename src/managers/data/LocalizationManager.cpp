/*
 * Turns a message key into text in the current language. `lookUp` cleans the key, picks the stored
 * text and fills in numbered values, then "#" variables, then "^" nested messages, and applies the
 * letter case last. The tables come from `GlobalDataManager` through `loadLocal` or from XML
 * through `parseXML`; until `init` has run, a built-in table answers instead and the options are
 * ignored. The count and gender methods choose a key with a suffix if it has a text and otherwise
 * fall back to the plain key. They share the current language and the two tables.
 */
#include "managers/data/LocalizationManager.h"

#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/hud/dialog/options/SupportMail.h"
#include "generated/localization.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/MessageText.h"
#include "managers/data/RegisterClassAliases.h"
#include "platform/codec/XmlNode.h"
#include "platform/core/Unicode.h"
#include "platform/desktop/Application.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"
#include "platform/services/NativeAlert.h"
#include "wire/GameTexts.h"

#include <cmath>
#include <unordered_set>

namespace driftkin {

namespace {

constexpr int kLanguageCount = LocalizationManager::kLanguageMax;
// A position in this list is the language's number, and the tables of fields, count rules and
// genders below use the same order. A new language needs an entry in each: a list that is too
// short still compiles and fills the rest with nulls or zeros.
constexpr std::array<const char*, kLanguageCount> kLanguageCodes{"en", "fr", "it", "de", "es", "ru", "pt"};
// The names under which XML nodes and data objects hold the text of each language.
constexpr std::array<const char*, kLanguageCount> kLanguageFields{"e", "f", "i", "g", "s", "r", "p"};
constexpr std::string_view kPlatformSuffix = "_android";
constexpr char kStoreName[] = "Google Play";

/// How a language chooses the form of a word for a count.
enum class CountRule {
    /// One for exactly 1; every other count takes the plain text.
    kOneForOne,
    /// One for every count below 2, 0 and fractions included.
    kOneBelowTwo,
    /// One for 1, 21, 31 ... but 11; few for 2-4, 22-24 ... but 12-14; many for the other whole counts; a fraction
    /// takes the plain text.
    kOneFewMany,
};
constexpr std::array<CountRule, kLanguageCount> kCountRules{
    CountRule::kOneForOne, CountRule::kOneBelowTwo, CountRule::kOneForOne, CountRule::kOneForOne,
    CountRule::kOneForOne, CountRule::kOneFewMany,  CountRule::kOneForOne};
/// Whether a language whose counts other than one take the plain text may give them a form of their own instead: the
/// plain text is then free to name the thing where no count stands before it ("Carburant" as a title, "4 unités de
/// carburant" after a count).
constexpr std::array<bool, kLanguageCount> kOthersMayTakeMany{false, true, true, true, true, false, true};
constexpr char kOneSuffix[] = "_one";
constexpr char kFewSuffix[] = "_few";
constexpr char kManySuffix[] = "_many";

/// The ending of the form for the counts that are not one, in a language whose other counts take the plain text.
std::string othersSuffix(int language) {
    return kOthersMayTakeMany.at(language) ? kManySuffix : "";
}
/// How many genders the nouns of each language have: none in English; masculine and feminine in French, Italian,
/// Spanish and Portuguese; a neuter besides in German. Russian has a fourth form, "p": after a count ("six Elite
/// beasts") a word takes the genitive plural, whatever the noun's gender.
constexpr std::array<std::size_t, kLanguageCount> kGenderCounts{0, 2, 2, 3, 2, 4, 2};
constexpr char kLabelInPhraseKey[] = "label_in_phrase";
// The order matters, because `genderSuffixes` takes the first few: two give "_m" and "_f", three
// add "_n", and Russian takes all four.
constexpr std::array<const char*, 4> kGenderSuffixes{"_m", "_f", "_n", "_p"};
/// A noun's gender in a language is the text of its key followed by this: "m", "f" or "n", or "p" in Russian.
constexpr char kGenderKeySuffix[] = "_gender";

// A message is a list of texts by language.
ValueMap s_Messages;
// A dialog is a map from "header", "body", "button1" and so on to a message.
ValueMap s_Dialogs;
int s_Language = LocalizationManager::kLanguageEnglish;
bool s_Inited = false;

// Asks for the texts in the order of `kLanguageFields`, so that a text's index in the list equals
// its language number.
Value messageFrom(const Callback<std::string(const char*)>& textOfField) {
    ValueList texts;
    for (const char* field : kLanguageFields) texts.emplace_back(textOfField(field));
    return texts;
}

Value messageFrom(const XmlNode& node) {
    return messageFrom([&node](const char* field) { return Utils::parseXmlNode(node, field); });
}

Value dialogFrom(const XmlNode& node) {
    ValueMap dialog;
    for (const char* part : {"header", "body"}) {
        const std::vector<XmlNode> found = node.childrenNamed(part);
        if (!found.empty()) dialog.set(part, messageFrom(found.front()));
    }
    int number = 0;
    // Buttons are numbered from 1 in document order, which gives the names that `getDialog` asks
    // for.
    for (const XmlNode& button : node.childrenNamed("button"))
        dialog.set(fmt::format("button{}", ++number), messageFrom(button));
    return dialog;
}

// Built on first use and then kept. The names are cleaned like those of the loaded table, so
// `storedText` can search either one with the same key.
const ValueMap& preInitMessages() {
    static const ValueMap messages = [] {
        ValueMap table;
        for (const localization::Message& message : localization::messages()) {
            table.set(LocalizationManager::getCleanArrayKey(message.name),
                      ValueList(message.texts.begin(), message.texts.end()));
        }
        return table;
    }();
    return messages;
}

Ref<LocVarVO> variableFrom(const localization::Variable& entry) {
    const auto variable = make<LocVarVO>();
    // Name and aliases are stored in lower case because `getVarTag` lowers the name it looks for
    // before comparing.
    variable->m_Name = unicode::toLower(entry.name);
    variable->m_Format = entry.format;
    variable->m_IgnoreZero = entry.ignoreZero;
    for (const std::string& alias : entry.aliases) variable->m_Aliases.push_back(unicode::toLower(alias));
    Debug::logf("Adding var(%) %", entry.id, variable->m_Name);
    return variable;
}

const std::vector<Ref<LocVarVO>>& varTags() {
    static const auto variables = [] {
        std::vector<Ref<LocVarVO>> table;
        for (const localization::Variable& entry : localization::variables()) table.push_back(variableFrom(entry));
        return table;
    }();
    return variables;
}

std::string textIn(const Value& message, int language) {
    return message[static_cast<std::size_t>(language)].asText();
}

std::string storedText(const std::string& cleanKey) {
    return textIn((s_Inited ? s_Messages : preInitMessages()).get(cleanKey), s_Language);
}

// Reached when none of the caller's objects has a value, so an object can override these. The
// names compared are the lowered ones from `variableFrom`.
Value builtInValue(const LocVarVO& variable) {
    if (variable.m_Name == "playerid") return std::to_string(Globals::playerID);
    if (variable.m_Name == "supportcontact") return SupportMail::contact();
    if (variable.m_Name == "gamecenter" || variable.m_Name == "itunesstore") return kStoreName;
    return nullptr;
}

Value findValue(const LocVarVO& variable, const MsgOptions& options) {
    const LookupOptions search{
        .recursive = true, .ignoreZero = variable.m_IgnoreZero, .ignoreFields = options.ignoreFields};
    // The objects are searched in the order given and the first value that is not null wins; null
    // as the default is what marks a miss.
    for (const Value& object : options.objects) {
        Value value = Utils::getObjectVal(object, variable.m_Name, nullptr, search);
        if (!value.isNull()) return value;
    }
    return builtInValue(variable);
}

// Value 1 goes to "%1", value 2 to "%2": "%1 of %2" with 3 and 5 becomes "3 of 5". The loop ends
// at the first null value or the first number the text does not contain, so later values are not
// used after a gap.
void replaceValues(MessageText& text, const ValueList& vals) {
    for (std::size_t index = 0; index < vals.size() && !vals[index].isNull(); ++index) {
        if (!text.replaceFirst(fmt::format("%{}", index + 1), vals[index].asText())) return;
    }
}

void replaceVariables(MessageText& text, const MsgOptions& options) {
    text.replaceTokens('#', [&options](const std::string& name) -> std::optional<std::string> {
        const Ref<LocVarVO> variable = LocalizationManager::getVarTag(name);
        const Value value = variable ? findValue(*variable, options) : nullptr;
        // An unknown name and a variable without a value end the same way: the token is left in
        // the text.
        if (value.isNull()) return std::nullopt;
        // Numbers lose their sign, so the wording of the message has to say whether it is a gain
        // or a loss: -0.25 in a percent format shows as 25 percent.
        return LocalizationManager::formatVarStr(value.isNumber() ? Value(std::abs(value.asNumber())) : value,
                                                 *variable);
    });
}

// Declared ahead because `lookUp` and `replaceNested` call each other. The enclosing keys are
// passed by value, so each lookup extends its own copy: a message may appear twice side by side,
// but not inside itself.
std::string lookUp(const std::string& key, const MsgOptions& options, std::vector<std::string> enclosingKeys);

/// A token that names one of the messages around it stays as written.
void replaceNested(MessageText& text, const std::vector<std::string>& enclosingKeys) {
    text.replaceTokens('^', [&enclosingKeys](const std::string& key) -> std::optional<std::string> {
        if (std::ranges::count(enclosingKeys, LocalizationManager::getCleanArrayKey(key)) > 0) return std::nullopt;
        // The nested message gets empty options, so the values and objects of the outer one do not
        // reach it.
        std::string nested = lookUp(key, {}, enclosingKeys);
        if (nested.empty() || nested.find('*') != std::string::npos) return std::nullopt;
        return nested;
    });
}

// If several flags are set, lower case wins over upper case, and upper case over a capital first
// letter.
std::string applyCase(const std::string& text, const MsgOptions& options) {
    if (options.lowerCase) return unicode::toLower(text);
    if (options.upperCase) return unicode::toUpper(text);
    if (options.upperCaseFirst) return unicode::toUpper(unicode::substr(text, 0, 1)) + unicode::substr(text, 1);
    return text;
}

// If message A holds "^B" and B holds "^A", looking up A expands B, whose "^A" then stays as
// written because A is among the enclosing keys. This is what ends the recursion.
std::string lookUp(const std::string& key, const MsgOptions& options, std::vector<std::string> enclosingKeys) {
    if (key.empty()) return "";
    const std::string cleanKey = LocalizationManager::getCleanArrayKey(key);
    const std::string stored = storedText(cleanKey);
    // A text that is empty in the current language counts as missing, even if other languages have
    // one. The key is returned as the caller wrote it, so the gap is visible on screen.
    if (stored.empty()) {
        LocalizationManager::missingKeys().dispatch(key);
        return key;
    }

    MessageText text(stored);
    text.decodeMarkup();
    // Leaves before the letter case is applied as well, so the case flags have no effect together
    // with this option.
    if (options.noValueReplacement) return text.text();
    replaceValues(text, options.vals);
    replaceVariables(text, options);
    // Added before the nested messages are expanded, so that a message cannot include itself.
    enclosingKeys.push_back(cleanKey);
    if (s_Inited) replaceNested(text, enclosingKeys);
    return applyCase(text.text(), options);
}

/// A message written for this platform takes the place of the general one.
void applyPlatformRule() {
    // Runs over a copy, since the loop changes and erases entries of the table itself.
    for (const auto& [key, message] : ValueMap(s_Messages)) {
        const std::size_t suffix = key.find(kPlatformSuffix);
        // The suffix has to end the key: "shop_android" replaces "shop", while
        // "shop_android_title" is left alone.
        if (suffix == std::string::npos || suffix + kPlatformSuffix.size() != key.size()) continue;
        const std::string generalKey = key.substr(0, suffix);
        // A platform message without a general one stays under its full key.
        if (!s_Messages.contains(generalKey)) continue;
        s_Messages.set(generalKey, message);
        s_Messages.erase(key);
    }
}

/// The platform's alerts write their own "OK" in the player's language, once the texts have it.
void giveAlertsTheirTexts() {
    // Without the check `msg` would return the key, and the alert's button would read "button_ok".
    if (LocalizationManager::hasMsg("button_ok")) NativeAlert::setTexts({.ok = LocalizationManager::msg("button_ok")});
}

// Tries the field's name as the key and then the text it shows now. Both are used without
// cleaning, the message goes in without its placeholders being filled, and a field that matches
// nothing keeps its text.
void localizeField(display::TextField& field, int language) {
    const Value* message = s_Messages.find(field.name());
    if (!message) message = s_Messages.find(field.text());
    if (message) field.setText(textIn(*message, language));
}

}  // namespace

void LocTokenVO::describe(Members<LocTokenVO>& m) {
    m.field("token", &LocTokenVO::token).field("startPos", &LocTokenVO::startPos).field("endPos", &LocTokenVO::endPos);
}

void LocalizationManager::registerClassAliases() {
    RegisterClassAliases::add<LocTokenVO>("managers.vo.LocTokenVO");
}

// `GlobalDataManager` has to hold its data by now, as `loadLocal` takes both tables from it.
void LocalizationManager::init() {
    loadLocal();
    s_Inited = true;
}

bool LocalizationManager::inited() {
    return s_Inited;
}

void LocalizationManager::loadLocal() {
    s_Messages = GlobalDataManager::getData(kMessagesKey).map();
    s_Dialogs = GlobalDataManager::getData(kDialogsKey).map();
    applyPlatformRule();
    giveAlertsTheirTexts();
}

// Replaces both tables and also stores them in `GlobalDataManager`, where `loadLocal` finds them.
// The platform rule is not applied here, so the stored table still has the general and the
// platform messages side by side.
void LocalizationManager::parseXML(const XmlNode& element) {
    const auto tableOf = [&element](const char* kind, Value (*read)(const XmlNode&)) {
        ValueMap table;
        for (const XmlNode& node : element.childrenNamed(kind)) {
            const std::string key = getCleanArrayKey(Utils::parseXmlNode(node, "name"));
            // Nodes without a name are skipped; of two with the same cleaned name, the later one
            // stays.
            if (!key.empty()) table.set(key, read(node));
        }
        return table;
    };
    s_Messages = tableOf("msg", messageFrom);
    s_Dialogs = tableOf("dialog", dialogFrom);
    GlobalDataManager::setData(kMessagesKey, s_Messages);
    GlobalDataManager::setData(kDialogsKey, s_Dialogs);
    giveAlertsTheirTexts();
}

// Replaces a message already stored under the key. An entry made before `init` does not last,
// because `loadLocal` puts a new table in place.
void LocalizationManager::insertTagObject(const std::string& key, const Value& object) {
    s_Messages.set(getCleanArrayKey(key), messageFrom([&object](const char* field) { return object[field].asText(); }));
}

// Languages

void LocalizationManager::setLanguage(int index) {
    s_Language = index;
    // The alerts were given a finished text and not a key, so it has to be sent again in the new
    // language.
    giveAlertsTheirTexts();
}

int LocalizationManager::getLanguage() {
    return s_Language;
}

// The code has to match exactly, in lower case: "ru" gives 5, while an unknown code gives English.
int LocalizationManager::languageForCode(const std::string& code) {
    for (int language = kLanguageFirst; language < kLanguageMax; ++language) {
        if (code == kLanguageCodes[language]) return language;
    }
    return kLanguageEnglish;
}

// Takes the first two characters of the system's language, so "pt-BR" gives "pt", the form that
// `languageForCode` expects.
std::string LocalizationManager::getRegion() {
    return unicode::substr(Application::current().capabilities().language, 0, 2);
}

// Texts

std::string LocalizationManager::msg(const std::string& key) {
    return msg(key, MsgOptions{});
}

std::string LocalizationManager::msg(const std::string& key, const ValueList& vals) {
    return msg(key, MsgOptions{.vals = vals});
}

std::string LocalizationManager::msg(const std::string& key, const MsgOptions& options) {
    return s_Inited ? lookUp(key, options, {}) : lookUp(key, {}, {});
}

// The sign of the count is ignored. In Russian 21 gives "_one", 24 gives "_few", and 12 and 111
// give "_many", while 2.5 gives no suffix. In French 1.5 gives "_one" and 2 gives "_many"; in
// English 2 gives no suffix.
std::string LocalizationManager::countSuffix(int language, double count) {
    const double size = std::abs(count);
    const bool whole = std::isfinite(size) && size == std::floor(size);
    language = std::clamp(language, kLanguageFirst, kLanguageMax - 1);
    switch (kCountRules.at(language)) {
        case CountRule::kOneForOne: return size == 1 ? kOneSuffix : othersSuffix(language);
        case CountRule::kOneBelowTwo: return size < 2 ? kOneSuffix : othersSuffix(language);
        case CountRule::kOneFewMany: {
            if (!whole) return "";
            // The last digit chooses the form, and the last two are needed to except the teens: 11
            // ends in 1 and 12 to 14 end in 2 to 4, yet they take "_many".
            const double lastTwo = std::fmod(size, 100), last = std::fmod(size, 10);
            if (last == 1 && lastTwo != 11) return kOneSuffix;
            if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return kFewSuffix;
            return kManySuffix;
        }
    }
    return "";
}

// Has to agree with `countSuffix`: it lists the suffixes, other than the empty one, which that
// method can return for the language.
std::vector<std::string> LocalizationManager::countSuffixes(int language) {
    language = std::clamp(language, kLanguageFirst, kLanguageMax - 1);
    if (kCountRules.at(language) == CountRule::kOneFewMany) return {kOneSuffix, kFewSuffix, kManySuffix};
    if (kOthersMayTakeMany.at(language)) return {kOneSuffix, kManySuffix};
    return {kOneSuffix};
}

// For the key "apple" and a count of 1 it shows "apple_one" if that has a text, else "apple". The
// count chooses the form but is not written into the text; a caller that wants it shown passes it
// in `vals` too.
std::string LocalizationManager::msgForCount(const std::string& key, double count, const ValueList& vals) {
    const std::string suffix = countSuffix(s_Language, count);
    const std::string form = key + suffix;
    return msg(!suffix.empty() && hasMsg(form) ? form : key, vals);
}

std::vector<std::string> LocalizationManager::genderSuffixes(int language) {
    const std::size_t count = kGenderCounts.at(std::clamp(language, kLanguageFirst, kLanguageMax - 1));
    return {kGenderSuffixes.begin(), kGenderSuffixes.begin() + static_cast<std::ptrdiff_t>(count)};
}

std::string LocalizationManager::genderKey(const std::string& nounKey) {
    return nounKey + kGenderKeySuffix;
}

// If the text of "sword_gender" is "f", the result is "_f". A letter the current language does not
// use, such as "n" in French, gives an empty suffix, as does a noun with no gender entry.
std::string LocalizationManager::genderOf(const std::string& nounKey) {
    const std::string key = genderKey(nounKey);
    // Asked before `msg`, which would report a missing key and return the key itself as if it were
    // a gender.
    if (nounKey.empty() || !hasMsg(key)) return "";
    const std::string suffix = "_" + msg(key);
    return std::ranges::count(genderSuffixes(s_Language), suffix) > 0 ? suffix : "";
}

// Each language decides through its own text of this message: "lower" makes labels inside a
// sentence lower case, and anything else leaves them as they are.
std::string LocalizationManager::labelInPhrase(const std::string& label) {
    return hasMsg(kLabelInPhraseKey) && msg(kLabelInPhraseKey) == "lower" ? unicode::toLower(label) : label;
}

std::string LocalizationManager::keyForGender(const std::string& key, const std::string& nounKey) {
    const std::string suffix = genderOf(nounKey);
    const std::string form = key + suffix;
    // Falls back to the plain key, so a text needs gendered forms just where its wording differs.
    return !key.empty() && !suffix.empty() && hasMsg(form) ? form : key;
}

std::string LocalizationManager::msgForGender(const std::string& key, const std::string& nounKey,
                                              const ValueList& vals) {
    return msg(keyForGender(key, nounKey), vals);
}

// Looks at the current language alone and, unlike `msg`, does not report a missing key, so it
// suits testing for optional forms.
bool LocalizationManager::hasMsg(const std::string& key) {
    return !storedText(getCleanArrayKey(key)).empty();
}

// Text in which `keyOf` finds no key is shown unchanged.
std::string LocalizationManager::sentText(const std::string& text) {
    const std::string key(gametexts::keyOf(text));
    if (key.empty()) return text;
    // A text that this version of the game lacks shows its key, as `msg` does.
    return hasMsg(key) ? msg(key) : key;
}

Signal<const std::string&>& LocalizationManager::missingKeys() {
    // Created on first use, so listeners can connect whatever the order in which static objects
    // are set up.
    static Signal<const std::string&> signal;
    return signal;
}

// True the first time a record is passed and false from then on, and false for null. Records are
// told apart by address, so an equal copy counts as new.
bool LocalizationManager::firstLocalization(const Ref<Object>& record) {
    static std::unordered_set<const Object*> s_Localized;
    // Held, so that no later record can take the address of one seen here.
    static std::vector<Ref<Object>> s_Held;
    if (!record || !s_Localized.insert(record.get()).second) return false;
    s_Held.push_back(record);
    return true;
}

// "Button OK " becomes "button_ok". Spaces at the end are dropped, while those at the start or in
// the middle become underscores, so stored keys and requested keys both have to pass through here
// to match.
std::string LocalizationManager::getCleanArrayKey(const std::string& text) {
    std::u32string key = unicode::decode(unicode::toLower(text));
    while (!key.empty() && unicode::isSpace(key.back())) key.pop_back();
    std::ranges::replace(key, U' ', U'_');
    return unicode::encode(key);
}

Ref<LocVarVO> LocalizationManager::getVarTag(const std::string& name) {
    const std::string wanted = unicode::toLower(name);
    for (const Ref<LocVarVO>& variable : varTags()) {
        if (variable->m_Name == wanted || std::ranges::count(variable->m_Aliases, wanted) > 0) return variable;
    }
    return nullptr;
}

// The percent formats take a fraction: 0.25 shows as 25 percent. With -0.1 the absolute format
// shows 10 and the others -10; `replaceVariables` has already removed the sign, so this matters to
// direct callers. A value that is not numeric is returned as its plain text.
std::string LocalizationManager::formatVarStr(const Value& value, const LocVarVO& variable) {
    const bool absolute = variable.m_Format == LocVarVO::kVarFormatAbsolutePercent;
    const bool percent = absolute || variable.m_Format == LocVarVO::kVarFormatPercent ||
                         variable.m_Format == LocVarVO::kVarFormatMultiplier;
    if (!percent || !Utils::isNumeric(value)) return value.asText();
    const double fraction = absolute ? std::abs(value.asNumber()) : value.asNumber();
    return percentText(roundHalfUp(fraction * 100));
}

std::string LocalizationManager::percentText(double percent) {
    constexpr char kPercentSign[] = "percent_sign";
    // The sign is a message so that a language can write it in its own way; a plain "%" stands in
    // if there is none.
    return numberToText(percent) + (hasMsg(kPercentSign) ? msg(kPercentSign) : "%");
}

Ref<LocTokenVO> LocalizationManager::getToken(const std::string& text, char prefix, const Ref<LocTokenVO>& previous) {
    // Starts one past the start of the previous token, so passing each result back in walks
    // through the text until null is returned.
    const auto found = MessageText(text).findToken(prefix, previous ? previous->startPos + 1 : 0);
    if (!found) return nullptr;
    const auto token = make<LocTokenVO>();
    token->token = found->name;
    token->startPos = static_cast<int>(found->start);
    token->endPos = static_cast<int>(found->end);
    return token;
}

// Goes through nested containers to any depth. A negative language means the current one.
void LocalizationManager::localizeChildren(display::DisplayObjectContainer& container, int language) {
    for (const Ref<display::DisplayObject>& child : container.children()) {
        if (const auto field = refCast<display::TextField>(child)) {
            localizeField(*field, language < 0 ? s_Language : language);
        } else if (const auto inner = refCast<display::DisplayObjectContainer>(child)) {
            localizeChildren(*inner, language);
        }
    }
}

std::optional<LocDialogTexts> LocalizationManager::getDialog(const std::string& name) {
    const Value* dialog = s_Dialogs.find(getCleanArrayKey(name));
    if (!dialog) return std::nullopt;
    LocDialogTexts texts;
    pullDialogLangField(texts.header, *dialog, "header");
    pullDialogLangField(texts.body, *dialog, "body");
    pullDialogLangField(texts.button1, *dialog, "button1");
    pullDialogLangField(texts.button2, *dialog, "button2");
    return texts;
}

void LocalizationManager::pullDialogLangField(std::string& text, const Value& dialog, const std::string& field) {
    text = textIn(dialog[field], s_Language);
}

}  // namespace driftkin
