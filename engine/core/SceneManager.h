#pragma once
// Scenes of a World: registered builders by name, loaded additively (at once,
// or asynchronously over at least one frame), unloaded, reloaded. Objects made
// while a scene is built belong to it; others go to the active scene. Objects
// passed to DontDestroyOnLoad survive every unload.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace dusk {

class GameObject;
class World;

class SceneManager {
public:
    using Builder = std::function<void(Scene& scene)>;

    explicit SceneManager(World& world);
    ~SceneManager();

    void Register(std::string name, Builder builder);
    bool IsRegistered(const std::string& name) const;

    /// Builds the scene now, additively; nullptr (and a log line) for an unknown name.
    Scene* LoadScene(const std::string& name);
    /// Builds the scene at the start of the next frame; the operation is done then.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    /// Destroys the scene's objects at the end of this frame.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    /// Unload at the end of this frame, load again at the start of the next.
    std::shared_ptr<AsyncOperation> ReloadSceneAsync(const std::string& name);

    /// The first loaded scene of that name, or nullptr.
    Scene* GetScene(const std::string& name) const;
    Scene* ActiveScene() const { return _active; }
    void SetActiveScene(Scene* scene);
    /// Where objects passed to DontDestroyOnLoad live.
    Scene& PersistentScene() { return *_persistent; }
    /// Moves the object's root to the persistent scene.
    void DontDestroyOnLoad(GameObject& object);
    /// Loaded scenes in load order, the persistent scene last.
    std::vector<Scene*> LoadedScenes() const;
    /// The same into `out` (cleared first), so per-frame walks need not allocate.
    void LoadedScenes(std::vector<Scene*>& out) const;

    /// The scene a new root object belongs to right now.
    Scene& TargetScene();
    /// Called by the World at the start and at the end of each frame.
    void ProcessLoads();
    void ProcessUnloads();
    /// Drops all scenes (World shutdown, after the objects are gone).
    void Clear();

private:
    // Loads and unloads run in request order: a load waits for every unload
    // asked before it, so a reload never overlaps the old and the new scene.
    struct Request {
        bool load;
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        int frame;  // frame of the request; a load is built in a later frame
    };
    Scene* Build(const std::string& name);
    void Unload(Scene& scene);

    World& _world;
    std::map<std::string, Builder, std::less<>> _builders;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistent;
    Scene* _active = nullptr;
    Scene* _building = nullptr;
    std::deque<Request> _requests;
    int _nextHandle = 1;
};

}  // namespace dusk
