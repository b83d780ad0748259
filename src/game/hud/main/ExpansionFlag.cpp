/*
 * Puts a flag model over a tile and turns a click inside its bounds into a purchase dialog, whose
 * completion buys the store item that the tile's game data names. The tile is held weakly, so the
 * methods that need it take a strong reference first and cope with its being gone. The model and
 * the input handler are set up together in start and taken down together in cleanup.
 */
#include "game/hud/main/ExpansionFlag.h"

#include "engine/events/MouseEvent.h"
#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/objects/Tile.h"
#include "engine/objects/TileGameDataVO.h"
#include "engine/playfield/Iso.h"
#include "engine/tags/TileTag.h"
#include "game/Debug.h"
#include "game/hud/HudCreationManager.h"
#include "managers/data/UIManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"

namespace driftkin {

namespace {

constexpr char kFlagImage[] = "expansion_flag";
constexpr int kBakeDelayMs = 1;

}  // namespace

ExpansionFlag::ExpansionFlag(Tile& tile) : m_ParentTile(tile) {}

ExpansionFlag::~ExpansionFlag() = default;

void ExpansionFlag::start() {
    scene::Container::start();
    const Ref<Tile> tile = m_ParentTile;
    const std::string file = UIManager::getImageFilename(kFlagImage);
    // Leaving here skips the handler as well, and m_Flag stays null, which the other methods take
    // as having nothing to draw or hit.
    if (file.empty() || !tile) return;
    const double scale = tile->getInstanceScale();
    ModelParams params;
    params.scaleX = scale;
    params.scaleY = scale;
    params.mipMapped = true;
    m_Flag = ModelManager::getModel(file, "", params);
    addChild(m_Flag);
    qvRender();
    InputManager::registerHandler(this, &ExpansionFlag::onInput, kHandlerName);
}

void ExpansionFlag::qvRender() {
    const Ref<Tile> tile = m_ParentTile;
    if (!m_Flag || !tile || !tile->tag()) return;
    // The tile's cells run from 0 back to -(n - 1) on each axis, so the middle is half of that: 3
    // by 2 tiles give column -1 and row -0.5. Dividing by 2.0 keeps the half.
    const double col = -(tile->tag()->xTiles - 1) / 2.0;
    const double row = -(tile->tag()->yTiles - 1) / 2.0;
    setPosition(Iso::screenX(col, row), Iso::screenY(col, row));
    const double scale = tile->getInstanceScale();
    m_Flag->setScaleWithBakeDelay(scale, scale, kBakeDelayMs);
}

InputManager::Status ExpansionFlag::onInput(Event& event) {
    auto* mouse = dynamic_cast<MouseEvent*>(&event);
    const Ref<Tile> tile = m_ParentTile;
    if (!mouse || event.type() != MouseEvent::CLICK || !m_Flag || !tile) return InputManager::STATUS_OK;
    // The event carries stage coordinates, while the bounds below are asked for in this
    // container's space.
    const Point local = globalToLocal(Point{mouse->stageX(), mouse->stageY()});
    if (m_Flag->getBounds(this).contains(local)) {
        HudCreationManager::newExpansionPurchaseDialog(completion(this, &ExpansionFlag::purchase),
                                                       {.storeItemId = tile->tileGameData()->storeItemId});
    }
    // Later handlers see the same click.
    return InputManager::STATUS_OK;
}

void ExpansionFlag::purchase(int /*result*/) {
    const Ref<Tile> tile = m_ParentTile;
    // The tile may have gone while the dialog was open; id 0 then goes through the same lookup and
    // error path as an unknown item.
    const int storeItemId = tile ? tile->tileGameData()->storeItemId : 0;
    const Ref<StoreItemVO> item = StoreManager::getItemById(storeItemId);
    if (!item) {
        Debug::error("Attempt to purchase expansion with non-existent storeItemId " + std::to_string(storeItemId));
        return;
    }
    StoreManager::buyExpansion(*item);
}

void ExpansionFlag::cleanup() {
    InputManager::removeHandler(this);
    if (m_Flag) {
        removeChild(m_Flag);
        m_Flag->cleanup();
        m_Flag = nullptr;
    }
}

}  // namespace driftkin
