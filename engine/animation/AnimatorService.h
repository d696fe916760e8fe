#pragma once
// Advances every enabled Animator of a World once per frame in the Animation
// phase — after Update and the routines, before LateUpdate — so clip events
// run there. Also the World's cache of controller assets.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/WorldService.h"

namespace dusk {

class Animator;
class World;

class AnimatorService : public WorldService {
public:
    explicit AnimatorService(World& world) : _world(world) {}
    /// The World's service, added on first use.
    static AnimatorService& Of(World& world);

    void OnPhase(FramePhase phase) override;

    /// The folder relative controller paths are read from ("" = as given).
    void SetAssetRoot(std::string folder) { _root = std::move(folder); }
    /// The controller at `path`, read once; a "base" it names is read relative
    /// to its folder. nullptr when it cannot be used (logged the first time).
    std::shared_ptr<const AnimatorController> Load(const std::string& path);

    /// Animators advanced each frame.
    size_t AnimatorCount() const;

private:
    friend class Animator;
    void Register(Animator& animator);
    void Unregister(Animator& animator);

    World& _world;
    std::vector<Animator*> _animators;
    bool _holes = false;
    std::string _root;
    std::map<std::string, std::shared_ptr<const AnimatorController>> _cache;
};

}  // namespace dusk
