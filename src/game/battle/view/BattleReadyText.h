#pragma once

#include "engine/models/ModelParams.h"
#include "platform/scene/Container.h"

namespace driftkin {

class Model;

/// The label over a player's beast that is ready and has no order: a pop-in, then a loop; or the held pop-in while
/// the battle waits for the player.
class BattleReadyText : public scene::Container {
public:
    static constexpr char kPoolReadyText[] = "battleReadyTextPool";
    static constexpr char kFilenameTagName[] = "battle_ready_text";
    static constexpr int kAnimationLoop = 0;
    static constexpr int kAnimationPop = 1;
    static constexpr int kPoolSize = 6;
    static inline const ModelParams kBaseSizeObject{.scaleX = 1, .scaleY = 1};

    /// Tops the pool up by one of each animation, to at most `kPoolSize`.
    static void poolAnims();
    static void destroyPool();

    BattleReadyText();

    void setIsWaiting(bool waiting);
    /// Once a frame.
    void update();
    /// Gives both animations back to the pool.
    void cleanup();

private:
    Ref<Model> m_TextLoop;
    Ref<Model> m_TextPop;
    bool m_IsWaiting = false;
};

}  // namespace driftkin
