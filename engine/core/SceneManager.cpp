/*
 * Turns registered builder functions into loaded scenes and takes those scenes down again.
 * Asynchronous requests share one queue: ProcessLoads takes loads from its front, ProcessUnloads
 * takes unloads, and both stop at a request of the other kind, which keeps the requests in order.
 * Immediate and queued loads both end in Build, which points _building at the new scene so that
 * TargetScene gives it the root objects made meanwhile. _scenes owns the loaded scenes; _active
 * and the pointers handed out only refer to them, so they must not be used after Unload or Clear.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace dusk {

namespace {
constexpr const char* kPersistentName = "DontDestroyOnLoad";
constexpr const char* kDefaultName = "Untitled";
}  // namespace

SceneManager::SceneManager(World& world)
    : _world(world), _persistent(std::make_unique<Scene>(kPersistentName, 0)) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, Builder builder) {
    _builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) const {
    return _builders.contains(name);
}

Scene* SceneManager::Build(const std::string& name) {
    auto it = _builders.find(name);
    if (it == _builders.end()) {
        Log::Error("Scene", "no scene named \"{}\"", name);
        return nullptr;
    }
    // Handles count up from 1, as the persistent scene holds 0. Loading one name twice gives two
    // scenes with different handles.
    _scenes.push_back(std::make_unique<Scene>(name, _nextHandle++));
    Scene* scene = _scenes.back().get();
    if (!_active) _active = scene;
    // A builder may load another scene itself; the outer scene is restored afterwards, so the rest
    // of its objects still land in it.
    Scene* outer = _building;
    _building = scene;
    {
        // Holds back Awake until the builder has made the whole scene. The batch closes while
        // _building is still set, so roots made by those handlers join this scene too.
        World::Batch batch(_world);
        it->second(*scene);
        for (GameObject* root : scene->Roots()) _world.RequestRefresh(*root);
    }
    _building = outer;
    return scene;
}

Scene* SceneManager::LoadScene(const std::string& name) {
    return Build(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    _requests.push_back({true, name, op, _world.GetTime().frameCount});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    _requests.push_back({false, name, op, _world.GetTime().frameCount});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::ReloadSceneAsync(const std::string& name) {
    // Queued first so that it stands before the load. The caller gets only the load's operation,
    // which completes after the rebuild.
    UnloadSceneAsync(name);
    return LoadSceneAsync(name);
}

void SceneManager::ProcessLoads() {
    // A load asked for in frame 5 is built in frame 6, as 5 < 6. One asked for by a builder
    // running here carries the current frame and waits for the next.
    while (!_requests.empty() && _requests.front().load &&
           _requests.front().frame < _world.GetTime().frameCount) {
        Request request = std::move(_requests.front());
        _requests.pop_front();
        Build(request.name);
        request.op->Complete();
    }
}

void SceneManager::ProcessUnloads() {
    while (!_requests.empty() && !_requests.front().load) {
        Request request = std::move(_requests.front());
        _requests.pop_front();
        if (Scene* scene = GetScene(request.name)) {
            Unload(*scene);
        } else {
            Log::Warning("Scene", "unload of \"{}\", which is not loaded", request.name);
        }
        request.op->Complete();
    }
}

void SceneManager::Unload(Scene& scene) {
    // A copy, because DestroyNow erases each root from the scene's own list.
    auto roots = scene.Roots();
    for (GameObject* root : roots) _world.DestroyNow(*root);
    auto it = std::find_if(_scenes.begin(), _scenes.end(),
                           [&](const auto& s) { return s.get() == &scene; });
    // Compared before the erase, which frees the scene and leaves the reference dangling.
    bool wasActive = _active == &scene;
    if (it != _scenes.end()) _scenes.erase(it);
    // The oldest remaining scene takes over; with none left, TargetScene makes a default one when
    // needed.
    if (wasActive) _active = _scenes.empty() ? nullptr : _scenes.front().get();
}

Scene* SceneManager::GetScene(const std::string& name) const {
    for (const auto& s : _scenes)
        if (s->Name() == name) return s.get();
    return nullptr;
}

void SceneManager::SetActiveScene(Scene* scene) {
    if (scene) _active = scene;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->Parent()) root = root->Parent();
    if (root->GetScene() == _persistent.get()) return;
    if (Scene* old = root->GetScene()) {
        auto& roots = old->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    }
    _persistent->_roots.push_back(root);
    root->SetSceneRecursive(_persistent.get());
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    LoadedScenes(out);
    return out;
}

void SceneManager::LoadedScenes(std::vector<Scene*>& out) const {
    out.clear();
    for (const auto& s : _scenes) out.push_back(s.get());
    out.push_back(_persistent.get());
}

Scene& SceneManager::TargetScene() {
    if (_building) return *_building;
    if (!_active) {
        // Objects made before any scene was loaded (tests, tools) get a scene of their own.
        _scenes.push_back(std::make_unique<Scene>(kDefaultName, _nextHandle++));
        _active = _scenes.back().get();
    }
    return *_active;
}

void SceneManager::Clear() {
    _scenes.clear();
    _active = nullptr;
    _requests.clear();
}

}  // namespace dusk
