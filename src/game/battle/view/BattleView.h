#pragma once

#include <array>

#include "engine/models/ModelParams.h"
#include "platform/scene/Container.h"

namespace driftkin {

namespace scene {
class Image;
class Juggler;
class Quad;
class TextField;
class TouchEvent;
}  // namespace scene
class BattleAttackInfo;
class BattleCharge;
class BattleElementWheel;
class BattleEntity;
class BattleEvent;
class BattleItem;
class LunarAnimation;
class BattleMonster;
class BattleMonsterHud;
class BattleReadyText;
class BattleStatChange;
class DisposableImage;
class Model;
class TimeActiveSimulation;
class ViewEntity;
struct StartBattleOptionsVO;

/// Draws a battle from the events of its simulation.
class BattleView : public scene::Container {
public:
    /// How beasts and chests are requested.
    static const ModelParams kMonsterImageManagerOptions;
    /// How the icon of a stat popup is requested.
    static ModelParams statPopupImageOptions();

    // The screen's geometry, set from the stage whenever a view is built.
    static inline double kSidePlayerX = 0;
    static inline double kSideEnemyX = 0;
    static inline double kSidePlayerY = 0;
    static inline double kSideEnemyY = 0;
    static inline double kMonsterSpacingX = 0;
    static inline double kMonsterSpacingY = 0;
    static inline double kTreasureBackDistance = 0;
    static constexpr double kEntityOffsetX = 0;
    static constexpr double kEntityOffsetY = 40;
    static constexpr double kClickRangeX = 210;
    static constexpr double kClickRangeY = 230;
    static constexpr double kHudPaddingY = 25;

    static constexpr char kPoolEffects[] = "battleEffectPool";

    // What the view plays whoever fights; the battle loads them with its art.
    static constexpr char kCountdownSound[] = "battle_countdown";
    static constexpr char kReadySound[] = "battle_attack_ready";
    static constexpr char kAttackStartSound[] = "battle_attack_start";
    static constexpr char kAttackHitSound[] = "battle_attack_hit";
    static constexpr char kKillSound[] = "battle_attack_kill";
    static constexpr char kLunarFrenzySound[] = "lunar_frenzy";
    static constexpr std::array<const char*, 6> kSounds{kCountdownSound, kReadySound, kAttackStartSound,
                                                        kAttackHitSound, kKillSound,  kLunarFrenzySound};
    static constexpr char kEffectKoTextTag[] = "ko_text";
    static constexpr int kShakeFrameTime = 25;

    // Controls
    static constexpr double kSpeedButtonTop = 0.73;
    static constexpr double kElementChartTop = 5;
    static constexpr double kItemSpacingX = 100;
    static constexpr double kItemSize = 80;
    static constexpr double kItemOffsetY = -70;
    static constexpr double kItemClickY = 110;
    static constexpr double kItemClickYOffset = -15;

    /// The point of a slot of the grid.
    static Point getScreenPosition(int side, int position);
    /// 1 on the left half of the stage, else 2.
    static int getSideAtScreenPosition(double x, double y);
    /// The slot under a point, or -1.
    static int getPositionAtScreenPosition(double x, double y);

    explicit BattleView(TimeActiveSimulation& simulation, const Ref<StartBattleOptionsVO>& options = nullptr);

    /// Plays the intro, and starts the simulation at its end.
    void startBattle();
    virtual void update();
    void restart();
    virtual void destroy();

    BattleEntity* getEntityAtScreenPosition(double x, double y) const;
    /// Where its figure stands now.
    Point getMonsterPosition(BattleEntity& entity) const;
    Ref<ViewEntity> getEntityGraphic(const BattleEntity& entity) const;
    void onBackgroundLoaded(Model& model);
    /// The figure shakes from now for `kShakeFrameTime` ticks.
    void shakeEntity(BattleEntity& entity);

    // Controls

    void setSpeedOptionsAvailable(bool available);
    void showSpeedButton();
    void hideSpeedButton();
    Point getElementChartPos() const;
    void removeReadyText(const BattleEntity& entity);
    BattleItem* getItemAtScreenPosition(double x, double y) const;
    Point getScreenPositionForItemIndex(int index) const;
    Point getScreenPositionFromItem(const BattleItem& item) const;
    Ref<Model> getItemGraphic(const BattleItem& item) const;
    void fadeItem(const BattleItem& item);
    void unfadeItem(const BattleItem& item);
    void checkItemTimers();
    Ref<scene::TextField> addItemTimer(BattleItem& item);
    void setPlayersNames(const std::string& leftName, const std::string& rightName);

    /// Cleared by a tutorial that keeps the frenzy quiet.
    bool m_ShowLunarFrenzy = true;

protected:
    virtual void addEntity(BattleEntity& entity);
    virtual void updateReadyTexts();
    virtual void onStartAttack(const BattleEvent& event);
    virtual void onKillMonster(const BattleEvent& event);
    virtual void onRemoveEntity(const BattleEvent& event);

    /// A control drawn from its classic symbol, with its texts in the player's language fitted to their boxes; null
    /// when the library lacks the symbol.
    static Ref<DisposableImage> pictureOfControl(const std::string& symbol);
    /// Gives the entity's drawing up: figure, ready text and bar.
    void removeEntityDrawing(const BattleEntity& entity);
    Ref<Model> addEffect(const std::string& file, const std::string& animation, const scene::DisplayObject& graphic);

    TimeActiveSimulation& m_Simulation;
    Ref<scene::Container> m_DisplayBackground;
    Ref<scene::Container> m_DisplayMonsters;
    Ref<scene::Container> m_DisplayEffects;
    Ref<scene::Container> m_DisplayHud;
    Ref<scene::Container> m_PlayersNames;
    Ref<scene::Container> m_TouchableHud;
    Ref<scene::Container> m_DisplayItems;
    Ref<scene::Quad> m_DisplayBlackOverlay;
    Ref<BattleElementWheel> m_ElementChart;
    std::map<const BattleEntity*, Ref<BattleReadyText>> m_ReadyTexts;

private:
    void subscribe(bool on);
    void onAddEntity(const BattleEvent& event);
    void onReviveMonster(const BattleEvent& event);
    void onTakeDamage(const BattleEvent& event);
    void onItemAdded(const BattleEvent& event);
    void onItemRemoved(const BattleEvent& event);
    void onApplySkill(const BattleEvent& event);
    void onApplyStatus(const BattleEvent& event);
    void onTakeHeal(const BattleEvent& event);
    void onLunarFrenzy(const BattleEvent& event);
    void onBattleEnded(const BattleEvent& event);
    void onFadeComplete();
    void onCountdownComplete();
    void onFrenzyComplete();
    void onSpeedTouch(const scene::TouchEvent& event);

    void setGeometry();
    void buildSpeedButtons();
    void buildElementChart();
    void updateCharges();
    void updateEffects();
    void updateChests();
    void updateItemTimers();
    void removeCharge(std::size_t index);
    void updatePopups();
    void removeAllPopups();
    void showDamage(const BattleAttackInfo& blow);
    void showSkill(const BattleEvent& event);
    void showStatus(const BattleEvent& event);
    void showStatChange(BattleEntity& entity, const std::string& text, const std::string& iconFile);
    void placeItems();
    /// Centres an item's cooldown counter on the item's icon.
    void centreCounterOnSlot(scene::TextField& counter, const BattleItem& item) const;
    void removeItemTimer(const BattleItem& item);
    void removeAllItemTimers();

    std::map<const BattleEntity*, Ref<ViewEntity>> m_EntityGraphicHash;
    std::map<const BattleMonster*, Ref<BattleMonsterHud>> m_MonsterHudHash;
    std::vector<Ref<BattleMonsterHud>> m_MonsterHuds;
    /// Keeps what the maps point at.
    std::vector<Ref<BattleEntity>> m_Entities;
    Ref<Model> m_DisplayImage;
    Ref<Model> m_BattleCountdown;
    Ref<Model> m_LunarFrenzy;
    /// The coin bursts of the chests' hits, kept until the view goes.
    std::vector<Ref<LunarAnimation>> m_LunarAnimations;
    Ref<scene::Juggler> m_AnimClock;

    std::vector<Ref<BattleCharge>> m_AttackCharges;
    std::vector<Ref<Model>> m_Effects;
    std::vector<Ref<BattleStatChange>> m_StatusNumbers;
    std::map<const BattleEntity*, int> m_EntityStatusStartTime;

    Ref<scene::Container> m_SpeedOneButton;
    Ref<scene::Container> m_SpeedTwoButton;
    Ref<scene::Container> m_SpeedFourButton;
    std::map<const BattleItem*, Ref<Model>> m_ItemHash;
    std::map<const BattleItem*, Ref<scene::TextField>> m_ItemTimers;
    Ref<scene::Image> m_LeftPlayerName;
    Ref<scene::Image> m_RightPlayerName;
};

}  // namespace driftkin
