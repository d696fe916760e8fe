#pragma once
// Which UI element is under a screen point: the topmost active, enabled graphic with
// raycastTarget set whose rect holds the point, over every root canvas of the
// running World (higher sortingOrder first; inside a canvas, children above parents
// and later siblings above earlier ones). Stateless: it reads the scene as it is now.
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/graphics/RectF.h"

namespace dusk {

class Graphic;
class World;

class UiRaycaster {
public:
    /// The topmost hit, or nullptr. `screen` in pixels, bottom-left origin.
    static Graphic* Raycast(const World& world, Vector2 point, SizeI screen);
    /// Every hit, topmost first.
    static void RaycastAll(const World& world, Vector2 point, SizeI screen,
                           std::vector<Graphic*>& out);
    /// Raycast in the running World on the current screen.
    static Graphic* Raycast(Vector2 point);
    /// Whether any UI element lies under the pointer (mouse, or the primary finger).
    static bool IsPointerOverUI();
    static bool IsPointOverUI(Vector2 point) { return Raycast(point) != nullptr; }
};

}  // namespace dusk
