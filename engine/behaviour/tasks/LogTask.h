#pragma once
#include <string>

#include "engine/behaviour/TaskType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace dusk {

/// "Log": writes `message` to the log under the tag "Behaviour", prefixed with
/// the object's name; Success. For tracing a tree while authoring it.
class LogTask : public ActionTask {
public:
    enum class Level { Debug, Info, Warning };
    SharedString message;
    Level level = Level::Info;

    static void DescribeFields(TaskFieldList<LogTask>& f) {
        f.Add("message", &LogTask::message)
            .AddEnum("level", &LogTask::level,
                     {{"Debug", Level::Debug}, {"Info", Level::Info}, {"Warning", Level::Warning}});
    }

    TaskStatus OnUpdate() override {
        const std::string& who = GetGameObject().Name();
        switch (level) {
            case Level::Debug:
                Log::Debug("Behaviour", "{}: {}", who, message.Value());
                break;
            case Level::Info:
                Log::Info("Behaviour", "{}: {}", who, message.Value());
                break;
            case Level::Warning:
                Log::Warning("Behaviour", "{}: {}", who, message.Value());
                break;
        }
        return TaskStatus::Success;
    }
};

}  // namespace dusk
