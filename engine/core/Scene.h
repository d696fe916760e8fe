#pragma once
// A loaded scene: a named set of root objects. Owned by the SceneManager.
#include <string>
#include <vector>

namespace dusk {

class GameObject;

class Scene {
public:
    Scene(std::string name, int handle) : _name(std::move(name)), _handle(handle) {}
    const std::string& Name() const { return _name; }
    /// Unique per load: a reloaded scene gets a new handle.
    int Handle() const { return _handle; }
    /// Root objects in creation order.
    const std::vector<GameObject*>& Roots() const { return _roots; }

private:
    friend class World;
    friend class GameObject;
    friend class SceneManager;
    std::string _name;
    int _handle;
    std::vector<GameObject*> _roots;
};

}  // namespace dusk
