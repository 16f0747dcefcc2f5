// The start-up measure's baseline: a bare SDL window opened as the engine opens the game's
// (bench_startup.cpp runs it): the same window flags and the same renderer choice, cleared and
// presented at 60 frames a second until it is asked to quit. Its first present is marked on the
// start-up trace, as the game's is.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "engine/core/StartupTrace.h"
#include "engine/render/RendererChoice.h"

int main(int argc, char** argv) {
    const bool headless = argc > 1 && std::strcmp(argv[1], "--headless") == 0;
    if (headless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "startup_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (headless) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* window =
        SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, flags);
    if (window == nullptr) {
        std::fprintf(stderr, "startup_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    const Engine::RendererDecision choice = Engine::ChooseRenderer(Engine::ProbeRenderer(headless));
    SDL_Renderer* renderer = nullptr;
    if (choice.kind == Engine::RendererKind::Software) {
        if (!choice.framebufferAcceleration) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    } else {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        std::fprintf(stderr, "startup_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    bool quit = false;
    for (unsigned frame = 0; !quit && frame < 60 * 60; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) quit = true;
        SDL_SetRenderDrawColor(renderer, 0xF4, 0xEF, 0xE6, 0xFF);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (frame == 0) Engine::StartupTrace::Mark(Engine::StartupTrace::kFirstFrame);
        SDL_Delay(16);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
