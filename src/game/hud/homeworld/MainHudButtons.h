#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace driftkin {

/// A button that shows only while a rule of the tutorials holds, and waits on the player's tutorial events meanwhile.
class TutorialGatedButton : public ButtonElement {
public:
    using ButtonElement::ButtonElement;

protected:
    void updateDisplayInternal() override;
    void cleanupInternal() override;
    virtual bool isUnlocked() const = 0;

private:
    void listen(bool on);
    void onTutorialEvent() { updateDisplay(); }
    bool m_Listening = false;
};

/// Opens the store.
class ShopButton : public TutorialGatedButton {
public:
    static constexpr char kTutorialTarget[] = "store button";
    using TutorialGatedButton::TutorialGatedButton;
    void start() override;

protected:
    bool isUnlocked() const override;
    void cleanupInternal() override;
};

class FriendsButton : public TutorialGatedButton {
public:
    using TutorialGatedButton::TutorialGatedButton;
    void start() override;

protected:
    bool isUnlocked() const override;
};

class LeaderboardsButton : public TutorialGatedButton {
public:
    using TutorialGatedButton::TutorialGatedButton;
    void start() override;

protected:
    bool isUnlocked() const override;
};

/// Shows once the player has completed an achievement.
class AchievementsButton : public ButtonElement {
public:
    using ButtonElement::ButtonElement;
    void start() override;

protected:
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onAchievementComplete();
    bool m_Listening = false;
};

class BestiaryButton : public ButtonElement {
public:
    using ButtonElement::ButtonElement;
    void start() override;
};

class OptionsButton : public ButtonElement {
public:
    using ButtonElement::ButtonElement;
    void start() override;
};

/// The campaign button, whose face turns to the cargo while a battle egg or crystal waits.
class AttackButton : public ButtonElement {
public:
    static constexpr char kTutorialTarget[] = "campaign button";
    static constexpr char kFrameCargo[] = "viewCargo";
    static constexpr char kFrameAttack[] = "attack";
    using ButtonElement::ButtonElement;
    void start() override;

protected:
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onTap();
    /// Offers the button to the tutorial's arrow as the way to the cargo while it shows the cargo.
    void offerCargoTarget(bool cargo);

    bool m_CargoTarget = false;
};

}  // namespace driftkin
