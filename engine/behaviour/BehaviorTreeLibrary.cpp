/*
 * Finds or adds the one library of a World and serves trees from its cache, parsing a file against
 * the library's registry on a miss.
 */
#include "engine/behaviour/BehaviorTreeLibrary.h"

#include "engine/core/World.h"

namespace dusk {

BehaviorTreeLibrary& BehaviorTreeLibrary::Of(World& world) {
    if (auto* library = world.GetService<BehaviorTreeLibrary>()) return *library;
    return world.AddService<BehaviorTreeLibrary>();
}

std::shared_ptr<const BehaviorTreeAsset> BehaviorTreeLibrary::Load(std::string_view path) {
    auto it = _cache.find(path);
    if (it != _cache.end()) return it->second;
    std::string file = (_root.empty() || (!path.empty() && path[0] == '/'))
                           ? std::string(path)
                           : _root + "/" + std::string(path);
    auto asset = BehaviorTreeAsset::LoadFile(file, _registry);
    // A null result is cached too, so a failed file is not read again until ClearCache. The key is
    // the path as passed, so a new asset root does not affect paths already loaded.
    _cache.emplace(path, asset);
    return asset;
}

}  // namespace dusk
