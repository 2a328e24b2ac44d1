// The player rig drawn with the baked art through the real renderer: every animation at several moments on
// one contact sheet (written next to the build's assets as player_rig_sheet.png for a look by eye), and
// checks on the drawn pixels that the figure is in one piece and stands on the floor, not in it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

struct Row {
    const char* rig;
    const char* animation;
    bool whole;     // false: the head comes off on purpose
    bool standing;  // then the lowest pixel of every moment rests on the floor
    float across;   // where the rig's root stands, as a fraction of the cell's width
};
const Row kRows[] = {
    // Lying down stretches to the left of the hip (on the back) or to the right (face down).
    {"player", "idle", true, true, 0.5f},
    {"player", "idle_light", true, true, 0.4f},
    {"player", "idle_pickup", true, true, 0.4f},
    {"player", "run_1", true, false, 0.5f},
    {"player", "run_light", true, false, 0.45f},
    {"player", "run_3", true, false, 0.45f},
    {"player", "get_hit", true, true, 0.5f},
    {"player", "scare", true, true, 0.5f},
    {"player", "lie", true, false, 0.6f},
    {"player", "lie_gethit", true, false, 0.6f},
    {"player_headoff", "animation", false, false, 0.43f},
};
constexpr int kRowCount = sizeof(kRows) / sizeof(kRows[0]);
constexpr int kColumns = 6;
constexpr float kCellW = 3.0f, kCellH = 2.4f;  // world units
constexpr int kPixelsPerUnit = 70;
constexpr float kFloorAbove = 0.2f;  // the floor's height above the cell's bottom edge
const Color kBackground{0.55f, 0.57f, 0.6f, 1};

// The moment shown in column `c`: evenly from the start to the end of the animation.
float MomentOf(float duration, int c) {
    return duration * c / (kColumns - 1);
}

struct Sheet {
    test::TempDir data;
    std::unique_ptr<Engine> engine;
    Display* display = nullptr;
    SDL_Surface* pixels = nullptr;
    Uint32 background = 0;
    bool atlasFound = false;

    Sheet() {
        EngineOptions o;
        o.headless = true;
        o.echoLog = false;
        o.dataDir = data.path;
        engine = std::make_unique<Engine>(o);
        atlasFound = Files::Exists(Files::Join(engine->assetFolder(), "atlas.json"));
        if (!atlasFound) return;
        AddOffscreenRenderer(*engine, static_cast<int>(kColumns * kCellW * kPixelsPerUnit),
                             static_cast<int>(kRowCount * kCellH * kPixelsPerUnit));
        display = engine->GetSystem<Display>();
        auto* camera = engine->scene().CreateGameObject("camera")->AddComponent<Camera>();
        camera->orthographicSize = kRowCount * kCellH / 2;
        camera->backgroundColor = kBackground;
        camera->transform().SetPosition({kColumns * kCellW / 2, kRowCount * kCellH / 2, -10});
        for (int r = 0; r < kRowCount; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                GameObject* figure = engine->scene().CreateGameObject(kRows[r].animation);
                figure->transform().SetPosition(FeetAt(r, c));
                auto* s = figure->AddComponent<SkeletonAnimation>(kRows[r].rig);
                s->SetAnimation(kRows[r].animation, false);
                s->Advance(MomentOf(s->skeleton().data().FindAnimation(kRows[r].animation)->duration, c));
                s->timeScale = 0;
            }
        }
        engine->Frame(1.f / 60);
        pixels = display->offscreenSurface();
        background = Pixel(0, 0);
    }
    ~Sheet() { engine.reset(); }

    // Where the rig's root stands in cell (row r from the top, column c).
    static Vector3 FeetAt(int r, int c) {
        return {(c + kRows[r].across) * kCellW, (kRowCount - 1 - r) * kCellH + kFloorAbove, 0};
    }
    static int FloorRow(int r) {
        return static_cast<int>((r + 1) * kCellH * kPixelsPerUnit - kFloorAbove * kPixelsPerUnit);
    }
    static SDL_Rect Cell(int r, int c) {
        return {static_cast<int>(c * kCellW * kPixelsPerUnit), static_cast<int>(r * kCellH * kPixelsPerUnit),
                static_cast<int>(kCellW * kPixelsPerUnit), static_cast<int>(kCellH * kPixelsPerUnit)};
    }
    Uint32 Pixel(int x, int y) const {
        return static_cast<const Uint32*>(pixels->pixels)[y * (pixels->pitch / 4) + x];
    }
    bool Drawn(int x, int y) const { return Pixel(x, y) != background; }

    // Sizes of the 8-connected groups of drawn pixels in a cell, largest first.
    std::vector<int> Pieces(const SDL_Rect& cell) const {
        std::vector<char> seen(cell.w * cell.h, 0);
        std::vector<int> sizes, stack;
        for (int y0 = 0; y0 < cell.h; ++y0)
            for (int x0 = 0; x0 < cell.w; ++x0) {
                if (seen[y0 * cell.w + x0] || !Drawn(cell.x + x0, cell.y + y0)) continue;
                int size = 0;
                stack.assign(1, y0 * cell.w + x0);
                seen[y0 * cell.w + x0] = 1;
                while (!stack.empty()) {
                    int i = stack.back();
                    stack.pop_back();
                    ++size;
                    int x = i % cell.w, y = i / cell.w;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            int nx = x + dx, ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= cell.w || ny >= cell.h) continue;
                            int j = ny * cell.w + nx;
                            if (seen[j] || !Drawn(cell.x + nx, cell.y + ny)) continue;
                            seen[j] = 1;
                            stack.push_back(j);
                        }
                }
                sizes.push_back(size);
            }
        std::sort(sizes.rbegin(), sizes.rend());
        return sizes;
    }
    // The lowest drawn pixel row of a cell, or -1.
    int Lowest(const SDL_Rect& cell) const {
        for (int y = cell.y + cell.h - 1; y >= cell.y; --y)
            for (int x = cell.x; x < cell.x + cell.w; ++x)
                if (Drawn(x, y)) return y;
        return -1;
    }

    // Saves the sheet with a floor line under each row, drawn only where the figures leave background.
    void Save(const std::string& path) {
        SDL_Surface* copy = SDL_ConvertSurface(pixels, pixels->format, 0);
        Uint32 floor = SDL_MapRGB(copy->format, 60, 40, 30);
        auto* out = static_cast<Uint32*>(copy->pixels);
        for (int r = 0; r < kRowCount; ++r)
            for (int y = FloorRow(r); y < FloorRow(r) + 2; ++y)
                for (int x = 0; x < copy->w; ++x)
                    if (!Drawn(x, y)) out[y * (copy->pitch / 4) + x] = floor;
        IMG_SavePNG(copy, path.c_str());
        SDL_FreeSurface(copy);
    }
};

TEST(PlayerRigSheet, EveryPoseIsWholeAndOnTheFloor) {
    Sheet sheet;
    if (!sheet.atlasFound) GTEST_SKIP() << "no baked atlas in " << sheet.engine->assetFolder();
    ASSERT_NE(sheet.pixels, nullptr);
    sheet.Save(Files::Join(sheet.engine->assetFolder(), "../player_rig_sheet.png"));
    for (int r = 0; r < kRowCount; ++r) {
        const Row& row = kRows[r];
        for (int c = 0; c < kColumns; ++c) {
            SCOPED_TRACE(std::string(row.rig) + " " + row.animation + " column " + std::to_string(c));
            SDL_Rect cell = Sheet::Cell(r, c);
            std::vector<int> pieces = sheet.Pieces(cell);
            ASSERT_FALSE(pieces.empty());
            // A piece larger than a speck of edge blending means a limb or the head came loose.
            if (row.whole && pieces.size() > 1) {
                EXPECT_LT(pieces[1], 12) << "a loose piece of " << pieces[1] << " px";
            }
            int lowest = sheet.Lowest(cell), floor = Sheet::FloorRow(r);
            EXPECT_LE(lowest, floor + 2) << "drawn " << lowest - floor << " px below the floor";
            if (row.standing) {
                EXPECT_GE(lowest, floor - 3) << "floating " << floor - lowest << " px above the floor";
            }
        }
    }
}

}  // namespace
}  // namespace sh
