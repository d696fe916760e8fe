#pragma once
// Settings of this run that the command line may set for development and the
// game reads (through Platform::Settings()). Empty values mean "the game's own".
#include <string>

namespace dusk {

struct LaunchSettings {
    /// Backend base URL ending in "/" that replaces the built-in one (`--backend URL`).
    std::string backendUrl;
    /// No window, no audio device, fixed frame time (`--headless`).
    bool headless = false;
    /// All sound off (`--mute`).
    bool mute = false;
};

}  // namespace dusk
