#pragma once
// The named shared variables of one tree instance. Variables are created when
// the tree is built (from the asset's declarations); lookups by name are for
// set-up and for game code writing a value, not for every frame — tasks hold
// their bound SharedVariable fields instead.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour/SharedVariable.h"

namespace dusk {

class Blackboard {
public:
    Blackboard() = default;
    Blackboard(const Blackboard&) = delete;
    Blackboard& operator=(const Blackboard&) = delete;

    /// Adds a variable; returns nullptr (and keeps the old one) when the name is taken.
    SharedVariableBase* Add(std::string name, std::unique_ptr<SharedVariableBase> variable);
    /// Adds a variable or replaces the one of that name.
    SharedVariableBase* Replace(std::string name, std::unique_ptr<SharedVariableBase> variable);
    /// The variable called `name`, or nullptr.
    SharedVariableBase* Find(std::string_view name) const;
    /// The variable called `name` if it holds a T, else nullptr.
    template <class T>
    SharedVariable<T>* Get(std::string_view name) const {
        SharedVariableBase* v = Find(name);
        return v && v->ValueType() == typeid(T) ? static_cast<SharedVariable<T>*>(v) : nullptr;
    }
    /// Writes `value` into the variable `name`, creating it when missing. False
    /// (and a warning) when the variable exists with another type.
    template <class T>
    bool SetValue(std::string_view name, T value) {
        SharedVariableBase* v = Find(name);
        if (!v) v = Add(std::string(name), std::make_unique<SharedVariable<T>>());
        if (v->ValueType() != typeid(T)) {
            WarnTypeMismatch(name);
            return false;
        }
        static_cast<SharedVariable<T>*>(v)->SetValue(std::move(value));
        return true;
    }

    size_t Count() const { return _entries.size(); }
    const std::string& NameAt(size_t i) const { return _entries[i].name; }
    SharedVariableBase& VariableAt(size_t i) const { return *_entries[i].variable; }
    /// Every variable's value by name, for dumps.
    void Describe(nlohmann::json& out) const;

private:
    struct Entry {
        std::string name;
        std::unique_ptr<SharedVariableBase> variable;
    };
    void WarnTypeMismatch(std::string_view name) const;

    std::vector<Entry> _entries;
};

}  // namespace dusk
