#pragma once

// A translucent colour over a rectangle of a 32-bit surface, with the software renderer's own
// arithmetic (the pixels SDL_RenderFillRect gives in SDL_BLENDMODE_BLEND), two channels of a
// pixel at a time in a loop the compiler vectorises: SDL blends pixel by pixel, channel by
// channel, and the SDK's backdrop under every panel is such a blend over the whole window each
// frame (some 2 ms of software rendering at 1152 x 648, against a budget of 2 ms for the panel).
//
//   SDL_FRect r{0, 0, 1152, 648};
//   if (!BlendFillTarget(renderer, r, {128, 128, 128, 102})) SDL_RenderFillRectF(renderer, &r);

#include <SDL.h>

namespace platform::phone::sdl {

// Blends `color` over `rect` (cut to the surface's clip rectangle) of a surface of 4 bytes a
// pixel whose channels are whole bytes; false, drawing nothing, for any other surface.
bool BlendFillSurface(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color);

// The same through a renderer, as SDL_RenderFillRectF would place `rect` (its viewport and clip
// rectangle, whole pixels): what the renderer queued is drawn first, then the rectangle is
// blended straight into the window's surface. Only where that surface is the renderer's target
// (the software renderer of a window, drawing to the window, unscaled); false, drawing nothing,
// anywhere else.
bool BlendFillTarget(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_Color color);

}  // namespace platform::phone::sdl
