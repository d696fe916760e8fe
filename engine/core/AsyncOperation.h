#pragma once
// Work that finishes later (a web request, a scene load). A routine awaits it
// with `co_await operation;` and resumes in the first frame after it is done.
#include <atomic>

namespace dusk {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    /// True once the work has finished, successfully or not. Safe from any thread.
    bool IsDone() const { return _done.load(std::memory_order_acquire); }
    /// Progress in [0, 1], informative only.
    float Progress() const { return _progress.load(std::memory_order_relaxed); }
    void SetProgress(float p) { _progress.store(p, std::memory_order_relaxed); }
    /// Marks the work finished; whatever results it carries must be set before.
    void Complete() {
        _progress.store(1.0f, std::memory_order_relaxed);
        _done.store(true, std::memory_order_release);
    }

private:
    std::atomic<bool> _done{false};
    std::atomic<float> _progress{0.0f};
};

}  // namespace dusk
