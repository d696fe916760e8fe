/*
 * Keeps two unordered lists of drawables, where each item stores its own slot in _drawIndex so
 * that leaving needs no search. Join and Leave forward to the shared Add and Remove, which ignore
 * an item already in or already out.
 */
#include "engine/graphics/DrawRegistry.h"

#include "engine/core/World.h"
#include "engine/graphics/ScreenOverlay.h"
#include "engine/graphics/SpriteRenderer.h"

namespace dusk {

DrawRegistry& DrawRegistry::Of(World& world) {
    if (auto* registry = world.GetService<DrawRegistry>()) return *registry;
    return world.AddService<DrawRegistry>();
}

template <class T>
void DrawRegistry::Add(std::vector<T*>& list, T& item) {
    if (item._drawIndex >= 0) return;
    // Given once and kept through Remove, so an item that rejoins keeps its place among equals.
    if (item._drawSerial < 0) item._drawSerial = _nextSerial++;
    item._drawIndex = static_cast<int>(list.size());
    list.push_back(&item);
}

template <class T>
void DrawRegistry::Remove(std::vector<T*>& list, T& item) {
    const int i = item._drawIndex;
    if (i < 0 || static_cast<size_t>(i) >= list.size() || list[i] != &item) return;
    // Swap with the last: order does not matter here, the drawing sorts.
    list[i] = list.back();
    // When the item is itself the last, this writes its own index, so the reset to -1 must come
    // afterwards.
    list[i]->_drawIndex = i;
    list.pop_back();
    item._drawIndex = -1;
}

void DrawRegistry::Join(SpriteRenderer& sprite) {
    Add(_sprites, sprite);
}
void DrawRegistry::Leave(SpriteRenderer& sprite) {
    Remove(_sprites, sprite);
}
void DrawRegistry::Join(ScreenOverlay& overlay) {
    Add(_overlays, overlay);
}
void DrawRegistry::Leave(ScreenOverlay& overlay) {
    Remove(_overlays, overlay);
}

}  // namespace dusk
