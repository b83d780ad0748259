/*
 * Ties a decoration to the tile it sits on and the object it stands for; dispose() and
 * removeFromTile() both go through cleanup().
 */
#include "engine/objects/TileDeco.h"

#include "engine/objects/GameObj.h"
#include "engine/objects/Tile.h"

namespace driftkin {

TileDeco::TileDeco(Tile& tile, GameObj& gameObj) : m_Tile(tile), m_GameObj(gameObj) {}

TileDeco::~TileDeco() = default;

int TileDeco::sortByY(const TileDeco& a, const TileDeco& b) {
    return toInt(a.y() - b.y());
}

Ref<GameObj> TileDeco::gameObj() const {
    return m_GameObj;
}

void TileDeco::dispose() {
    cleanup();
    scene::Container::dispose();
}

void TileDeco::cleanup() {
    const Ref<Tile> tile = m_Tile;
    if (!tile) return;
    // Forgotten first: the removal destroys the decoration, which comes back here.
    m_Tile = nullptr;
    m_GameObj = nullptr;
    // A decoration without a parent has nothing to be taken from; the local reference still
    // reaches the tile.
    if (parent()) tile->removeOverlay(*this, true);
}

void TileDeco::removeFromTile() {
    cleanup();
}

void TileDeco::qvRender() {}

}  // namespace driftkin
