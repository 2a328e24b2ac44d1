#pragma once
// A temporary lit test room for screenshots and the render benchmark, until the game's rooms exist:
// it paints its own small atlas (so it needs no baked art), then builds a dark room with lamps, a window
// light, a flashlight cone, dust and a few labels.

namespace sh {

class Engine;

struct RenderDemoOptions {
    // Roughly how many sprites the room holds; the wallpaper tiles shrink to reach it.
    int sprites = 300;
    int lights = 15;
    int texts = 20;
};

// Needs a Renderer system. Replaces its atlas with the demo's own.
void BuildRenderDemo(Engine& engine, const RenderDemoOptions& options = {});

}  // namespace sh
