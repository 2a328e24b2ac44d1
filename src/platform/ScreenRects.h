#pragma once
// Sets of screen rectangles (pixels) the renderer clips drawing to: the parts of a sprite a mask leaves,
// the regions where unlit items are composed with the lit ones in front of them.
#include <SDL_rect.h>

#include <vector>

namespace sh {

// Grows rectangles that overlap into their common bounds until none overlaps another, so every screen
// pixel is in at most one. Empty rectangles are dropped.
void MergeOverlapping(std::vector<SDL_Rect>& rects);
// Cuts every rectangle of `holes` out of `pieces` (each piece may split into up to four).
void CutOut(std::vector<SDL_Rect>& pieces, const std::vector<SDL_Rect>& holes);
// Keeps what of `pieces` lies inside `areas` (rectangles that do not overlap one another).
void KeepWithin(std::vector<SDL_Rect>& pieces, const std::vector<SDL_Rect>& areas);

}  // namespace sh
