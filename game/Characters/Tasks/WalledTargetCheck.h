#pragma once
// The check that turns a zombie towards a wall when its chosen target is walled
// in: a short while after a choice, if its path ends nearer a wall than the
// target, the nearer of that wall and the wall nearest to the zombie becomes the
// target. It looks only at a path that leads to the current target (not a stale
// path of a frozen or fan-held zombie, nor no path at all) and waits until there
// is one; a new choice cancels it.
namespace dusk::game {

class Enemy;

class WalledTargetCheck {
public:
    /// Runs the check `seconds` of game time from now (replacing a pending one).
    void Schedule(float seconds) {
        _in = seconds;
        _pending = true;
    }
    void Cancel() { _pending = false; }
    bool IsPending() const { return _pending; }

    /// Advances by `dt`; runs the check on `enemy` once it is due and its path is current.
    void Tick(Enemy& enemy, float dt) {
        if (!_pending) return;
        _in -= dt;
        if (_in <= 0.0f && Ready(enemy)) {
            _pending = false;
            Run(enemy);
        }
    }

    /// Whether `enemy`'s path can be read for the check now.
    static bool Ready(const Enemy& enemy);
    /// The check itself (no timing); true when it switched the target to a wall.
    static bool Run(Enemy& enemy);

private:
    float _in = 0.0f;
    bool _pending = false;
};

}  // namespace dusk::game
