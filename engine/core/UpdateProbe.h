#pragma once
// An observer of the World's Update and LateUpdate passes, told before and
// after each component's call, so a profiler can charge the time to the
// component's kind. Benchmarks attach one; the game never does.
namespace dusk {

class Component;

class UpdateProbe {
public:
    virtual ~UpdateProbe() = default;
    virtual void Before(const Component& component) = 0;
    virtual void After(const Component& component) = 0;
};

}  // namespace dusk
