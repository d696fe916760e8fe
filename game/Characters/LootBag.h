#pragma once
// A loot bag a dead zombie left: bones or one bolt lying on the map until a
// worker claims and loots it, or until it fades after the configured number of
// waves. A pooled object; hiding it returns it to the pool.
//
// The fade counts wave numbers, and also the waves started since the drop: a lost
// run sets the wave counter back, and a player who keeps losing below the bag's
// fade wave would otherwise leave every such bag lying (and out of the pool) for good.
#include <nlohmann/json_fwd.hpp>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace dusk {
class Animator;
}

namespace dusk::game {

class Worker;

class LootBag : public Component, public AnimationEventReceiver {
public:
    /// Trigger Hide: the fade, whose end calls Hide().
    Ref<Animator> animator;
    Ref<GameObject> particleAppear, particleLoop;
    /// The pictures of a bones bag and a bolt bag; one is shown.
    Ref<GameObject> bonesPicture, boltsPicture;

    /// A new life: content, place, the current wave; shown and unclaimed.
    void Setup(float bones, float bolts, Vector3 position);
    void SetWorker(Worker& worker);
    void RemoveWorker();
    /// Claimed by a shown worker that still has this bag as its lootBag.
    bool IsAssigned() const;
    /// Claimed by exactly this worker, and still lying on the map.
    bool IsClaimedBy(const Worker& worker) const;
    /// Looted: off the map. A second call does nothing.
    void FinishedLooting();
    /// Off the map and back to the pool.
    void Hide();
    void HideParticles();

    float Bones() const { return _bones; }
    float Bolts() const { return _bolts; }
    int DropWave() const { return _wave; }
    /// Waves it still lies before fading at a wave start; -1 when bags never fade.
    int WavesLeft() const;
    Worker* ClaimedBy() const { return _worker.Get(); }

    /// Its fade calls "Hide", its drop "HideParticles".
    void RegisterAnimationEvents(AnimationEventTable& table) override;
    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void OnWaveStart();
    void OnWaveEnd();

    Ref<Worker> _worker;
    float _bones = 0.0f;
    float _bolts = 0.0f;
    int _wave = 0;
    int _wavesStarted = 0;  // since the drop
};

}  // namespace dusk::game
