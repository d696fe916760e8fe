#pragma once
// The World's behaviour-tree assets and task registry. Trees are read from
// files under an asset folder once and shared by every character that runs
// them; a broken file is reported once and then stays an inert (null) tree.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/behaviour/BehaviorTreeAsset.h"
#include "engine/behaviour/TaskRegistry.h"
#include "engine/core/WorldService.h"

namespace dusk {

class World;

class BehaviorTreeLibrary : public WorldService {
public:
    /// The World's library, added on first use.
    static BehaviorTreeLibrary& Of(World& world);

    /// The registry tree files are checked against; register game tasks here
    /// before the first tree that uses them loads.
    TaskRegistry& Registry() { return _registry; }
    /// The folder relative paths are read from ("" = as given).
    void SetAssetRoot(std::string folder) { _root = std::move(folder); }
    const std::string& AssetRoot() const { return _root; }

    /// The tree at `path` (relative to the asset root unless absolute), read on
    /// first use; nullptr when it cannot be used (logged the first time only).
    std::shared_ptr<const BehaviorTreeAsset> Load(std::string_view path);
    /// Forgets every loaded tree (instances keep theirs), e.g. after new registrations.
    void ClearCache() { _cache.clear(); }

private:
    TaskRegistry _registry;
    std::string _root;
    std::map<std::string, std::shared_ptr<const BehaviorTreeAsset>, std::less<>> _cache;
};

}  // namespace dusk
