#pragma once

#include "platform/scene/Container.h"

namespace driftkin {

class GameObj;
class Tile;

/// A picture that a tile shows in its overlay, standing for another object, such as a beast in its habitat.
class TileDeco : public scene::Container {
public:
    TileDeco(Tile& tile, GameObj& gameObj);
    ~TileDeco() override;

    /// Lower decorations sort later, so that they are drawn in front.
    static int sortByY(const TileDeco& a, const TileDeco& b);

    Ref<GameObj> gameObj() const;
    /// Cleans up first.
    void dispose() override;
    /// Leaves the tile's overlay, destroyed, and forgets tile and object. Safe to run again.
    virtual void cleanup();
    virtual void removeFromTile();
    virtual void qvRender();

protected:
    Weak<Tile> m_Tile;
    Weak<GameObj> m_GameObj;
};

}  // namespace driftkin
