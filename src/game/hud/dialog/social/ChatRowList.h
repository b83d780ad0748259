#pragma once

#include <map>

#include "game/hud/common/RowsById.h"
#include "game/hud/common/ScrollCollection.h"
#include "platform/display/Effects.h"

namespace driftkin {

/// What the global and the alliance chat lists share: the messages bound as "chatMessageList", newest at the top
/// below the sticky ones, one row for each message id, laid out top-down; the grey of the rows that an open pop-up
/// of options does not concern; and the stage's presses that close that pop-up.
class ChatRowList : public ScrollCollection {
public:
    static constexpr int kMaxMessagesDisplayed = 50;
    static constexpr double kSaturationComponent = 0.11;
    static constexpr display::ColorMatrixFilter s_NotSelectedFilter{
        {kSaturationComponent, kSaturationComponent, kSaturationComponent, 0, 0,  //
         kSaturationComponent, kSaturationComponent, kSaturationComponent, 0, 0,  //
         kSaturationComponent, kSaturationComponent, kSaturationComponent, 0, 0,  //
         kSaturationComponent, kSaturationComponent, kSaturationComponent, 1, 0}};

    /// Greys a row on top of its own filters.
    static void addGreying(display::DisplayObject& row);
    /// Takes the last filter off a row, the grey that `addGreying` added.
    static void removeLastFilter(display::DisplayObject& row);

    /// The row of a shown message, or null.
    Ref<display::MovieClip> rowOf(int messageId) const;
    /// Lays the rows out again at the next redraw.
    void setNeedsReposition();

protected:
    struct Layout {
        /// Between two rows.
        double spacing = 0;
        /// A list that rows left scrolled past its end comes back to the end.
        bool keepEndInView = false;
    };

    ChatRowList(display::DisplayObject& display, const Ref<HudElement>& parent, Layout layout);

    /// Shows the bound messages: a row of a message still shown stays as it is, the others go, each new message gets
    /// one from `createRow`. `messages` becomes the list shown.
    template <class T, class Create>
    void showMessages(std::vector<Ref<T>>& messages, Create&& createRow) {
        std::vector<Ref<T>> shown = rows::recordsOf<T>(getValue(kValueChatMessageList), kMaxMessagesDisplayed);
        const bool changed = rows::keepOnePerId(shown, m_ChatScrollItems, createRow,
                                                [this](display::MovieClip& row) { removeRow(row); });
        m_RowOrder.clear();
        for (const auto& message : shown) m_RowOrder.push_back(message->m_Id);
        messages = std::move(shown);
        if (changed) setNeedsReposition();
    }

    /// Takes a row off the list with its widgets; a list that bound more to the row removes that first.
    virtual void removeRow(display::MovieClip& row);
    /// Takes every row off the list.
    void clearRows();
    /// The id of the message that a row shows, or -1.
    int idOfRow(const display::DisplayObject& row) const;

    void updateDisplayInternal() override;

    /// While a pop-up of options is open, every press on the stage reaches `onStageTouch` first.
    void listenToStage();
    void stopListeningToStage();
    virtual void onStageTouch(display::MouseEvent& event) = 0;

    std::map<int, Ref<display::MovieClip>> m_ChatScrollItems;
    bool m_NeedsReposition = false;

private:
    void reposition();
    void onStageTouchAtStage(display::MouseEvent& event);

    Layout m_Layout;
    std::vector<int> m_RowOrder;
    bool m_ListeningToStage = false;
};

}  // namespace driftkin
