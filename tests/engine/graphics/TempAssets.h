#pragma once
// A throw-away assets folder with small hand-made pictures, so graphics tests do
// not depend on the game's artwork.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace dusk::test {

class TempAssets {
public:
    TempAssets() {
        // The process id keeps tests that ctest runs side by side apart: without it two
        // processes can draw the same name and delete each other's pictures.
        _root =
            std::filesystem::temp_directory_path() /
            ("dusktown-gfx-" + std::to_string(::getpid()) + "-" +
             std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" + std::to_string(++Counter()));
        std::filesystem::create_directories(_root / "sprites");
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    /// Writes sprites/<path>.svg: a solid rectangle of that size and colour.
    void Square(const std::string& path, int w, int h, const std::string& fill = "#00ff00") {
        Write(path, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
                        "\" height=\"" + std::to_string(h) + "\"><rect width=\"" +
                        std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"" +
                        fill + "\"/></svg>");
    }
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path file = _root / "sprites" / (path + ".svg");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::string Root() const { return _root.string(); }

private:
    static int& Counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path _root;
};

}  // namespace dusk::test
