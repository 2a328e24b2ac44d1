#include "platform/SdlEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "platform/InputDevices.h"

namespace sh::test {
namespace {

// A windowed engine on SDL's dummy video driver: every system hears the one poller.
TEST(SdlEventsTest, OnePollerFeedsTheWindowPointerAndKeyboard) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    TempDir dir;
    EngineOptions o = HeadlessOptions(dir.path);
    o.headless = false;
    Engine engine(o);
    auto& display = engine.AddSystem<Display>(engine, DisplayOptions{false, false, 640, 360, "test"});
    if (!display.ok()) GTEST_SKIP() << "no video driver";
    auto& pointer = engine.AddSystem<EventSystem>(engine);
    auto& keys = engine.AddSystem<InputDevices>(engine);

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 10;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    engine.Frame(1.f / 60);
    EXPECT_TRUE(keys.GetKeyDown(SDL_SCANCODE_SPACE));
    EXPECT_TRUE(pointer.IsPointerDown(kMousePointerId));

    // Losing the focus pauses the game, lets go of the pointer and the keys.
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SdlEvents::Of(engine).Dispatch(e);
    engine.Frame(1.f / 60);
    EXPECT_TRUE(engine.paused());
    EXPECT_FALSE(pointer.IsPointerDown(kMousePointerId));
    EXPECT_FALSE(keys.GetKey(SDL_SCANCODE_SPACE));

    e = {};
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    engine.Frame(1.f / 60);
    EXPECT_TRUE(engine.quitting());
}

}  // namespace
}  // namespace sh::test
