#pragma once
// A small fixed set of threads running queued jobs in order of arrival. The web
// client runs its requests here, so many requests never mean many threads.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dusk {

class WorkerPool {
public:
    using Job = std::function<void()>;

    explicit WorkerPool(int threads);
    /// Runs the jobs already started to their end; queued jobs that never started
    /// get their `cancel` call instead (see Post).
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Queues `job`; `cancel` runs instead (on the destroying thread) if the pool
    /// shuts down first. False (and `cancel` run now) once shutdown has begun.
    bool Post(Job job, Job cancel = {});
    int ThreadCount() const { return static_cast<int>(_threads.size()); }

private:
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::pair<Job, Job>> _queue;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

}  // namespace dusk
