#pragma once
// The window size of the last run, remembered in "window.json" in the data
// folder (apart from the save file, which holds only the game's record).
#include <optional>
#include <utility>

namespace dusk {

class Device;

class WindowSizeFile {
public:
    static constexpr const char* kFileName = "window.json";

    /// The remembered size in points, or nullopt when there is none or it is unusable.
    static std::optional<std::pair<int, int>> Load(const Device& device);
    /// Remembers the size; false when it cannot be written.
    static bool Save(const Device& device, std::pair<int, int> size);
};

}  // namespace dusk
