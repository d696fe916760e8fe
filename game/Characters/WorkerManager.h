#pragma once
// The owner of the town's population: the list of farmers and the counts the
// wave rules, the build menu and the statistics read. Restoring the saved
// farmers and spawning new ones build on this. A scene singleton of the game
// scene.
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Characters/Farmer.h"

namespace dusk::game {

class WorkerManager : public Component {
public:
    static inline Ref<WorkerManager> Instance;

    /// The whole population in creation order, hidden farmers included.
    std::vector<Ref<Farmer>> farmers;

    /// The population: every farmer of the list that still exists.
    int GetTotalWorkers() const;
    /// Farmers free for new work (Farmer::IsAvailable).
    int GetFreeWorkers() const;
    /// Farmers shown, not hiding in a hut and without a home hut (the lose rule counts them).
    int CountActiveWorkers() const;
    /// Farmers turning into zombies.
    int FarmersTransformingCount() const;

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
};

}  // namespace dusk::game
