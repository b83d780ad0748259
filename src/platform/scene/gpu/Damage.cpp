/*
 * Finds which areas of the picture differ from the last one, by comparing the quads now drawn with
 * those remembered. `update` turns each quad into a key of its material and vertices, lets
 * `compare` find new, gone and reordered quads, adds the places that show refreshed texture
 * pixels, and then remembers the new quads for the next call. `joinAreas` is a separate step that
 * reduces a list of areas to a few larger ones.
 */
#include "platform/scene/gpu/Damage.h"

#include <unordered_map>

namespace driftkin::scene {
namespace {

constexpr std::uint64_t kHashStart = 14695981039346656037ULL;
constexpr std::uint64_t kHashStep = 1099511628211ULL;

// Passing an earlier result as `hash` continues it, so several values can be chained into one key.
// The order of the values matters.
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t hash = kHashStart) {
    const auto* byte = static_cast<const unsigned char*>(data);
    for (const unsigned char* end = byte + size; byte != end; ++byte) hash = (hash ^ *byte) * kHashStep;
    return hash;
}

template <class T>
std::uint64_t hashValue(const T& value, std::uint64_t hash) {
    return hashBytes(&value, sizeof value, hash);
}

std::uint64_t hashOf(const Material& material) {
    // The surface counts by its address, so new pixels in the same surface leave the key as it
    // was. Those changes reach the areas through `addRefreshed`.
    std::uint64_t hash = hashValue(material.surface.get(), kHashStart);
    hash = hashValue(material.smoothing, hash);
    hash = hashValue(material.repeat, hash);
    hash = hashValue(material.blend, hash);
    if (material.effect) {
        hash = hashValue(material.effect->kind, hash);
        hash = hashBytes(material.effect->values.data(), sizeof material.effect->values, hash);
    }
    return hash;
}

/// Where a quad shows a part of its texture (in texture pixels). The whole quad when its texture is not laid on it
/// along its sides, or repeats.
Rect showingOf(const QuadVertices& quad, const Material& material, const Rect& texturePart) {
    const Vertex& origin = quad[0];
    const Vertex& across = quad[1];
    const Vertex& down = quad[2];
    const double du = across.u - origin.u;
    const double dv = down.v - origin.v;
    // Also keeps the divisions by `du` and `dv` below from dividing by zero.
    const bool alongSides = du != 0 && dv != 0 && across.v == origin.v && down.u == origin.u;
    if (!alongSides || material.repeat) return boundsOf(quad);
    const Surface& surface = *material.surface;
    const Rect shown = Rect::fromEdges(std::min(origin.u, across.u), std::min(origin.v, down.v),
                                       std::max(origin.u, across.u), std::max(origin.v, down.v));
    // Texture pixels become shares of the surface, the unit of the vertices' `u` and `v`.
    const Rect part = shown.intersection({texturePart.x / surface.width, texturePart.y / surface.height,
                                          texturePart.width / surface.width, texturePart.height / surface.height});
    if (part.isEmpty()) return {};
    // Maps a texture position back onto the quad along its two sides. If `u` runs from 0 to 1 over
    // x from 100 to 300, pixels 16 to 32 of a surface 64 wide are `u` 0.25 to 0.5, and so x 150 to
    // 200. Mirrored quads work too, since `du` or `dv` is then negative.
    const auto at = [&](double u, double v) {
        const double s = (u - origin.u) / du;
        const double t = (v - origin.v) / dv;
        return Point{origin.x + s * (across.x - origin.x) + t * (down.x - origin.x),
                     origin.y + s * (across.y - origin.y) + t * (down.y - origin.y)};
    };
    // A turned quad shows the part at a slant, so all four corners are needed for its upright
    // bounds.
    const std::array corners{at(part.x, part.y), at(part.right(), part.y), at(part.x, part.bottom()),
                             at(part.right(), part.bottom())};
    double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Point& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    return Rect::fromEdges(left, top, right, bottom);
}

/// Where the quads of the layers show texture parts that got new pixels.
void addRefreshed(const std::vector<const DrawList*>& layers, const RefreshedAreas& refreshed,
                  std::vector<Rect>& areas) {
    if (refreshed.empty()) return;
    for (const DrawList* layer : layers) {
        const auto* quads = reinterpret_cast<const QuadVertices*>(layer->vertices.data());
        for (const Batch& batch : layer->batches) {
            const auto parts = refreshed.find(batch.material.surface.get());
            if (parts != refreshed.end()) {
                for (const QuadVertices* quad = quads; quad != quads + batch.quads; ++quad) {
                    for (const Rect& part : parts->second) {
                        const Rect shown = showingOf(*quad, batch.material, part);
                        if (!shown.isEmpty()) areas.push_back(shown);
                    }
                }
            }
            // Batches lie one after another in the layer's vertices, so the pointer must also pass
            // the quads of batches with nothing refreshed.
            quads += batch.quads;
        }
    }
}

double areaOf(const Rect& rect) {
    return rect.width * rect.height;
}

}  // namespace

std::optional<std::vector<Rect>> Damage::update(const std::vector<const DrawList*>& layers,
                                                std::optional<std::uint32_t> background,
                                                const RefreshedAreas& refreshed) {
    std::vector<Quad> now = quadsOf(layers);
    std::optional<std::vector<Rect>> areas;
    // Without a remembered picture on the same background there is nothing to compare with, and
    // the result is no list at all. An empty list, in contrast, means that nothing changed.
    if (m_Known && background == m_Background) {
        areas.emplace();
        compare(now, *areas);
        addRefreshed(layers, refreshed, *areas);
    }
    m_Known = true;
    m_Background = background;
    m_Quads = std::move(now);
    // Keys hold surface addresses, and a new surface could get the address of a freed one and pass
    // for it. The surfaces are remembered along with the quads, and replaced only after the
    // comparison.
    m_Surfaces.clear();
    for (const DrawList* layer : layers) {
        for (const Batch& batch : layer->batches) {
            if (batch.material.surface) m_Surfaces.push_back(batch.material.surface);
        }
    }
    return areas;
}

// The next `update` gives no list, whatever its background.
void Damage::forget() {
    m_Known = false;
    m_Quads.clear();
    m_Surfaces.clear();
}

std::vector<Damage::Quad> Damage::quadsOf(const std::vector<const DrawList*>& layers) {
    // With no padding in a vertex, equal quads have equal bytes. Padding could hold stray values
    // and make unchanged quads look new.
    static_assert(sizeof(QuadVertices) == 4 * (4 * sizeof(float) + 4), "quads are hashed as bytes");
    std::vector<Quad> quads;
    for (const DrawList* layer : layers) {
        const auto* vertices = reinterpret_cast<const QuadVertices*>(layer->vertices.data());
        for (const Batch& batch : layer->batches) {
            const std::uint64_t material = hashOf(batch.material);
            for (const QuadVertices* quad = vertices; quad != vertices + batch.quads; ++quad) {
                // The hash of the material is the start for the vertices, so a change in either
                // gives another key.
                quads.push_back({hashBytes(quad->data(), sizeof *quad, material), boundsOf(*quad)});
            }
            vertices += batch.quads;
        }
    }
    return quads;
}

/// A pixel that no new, gone or reordered quad covers is covered by the same quads in the same order as before, so it
/// has not changed. The same quads at both ends are passed over; of those between, each new quad is matched with the
/// first unmatched old one like it, and a match that would run against the order of the matches before it counts as
/// moved.
void Damage::compare(const std::vector<Quad>& now, std::vector<Rect>& areas) const {
    const std::vector<Quad>& before = m_Quads;
    std::size_t first = 0;
    while (first < now.size() && first < before.size() && now[first].key == before[first].key) ++first;
    std::size_t tail = 0;
    // The tail stops where the common start ends, so no quad counts twice. With A, A before and A
    // now, the start takes one A, the tail none, and the second old A is reported as gone.
    while (tail < now.size() - first && tail < before.size() - first &&
           now[now.size() - 1 - tail].key == before[before.size() - 1 - tail].key) {
        ++tail;
    }
    const std::size_t oldEnd = before.size() - tail;
    const std::size_t newEnd = now.size() - tail;

    std::unordered_map<std::uint64_t, std::vector<std::size_t>> unmatched;
    // Filled from the back, so that `back()` gives the earliest old quad with that key and
    // `pop_back` removes it cheaply.
    for (std::size_t index = oldEnd; index-- > first;) unmatched[before[index].key].push_back(index);
    std::vector<bool> matched(before.size());
    std::size_t latest = 0;
    bool anyMatch = false;
    for (std::size_t index = first; index < newEnd; ++index) {
        const auto candidates = unmatched.find(now[index].key);
        if (candidates == unmatched.end() || candidates->second.empty()) {
            areas.push_back(now[index].bounds);
            continue;
        }
        const std::size_t old = candidates->second.back();
        candidates->second.pop_back();
        matched[old] = true;
        // With A, B, C before and C, A, B now, C matches old place 2, then A and B match 0 and 1
        // and count as moved. `latest` stays at 2 meanwhile. A moved quad has the same vertices as
        // before, so one area covers both its old and its new showing.
        if (anyMatch && old < latest) {
            areas.push_back(now[index].bounds);
        } else {
            latest = old;
            anyMatch = true;
        }
    }
    // Old quads left without a match are gone, and what lay beneath them shows again.
    for (std::size_t index = first; index < oldEnd; ++index) {
        if (!matched[index]) areas.push_back(before[index].bounds);
    }
}

std::vector<Rect> joinAreas(std::vector<Rect> areas, double gap, std::size_t most) {
    // Empty areas would otherwise count towards `most`.
    std::erase_if(areas, [](const Rect& area) { return area.isEmpty(); });
    std::vector<Rect> joined;
    for (Rect area : areas) {
        // A union can reach others that it did not touch before.
        for (bool grew = true; grew;) {
            grew = false;
            for (auto other = joined.begin(); other != joined.end(); ++other) {
                // Areas no further apart than about `gap` are joined as well as those that
                // overlap.
                if (!other->inflated(gap, gap).intersects(area)) continue;
                area = area.united(*other);
                joined.erase(other);
                grew = true;
                // Erasing ends the use of the iterator, and the larger area must be tested against
                // all the others again.
                break;
            }
        }
        joined.push_back(area);
    }
    while (joined.size() > most) {
        std::size_t best = 0, partner = 1;
        double smallest = std::numeric_limits<double>::infinity();
        for (std::size_t one = 0; one < joined.size(); ++one) {
            for (std::size_t two = one + 1; two < joined.size(); ++two) {
                // The extra area that a union would cover, negative when the two overlap enough.
                // Two 10 by 10 squares side by side with 10 between them give 300 - 100 - 100 =
                // 100. The pair with the least growth is joined first.
                const double growth =
                    areaOf(joined[one].united(joined[two])) - areaOf(joined[one]) - areaOf(joined[two]);
                if (growth < smallest) {
                    smallest = growth;
                    best = one;
                    partner = two;
                }
            }
        }
        joined[best] = joined[best].united(joined[partner]);
        // `partner` always comes after `best`, so erasing it does not move the union just stored.
        joined.erase(joined.begin() + static_cast<std::ptrdiff_t>(partner));
    }
    return joined;
}

}  // namespace driftkin::scene
