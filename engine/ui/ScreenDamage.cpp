#include "engine/ui/ScreenDamage.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Engine {

PixelRect PixelRect::Around(const ScreenRect& r) {
    return {static_cast<int>(std::floor(r.x)) - 1, static_cast<int>(std::floor(r.y)) - 1,
            static_cast<int>(std::ceil(r.x + r.width)) + 1, static_cast<int>(std::ceil(r.y + r.height)) + 1};
}

PixelRect PixelRect::Inside(const ScreenRect& r) {
    // A whole edge is drawn exactly; one between pixels may be cut or rounded either way.
    const auto low = [](float v) {
        const float up = std::ceil(v);
        return static_cast<int>(up) + (up != v ? 1 : 0);
    };
    const auto high = [](float v) {
        const float down = std::floor(v);
        return static_cast<int>(down) - (down != v ? 1 : 0);
    };
    return {low(r.x), low(r.y), high(r.x + r.width), high(r.y + r.height)};
}

void SubtractRect(const PixelRect& from, const PixelRect& cut, std::vector<PixelRect>& out) {
    const PixelRect c = from.Intersect(cut);
    if (c.Empty()) {
        if (!from.Empty()) out.push_back(from);
        return;
    }
    // Bands above and below the cut across the whole width, then left and right of it.
    if (c.y0 > from.y0) out.push_back({from.x0, from.y0, from.x1, c.y0});
    if (c.y1 < from.y1) out.push_back({from.x0, c.y1, from.x1, from.y1});
    if (c.x0 > from.x0) out.push_back({from.x0, c.y0, c.x0, c.y1});
    if (c.x1 < from.x1) out.push_back({c.x1, c.y0, from.x1, c.y1});
}

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// A change cut into more pieces than this is kept as the pieces so far.
constexpr std::size_t kMaxPieces = 64;

// Fewer, larger regions: each costs a pass over the graphics.
void Merge(std::vector<PixelRect>& regions, std::size_t most) {
    // A region inside another adds nothing.
    for (std::size_t i = 0; i < regions.size(); ++i)
        for (std::size_t j = 0; j < regions.size(); ++j)
            if (i != j && regions[j].Contains(regions[i]) && (regions[i] != regions[j] || i > j)) {
                regions[i] = {};
                break;
            }
    std::erase_if(regions, [](const PixelRect& r) { return r.Empty(); });
    while (regions.size() > most) {
        if (regions.size() > 4 * most) {
            // Many: neighbours in reading order are joined two by two.
            std::sort(regions.begin(), regions.end(),
                      [](const PixelRect& a, const PixelRect& b) { return a.y0 != b.y0 ? a.y0 < b.y0 : a.x0 < b.x0; });
            std::size_t n = 0;
            for (std::size_t i = 0; i < regions.size(); i += 2)
                regions[n++] = i + 1 < regions.size() ? regions[i].Union(regions[i + 1]) : regions[i];
            regions.resize(n);
            continue;
        }
        // Few: the two whose joining adds the fewest pixels.
        std::size_t bestA = 0, bestB = 1;
        long long bestWaste = -1;
        for (std::size_t a = 0; a < regions.size(); ++a)
            for (std::size_t b = a + 1; b < regions.size(); ++b) {
                const long long waste = regions[a].Union(regions[b]).Area() - regions[a].Area() - regions[b].Area();
                if (bestWaste < 0 || waste < bestWaste) {
                    bestWaste = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        regions[bestA] = regions[bestA].Union(regions[bestB]);
        regions.erase(regions.begin() + static_cast<long>(bestB));
    }
}

}  // namespace

void ScreenDamage::Occluders(const std::vector<DamageItem>& items, std::vector<std::size_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].opaque.Area() >= kMinOccluderArea) out.push_back(i);
}

bool ScreenDamage::Hidden(const std::vector<DamageItem>& items, const std::vector<std::size_t>& occluders,
                          std::size_t index, const PixelRect& region) {
    const PixelRect shown = items[index].bounds.Intersect(region);
    if (shown.Empty()) return true;
    for (auto it = std::upper_bound(occluders.begin(), occluders.end(), index); it != occluders.end(); ++it)
        if (items[*it].opaque.Contains(shown)) return true;
    return false;
}

const std::vector<PixelRect>* ScreenDamage::Compute(const std::vector<DamageItem>& before,
                                                    const std::vector<DamageItem>& after, const PixelRect& screen) {
    regions_.clear();
    changes_.clear();
    appeared_ = 0;
    // Each graphic of this frame with its place in the last one; those both draw keep their order.
    matchedBefore_.assign(after.size(), kNone);
    bool sameOrder = before.size() == after.size();
    for (std::size_t i = 0; sameOrder && i < after.size(); ++i) sameOrder = before[i].id == after[i].id;
    if (sameOrder) {
        for (std::size_t i = 0; i < after.size(); ++i) matchedBefore_[i] = i;
    } else {
        std::unordered_map<const void*, std::size_t> where;
        where.reserve(before.size());
        for (std::size_t i = 0; i < before.size(); ++i) where.emplace(before[i].id, i);
        std::size_t last = kNone;
        for (std::size_t j = 0; j < after.size(); ++j) {
            const auto it = where.find(after[j].id);
            if (it == where.end()) continue;
            if (last != kNone && it->second <= last) return nullptr;  // reordered
            last = it->second;
            matchedBefore_[j] = it->second;
        }
    }

    // The changes, each with the first graphic of this frame that lies above it in both frames.
    std::vector<std::size_t>& afterOf = afterOf_;
    afterOf.assign(before.size(), kNone);
    std::vector<std::size_t>& occluders = occluders_;
    occluders.clear();
    for (std::size_t j = 0; j < after.size(); ++j) {
        const std::size_t m = matchedBefore_[j];
        if (m != kNone) afterOf[m] = j;
        appeared_ += m == kNone;
        if (m != kNone && before[m].state == after[j].state && before[m].bounds == after[j].bounds) {
            // Drawn as it was. What it is known to cover may have grown since (a texture's
            // opacity is learnt as it is first uploaded): only one that covers the same in both
            // frames hides changes under it.
            if (before[m].opaque == after[j].opaque && after[j].opaque.Area() >= kMinOccluderArea)
                occluders.push_back(j);
            continue;
        }
        changes_.push_back({after[j].bounds, j + 1});
        if (m != kNone) changes_.push_back({before[m].bounds, j + 1});
    }
    std::size_t next = after.size();
    for (std::size_t i = before.size(); i-- > 0;) {
        if (afterOf[i] != kNone)
            next = afterOf[i];
        else
            changes_.push_back({before[i].bounds, next});
    }

    // Each change less what unchanged opaque graphics above it keep covered in both frames.
    for (const Change& change : changes_) {
        pieces_.assign(1, change.rect.Intersect(screen));
        if (pieces_[0].Empty()) continue;
        for (auto it = std::lower_bound(occluders.begin(), occluders.end(), change.above);
             it != occluders.end() && !pieces_.empty() && pieces_.size() <= kMaxPieces; ++it) {
            cut_.clear();
            for (const PixelRect& piece : pieces_) SubtractRect(piece, after[*it].opaque, cut_);
            pieces_.swap(cut_);
        }
        regions_.insert(regions_.end(), pieces_.begin(), pieces_.end());
    }
    Merge(regions_, kMaxRegions);
    return &regions_;
}

void RegionRenderer::SetClipRect(const std::optional<ScreenRect>& clip) {
    if (!clip) {
        inner_.SetClipRect(region_);
        return;
    }
    const float x0 = std::max(clip->x, region_.x), y0 = std::max(clip->y, region_.y);
    const float x1 = std::min(clip->x + clip->width, region_.x + region_.width);
    const float y1 = std::min(clip->y + clip->height, region_.y + region_.height);
    inner_.SetClipRect(ScreenRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
}

}  // namespace Engine
