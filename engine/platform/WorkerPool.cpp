/*
 * Worker threads share one queue guarded by _mutex: Post appends and wakes one of them, and Run
 * takes jobs from the front and executes them with the lock released. Destruction empties the
 * queue first, so each worker leaves after its current job.
 */
#include "engine/platform/WorkerPool.h"

#include <algorithm>

namespace dusk {

WorkerPool::WorkerPool(int threads) {
    // _threads is declared last, so the mutex, queue and flag exist before a worker uses them.
    for (int i = 0; i < std::max(1, threads); ++i) _threads.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
    std::deque<std::pair<Job, Job>> left;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        left.swap(_queue);
    }
    _wake.notify_all();
    // The lock is free here, so a cancel that calls Post is refused instead of deadlocking.
    for (auto& [job, cancel] : left)
        if (cancel) cancel();
    for (std::thread& t : _threads) t.join();
}

bool WorkerPool::Post(Job job, Job cancel) {
    {
        std::lock_guard lock(_mutex);
        if (!_stopping) {
            _queue.emplace_back(std::move(job), std::move(cancel));
            _wake.notify_one();
            return true;
        }
    }
    if (cancel) cancel();
    return false;
}

void WorkerPool::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            if (_queue.empty()) return;
            job = std::move(_queue.front().first);
            _queue.pop_front();
        }
        job();
    }
}

}  // namespace dusk
