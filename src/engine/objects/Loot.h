#pragma once

#include "engine/input/InputManager.h"
#include "engine/objects/GameObj.h"

namespace driftkin {

namespace display {
class DisplayObject;
class MovieClip;
}  // namespace display

struct LootTag;

/// One art clip of a pickup; its art arrives later into the clip.
struct LootImage : Object {
    std::string animName;
    /// Kept from the definition; the pickup does not turn.
    int rot = 0;
    bool isLoaded = false;
    Ref<display::MovieClip> clip;

    void setScaleX(double value);
    void setScaleY(double value);
    double width() const;
    double height() const;
    void addChild(const Ref<display::DisplayObject>& child);
    Rect getBounds(const display::DisplayObject& target) const;
    /// Only where the art has pixels. The point is in the space in which the clip stands: the clip is never on a
    /// stage, and its picture stands in the pickup's sprite as the clip would.
    bool hitTestImage(double x, double y) const;
    /// The clip's own bounds, scaled as the clip is.
    Rect scaledBounds() const;
};

struct LootOptions {
    double spawnDelayInSecs = 0;
    std::optional<IsoVec> pos = {};
};

/// A pickup on the playfield that shows one loot definition and is taken by a tap, or by itself soon after it appears.
class Loot final : public GameObj {
public:
    static constexpr double AUTO_COLLECT_SECONDS = 2;
    static constexpr double SPAWN_ANIM_DURATION = 1.2;

    explicit Loot(const Ref<LootTag>& definition, int value = 0, const LootOptions& options = {});
    explicit Loot(int definitionId, int value = 0, const LootOptions& options = {});
    ~Loot() override;
    void start() override;

    static void loaderCallback(display::DisplayObject& content, LootImage& image, Loot& loot);

    void qvRender(double scale = 1) override;
    void update() override;
    bool hitTest(int globalX, int globalY) const override;
    void cleanup() override;

    void pauseLoot();
    void unpauseLoot();
    /// Ignores none.
    void setCurImage(const Ref<LootImage>& image);
    /// An empty name stands for the current animation.
    Ref<LootImage> getImage(const std::string& animName = "");
    void playAnim(const std::string& animName);
    void incAnim();
    void addAnimName(const std::string& animName);
    void load();
    bool isLoaded() const;
    /// Takes the pickup once: the player is given its value and it leaves the playfield.
    void collect();

    Ref<LootTag> tag;
    int value = 0;
    std::vector<Ref<LootImage>> images;
    Ref<LootImage> curImage;
    int curAnimIndex = 0;
    std::string curAnimName;
    std::vector<std::string> animNameArray;
    bool collected = false;
    std::int64_t spawnTime = 0;
    std::int64_t pauseTime = -1;
    bool autoCollect = true;
    double autoCollectTime = kNaN;
    double spawnDelayInSecs = 0;
    Ref<scene::DisplayObject> clickPadding;

private:
    void spawn();
    void onPointer(Event& event);
    /// Stands the picture of the current image where its clip would stand, at the clip's scale.
    void placeShownImage();

    int m_DefinitionId = 0;
    LootOptions m_Options;
    bool m_ImagesDropped = false;
    /// The picture of the current image, made from its clip.
    Ref<scene::DisplayObject> m_ShownImage;
    bool m_Listening = false;
};

}  // namespace driftkin
