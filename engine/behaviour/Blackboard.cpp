/*
 * Stores a tree's variables as a list of names and owned objects, searched in order by exact name.
 * Add and Replace both keep names unique, which lets Find stop at the first match.
 */
#include "engine/behaviour/Blackboard.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace dusk {

SharedVariableBase* Blackboard::Add(std::string name,
                                    std::unique_ptr<SharedVariableBase> variable) {
    // When the name is taken, the variable passed in is destroyed on return.
    if (Find(name)) return nullptr;
    // Growing the vector moves only the owning pointers, so the variables stay at their addresses
    // and fields bound to them remain valid.
    _entries.push_back({std::move(name), std::move(variable)});
    return _entries.back().variable.get();
}

SharedVariableBase* Blackboard::Replace(std::string name,
                                        std::unique_ptr<SharedVariableBase> variable) {
    for (Entry& e : _entries) {
        if (e.name == name) {
            // This destroys the old variable. Pointers to it, including those inside fields
            // already bound to it, must not be used afterwards.
            e.variable = std::move(variable);
            return e.variable.get();
        }
    }
    _entries.push_back({std::move(name), std::move(variable)});
    return _entries.back().variable.get();
}

SharedVariableBase* Blackboard::Find(std::string_view name) const {
    for (const Entry& e : _entries)
        if (e.name == name) return e.variable.get();
    return nullptr;
}

void Blackboard::Describe(nlohmann::json& out) const {
    out = nlohmann::json::object();
    for (const Entry& e : _entries) e.variable->WriteJson(out[e.name]);
}

void Blackboard::WarnTypeMismatch(std::string_view name) const {
    Log::Warning("Behaviour", "shared variable '{}' holds another type; value not set", name);
}

}  // namespace dusk
