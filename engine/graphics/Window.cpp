#include "engine/graphics/Window.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace dusk {

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string* error) {
    auto fail = [&](const char* what) -> std::unique_ptr<Window> {
        std::string message = std::string(what) + ": " + SDL_GetError();
        Log::Error("Window", "{}", message);
        if (error) *error = message;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");

    Uint32 flags = 0;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    int w = settings.width > 0 ? settings.width : 540;
    int h = settings.height > 0 ? settings.height : 960;
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        auto result = fail("cannot create the window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }
    return std::unique_ptr<Window>(new Window(window));
}

Window::~Window() {
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

unsigned Window::Id() const {
    return SDL_GetWindowID(_window);
}

SizeI Window::Size() const {
    SizeI s;
    SDL_GetWindowSize(_window, &s.width, &s.height);
    return s;
}

SizeI Window::DrawableSize() const {
    SizeI s;
    if (SDL_Renderer* r = SDL_GetRenderer(_window);
        r && SDL_GetRendererOutputSize(r, &s.width, &s.height) == 0)
        return s;
    SDL_GL_GetDrawableSize(_window, &s.width, &s.height);
    if (s.width <= 0 || s.height <= 0) return Size();
    return s;
}

float Window::PixelScale() const {
    SizeI points = Size();
    SizeI pixels = DrawableSize();
    return points.width > 0 ? static_cast<float>(pixels.width) / static_cast<float>(points.width)
                            : 1.0f;
}

void Window::SetTitle(std::string_view title) {
    std::string t(title);
    SDL_SetWindowTitle(_window, t.c_str());
}

bool Window::IsFullscreen() const {
    return (SDL_GetWindowFlags(_window) &
            (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

bool Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("Window", "cannot switch fullscreen {}: {}", fullscreen ? "on" : "off",
                     SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace dusk
