#pragma once
// The battle's short effects, all from the object pool: the muzzle flash of a
// tower shot, the spark of a bullet hit and the explosion of a bomb. It also
// holds the muzzle-flash switch of the settings ("showPewTower"), read again
// on every "Data.Loaded".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace dusk::game {

class EffectManager : public Component {
public:
    static inline Ref<EffectManager> Instance;

    /// Pool names of the three effects.
    static inline const std::string kMuzzleFlash = "MuzzleFlash";
    static inline const std::string kHitSpark = "HitSpark";
    static inline const std::string kExplosion = "Explosion";

    /// First picture of the flash; `emptyTexture` (nothing) while the setting is off.
    std::string boomTexture = "fx/muzzle_flash_1";
    std::string emptyTexture;
    /// Where the pooled shots live (read by the console's `shots`).
    Ref<GameObject> shotContainer;

    EffectManager();

    /// The picture the towers' muzzle flash shows now.
    const std::string& BoomMaterial() const { return _showFlash ? boomTexture : emptyTexture; }
    bool ShowsFlash() const { return _showFlash; }

    /// A flash at a muzzle, turned `degrees` about the depth axis; none while the switch is off.
    void MuzzleFlash(Vector3 at, float degrees);
    /// The spark of a bullet hit.
    void HitSpark(Vector3 at);
    /// A bomb's explosion, drawn to the blast radius.
    void Explosion(Vector3 at, float radius);
    /// Effects shown so far (for the console and tests).
    int Played() const { return _played; }

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;

private:
    void OnDataLoaded();
    void Show(const std::string& name, Vector3 at, float degrees, float size);

    bool _showFlash = true;
    int _played = 0;
};

}  // namespace dusk::game
