#pragma once

#include "platform/core/Core.h"

namespace driftkin {

namespace display {
class DisplayObjectContainer;
}

class XmlNode;

/// What `LocalizationManager::msg` puts into a text, and how it finishes it.
struct MsgOptions {
    /// For "%1", "%2" and so on.
    ValueList vals{};
    /// Searched in order for the values of "#" variables.
    ValueList objects{};
    bool lowerCase = false;
    bool upperCase = false;
    bool upperCaseFirst = false;
    bool noValueReplacement = false;
    /// Fields that the search of `objects` does not descend into.
    std::vector<std::string> ignoreFields{};
};

/// A variable that a text can name after a "#".
struct LocVarVO : Object {
    static constexpr char kVarFormatNormal[] = "normal";
    static constexpr char kVarFormatPercent[] = "percent";
    static constexpr char kVarFormatAbsolutePercent[] = "absolute percent";
    static constexpr char kVarFormatMultiplier[] = "multiplier";

    /// In lower case, like the aliases.
    std::string m_Name;
    std::vector<std::string> m_Aliases;
    /// A search in nested objects passes over zeros.
    bool m_IgnoreZero = false;
    std::string m_Format;
};

/// A name found after a prefix. It occupies the characters from `startPos`, its prefix, up to `endPos`.
struct LocTokenVO : Object {
    std::string token;
    int startPos = 0;
    int endPos = 0;

    static void describe(Members<LocTokenVO>& m);
};

/// The texts of a dialog in the current language.
struct LocDialogTexts {
    std::string header;
    std::string body;
    std::string button1;
    std::string button2;
};

/// Looks up every text that the game shows, in the player's language.
class LocalizationManager {
public:
    enum Language : int {
        kLanguageEnglish = 0,
        kLanguageFrench = 1,
        kLanguageItalian = 2,
        kLanguageGerman = 3,
        kLanguageSpanish = 4,
        kLanguageRussian = 5,
        kLanguagePortugese = 6,
    };
    static constexpr int kLanguageFirst = 0;
    static constexpr int kLanguageMax = 7;

    static constexpr char kMessagesKey[] = "LocalizationManager.messages";
    static constexpr char kDialogsKey[] = "LocalizationManager.dialogs";

    static void registerClassAliases();
    /// Until this has run, only the few messages built into the program are known.
    static void init();
    static bool inited();
    static void loadLocal();
    /// Builds the tables from the authoring form, and stores them in the global data.
    static void parseXML(const XmlNode& element);
    /// Adds or replaces a message, from an object with the fields "e", "f", "i", "g", "s", "r" and "p".
    static void insertTagObject(const std::string& key, const Value& object);

    // Languages

    static void setLanguage(int index = kLanguageEnglish);
    static int getLanguage();
    /// English for every code that the game has no texts for.
    static int languageForCode(const std::string& code);
    /// The two letters of the device's preferred language.
    static std::string getRegion();

    // Texts

    /// The text of a key with "%n" values, "#" variables and "^" nested messages filled in, or else the key itself.
    /// What is put in for a value or a variable is never expanded again.
    static std::string msg(const std::string& key);
    static std::string msg(const std::string& key, const ValueList& vals);
    static std::string msg(const std::string& key, const MsgOptions& options);
    /// `msg` of the form of the key that the current language uses for the count, where that form has a text: the
    /// key followed by `countSuffix`. Of the key itself otherwise. For texts that name a counted thing: "1 stargem",
    /// "5 stargems"; in Russian "1 самоцвет", "3 самоцвета", "5 самоцветов".
    static std::string msgForCount(const std::string& key, double count, const ValueList& vals = {});
    /// "_one", "_few" or "_many": the ending of the key whose text a language uses for a count; empty where the key's
    /// own text serves.
    static std::string countSuffix(int language, double count);
    /// Every ending that `countSuffix` can give in a language.
    static std::vector<std::string> countSuffixes(int language);
    /// "_m", "_f" and, where a language has a neuter, "_n" (and in Russian "_p", the form after a count): the endings
    /// of the keys of the forms that a text takes to agree with a noun of each gender; none in a language whose words
    /// do not agree.
    static std::vector<std::string> genderSuffixes(int language);
    /// The key whose text in a language is the gender of the noun that `nounKey` names ("m", "f" or "n", or "p" in
    /// Russian).
    static std::string genderKey(const std::string& nounKey);
    /// One of `genderSuffixes` of the current language: the gender of the noun that the key names; empty where the
    /// language gives it none.
    static std::string genderOf(const std::string& nounKey);
    /// `msg` of the form of the key that agrees with the noun that `nounKey` names, where the current language gives
    /// the noun a gender and the key a form for it: the key followed by `genderOf(nounKey)`. Of the key itself
    /// otherwise. For texts that the game puts beside a noun or that speak of it: a rarity on a beast or an egg, "New"
    /// on a building.
    static std::string msgForGender(const std::string& key, const std::string& nounKey, const ValueList& vals = {});
    /// A label such as a rarity, written as it stands inside a sentence: languages that write such words in lower
    /// case there say so in their text "label_in_phrase" ("lower"); the others keep the label's own capitals.
    static std::string labelInPhrase(const std::string& label);
    /// A whole percentage as the current language writes it: "62%", and in German "62 %" with a no-break space. The
    /// sign is the text "percent_sign", so a language that sets it apart from the number says so there.
    static std::string percentText(double percent);
    /// The key whose text `msgForGender` gives: for a text field that looks its key up itself.
    static std::string keyForGender(const std::string& key, const std::string& nounKey);
    /// Whether `msg` has a text for the key in the current language.
    static bool hasMsg(const std::string& key);
    /// A text that the server sends where players' own words stand: one of the game's own texts, marked as such
    /// (`gametexts::marked`), in the current language; a player's own text as it was written.
    static std::string sentText(const std::string& text);
    /// Tells of each key that `msg` was asked for and had no text for.
    static Signal<const std::string&>& missingKeys();
    /// True the first time it is asked about a definition record whose keys are about to be replaced by their
    /// texts: records outlive a second start of their manager, and a text must not be looked up as a key.
    static bool firstLocalization(const Ref<Object>& record);

    static std::string getCleanArrayKey(const std::string& text);
    static Ref<LocVarVO> getVarTag(const std::string& name);
    static std::string formatVarStr(const Value& value, const LocVarVO& variable);
    /// The first token with this prefix that starts after the start of `previous`, or null.
    static Ref<LocTokenVO> getToken(const std::string& text, char prefix, const Ref<LocTokenVO>& previous = nullptr);

    /// Translates the text fields below a container whose name or text is a key.
    static void localizeChildren(display::DisplayObjectContainer& container, int language = -1);
    static std::optional<LocDialogTexts> getDialog(const std::string& name);
    /// Sets `text` to the current language's text of one part of a dialog record.
    static void pullDialogLangField(std::string& text, const Value& dialog, const std::string& field);
};

}  // namespace driftkin
