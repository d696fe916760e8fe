#pragma once
// The size the X server gives a window, whatever SDL believes. Apart from the tests,
// since Xlib's macros (None, Bool, Status) clash with GoogleTest.
#include <utility>

struct SDL_Window;

namespace dusk::test {

/// Width and height in pixels; {0, 0} when the window is not on X11.
std::pair<int, int> XWindowSize(SDL_Window* window);

}  // namespace dusk::test
