/*
 * Loads the player titles from the game's global data, translates them, and puts a title on a row
 * or takes it off again. One list keeps the titles in data order and a map finds them by index;
 * both share the same objects and stay empty until init has filled them. Setting a title looks it
 * up in the map, shifts the row's message, then writes the title's text, colour and tint; removing
 * it undoes the shift and the tint. The end of the code works out a title's two tints and
 * describes its fields for the data layer.
 */
#include "managers/social/PlayerTitleManager.h"

#include "game/hud/HudElement.h"
#include "game/hud/common/HudText.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/social/PlayerTitle.h"
#include "platform/display/DisplayObject.h"

namespace driftkin {
namespace {

constexpr char kTitleText[] = "title";
constexpr char kContentText[] = "chatMessage$content";
constexpr char kBackgroundSymbol[] = "ModalBackgroundMC";

std::vector<Ref<PlayerTitle>> s_PlayerTitles;
std::map<int, Ref<PlayerTitle>> s_PlayerTitleHash;
bool s_Inited = false;

// The offsets alone decide whether there is a tint: a redMult of 0.5 with four zero offsets gives
// nullopt, while a red offset of 40 with every multiplier at 1 gives a transform.
std::optional<display::ColorTransform> tintOf(double red, double green, double blue, double alpha, double redMult,
                                              double greenMult, double blueMult, double alphaMult) {
    if (red == 0 && green == 0 && blue == 0 && alpha == 0) return std::nullopt;
    return display::ColorTransform{.redMultiplier = redMult,
                                   .greenMultiplier = greenMult,
                                   .blueMultiplier = blueMult,
                                   .alphaMultiplier = alphaMult,
                                   .redOffset = red,
                                   .greenOffset = green,
                                   .blueOffset = blue,
                                   .alphaOffset = alpha};
}

// Holds references into the row's children, so it must not outlive the row.
struct TitleRow {
    HudText& title;
    HudText& content;
    HudElement& background;
};

TitleRow partsOf(HudElement& row) {
    return {row.child<HudText>(kTitleText), row.child<HudText>(kContentText), row.child(kBackgroundSymbol)};
}

// A negative distance moves the element up, which is how a title's removal takes back the shift.
void moveDown(HudElement& element, double distance) {
    display::DisplayObject& display = *element.getDisplay();
    display.setY(display.y() + distance);
}

}  // namespace

void PlayerTitleManager::registerClassAliases() {
    RegisterClassAliases::add<PlayerTitle>("managers.vo.PlayerTitle");
}

void PlayerTitleManager::init() {
    s_PlayerTitles = GlobalDataManager::getList<PlayerTitle>(kPlayerTitleAlias);
    // Without this, a second init would keep indexes that the new list no longer has.
    s_PlayerTitleHash.clear();
    for (const Ref<PlayerTitle>& title : s_PlayerTitles) {
        // The text is translated once, so it keeps the language in use at this moment until init
        // runs again.
        title->m_Title = LocalizationManager::msg(title->m_Loc);
        // When two titles share an index, the later one wins here, yet both stay in the list.
        s_PlayerTitleHash[title->m_Index] = title;
    }
    s_Inited = true;
}

bool PlayerTitleManager::inited() {
    return s_Inited;
}

bool PlayerTitleManager::isValidTitleIndex(int index) {
    return s_PlayerTitleHash.contains(index);
}

// Uses find because operator[] would insert a null entry for an unknown index, and
// isValidTitleIndex would then accept it.
Ref<PlayerTitle> PlayerTitleManager::getPlayerTitle(int index) {
    const auto found = s_PlayerTitleHash.find(index);
    return found == s_PlayerTitleHash.end() ? nullptr : found->second;
}

// The reference is to the live list: init replaces its contents, so iterators into it must not be
// kept across that call.
const std::vector<Ref<PlayerTitle>>& PlayerTitleManager::getPlayerTitles() {
    return s_PlayerTitles;
}

// Despite its name, titleId is matched against m_Index, not m_Id. An unknown one leaves the row
// untouched, message position included.
void PlayerTitleManager::setTitleColors(HudElement& row, int titleId) {
    const Ref<PlayerTitle> title = getPlayerTitle(titleId);
    if (!title) return;
    const TitleRow parts = partsOf(row);
    moveDown(parts.content, parts.title.getDisplay()->height());
    parts.title.setText(title->getTitle());
    parts.title.setColor(title->getTextColor());
    // A title without a tint leaves the background with the transform it already has.
    if (const auto tint = title->getBackgroundColor()) parts.background.getDisplay()->setColorTransform(*tint);
    parts.title.setVisible(true);
}

// Only for a row on which setTitleColors took effect: nothing checks this, and an extra call moves
// the message up once more. The caller supplies the plain transform because setTitleColors does
// not save the one it replaces.
void PlayerTitleManager::removeTitleColors(HudElement& row, const display::ColorTransform& untinted) {
    const TitleRow parts = partsOf(row);
    moveDown(parts.content, -parts.title.getDisplay()->height());
    parts.background.getDisplay()->setColorTransform(untinted);
    parts.title.setVisible(false);
}

std::optional<display::ColorTransform> PlayerTitle::getBackgroundColor() const {
    return tintOf(m_Red, m_Green, m_Blue, m_Alpha, m_RedMult, m_GreenMult, m_BlueMult, m_AlphaMult);
}

// Independent of the row's tint: a title can colour the card and leave the row plain, or the
// reverse.
std::optional<display::ColorTransform> PlayerTitle::getInfoColor() const {
    return tintOf(m_InfoRed, m_InfoGreen, m_InfoBlue, m_InfoAlpha, m_InfoRedMult, m_InfoGreenMult, m_InfoBlueMult,
                  m_InfoAlphaMult);
}

void PlayerTitle::describe(Members<PlayerTitle>& m) {
    m.field("m_Id", &PlayerTitle::m_Id)
        .field("m_Title", &PlayerTitle::m_Title)
        .field("m_Loc", &PlayerTitle::m_Loc)
        .field("m_Index", &PlayerTitle::m_Index)
        .field("m_TextColor", &PlayerTitle::m_TextColor)
        .field("m_Red", &PlayerTitle::m_Red)
        .field("m_Green", &PlayerTitle::m_Green)
        .field("m_Blue", &PlayerTitle::m_Blue)
        .field("m_Alpha", &PlayerTitle::m_Alpha)
        .field("m_RedMult", &PlayerTitle::m_RedMult)
        .field("m_GreenMult", &PlayerTitle::m_GreenMult)
        .field("m_BlueMult", &PlayerTitle::m_BlueMult)
        .field("m_AlphaMult", &PlayerTitle::m_AlphaMult)
        .field("m_InfoRed", &PlayerTitle::m_InfoRed)
        .field("m_InfoGreen", &PlayerTitle::m_InfoGreen)
        .field("m_InfoBlue", &PlayerTitle::m_InfoBlue)
        .field("m_InfoAlpha", &PlayerTitle::m_InfoAlpha)
        .field("m_InfoRedMult", &PlayerTitle::m_InfoRedMult)
        .field("m_InfoGreenMult", &PlayerTitle::m_InfoGreenMult)
        .field("m_InfoBlueMult", &PlayerTitle::m_InfoBlueMult)
        .field("m_InfoAlphaMult", &PlayerTitle::m_InfoAlphaMult)
        .getter("getTitle", &PlayerTitle::getTitle)
        .getter("getTextColor", &PlayerTitle::getTextColor);
}

}  // namespace driftkin
