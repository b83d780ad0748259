/*
 * Lists an alliance's members in the order of their medals, one row each, and opens a pop-up of
 * options beside a chosen row. rebuildCollection refills m_MemberList and m_Rows together, so that
 * one index serves both, and m_SelectedMemberIndex points into them or is -1. Choosing a row puts
 * a filter on the others, fills the pop-up and listens for presses on the stage; deselectMember
 * undoes this and must run before the rows change. Each row draws its own buttons and title, and a
 * tap on it opens the member's profile once the player is there.
 */
#include "game/hud/dialog/alliances/AllianceMemberScrollCollection.h"

#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/alliances/AllianceMemberOptions.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/social/GiftManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/PlayerTitle.h"
#include "managers/social/PlayerTitleManager.h"
#include "platform/display/Events.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"

#include <cmath>

namespace driftkin {
namespace {

constexpr int kStagePressPriority = 1;
constexpr double kOptionsAcrossStage = 2.0 / 3.0;

Ref<AllianceVO> shownAlliance(const HudElement& element) {
    return element.getObject<AllianceVO>(HudValueNames::kValueAlliance);
}

bool isPlayersAlliance(const AllianceVO& alliance) {
    return alliance.id == AllianceManager::playerAllianceId;
}

}  // namespace

// ---- The list ----

AllianceMemberScrollCollection::AllianceMemberScrollCollection(display::DisplayObject& display,
                                                               const Ref<HudElement>& parent)
    : ScrollCollection(display, parent, kDirectionY) {}

void AllianceMemberScrollCollection::initVariablesInternal() {
    ScrollCollection::initVariablesInternal();
    if (Player::player)
        Player::player->addEventListener(Player::kEventGiveGift, this, &AllianceMemberScrollCollection::onGiveGift);
}

void AllianceMemberScrollCollection::clearRows() {
    // Must come first: it takes the filters off the rows, and for that needs the rows and the
    // selected index still in step.
    deselectMember();
    // The place was published under each row's name, so the names are needed before the rows go.
    for (const auto& row : m_Rows) removeVariable(kValueIndex, row->name());
    clearItems();
    m_Rows.clear();
    m_MemberList.clear();
}

void AllianceMemberScrollCollection::rebuildCollection() {
    clearRows();
    const Ref<AllianceVO> alliance = shownAlliance(*this);
    if (!alliance) return updateDisplay();
    std::vector<Ref<FriendsInfoVO>> members;
    // Entries whose rank is not a member's are left out, so the places count members only.
    for (const Ref<FriendsInfoVO>& member : alliance->members)
        if (member && AllianceManager::rankIsMember(member->allianceRank)) members.push_back(member);
    std::ranges::stable_sort(members,
                             [](const auto& a, const auto& b) { return FriendsInfoVO::compareByMedals(*a, *b) < 0; });
    // The sort puts the lowest by compareByMedals first and the reversal turns that round. Ties
    // turn too: A below an equal B and C sorts to A, B, C and shows as C, B, A.
    std::ranges::reverse(members);
    const bool own = isPlayersAlliance(*alliance);
    double offset = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Ref<FriendsInfoVO>& member = members[i];
        const Ref<display::MovieClip> row = addItem(kRowSymbol, offset, member, kValueFriend);
        // Places start at 1 while indexes start at 0, and the row's name keeps one row's place
        // apart from another's.
        addVariable(static_cast<int>(i) + 1, kValueIndex, row->name());
        row->setCacheAsBitmap(true);
        // The last activity shows only for others in the player's own alliance, and only when it
        // is a number.
        if (member->friendID == Globals::playerID || !own || std::isnan(member->lastActive)) {
            for (const char* hidden : {AllianceMemberScrollCollectionItem::kLastActive,
                                       AllianceMemberScrollCollectionItem::kLastActiveCaption})
                if (const auto part = row->getChildByName(hidden)) part->setVisible(false);
        }
        m_Rows.push_back(row);
        offset += row->height() + kRowGap;
    }
    m_MemberList = std::move(members);
    setFinalObjects();
    updateDisplay();
}

void AllianceMemberScrollCollection::setFinalObjects() {
    if (!m_DragObject) return;
    const double window = m_MaskObject ? m_MaskObject->height() : 0;
    // Content 900 high in a window of 400 may move 500 plus the end buffer, while content that
    // fits together with its buffer gives 0 and not a negative distance.
    m_FinalObjectPosition = onAxis(std::max(0.0, m_DragObject->height() - window + kEndScrollBuffer));
}

// Every gift redraws the rows, not only the last one the player may give: a gift sent from a member's pop-up must
// grey that member's own button on the row, which a gift sent from the row greys at once.
void AllianceMemberScrollCollection::onGiveGift() {
    updateDisplay();
}

// ---- The pop-up ----

void AllianceMemberScrollCollection::showMemberOptions(const display::DisplayObject& row) {
    const Ref<AllianceVO> alliance = shownAlliance(*this);
    if (!alliance || !isPlayersAlliance(*alliance)) return;
    // The row is found by address, and its index is also the index of its member.
    const auto found = std::ranges::find_if(m_Rows, [&](const auto& each) { return each.get() == &row; });
    if (found == m_Rows.end()) return;
    selectMember(static_cast<int>(found - m_Rows.begin()));
}

void AllianceMemberScrollCollection::createMemberOptions() {
    const Ref<display::MovieClip> popup = display::createSymbol(kOptionsSymbol);
    popup->setX(Globals::s_UIStageWidth * kOptionsAcrossStage);
    getDisplayAsContainer()->addChild(popup);
    // The element for the new symbol is looked up after checkDisplay has handled it, and may still
    // be null, which selectMember checks.
    HudManager::checkDisplay(popup, this);
    m_MemberOptions = getChildElementByDisplay<AllianceMemberOptions>(*popup);
    if (m_MemberOptions)
        m_MemberOptions->addEventListener(AllianceMemberOptions::kEventComplete, this,
                                          &AllianceMemberScrollCollection::deselectMember);
}

void AllianceMemberScrollCollection::selectMember(int index) {
    if (index == m_SelectedMemberIndex || index < 0 || index >= static_cast<int>(m_MemberList.size())) return;
    // The pop-up is made on first use and kept, hidden, for later choices.
    if (!m_MemberOptions) createMemberOptions();
    if (!m_MemberOptions) return;
    // The old choice must be undone before the index changes, because deselectMember skips the row
    // at m_SelectedMemberIndex when it removes filters.
    deselectMember();
    // Set before setMember, whose redraw calls repositionMemberOptions, which does nothing without
    // a selection.
    m_SelectedMemberIndex = index;
    m_MemberOptions->setMember(m_MemberList[static_cast<std::size_t>(index)]);
    for (std::size_t i = 0; i < m_Rows.size(); ++i) {
        if (static_cast<int>(i) == index) continue;
        display::FilterList filters = m_Rows[i]->filters();
        // Appended last, since deselectMember takes off the last filter of these rows and leaves
        // the earlier ones.
        filters.emplace_back(kNotSelectedFilter);
        m_Rows[i]->setFilters(std::move(filters));
    }
    const display::MovieClip& selected = *m_Rows[static_cast<std::size_t>(index)];
    // Beside the chosen row's options button, wherever the scrolled content has brought that row.
    if (const auto button = selected.getChildByName(AllianceMemberScrollCollectionItem::kOptionsButton)) {
        // Measured in the list's own coordinates, those in which the pop-up is placed: a button at
        // x 500, y 250 and 40 wide anchors the pop-up at 540, 250.
        const Rect box = button->getBounds(getDisplay());
        m_OptionsAnchor = {box.x + box.width, box.y};
    }
    // Needed here with the new anchor, as a call from the pop-up's redraw may have used the old
    // one.
    repositionMemberOptions();
    if (Globals::nativeStage && !m_ListeningToStage) {
        Globals::nativeStage->addEventListener(display::MouseEvent::kMouseDown, this,
                                               &AllianceMemberScrollCollection::onStagePress,
                                               {.priority = kStagePressPriority});
        m_ListeningToStage = true;
    }
}

void AllianceMemberScrollCollection::repositionMemberOptions() {
    if (m_SelectedMemberIndex < 0 || !m_MemberOptions) return;
    const auto popup = m_MemberOptions->getDisplay();
    const auto background = m_MemberOptions->background();
    // The background ends below the last button shown, so its height is the one to fit; the whole
    // symbol serves when there is none.
    const double height = background ? background->height() : popup->height();
    double y = m_OptionsAnchor.y;
    // Raised where it would run past the bottom of the list's window, but never above its top.
    if (m_MaskObject) {
        const Rect window = m_MaskObject->getBounds(getDisplay());
        // In a window from 0 to 300, a pop-up 120 high anchored at 250 is raised to 180; one 400
        // high would come to -100 and is held at 0.
        y = std::max(window.y, std::min(y, window.y + window.height - height));
    }
    popup->setPosition(m_OptionsAnchor.x, y);
}

void AllianceMemberScrollCollection::deselectMember() {
    // A second call stops here, or it would take one more filter off the rows.
    if (m_SelectedMemberIndex < 0) return;
    if (Globals::nativeStage && m_ListeningToStage) {
        Globals::nativeStage->removeEventListener(display::MouseEvent::kMouseDown, this,
                                                  &AllianceMemberScrollCollection::onStagePress);
    }
    m_ListeningToStage = false;
    for (std::size_t i = 0; i < m_Rows.size(); ++i) {
        if (static_cast<int>(i) == m_SelectedMemberIndex) continue;
        display::FilterList filters = m_Rows[i]->filters();
        if (!filters.empty()) filters.pop_back();
        m_Rows[i]->setFilters(std::move(filters));
    }
    if (m_MemberOptions) m_MemberOptions->setMember(nullptr);
    m_SelectedMemberIndex = -1;
}

void AllianceMemberScrollCollection::onStagePress(display::MouseEvent& event) {
    if (!m_MemberOptions) return deselectMember();
    const auto* pressed = dynamic_cast<const display::DisplayObject*>(event.target());
    const auto popup = m_MemberOptions->getDisplayAsContainer();
    // A press inside the pop-up must leave it open, or its button would find no member when the
    // tap is handled.
    if (pressed && (pressed == popup.get() || popup->contains(*pressed))) return;
    deselectMember();
}

void AllianceMemberScrollCollection::destroyMemberOptions() {
    // The choice is undone while the pop-up still exists; only then is the listener removed, the
    // display detached and the element cleaned up and forgotten.
    deselectMember();
    if (!m_MemberOptions) return;
    m_MemberOptions->removeEventListener(AllianceMemberOptions::kEventComplete, this,
                                         &AllianceMemberScrollCollection::deselectMember);
    m_MemberOptions->getDisplay()->removeFromParent();
    m_MemberOptions->cleanup();
    removeChildElement(*m_MemberOptions);
    m_MemberOptions = nullptr;
}

void AllianceMemberScrollCollection::cleanupInternal() {
    // Comes before the rows are cleared, as undoing the choice still has to take their filters
    // off.
    destroyMemberOptions();
    if (Player::player)
        Player::player->removeEventListener(Player::kEventGiveGift, this, &AllianceMemberScrollCollection::onGiveGift);
    for (const auto& row : m_Rows) removeVariable(kValueIndex, row->name());
    m_Rows.clear();
    m_MemberList.clear();
    ScrollCollection::cleanupInternal();
}

// ---- A row ----

void AllianceMemberScrollCollectionItem::start() {
    ButtonElement::start();
    setScaleWithClick(false);
    addClickFunction(weakly(this, &AllianceMemberScrollCollectionItem::showPlayerInfo));
    bindButton(kGiftButton, &AllianceMemberScrollCollectionItem::onGift);
    bindButton(kOptionsButton, &AllianceMemberScrollCollectionItem::onOptions);
    // Hidden to begin with, because showTitle takes a visible title as already set.
    if (const auto title = findChild(kTitle)) title->setVisible(false);
}

Ref<FriendsInfoVO> AllianceMemberScrollCollectionItem::member() const {
    return getObject<FriendsInfoVO>(kValueFriend);
}

void AllianceMemberScrollCollectionItem::updateDisplayInternal() {
    const Ref<FriendsInfoVO> shown = member();
    if (!shown) return;
    const bool own = shown->friendID == Globals::playerID;
    const bool sameAlliance = AllianceManager::isInAlliance() && AllianceManager::rankIsMember(shown->allianceRank) &&
                              shown->allianceId == AllianceManager::playerAllianceId;
    if (const auto visit = findChild<ButtonElement>(kVisitButton)) visit->setVisible(false);
    if (const auto gift = findChild<ButtonElement>(kGiftButton)) {
        gift->setVisible(sameAlliance && !own);
        // Each redraw sets the state again from canGiveGift, which has the last word over the
        // greying in onGift.
        gift->setEnabled(Player::player && Player::player->canGiveGift(shown->friendID));
    }
    if (const auto options = findChild<ButtonElement>(kOptionsButton))
        options->setVisible(sameAlliance && !own && AllianceMemberOptions::hasValidOptionsForMember(*shown));
    // The member's place, which shows where a row has no options button.
    if (const auto place = findChild<HudText>(kValueIndex))
        place->setText(std::to_string(getValue(kValueIndex).asInt()));
    showTitle(*shown);
}

void AllianceMemberScrollCollectionItem::showTitle(const FriendsInfoVO& shown) {
    // The shifts below are relative, so a second pass would move the rank and the name again.
    if (m_TitleShown) return;
    Ref<PlayerInfoVO> info;
    if (!m_TitleAsked) {
        // Set before the request, so that an answer given at once, which redraws the row, does not
        // ask again.
        m_TitleAsked = true;
        // A row that has gone needs no title: the answer must not keep a closed list's rows alive.
        info = PlayerInfoManager::getCachedPlayerInfo(shown.friendID,
                                                      weakly(this, &AllianceMemberScrollCollectionItem::onTitleInfo));
    } else {
        info = PlayerInfoManager::getCachedPlayerInfo(shown.friendID);
    }
    if (!info || !PlayerTitleManager::isValidTitleIndex(info->m_PlayerTitle)) return;
    const Ref<PlayerTitle> title = PlayerTitleManager::getPlayerTitle(info->m_PlayerTitle);
    const auto text = findChild<HudText>(kTitle);
    if (!title || !text || text->getDisplay()->visible()) return;
    text->setText(title->getTitle());
    text->setColor(title->getTextColor());
    text->setVisible(true);
    const auto container = getDisplayAsContainer();
    // The rank and the name move in opposite directions around the title: with a shift of 5, a
    // rank at 40 goes to 45 and a name at 20 to 15.
    if (const auto rank = container->getChildByName(kRankName)) rank->setY(rank->y() + kTitleShift);
    if (const auto name = container->getChildByName(kName)) name->setY(name->y() - kTitleShift);
    if (const auto tint = title->getBackgroundColor()) {
        if (const auto background = Utils::getChildByType(getDisplay(), kBackground))
            background->setColorTransform(*tint);
    }
    m_TitleShown = true;
}

void AllianceMemberScrollCollectionItem::onTitleInfo(const Ref<PlayerInfoVO>& /*info*/) {
    if (!isCleanedUp()) updateDisplay();
}

void AllianceMemberScrollCollectionItem::onGift() {
    const Ref<FriendsInfoVO> shown = member();
    if (!shown) return;
    if (GiftManager::queueGiveGiftToPlayer(shown->level, shown->friendID, kAllianceMemberGift)) {
        if (const auto gift = findChild<ButtonElement>(kGiftButton)) gift->setEnabled(false);
    }
    updateDisplay();
}

void AllianceMemberScrollCollectionItem::onOptions() {
    if (const auto list = getParentByType<AllianceMemberScrollCollection>()) list->showMemberOptions(*getDisplay());
}

void AllianceMemberScrollCollectionItem::showPlayerInfo() {
    const Ref<FriendsInfoVO> shown = member();
    if (!shown) return;
    // Built once per row and kept for later taps, from what the list already knows, so that no
    // answer about the member has to be awaited.
    if (!m_PlayerHold) {
        m_PlayerHold = make<PlayerInfoVO>(shown->friendID);
        if (const auto alliance = getObject<AllianceVO>(kValueAlliance)) {
            m_PlayerHold->m_AllianceId = alliance->id;
            m_PlayerHold->m_AllianceName = alliance->name;
            m_PlayerHold->m_AllianceIconId = alliance->iconId;
            m_PlayerHold->m_AllianceIconEvo = alliance->m_IconEvoId;
            m_PlayerHold->m_AllianceIconSkin = alliance->m_IconSkinId;
        }
        m_PlayerHold->m_Name = shown->name;
        m_PlayerHold->m_Medals = shown->m_Medals;
        m_PlayerHold->m_Level = shown->level;
        // The title comes from the cache alone, and is -1 when nothing is cached.
        const Ref<PlayerInfoVO> cached = PlayerInfoManager::getCachedPlayerInfo(shown->friendID);
        m_PlayerHold->m_PlayerTitle = cached ? cached->m_PlayerTitle : -1;
        m_PlayerHold->m_AllianceRank = AllianceManager::kAllianceRankLeader;
    }
    HudManager::startLoading(kLoadingKey);
    // Players that exist already open at once and are passed with release false, since they were
    // not made for this profile; only one created below is passed with true.
    if (shown->friendID == Globals::playerID && Player::player) return openProfile(*Player::player, false);
    if (Player::getPlayerIndex(shown->friendID) != -1) return openProfile(*Player::getInstance(shown->friendID), false);
    m_PlayerData = Player::createInstance(shown->friendID, {.leaderboardPlayer = true, .playerID = shown->friendID});
    m_PlayerData->addEventListener(Player::EVENT_PLAYER_DATA_LOADED, this,
                                   &AllianceMemberScrollCollectionItem::onPlayerLoaded);
}

void AllianceMemberScrollCollectionItem::onPlayerLoaded() {
    // Taken out of the field first, so that cleanupInternal does not end the loading a second
    // time.
    const Ref<Player> player = std::exchange(m_PlayerData, nullptr);
    if (!player) return;
    player->removeEventListener(Player::EVENT_PLAYER_DATA_LOADED, this,
                                &AllianceMemberScrollCollectionItem::onPlayerLoaded);
    openProfile(*player, true);
}

void AllianceMemberScrollCollectionItem::openProfile(Player& player, bool release) {
    HudManager::doneLoading(kLoadingKey);
    HudCreationManager::playerInfoDialog(player, *m_PlayerHold, release);
}

void AllianceMemberScrollCollectionItem::cleanupInternal() {
    removeClickFunction();
    for (const char* button : {kGiftButton, kOptionsButton})
        if (const auto found = findChild<ButtonElement>(button)) found->removeClickFunction();
    // A player still held means that the wait is on, so the listener and the loading indicator
    // both have to go.
    if (const Ref<Player> player = std::exchange(m_PlayerData, nullptr)) {
        player->removeEventListener(Player::EVENT_PLAYER_DATA_LOADED, this,
                                    &AllianceMemberScrollCollectionItem::onPlayerLoaded);
        HudManager::doneLoading(kLoadingKey);
    }
    ButtonElement::cleanupInternal();
}

}  // namespace driftkin
