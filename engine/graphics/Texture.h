#pragma once
// A picture living in a renderer (GPU memory for the SDL backend, just a size for
// the null one). Created by a Renderer and only valid with that renderer.
#include <string>

namespace dusk {

class Texture {
public:
    Texture(int width, int height, std::string name)
        : _width(width), _height(height), _name(std::move(name)) {}
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Size in pixels.
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// What it was made from (a resource path, "text", "placeholder"); for logs and tests.
    const std::string& Name() const { return _name; }

private:
    int _width;
    int _height;
    std::string _name;
};

}  // namespace dusk
