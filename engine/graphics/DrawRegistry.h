#pragma once
// The components of one World that draw — sprites and screen overlays — kept as they
// become active and enabled and as they stop, so drawing a frame never walks the
// scenes. Each keeps the serial of its first joining: among equal sorting keys they
// draw in that order (creation order, a parent before the children made after it).
#include <vector>

#include "engine/core/WorldService.h"

namespace dusk {

class ScreenOverlay;
class SpriteRenderer;
class World;

class DrawRegistry : public WorldService {
public:
    /// The World's registry, added on first use.
    static DrawRegistry& Of(World& world);

    /// Active and enabled sprites, in no particular order.
    const std::vector<SpriteRenderer*>& Sprites() const { return _sprites; }
    /// Active and enabled overlays, in no particular order.
    const std::vector<ScreenOverlay*>& Overlays() const { return _overlays; }

    void Join(SpriteRenderer& sprite);
    void Leave(SpriteRenderer& sprite);
    void Join(ScreenOverlay& overlay);
    void Leave(ScreenOverlay& overlay);

private:
    template <class T>
    void Add(std::vector<T*>& list, T& item);
    template <class T>
    void Remove(std::vector<T*>& list, T& item);

    std::vector<SpriteRenderer*> _sprites;
    std::vector<ScreenOverlay*> _overlays;
    int _nextSerial = 0;
};

}  // namespace dusk
