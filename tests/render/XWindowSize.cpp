/*
 * Asks the X server for a window's attributes, using the display and window id that SDL hands out.
 */
#include "tests/render/XWindowSize.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace dusk::test {

std::pair<int, int> XWindowSize(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the caller's version filled in first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {0, 0};
    XWindowAttributes attributes{};
    XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes);
    return {attributes.width, attributes.height};
}

}  // namespace dusk::test
