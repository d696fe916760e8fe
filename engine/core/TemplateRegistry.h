#pragma once
// Templates: named builders that make a game object tree. World::Instantiate
// runs one on a fresh root (named after the template plus "(Clone)").
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dusk {

class GameObject;

struct Template {
    std::string name;
    /// Adds children and components to `root`, which already carries the name.
    std::function<void(GameObject& root)> build;
};

class TemplateRegistry {
public:
    /// Registers (or replaces) a template; the returned pointer stays valid for the registry's
    /// life.
    const Template* Register(std::string name, std::function<void(GameObject&)> build);
    /// nullptr when no template has that name.
    const Template* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::unique_ptr<Template>, std::less<>> _templates;
};

}  // namespace dusk
