#pragma once
// Base of everything a Ref<T> can point at: game objects and components.
#include <memory>

namespace dusk {

/// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { _life->alive = false; }

    /// The token Ref<T> watches; valid for as long as anyone holds it.
    const std::shared_ptr<LifeToken>& Life() const { return _life; }

private:
    std::shared_ptr<LifeToken> _life = std::make_shared<LifeToken>();
};

}  // namespace dusk
