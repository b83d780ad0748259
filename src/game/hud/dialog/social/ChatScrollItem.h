/*
 * Declares the scroll row that ties one AllianceMessageVO to the texts, buttons and optional
 * replay card that display it. The overridden HudElement hooks set up, refresh and tear down the
 * row, and its private handlers answer the buttons. The row's state lives in the object itself,
 * including the flag for a submitted response.
 */
#pragma once

#include "game/hud/HudElement.h"
#include "platform/display/Effects.h"

namespace driftkin {

class ButtonElement;
class HudText;
class ReplayShare;
struct AllianceMessageVO;

/// One message of the alliance's chat: its author and title, the answer to a request to join, a shared battle and a
/// link to a planet of the alliance's challenge.
class ChatScrollItem : public HudElement {
public:
    // The part before the dollar sign names a bound variable and the part after it a property of
    // that variable, the scheme that "info$currentPanel" in FriendsDialog also follows.
    static constexpr char kContentText[] = "chatMessage$content";
    static constexpr char kAgeText[] = "chatMessage$secondsAgo";
    static constexpr char kTitleText[] = "title";
    static constexpr char kBackgroundSymbol[] = "ModalBackgroundMC";
    static constexpr char kAcceptButton[] = "ConfirmButtonSmallMC";
    static constexpr char kDeclineButton[] = "CancelButtonMC";
    static constexpr char kPlanetLink[] = "planetProfile";
    static constexpr char kReplayCardSymbol[] = "ReplayShareMC";
    static constexpr char kBubble[] = "bubble";
    static constexpr double kReplayCardX = 15;
    static constexpr double kBottomMargin = 10;

    using HudElement::HudElement;
    void start() override;

    bool responseSubmitted() const { return m_ResponseSubmitted; }
    bool showsTitle() const;
    // Starts out empty, so a caller must test the result before using it.
    Ref<ReplayShare> replayShare() const { return m_ReplayShare; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    Ref<AllianceMessageVO> message() const;
    int authorTitle() const;
    bool showsResponseButtons() const;
    void onAccept();
    void onDecline();
    void onPlanetLink();
    void addReplayCard();
    void layOut();
    void askForRelayout();

    Ref<AllianceMessageVO> m_Message;
    bool m_ResponseSubmitted = false;
    Ref<HudText> m_ContentText;
    Ref<HudText> m_Title;
    double m_OriginalBackgroundSize = 0;
    // Despite its prefix this is an instance member: each row keeps its own transform.
    display::ColorTransform s_OriginalColorTransform;
    Ref<display::DisplayObject> m_Background;
    Ref<ButtonElement> m_PlanetProfile;
    Ref<ButtonElement> m_AcceptButton;
    Ref<ButtonElement> m_DeclineButton;
    Ref<ReplayShare> m_ReplayShare;
};

}  // namespace driftkin
