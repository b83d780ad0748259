/*
 * Chooses, requests and shows the art of a tile. load() turns the tag's files into records in
 * m_DeferredLoadInfo and requests those wanted at once; getModel() requests others when an
 * animation or rotation first needs them. Slot i of models belongs to record i and may be null, so
 * erasing from one list must be matched in the other. A request raises m_PendingModelLoads, its
 * success or error callback lowers it, and finishRequests() runs when it falls to zero. playAnim()
 * picks by name, and a chosen model that is still loading waits in m_NextModel until
 * onModelLoaded() shows it.
 */
#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/objects/Tile.h"
#include "engine/objects/TileGameDataVO.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "engine/vo/FilenameTagVO.h"
#include "engine/vo/TileRecords.h"
#include "game/Debug.h"
#include "managers/buildings/BuildingDataVO.h"
#include "platform/core/Random.h"

namespace driftkin {

namespace {

/// Art wider or taller than this on screen draws a little further in front.
constexpr double kLargeArtWidth = 116 * 1.25;
// With the width above this makes 145 by 72.5, which onLoadComplete() multiplies by
// Iso::getScale() before comparing; at scale 2 the limits are 290 and 145.
constexpr double kLargeArtHeight = 58 * 1.25;

// The two entries of a row are tried in order: rotation 0 first takes the art of rotation 3 with x
// mirrored, then that of rotation 1 with y mirrored.
struct RotSubstitute {
    int rot;
    double signX;
    double signY;
};

/// Which art stands in, mirrored, for a rotation that has none of its own.
constexpr std::array<std::array<RotSubstitute, 2>, GameObj::MAX_ANGLES> RotTable = {{
    {{{3, -1, 1}, {1, 1, -1}}},
    {{{2, -1, 1}, {0, 1, -1}}},
    {{{1, -1, 1}, {0, -1, -1}}},
    {{{0, -1, 1}, {2, 1, -1}}},
}};

DeferredLoadInfoVO recordOf(const FilenameTagVO& file, int rot) {
    return {.m_Filename = file.getFilename(),
            .m_MovieName = file.getMovieName(),
            .m_Frame = file.frame.isNumber() ? file.frame.asInt() : 0,
            .m_AnimationName = file.animName,
            .m_Rot = rot,
            .m_OnDemand = file.m_OnDemand,
            .m_WidthScale = file.m_WidthScale,
            .m_HeightScale = file.m_HeightScale,
            .m_OffsetX = file.m_OffsetX,
            .m_OffsetY = file.m_OffsetY};
}

}  // namespace

// Art records

void Tile::load() {
    // Callbacks of requests still under way count down m_PendingModelLoads and look up their slot
    // in models, so the lists are not rebuilt until those have ended.
    if (m_PendingModelLoads > 0) return;
    if (m_ModelsCreated) unload();
    models.clear();
    m_ModelsCreated = true;
    addToModelDictionary();
    if (!_tag) return;

    m_DeferredLoadInfo.clear();
    animNameArray.clear();
    m_PendingModelLoads = 0;
    std::vector<int> eager;
    const auto addAnimName = [this](const std::string& anim) {
        if (std::find(animNameArray.begin(), animNameArray.end(), anim) == animNameArray.end())
            animNameArray.push_back(anim);
    };
    for (const Ref<FilenameTagVO>& file : _tag->filenames) {
        if (!file || !file->isSet()) continue;
        addAnimName(file->animName);
        m_DeferredLoadInfo.push_back(recordOf(*file, file->rot));
        if (file->animName == m_NextAnim || !file->m_OnDemand) eager.push_back(int(m_DeferredLoadInfo.size()) - 1);
    }
    if (!_tag->upgrades.empty()) {
        const Ref<BuildingDataVO> data = m_BuildingTag ? buildingData() : nullptr;
        // -1 matches no level, so without building data no upgrade art is requested early. At
        // upgrade 2, the files of level 2 that are not on demand are requested now, while those of
        // levels 0 and 1 only get a record.
        const int currentLevel = data ? data->upgrade() : -1;
        for (int level = 0; level < int(_tag->upgrades.size()); ++level) {
            if (!_tag->upgrades[level]) continue;
            for (const Ref<FilenameTagVO>& file : _tag->upgrades[level]->filenames) {
                if (!file || !file->isSet()) continue;
                addAnimName(file->animName);
                m_DeferredLoadInfo.push_back(recordOf(*file, 0));
                if (!file->m_OnDemand && level == currentLevel) eager.push_back(int(m_DeferredLoadInfo.size()) - 1);
            }
        }
    }
    models.resize(m_DeferredLoadInfo.size());
    // The first requests may already pick the shown model, so the list is complete before any of them.
    for (const int index : eager) requestRecord(index);
}

// The index must lie within m_DeferredLoadInfo, and _tag must be set. The model is stored in its
// slot with its rotation before playAnim() can run, so that the search there can find it instead
// of requesting the same record again.
void Tile::requestRecord(int index) {
    const DeferredLoadInfoVO& record = m_DeferredLoadInfo.at(index);
    const double scale = getInstanceScale();
    if (int(models.size()) < index + 1) models.resize(index + 1);
    ModelParams params;
    params.frame = record.m_Frame;
    params.scaleX = scale;
    params.scaleY = scale;
    params.offsetX = _tag->m_ModelOffsetX + record.m_OffsetX / record.m_WidthScale;
    params.offsetY = _tag->m_ModelOffsetY + record.m_OffsetY / record.m_HeightScale;
    params.antiSeamingPixels = kTileAntiSeamingPixels;
    params.onLoadCallback = completion(this, &Tile::onModelLoaded);
    params.onErrorCallback = completion(this, &Tile::errorCallback);
    const Ref<Model> model = ModelManager::getModel(record.m_Filename, record.m_MovieName, params);
    models[index] = model;
    model->setName(record.m_Filename + "_" + model->name());
    model->movieName = record.m_MovieName;
    model->rot = record.m_Rot;
    if (m_NextAnim && record.m_AnimationName == *m_NextAnim) {
        // Cleared before playing, because playAnim() may request further records and come through
        // here again.
        m_NextAnim.reset();
        playAnim(record.m_AnimationName);
    }
    if (++m_PendingModelLoads == 1) {
        if (const Ref<Playfield> playfield = Playfield::getInstance()) playfield->incPendingTileLoads(*this);
    }
}

int Tile::recordIndexOf(const Model& model) const {
    for (int i = 0; i < int(models.size()); ++i) {
        if (models[i].get() == &model) return i;
    }
    return -1;
}

// An empty name means the current animation, which becomes the first known one if none is set yet.
// Models already requested are searched first; failing that, a matching record is requested, so
// the result may still be loading. Null means that no record fits both animation and rotation.
Ref<Model> Tile::getModel(int rotation, const std::string& animName) {
    std::string anim = animName;
    if (anim.empty()) {
        if (curAnimName.empty() && !animNameArray.empty()) curAnimName = animNameArray.front();
        anim = curAnimName;
    }
    for (int i = 0; i < int(m_DeferredLoadInfo.size()) && i < int(models.size()); ++i) {
        const Ref<Model>& model = models[i];
        if (model && model->rot == rotation && (anim.empty() || m_DeferredLoadInfo[i].m_AnimationName == anim))
            return model;
    }
    for (int i = 0; i < int(m_DeferredLoadInfo.size()); ++i) {
        const DeferredLoadInfoVO& record = m_DeferredLoadInfo[i];
        if (record.m_AnimationName == anim && record.m_Rot == rotation) {
            requestRecord(i);
            return models[i];
        }
    }
    return nullptr;
}

// Falls back in three steps: art for the exact rotation, then mirrored art from RotTable, then the
// first record of the animation in whatever rotation, drawn unmirrored. Null is left for an
// animation with no records. validRotation() must give an index into RotTable.
Ref<Model> Tile::updateCurModelFromAnimAndRot() {
    const int rotation = validRotation();
    if (const Ref<Model> model = getModel(rotation)) {
        setSignXY(1, 1);
        setCurModel(*model);
        return model;
    }
    for (const RotSubstitute& substitute : RotTable[rotation]) {
        if (const Ref<Model> model = getModel(substitute.rot)) {
            setSignXY(substitute.signX, substitute.signY);
            setCurModel(*model);
            return model;
        }
    }
    for (int i = 0; i < int(m_DeferredLoadInfo.size()); ++i) {
        if (m_DeferredLoadInfo[i].m_AnimationName != curAnimName) continue;
        if (i >= int(models.size()) || !models[i]) requestRecord(i);
        const Ref<Model> model = models[i];
        setSignXY(1, 1);
        setCurModel(*model);
        return model;
    }
    return nullptr;
}

// Chooses the factors so that scale times factor carries the sign asked for, even when the
// instance scale is negative: with scale -1 and signX 1 the factor is -1 and the product 1.
void Tile::setSignXY(double signX, double signY) {
    const double scale = getInstanceScale();
    signScaleX = (scale < 0) == (signX < 0) ? 1 : -1;
    signScaleY = (scale < 0) == (signY < 0) ? 1 : -1;
}

void Tile::setCurModel(Model& model) {
    // A model that can be shown now replaces any chosen earlier that is still loading, so that its arrival does not
    // bring back an animation that has since ended.
    if (m_MainModel.get() == &model || model.getIsLoaded()) m_NextModel = nullptr;
    if (m_MainModel.get() == &model) return;
    if (!model.getIsLoaded()) {
        m_NextModel = model;
        return;
    }
    setMainModel(model);
    _width = model.width();
    _height = model.height();
    setTintWithStr(tintStr);
    registerTutorialTargets();
}

// Frees the art of an on-demand model once another has replaced it. The emptied slot keeps its
// place, so the indices still match and getModel() can request the record afresh.
void Tile::setMainModel(const Ref<scene::DisplayObject>& model) {
    const Ref<Model> previous = refCast<Model>(m_MainModel);
    GameObj::setMainModel(model);
    if (!previous || previous == m_MainModel) return;
    const int index = recordIndexOf(*previous);
    if (index < 0 || !m_DeferredLoadInfo.at(index).m_OnDemand) return;
    Debug::log("Unloading " + m_DeferredLoadInfo[index].m_Filename);
    previous->cleanup();
    models[index] = nullptr;
}

bool Tile::hasAnim(const std::string& animName) const {
    return std::find(animNameArray.begin(), animNameArray.end(), animName) != animNameArray.end();
}

// While the name list is empty, the name is only remembered in m_NextAnim for load() to act on.
// Otherwise a name missing from the list falls back to the first animation. If the chosen model is
// still loading, nothing is restarted here; onModelLoaded() starts it on arrival.
void Tile::playAnim(const std::string& animName) {
    if (animNameArray.empty()) {
        m_NextAnim = animName;
        return;
    }
    const auto found = std::find(animNameArray.begin(), animNameArray.end(), animName);
    curAnimIndex = found == animNameArray.end() ? 0 : int(found - animNameArray.begin());
    curAnimName = animNameArray[curAnimIndex];
    animCycles = 0;
    const Ref<Model> chosen = updateCurModelFromAnimAndRot();
    if (!chosen) return;
    chosen->resetCompleteCount();
    if (!chosen->getIsLoaded()) return;
    const Ref<Model> main = refCast<Model>(m_MainModel);
    if (main && main->getIsAnimated()) main->playFromFrame(main->initFrame);
    qvRender();
}

void Tile::gotoBuildingAnimation(int upgrade, BuildingStage stage) {
    const int levels = _tag ? int(_tag->upgrades.size()) : 0;
    if (upgrade >= levels) {
        Debug::warning("Tile " + (_tag ? _tag->name : std::string()) + " not configured for upgrade level " +
                       std::to_string(upgrade));
    }
    // Upgrades past the last configured level use the last one: with three levels, upgrade 5
    // becomes level 2. A tag without upgrades has no level, so pick() finds nothing and playAnim()
    // gets an empty name.
    const std::optional<int> level = levels == 0 ? std::nullopt : std::optional<int>(std::min(upgrade, levels - 1));
    const auto pick = [this, &level](const std::string& base, int shown) -> std::optional<std::string> {
        if (!level) return std::nullopt;
        if (hasAnim(base + std::to_string(shown))) return base + std::to_string(shown);
        if (hasAnim(base)) return base;
        return std::nullopt;
    };
    const std::string mainBase = stage == kStageWorking ? "working" : "idle";
    // During construction the building still shows the level below. At level 2 that is idle1, or
    // plain idle if there is no idle1, with construct2 or construct as the overlay.
    const int mainLevel = level ? (stage == kStageConstruction ? std::max(0, *level - 1) : *level) : 0;
    const std::optional<std::string> mainName = pick(mainBase, mainLevel);
    const std::optional<std::string> overlayName =
        pick(stage == kStageConstruction ? "construct" : "overlay", level.value_or(0));
    if (mainName.value_or("") != curAnimName || !mainName) playAnim(mainName.value_or(""));
    if (overlayName != m_OverlayAnimName) setOverlayAnim(overlayName.value_or(""));
}

// The name is recorded only once a model is in place; if none is found it stays unset, so the next
// gotoBuildingAnimation() tries again.
void Tile::setOverlayAnim(const std::string& animName) {
    if (m_OverlayAnimModel) removeOverlay(*m_OverlayAnimModel);
    m_OverlayAnimModel = nullptr;
    m_OverlayAnimName.reset();
    if (animName.empty()) return;
    const Ref<Model> model = getModel(validRotation(), animName);
    if (!model) return;
    const double scale = getInstanceScale();
    model->setScale(scale * signScaleX, scale * signScaleY);
    addOverlay(*model);
    m_OverlayAnimModel = model;
    m_OverlayAnimName = animName;
}

// Load completion

void Tile::startOnFrame(Model& model) {
    const int frames = model.totalFrames();
    if (frames <= 1) return;
    const Ref<TileGameDataVO> data = tileGameData();
    // A positive configured frame wins; otherwise the start is random, for instance frame 5 out of
    // 11 for a draw of 0.5.
    const int frame = data && data->animStartFrame > 0 ? data->animStartFrame : toInt(Random::next() * (frames - 1));
    model.gotoFrame(frame);
}

void Tile::onModelLoaded(Model& model) {
    if (m_CleanedUp) return;
    if (m_NextModel.get() == &model) {
        setCurModel(model);
        if (model.getIsAnimated()) model.playFromFrame(model.initFrame);
        qvRender();
        m_NextModel = nullptr;
    }
    if (const Ref<Model> main = refCast<Model>(m_MainModel)) startOnFrame(*main);
    if (m_PendingModelLoads <= 0) return;
    if (--m_PendingModelLoads == 0) finishRequests();
}

void Tile::errorCallback(Model& model) {
    if (m_CleanedUp) return;
    const int index = recordIndexOf(model);
    if (index >= 0) {
        models.erase(models.begin() + index);
        if (index < int(m_DeferredLoadInfo.size())) {
            const std::string anim = m_DeferredLoadInfo[index].m_AnimationName;
            m_DeferredLoadInfo.erase(m_DeferredLoadInfo.begin() + index);
            forgetAnimWithoutArt(anim);
        }
    }
    if (m_NextModel.get() == &model) m_NextModel = nullptr;
    if (m_PendingModelLoads <= 0) return;
    // The art that did arrive is shown even when the last request to end is one that failed.
    if (--m_PendingModelLoads == 0) finishRequests();
}

void Tile::forgetAnimWithoutArt(const std::string& anim) {
    if (std::ranges::any_of(m_DeferredLoadInfo,
                            [&anim](const DeferredLoadInfoVO& record) { return record.m_AnimationName == anim; }))
        return;
    // An animation whose art is gone is one that the tile lacks: asking for it, or showing it, falls back to the first.
    std::erase(animNameArray, anim);
    // Removing a name shifts those after it: with idle, working and overlay, a current overlay
    // moves from index 2 to 1 when working goes.
    if (curAnimName != anim) {
        const auto found = std::ranges::find(animNameArray, curAnimName);
        curAnimIndex = found == animNameArray.end() ? 0 : int(found - animNameArray.begin());
        return;
    }
    curAnimIndex = 0;
    curAnimName.clear();
}

// Runs when the last outstanding request has ended, by success or failure. The tile is rendered
// again at its present position with the art that arrived, and a unique tag's backing assets are
// unloaded only after that.
void Tile::finishRequests() {
    renderAt(pos.x, pos.y, pos.z, _rot);
    const Ref<Playfield> playfield = Playfield::getInstance();
    if (playfield && playfield->isActiveTile(*this)) playfield->updateTilePosition(*this, layer);
    if (_tag && _tag->m_IsUnique) {
        for (const Ref<Model>& each : models) {
            if (each) each->unloadBackingAsset();
        }
    }
    onLoadComplete();
}

void Tile::onLoadComplete() {
    const double scale = Iso::getScale();
    const bool large = std::ranges::any_of(models, [scale](const Ref<Model>& model) {
        return model && (model->width() > kLargeArtWidth * scale || model->height() > kLargeArtHeight * scale);
    });
    if (large) ++depthAdj;
    if (const Ref<Playfield> playfield = Playfield::getInstance()) playfield->tileLoadComplete(*this);
}

}  // namespace driftkin
