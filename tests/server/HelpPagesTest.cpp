// The help pages that the server makes from its content, one for each language of the game.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "server/Features.h"
#include "server/core/Backend.h"
#include "support/TempFolder.h"

namespace driftkin::server {
namespace {

constexpr char kHelp[] =
    R"({"en": {"title": "Help", "sections": [{"heading": "Fuel", "text": "A <b>full</b> tank & more."},
    {"heading": "Support", "text": "Ask whoever runs it.", "contact": "Write to %1."}]},
  "fr": {"title": "Aide", "sections": [{"heading": "Carburant", "text": "Un réservoir plein."}]}})";

class HelpPages : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(content.path() / "server");
        std::ofstream(content.path() / "server" / "help.json") << kHelp;
    }

    test::TempFolder data;
    test::TempFolder content;
    Backend backend{{.dataDir = data.path(), .appDir = content.path()}, allFeatures()};
};

TEST_F(HelpPages, EachLanguageHasItsPageAndAnyOtherAddressBelowHelpGetsTheEnglishOne) {
    const struct {
        const char* path;
        const char* language;
        const char* heading;
    } cases[] = {
        {"help/fr", "fr", "<h2>Carburant</h2>"},
        {"help/en", "en", "<h2>Fuel</h2>"},
        {"help/xx", "en", "<h2>Fuel</h2>"},
        {"help/", "en", "<h2>Fuel</h2>"},
        {"help/../server/help.json", "en", "<h2>Fuel</h2>"},
    };
    for (const auto& [path, language, heading] : cases) {
        SCOPED_TRACE(path);
        const Backend::Reply page = backend.pageOrAsset(path);
        EXPECT_EQ(page.status, Backend::kOk);
        EXPECT_EQ(page.contentType.rfind("text/html", 0), 0U);
        EXPECT_THAT(page.body, testing::HasSubstr(fmt::format("<html lang=\"{}\">", language)));
        EXPECT_THAT(page.body, testing::HasSubstr(heading));
    }
    // The page shows its texts as text.
    EXPECT_THAT(backend.pageOrAsset("help/en").body, testing::HasSubstr("A &lt;b&gt;full&lt;/b&gt; tank &amp; more."));
}

// The operator's contact, when one is set, follows the text of the section that names it; without one the page names
// no address, rather than one that nobody reads.
TEST_F(HelpPages, TheSupportSectionNamesTheOperatorsContactOnlyWhenOneIsSet) {
    EXPECT_THAT(backend.pageOrAsset("help/en").body, testing::HasSubstr("<p>Ask whoever runs it.</p>"));
    EXPECT_THAT(backend.pageOrAsset("help/en").body, testing::Not(testing::HasSubstr("Write to")));

    test::TempFolder otherData;
    Backend named{{.dataDir = otherData.path(), .appDir = content.path(), .supportContact = "help@reef.example <&>"},
                  allFeatures()};
    EXPECT_THAT(named.pageOrAsset("help/en").body,
                testing::HasSubstr("<p>Ask whoever runs it. Write to help@reef.example &lt;&amp;&gt;.</p>"));
    EXPECT_THAT(named.pageOrAsset("help/fr").body, testing::Not(testing::HasSubstr("Write to"))) << "no contact text";
}

}  // namespace
}  // namespace driftkin::server
