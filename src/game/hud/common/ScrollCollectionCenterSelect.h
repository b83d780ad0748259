#pragma once

#include "game/hud/common/ScrollCollection.h"

namespace driftkin {

/// The second base of a widget that is an element of a centre-select list.
class CenterSelectElement {
public:
    virtual ~CenterSelectElement() = default;
    virtual void selected() = 0;
    virtual void deselected() = 0;
};

/// A vertical list whose elements stick out near a centre line, and which comes to rest with the selected one on it.
///
/// Given an item symbol and an entry class, it makes an element for each entry of "centerSelectList", and publishes the
/// selected entry as "centerSelectItem". Without them, a subclass makes the elements and keeps the selection.
class ScrollCollectionCenterSelect : public ScrollCollection {
public:
    enum ProtrusionType : int {
        kProtrudeNone = 0,
        kProtrudeLeftLinear = 1,
        kProtrudeRightLinear = 2,
        kProtrudeLeftExpo = 3,
        kProtrudeRightExpo = 4,
    };

    /// Sent on the list.
    static constexpr char kEventNewCenterSelected[] = "New Center Selected";
    /// Elements stick out within this many times the amount from the line.
    static constexpr double kProtrutionDistanceFromCenter = 3;
    /// An element is centred when it sticks out to within this many pixels of the amount.
    static constexpr double kProtrusionThreshold = 3.5;
    // The easing speed is the element's height over the product of these two.
    static constexpr double kReturnDistanceDampener = 4;
    static constexpr int kStepsToReposition = 4;
    static constexpr double kElementGap = 20;

    /// The widget of `displayType` must be a `CenterSelectElement`; `listType` is `&classOf<Entry>()`.
    explicit ScrollCollectionCenterSelect(display::DisplayObject& display, const Ref<HudElement>& parent,
                                          Direction direction = kDirectionY, bool repeat = false,
                                          std::string displayType = "", const ClassInfo* listType = nullptr);

    void enable() override;
    void setProtrutionType(ProtrusionType type);
    void setProtructionAmount(int amount);
    /// Where the line lies, as a share of the touch area.
    void setCenterPointPercentage(double fraction);
    Ref<HudElement> getSelectedObject() const { return m_SelectedObject; }
    void updateSelectedElement();
    /// Makes the elements anew, and selects the first.
    virtual void resetList();
    /// Scrolls the element onto the line and selects it, as a drag that ended there would.
    void centreElement(const HudElement& element);

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;
    void createClickRectangle() override;
    void startDrag() override;
    void handleObjectDragging() override;
    void stopDrag() override;
    void flickCollection() override;
    void scrollByWheel(double notches) override;
    void scrollToObject(display::DisplayObject& item) override;
    void setFinalObjects() override;

    /// The entry is null when it is not of the entry class.
    virtual bool canShowElement(const Ref<Object>& /*entry*/) { return true; }
    /// Scrolls the selected element onto the line.
    virtual void snapCollectionPosition();
    virtual void resetSelectedProtrution();
    virtual void protrudeSelectedElement();
    virtual void createList();
    virtual void markItemAsSelected();
    virtual void endFlickScroll();
    /// The index of the element that sticks out most, or -1.
    int getSelectedItemAt() const;
    void protrudeElementsFromCenter();
    /// True when the item is centred.
    bool protrudeElementFromCenter(display::DisplayObject& item);
    void cleanupList();

    int m_ProtrutionAmount = 55;
    Ref<HudElement> m_SelectedObject;
    ProtrusionType m_ProtrutionType = kProtrudeNone;
    double m_CenterPointPercentage = 0.5;
    std::string m_DisplayType;
    const ClassInfo* m_ListType;
    std::vector<Ref<HudElement>> m_SelectableObjects;
    bool m_HaveElementCentered = false;
    bool m_IsRepositioning = false;
    bool m_Inited = false;
    Point m_CenterPoint;

private:
    bool buildsElements() const { return !m_DisplayType.empty() && m_ListType; }
    void addElement(const Ref<Object>& entry, double y);
    void startEasing();
};

}  // namespace driftkin
