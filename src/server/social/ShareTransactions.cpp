// Shared beast cards: the card that a player shares, and the web pages of the player's collection and of each beast.

#include "platform/core/Unicode.h"
#include "server/Features.h"
#include "server/core/Html.h"
#include "wire/NameCharacters.h"

namespace driftkin::server {
namespace {

// Both folders below lie in this one, so one page handler serves them.
constexpr char kFolder[] = "share/";
constexpr char kCollectionFolder[] = "share/collection/";
constexpr char kBeastFolder[] = "share/beast/";
// Answered in place of the collection's address when the server has no public one.
constexpr char kNoPage[] = "Failed to get url";
/// Longer texts are cut; no card of the game needs more.
constexpr std::size_t kLongestText = 400;
// A larger collection shows the beasts shared last; the others keep their own pages.
constexpr int kMostBeastsOnAPage = 200;

/// The text as a page shows it to anybody: without control characters, and cut to its length.
std::string cut(const std::string& text) {
    // Text that is not valid Unicode becomes empty; the card is not refused for it.
    if (!unicode::isValid(text)) return "";
    std::u32string decoded = unicode::decode(text);
    std::erase_if(decoded, &NameCharacters::isControl);
    // The length counts code points, so a cut never splits an encoded character. Without the
    // minimum, a shorter text would be padded with null characters up to 400.
    decoded.resize(std::min(decoded.size(), kLongestText));
    return unicode::encode(decoded);
}

/// Only a web address may stand in a picture's `src`.
std::string webAddress(const std::string& url) {
    // Only the start is compared, and in lower case. Any other address becomes empty text, for
    // which card() shows no picture.
    const bool web = url.starts_with("https://") || url.starts_with("http://");
    return web ? cut(url) : "";
}

/// The card as the client sends it: the player's name, then the beast's name, index, picture, element, echelon,
/// crystal enhancement, level, power, attack, defense, speed, health, two skills with their texts, and its rarity.
/// The player's name is the server's own, whatever the card says.
ValueList shareBeast(Call& call) {
    const std::string base = call.options.publicUrl;
    // Arguments are read by their place in the card, counted from 0: the beast's name is 1, its
    // index 2, its rarity 17. Place 0, the player's name, is never read; the pages look the name
    // up when they are shown.
    const auto text = [&](std::size_t i) { return cut(call.arg<std::string>(i)); };
    const auto number = [&](std::size_t i) { return call.arg<std::int64_t>(i); };
    const std::string picture = webAddress(call.arg<std::string>(3));
    // A beast shared again keeps the address of its page.
    call.db.run(
        "INSERT INTO shared_beasts (player_id, beast_index, name, picture, element, echelon, enhancement, level, "
        "power, attack, defense, speed, health, skill_one, skill_one_text, skill_two, skill_two_text, rarity, "
        "shared_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (player_id, beast_index) DO UPDATE SET name = excluded.name, picture = excluded.picture, "
        "element = excluded.element, echelon = excluded.echelon, enhancement = excluded.enhancement, "
        "level = excluded.level, power = excluded.power, attack = excluded.attack, defense = excluded.defense, "
        "speed = excluded.speed, health = excluded.health, skill_one = excluded.skill_one, "
        "skill_one_text = excluded.skill_one_text, skill_two = excluded.skill_two, "
        "skill_two_text = excluded.skill_two_text, rarity = excluded.rarity, shared_at = excluded.shared_at",
        call.playerId, number(2), text(1), picture, text(4), number(5), number(6), number(7), number(8), number(9),
        number(10), number(11), number(12), text(13), text(14), text(15), text(16), text(17), call.now);
    // A beast shared again updates its row and inserts none, so the id is looked up by player and
    // index, which works in both cases.
    const std::int64_t shareId =
        call.db.value("SELECT id FROM shared_beasts WHERE player_id = ? AND beast_index = ?", call.playerId, number(2))
            .asInt64();
    // The card is stored by now, so a server without a public address still keeps it.
    if (base.empty()) return listOf(kNoPage, "", picture);
    // Nothing is put between the address and the folder, so the public address must bring its own
    // closing slash.
    return listOf(fmt::format("{}{}{}", base, kCollectionFolder, call.playerId),
                  fmt::format("{}{}{}", base, kBeastFolder, shareId), picture);
}

// The HTML of one beast, alone on its page or repeated in a collection. Its texts are stored as
// the client sent them, only cut, so each is escaped here.
std::string card(const Value& beast) {
    std::string html = "<section class=\"card\">";
    if (const std::string picture = beast["picture"].asText(); !picture.empty()) {
        html += fmt::format("<img src=\"{}\" alt=\"\">", htmlEscaped(picture));
    }
    html += fmt::format("<h2>{}</h2><p>{} · {} · level {}</p>", htmlEscaped(beast["name"].asText()),
                        htmlEscaped(beast["rarity"].asText()), htmlEscaped(beast["element"].asText()),
                        beast["level"].asInt());
    // Two labels differ from their columns: Fusion shows the echelon, and Crystals the
    // enhancement, where a stored 15 reads 15%.
    html += fmt::format(
        "<table><tr><th>Power</th><td>{}</td></tr><tr><th>Attack</th><td>{}</td></tr><tr><th>Defense</th><td>{}</td>"
        "</tr><tr><th>Speed</th><td>{}</td></tr><tr><th>Health</th><td>{}</td></tr><tr><th>Fusion</th><td>{}</td></tr>"
        "<tr><th>Crystals</th><td>{}%</td></tr></table>",
        beast["power"].asInt(), beast["attack"].asInt(), beast["defense"].asInt(), beast["speed"].asInt(),
        beast["health"].asInt(), beast["echelon"].asInt(), beast["enhancement"].asInt());
    // The text's column is found by the skill's own: skill_one leads to skill_one_text. A skill
    // without a name is left out together with its text.
    for (const char* skill : {"skill_one", "skill_two"}) {
        const std::string name = beast[skill].asText();
        if (!name.empty()) {
            html += fmt::format("<p><b>{}</b> {}</p>", htmlEscaped(name),
                                htmlEscaped(beast[std::string(skill) + "_text"].asText()));
        }
    }
    return html + "</section>";
}

// Escapes the title but not the body, which must already be HTML, as card() returns it.
std::string document(const std::string& title, const std::string& body) {
    return fmt::format(
        "<!doctype html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\">"
        "<title>{0}</title></head><body><h1>{0}</h1>{1}</body></html>",
        htmlEscaped(title), body);
}

// The number that is all of the path after the folder: share/beast/12 gives 12, while
// share/beast/12/ gives nothing.
std::optional<std::int64_t> idAfter(const std::string& path, const std::string& folder) {
    if (!path.starts_with(folder)) return std::nullopt;
    const std::string digits = path.substr(folder.size());
    // Eighteen digits always fit in 64 signed bits, so the conversion below cannot overflow and
    // throw.
    if (digits.empty() || digits.size() > 18 ||
        !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoll(digits);
}

// Nothing is returned for an unknown path, an unknown beast or a player who has shared none.
std::optional<std::string> sharePage(Context& context, const std::string& path) {
    if (const auto id = idAfter(path, kBeastFolder)) {
        const Value beast = context.db.row("SELECT * FROM shared_beasts WHERE id = ?", *id);
        if (beast.isNull()) return std::nullopt;
        const std::string owner = context.players.name(beast["player_id"].asInt64());
        // The title goes in unescaped, since document() escapes it; doing so here too would show
        // the escapes to the reader.
        return document(owner + " · " + beast["name"].asText(), card(beast));
    }
    if (const auto playerId = idAfter(path, kCollectionFolder)) {
        // Sharing a beast again renews its time and so moves it to the front; the id settles the
        // order of equal times.
        const ValueList beasts =
            context.db.rows("SELECT * FROM shared_beasts WHERE player_id = ? ORDER BY shared_at DESC, id DESC LIMIT ?",
                            *playerId, kMostBeastsOnAPage);
        if (beasts.empty()) return std::nullopt;
        std::string body;
        for (const Value& beast : beasts) body += card(beast);
        return document(context.players.name(*playerId), body);
    }
    return std::nullopt;
}

}  // namespace

void registerSharedBeasts(Registry& registry) {
    // The upsert in shareBeast() names the unique pair of player and index as its conflict target,
    // and SQLite rejects that statement without such a constraint.
    registry.schema("shared_beasts", {R"(
        CREATE TABLE shared_beasts (
            id INTEGER PRIMARY KEY,
            player_id INTEGER NOT NULL REFERENCES players,
            beast_index INTEGER NOT NULL,
            name TEXT NOT NULL,
            picture TEXT NOT NULL,
            element TEXT NOT NULL,
            echelon INTEGER NOT NULL,
            enhancement INTEGER NOT NULL,
            level INTEGER NOT NULL,
            power INTEGER NOT NULL,
            attack INTEGER NOT NULL,
            defense INTEGER NOT NULL,
            speed INTEGER NOT NULL,
            health INTEGER NOT NULL,
            skill_one TEXT NOT NULL,
            skill_one_text TEXT NOT NULL,
            skill_two TEXT NOT NULL,
            skill_two_text TEXT NOT NULL,
            rarity TEXT NOT NULL,
            shared_at INTEGER NOT NULL,
            UNIQUE (player_id, beast_index));
    )"});
    registry.add("shareBeast", &shareBeast);
    registry.onPage(kFolder, &sharePage);
}

}  // namespace driftkin::server
