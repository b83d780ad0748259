/*
 * Cuts the six element pieces out of the chart symbol, so that each is an image that can be lit or
 * dimmed without the others, and keeps what remains of the symbol as the background. The
 * constructor takes the pieces out first and draws the background afterwards; the other order
 * would show each element twice. addSelection looks an element id up by its record's name in the
 * ring table, and the image references it stores decide the alpha and the filter of all six
 * images. removeSelections drops these references and restores the plain look.
 */
#include "game/battle/view/BattleElementWheel.h"

#include "engine/display/GpuUtils.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "managers/battle/ElementManager.h"
#include "managers/battle/ElementVO.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/scene/Filter.h"
#include "platform/scene/Image.h"

namespace driftkin {

namespace {

constexpr char kChartSymbol[] = "ElementChartMC";

// One row of the ring. The name has to equal the element record's m_Name, because addSelection
// finds the row by comparing the two.
struct RingEntry {
    const char* name;
    BattleElementWheel::Element element;
    BattleElementWheel::Element first;
    BattleElementWheel::Element second;
};

using enum BattleElementWheel::Element;

/// Each element with its two neighbours on the ring.
constexpr RingEntry kRing[] = {
    {"snow", kSnowElement, kFloraElement, kFlameElement},
    {"flame", kFlameElement, kSnowElement, kAquaticElement},
    {"flora", kFloraElement, kSnowElement, kTerraElement},
    {"terra", kTerraElement, kFloraElement, kLightningElement},
    {"lightning", kLightningElement, kTerraElement, kAquaticElement},
    {"aquatic", kAquaticElement, kLightningElement, kFlameElement},
};

/// The piece as its own image, where it stood in the symbol.
Ref<scene::Image> takeOut(display::MovieClip& chart, const char* name) {
    const Ref<display::DisplayObject> piece = chart.getChildByName(name);
    // A missing piece becomes an empty image, never null, so the loops over m_ElementsImages can
    // use each entry without a check.
    if (!piece) {
        Debug::error(fmt::format("{} has no piece {}", kChartSymbol, name));
        return make<scene::Image>(scene::Texture::empty(1, 1));
    }
    // Its box in the symbol, before it leaves it.
    const Rect placed = piece->getBounds(Ref<display::DisplayObject>(&chart));
    chart.removeChild(piece);
    const Ref<scene::Image> image = GpuUtils::fromClassicDisplayObject(*piece);
    // The new image is stretched to the box the piece filled in the symbol: an image 40 wide for a
    // box 60 wide gets the scale 1.5. An image without width or height keeps 1, which avoids a
    // division by zero.
    image->setScaleX(image->width() > 0 ? placed.width / image->width() : 1);
    image->setScaleY(image->height() > 0 ? placed.height / image->height() : 1);
    image->setPosition(placed.x, placed.y);
    return image;
}

}  // namespace

void BattleElementWheel::init() {
    // The filter is static and shared by all wheels, so a further call, such as the one in the
    // constructor, finds it and does nothing.
    if (!s_HardGlowFilter) {
        s_HardGlowFilter = make<scene::GlowFilter>(scene::Halo{.color = 0xFFFFFF, .blur = 16, .strength = 3});
    }
}

BattleElementWheel::BattleElementWheel() {
    init();
    const bool known = display::hasSymbol(kChartSymbol);
    if (!known) Debug::error(fmt::format("The symbol {} is missing", kChartSymbol));
    const Ref<display::MovieClip> chart = known ? display::createSymbol(kChartSymbol) : make<display::MovieClip>();

    m_SnowElement = takeOut(*chart, "snow");
    m_FlameElement = takeOut(*chart, "flame");
    m_FloraElement = takeOut(*chart, "flora");
    m_TerraElement = takeOut(*chart, "terra");
    m_LightningElement = takeOut(*chart, "lightning");
    m_AquaticElement = takeOut(*chart, "aquatic");
    m_ElementsImages = {m_FloraElement,   m_TerraElement, m_LightningElement,
                        m_AquaticElement, m_FlameElement, m_SnowElement};

    // The pieces have left the chart by now, so these bounds cover just the background. Placing
    // the image at their corner keeps it aligned with the pieces, which hold positions in the same
    // symbol coordinates.
    const Rect bounds = chart->getBounds(chart);
    m_BackgroundImage = GpuUtils::fromClassicDisplayObject(*chart);
    m_BackgroundImage->setPosition(bounds.x, bounds.y);
    addChild(m_BackgroundImage);
    for (const Ref<scene::Image>& image : m_ElementsImages) addChild(image);

    setScaleX(Globals::s_GlobalScale);
    setScaleY(Globals::s_GlobalScale);
}

Ref<scene::Image> BattleElementWheel::imageOf(Element element) const {
    switch (element) {
        case kSnowElement: return m_SnowElement;
        case kFlameElement: return m_FlameElement;
        case kFloraElement: return m_FloraElement;
        case kTerraElement: return m_TerraElement;
        case kLightningElement: return m_LightningElement;
        case kAquaticElement: return m_AquaticElement;
        case kInvalidElement: break;
    }
    return nullptr;
}

void BattleElementWheel::addSelection(int elementId) {
    const Ref<ElementVO> record = ElementManager::getElement(elementId);
    // An unknown id, or a name that is not on the ring, leaves the current look and selection as
    // they are.
    if (!record) return;
    const auto entry = std::ranges::find_if(kRing, [&](const RingEntry& ring) { return record->m_Name == ring.name; });
    if (entry == std::end(kRing)) return;

    m_SelectedElement = entry->element;
    // The three images are chosen only while no selection is held. To light another element, call
    // removeSelections first.
    if (!m_SelectionOne) {
        m_SelectionOne = imageOf(entry->element);
        // The chosen image trades places with the topmost child, so that the other pieces do not
        // cover its glow.
        const int top = numChildren() - 1;
        const int index = getChildIndex(m_SelectionOne);
        if (index >= 0 && index != top) swapChildrenAt(index, top);
        m_SelectionTwo = imageOf(entry->first);
        m_SelectionThree = imageOf(entry->second);
    }

    for (const Ref<scene::Image>& image : m_ElementsImages) {
        // The filter goes from each image first, and only the chosen one gets it back below.
        image->setFilter(nullptr);
        if (image == m_SelectionOne) {
            image->setAlpha(1);
            image->setFilter(s_HardGlowFilter);
        } else if (image == m_SelectionTwo || image == m_SelectionThree) {
            image->setAlpha(kAdjacentAlpha);
        } else {
            image->setAlpha(kNonselectedAlpha);
        }
    }
}

// Resets the images but not m_SelectedElement, so selectedElement() still answers the last element
// that was added.
void BattleElementWheel::removeSelections() {
    m_SelectionOne.reset();
    m_SelectionTwo.reset();
    m_SelectionThree.reset();
    for (const Ref<scene::Image>& image : m_ElementsImages) {
        image->setAlpha(1);
        image->setFilter(nullptr);
    }
}

void BattleElementWheel::cleanup() {
    removeSelections();
    for (const Ref<scene::Image>& image : m_ElementsImages) image->removeFromParent(true);
    m_BackgroundImage->removeFromParent(true);
}

}  // namespace driftkin
