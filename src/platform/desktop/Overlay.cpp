/*
 * Turns the image that a stage renders into textured quads, leaving out what is empty. `update`
 * lets the stage render, starts over when the image's size differs, and passes each changed area
 * to `noteChange`, which queues it on the surface and judges the touched tiles again.
 * `buildPicture` then makes the whole list anew from all tiles. The surface borrows the stage's
 * pixels, so its list of changes is what tells of new content.
 */
#include "platform/desktop/Overlay.h"

#include "platform/display/Stage.h"

namespace driftkin {
namespace {

constexpr int kTileSize = 32;
/// Changes pile up while the overlay is hidden; beyond this many they are uploaded as one.
constexpr std::size_t kMaxPendingChanges = 32;

// Rounds up, so that a partly filled tile counts: 32 pixels give 1 tile, 33 give (33 + 31) / 32 =
// 2.
int tilesFor(int pixels) {
    return (pixels + kTileSize - 1) / kTileSize;
}

Rect wholeOf(const Image& image) {
    return {0, 0, 1.0 * image.width, 1.0 * image.height};
}

}  // namespace

Overlay::Overlay(display::Stage& stage) : m_Stage(stage) {}

bool Overlay::update(double pixelScale) {
    if (pixelScale != m_Stage.pixelScale()) m_Stage.setPixelScale(pixelScale);
    std::vector<Rect> changes = m_Stage.render();
    const Image& image = m_Stage.image();
    // Also true on the first call, when there is no surface yet. The tile grid fits one size only,
    // so the whole image takes the place of the reported changes.
    if (!m_Surface || m_Surface->width != image.width || m_Surface->height != image.height) {
        adoptImage();
        changes = {wholeOf(image)};
    }
    if (changes.empty()) return false;
    for (const Rect& area : changes) noteChange(area);
    buildPicture();
    return true;
}

void Overlay::adoptImage() {
    const Image& image = m_Stage.image();
    m_Surface = std::make_shared<scene::Surface>();
    m_Surface->width = image.width;
    m_Surface->height = image.height;
    // Borrowed: the stage outlives its overlay.
    m_Surface->pixels = std::shared_ptr<const Image>(std::shared_ptr<void>(), &image);
    m_Columns = tilesFor(image.width);
    m_Rows = tilesFor(image.height);
    // Placeholders: the caller must note a change of the whole image next, which judges every
    // tile.
    m_Tiles.assign(static_cast<std::size_t>(m_Columns) * m_Rows, Tile::kEmpty);
}

void Overlay::noteChange(const Rect& area) {
    std::vector<Rect>& pending = m_Surface->changes;
    pending.push_back(area);
    if (pending.size() > kMaxPendingChanges) pending = {wholeOf(m_Stage.image())};

    // An area must lie within the image, as nothing here clamps it to the grid. The start rounds
    // down and the end up: x from 30 to 40 touches columns 0 and 1.
    for (int row = toInt(area.y) / kTileSize; row < tilesFor(toInt(area.bottom())); ++row) {
        for (int column = toInt(area.x) / kTileSize; column < tilesFor(toInt(area.right())); ++column) {
            m_Tiles[row * m_Columns + column] = judge(column, row);
        }
    }
}

Overlay::Tile Overlay::judge(int column, int row) const {
    const Image& image = m_Stage.image();
    const int left = column * kTileSize;
    const int width = std::min(kTileSize, image.width - left);
    const int bottom = std::min((row + 1) * kTileSize, image.height);
    // `any` gathers bits set in some pixel, `all` those set in every one. 0xFF102030 and
    // 0x80000000 leave `all` at 0x80000000, below full alpha, so their tile is mixed.
    std::uint32_t any = 0;
    std::uint32_t all = 0xFFFFFFFF;
    for (int y = row * kTileSize; y < bottom; ++y) {
        const std::uint32_t* pixel = image.pixels.data() + static_cast<std::size_t>(y) * image.width + left;
        for (const std::uint32_t* end = pixel + width; pixel != end; ++pixel) {
            any |= *pixel;
            all &= *pixel;
        }
        if (any != 0 && all < 0xFF000000) return Tile::kMixed;
    }
    return any == 0 ? Tile::kEmpty : Tile::kOpaque;
}

void Overlay::buildPicture() {
    const double width = m_Surface->width;
    const double height = m_Surface->height;
    const Matrix toStage{1.0 * m_Stage.stageWidth(), 0, 0, 1.0 * m_Stage.stageHeight(), 0, 0};
    m_Picture.clear();
    m_Picture.coversTarget = std::ranges::count(m_Tiles, Tile::kOpaque) == std::ssize(m_Tiles);
    for (const Tile kind : {Tile::kOpaque, Tile::kMixed}) {
        // The image has one pixel for each on the screen, so there is nothing to smooth.
        const scene::Material material{
            .surface = m_Surface, .smoothing = scene::Smoothing::kNone, .blend = kind == Tile::kMixed};
        for (int row = 0; row < m_Rows; ++row) {
            const Tile* tiles = &m_Tiles[row * m_Columns];
            const double top = row * kTileSize / height;
            const double bottom = std::min((row + 1) * kTileSize / height, 1.0);
            for (int column = 0; column < m_Columns; ++column) {
                if (tiles[column] != kind) continue;
                const double left = column * kTileSize / width;
                while (column < m_Columns && tiles[column] == kind) ++column;
                // `column` is now one past the run. The outer loop's increment skips that tile,
                // which loses nothing, as it is of another kind. Edges are fractions of the image,
                // held to 1 because the last tile may reach past it: with a width of 100, 4 * 32 /
                // 100 is 1.28.
                const Rect run{left, top, std::min(column * kTileSize / width, 1.0) - left, bottom - top};
                m_Picture.append(scene::makeQuad(run, toStage, run), material);
            }
        }
    }
}

}  // namespace driftkin
