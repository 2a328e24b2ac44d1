/*
 * Does the rectangle arithmetic for clipping, editing the caller's vector in place. Overlap tests
 * and unions come from SDL, and touching edges do not count as overlap.
 */
#include "platform/ScreenRects.h"

#include <algorithm>

namespace sh {

void MergeOverlapping(std::vector<SDL_Rect>& rects) {
    rects.erase(
        std::remove_if(rects.begin(), rects.end(), [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }),
        rects.end());
    // Few rectangles a frame: merging pairs until nothing changes is enough.
    for (bool merged = true; merged;) {
        merged = false;
        // The scan restarts after each merge, because the grown rectangle may now reach one
        // already passed. {0,0,10,10} and {5,5,10,10} become {0,0,15,15}. Every merge removes one
        // entry, so the loop ends.
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (!SDL_HasIntersection(&rects[i], &rects[j])) continue;
                SDL_UnionRect(&rects[i], &rects[j], &rects[i]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
    }
}

void CutOut(std::vector<SDL_Rect>& pieces, const std::vector<SDL_Rect>& holes) {
    std::vector<SDL_Rect> next;
    for (const SDL_Rect& hole : holes) {
        next.clear();
        for (const SDL_Rect& p : pieces) {
            SDL_Rect cut;
            if (!SDL_IntersectRect(&p, &hole, &cut)) {
                next.push_back(p);
                continue;
            }
            // Top and bottom strips take the full width, left and right just the height of the
            // cut, so the strips do not overlap. Cutting {4,3,2,2} from {0,0,10,10} leaves
            // {0,0,10,3}, {0,5,10,5}, {0,3,4,2} and {6,3,4,2}.
            if (cut.y > p.y) next.push_back({p.x, p.y, p.w, cut.y - p.y});
            if (cut.y + cut.h < p.y + p.h)
                next.push_back({p.x, cut.y + cut.h, p.w, p.y + p.h - cut.y - cut.h});
            if (cut.x > p.x) next.push_back({p.x, cut.y, cut.x - p.x, cut.h});
            if (cut.x + cut.w < p.x + p.w)
                next.push_back({cut.x + cut.w, cut.y, p.x + p.w - cut.x - cut.w, cut.h});
        }
        pieces.swap(next);
    }
}

void KeepWithin(std::vector<SDL_Rect>& pieces, const std::vector<SDL_Rect>& areas) {
    std::vector<SDL_Rect> kept;
    // A piece spanning two areas yields two parts; with no areas nothing is kept.
    for (const SDL_Rect& p : pieces)
        for (const SDL_Rect& a : areas) {
            SDL_Rect part;
            if (SDL_IntersectRect(&p, &a, &part)) kept.push_back(part);
        }
    pieces.swap(kept);
}

}  // namespace sh
