#pragma once

#include "engine/input/InputManager.h"
#include "platform/scene/Container.h"

namespace driftkin {

class Model;
class Tile;

/// The flag on an island expansion that can be bought; a tap on it offers the purchase.
class ExpansionFlag final : public scene::Container {
public:
    static constexpr char kHandlerName[] = "ExpansionFlag";

    explicit ExpansionFlag(Tile& tile);
    ~ExpansionFlag() override;
    void start() override;

    /// Places the flag at the centre of the tile's footprint.
    void qvRender();
    void cleanup();
    /// Null when the art has no flag.
    Ref<Model> flag() const { return m_Flag; }

private:
    InputManager::Status onInput(Event& event);
    void purchase(int result);

    Weak<Tile> m_ParentTile;
    Ref<Model> m_Flag;
};

}  // namespace driftkin
