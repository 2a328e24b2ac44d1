// A machine whose fontconfig knows no font still draws text, with the font the build carries.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "platform/Log.h"
#include "platform/TextCache.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

// Points fontconfig at a configuration whose only font folder does not exist, then checks that
// TextCache falls back to the built-in font and produces text with a width. The variable is
// changed for the whole process, so it is restored at the end.
TEST(FontFallback, NoFontThroughFontconfigStillRastersText) {
    if (std::string(STILLHOUSE_FALLBACK_FONT).empty()) GTEST_SKIP() << "this build carries no font";
    test::TempDir dir;
    const std::string conf = dir.path + "/fonts.conf";
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << dir.path << "/none</dir><cachedir>"
                        << dir.path << "/cache</cachedir></fontconfig>\n";
    const char* before = std::getenv("FONTCONFIG_FILE");
    // A copy is needed because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer only tells whether the variable was set.
    std::string saved = before ? before : "";
    ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    Log log;
    log.SetEcho(false);
    {
        // The inner scope destroys the cache before the renderer it was given.
        TextCache cache(renderer, log);
        EXPECT_TRUE(cache.fontFound());
        EXPECT_TRUE(log.Contains("using the font the build carries"));
        TextRequest play;
        play.markup = "play";
        play.base.size = 20;
        EXPECT_GT(cache.Get(play).w, 0);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    if (before)
        ::setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        ::unsetenv("FONTCONFIG_FILE");
}

}  // namespace
}  // namespace sh
