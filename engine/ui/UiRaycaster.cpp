#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/graphics/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace dusk {

namespace {
void CollectCanvases(const GameObject& object, std::vector<Canvas*>& out) {
    if (!object.ActiveSelf()) return;
    if (auto* c = object.GetComponent<Canvas>(); c && c->Enabled()) {
        out.push_back(c);  // nested canvases belong to this one
        return;
    }
    for (const GameObject* child : object.Children()) CollectCanvases(*child, out);
}
}  // namespace

void UiRaycaster::RaycastAll(const World& world, Vector2 point, SizeI screen,
                             std::vector<Graphic*>& out) {
    out.clear();
    // Reused between calls: the pointer test runs several times a frame (one thread).
    static std::vector<Canvas*> canvases;
    static std::vector<Canvas::Visit> visits;
    static std::vector<Scene*> scenes;
    canvases.clear();
    const_cast<World&>(world).Scenes().LoadedScenes(scenes);
    for (Scene* scene : scenes)
        for (const GameObject* root : scene->Roots()) CollectCanvases(*root, canvases);
    // Drawn last = hit first: higher orders, and of equal orders the later canvas (in
    // scene order). An insertion sort that passes equal orders reverses them, as wanted.
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && canvases[j - 1]->sortingOrder <= canvases[j]->sortingOrder; --j)
            std::swap(canvases[j - 1], canvases[j]);
    for (Canvas* canvas : canvases) {
        visits.clear();
        canvas->ForEachGraphic(screen, [&](const Canvas::Visit& v) { visits.push_back(v); });
        for (auto it = visits.rbegin(); it != visits.rend(); ++it)
            if (it->graphic->raycastTarget && it->blocksRaycasts &&
                it->screenRect.Contains(point) && (!it->clipped || it->clipRect.Contains(point)))
                out.push_back(it->graphic);
    }
}

Graphic* UiRaycaster::Raycast(const World& world, Vector2 point, SizeI screen) {
    static std::vector<Graphic*> hits;
    RaycastAll(world, point, screen, hits);
    return hits.empty() ? nullptr : hits.front();
}

Graphic* UiRaycaster::Raycast(Vector2 point) {
    if (!World::HasCurrent()) return nullptr;
    return Raycast(World::Current(), point, Screen::Size());
}

bool UiRaycaster::IsPointerOverUI() {
    return Raycast(Input::MousePosition()) != nullptr;
}

}  // namespace dusk
