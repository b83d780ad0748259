#include "managers/social/GlobalChatManager.h"

#include "platform/core/Unicode.h"

namespace driftkin {
namespace {

constexpr std::size_t kLanguageCodeLength = 2;
constexpr char kDefaultLanguage[] = "en";

/// The current room's id, such as "en0"; empty before the log-in.
std::string s_CurrentLanguage;

}  // namespace

void GlobalChatManager::setChatLanguage(const std::string& language) {
    s_CurrentLanguage = unicode::substr(language.empty() ? kDefaultLanguage : language, 0, kLanguageCodeLength) + '0';
}

int GlobalChatManager::getCurrentChatRoomNumber() {
    return toInt(parseNumber(unicode::substr(s_CurrentLanguage, kLanguageCodeLength)));
}

}  // namespace driftkin
