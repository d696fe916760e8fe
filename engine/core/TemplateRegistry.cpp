/*
 * Keeps templates by name, each in its own heap allocation, so that Register can hand out pointers
 * which later registrations do not move.
 */
#include "engine/core/TemplateRegistry.h"

namespace dusk {

const Template* TemplateRegistry::Register(std::string name,
                                           std::function<void(GameObject&)> build) {
    auto& slot = _templates[name];
    // Registering a known name refills the existing object, so pointers handed out earlier see the
    // new builder.
    if (!slot) slot = std::make_unique<Template>();
    slot->name = std::move(name);
    slot->build = std::move(build);
    return slot.get();
}

const Template* TemplateRegistry::Find(const std::string& name) const {
    auto it = _templates.find(name);
    return it == _templates.end() ? nullptr : it->second.get();
}

std::vector<std::string> TemplateRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, t] : _templates) names.push_back(name);
    return names;
}

}  // namespace dusk
