#include "managers/talismans/TalismanManager.h"

#include "engine/tags/TalismanRecipeTag.h"
#include "game/tracked/TalismanCrystalDataVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/data/RegisterClassAliases.h"

namespace driftkin {

void TalismanManager::registerClassAliases() {
    RegisterClassAliases::add<TalismanRecipeTag>("engine.TalismanRecipeTag");
    RegisterClassAliases::add<TalismanTypeTag>("engine.TalismanTypeTag");
    RegisterClassAliases::add<TalismanNameTag>("engine.TalismanNameTag");
    RegisterClassAliases::add<TalismanDataVO>("game.tracked.TalismanDataVO");
    RegisterClassAliases::add<TalismanCrystalDataVO>("game.tracked.TalismanCrystalDataVO");
}

}  // namespace driftkin
