#pragma once
#include <cstdint>

namespace dusk {

/// What a task reports after an update. Inactive marks a node that has not run
/// since its parent began (or was interrupted); tasks never return it.
enum class TaskStatus : uint8_t { Inactive = 0, Success = 1, Failure = 2, Running = 3 };

/// "Success", "Failure", "Running" or "Inactive", for logs and dumps.
const char* TaskStatusName(TaskStatus status);

}  // namespace dusk
