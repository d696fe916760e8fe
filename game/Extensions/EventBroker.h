#pragma once
// Process-wide publish/subscribe table, keyed by event name together with the
// payload type: a raise reaches only callbacks registered under the same name
// and payload type. A callback is identified by its object and method, so the
// same one is never added twice; the entry of a destroyed engine object that
// never unregistered is dropped, never called, and never blocks a newcomer at
// its address. Raises go over a copy of the list, so a callback may register
// or unregister during a raise. An exception thrown by a callback ends that
// raise and is logged.
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"

namespace dusk::game {

class EventBroker {
public:
    /// Registers `(object->*method)(payload...)` under `name` and the payload types.
    template <class Obj, class... Args>
    static void RegisterEvent(std::string_view name, Obj* object, void (Obj::*method)(Args...)) {
        Add(Key<Args...>(name), MakeCallback(object, method));
    }
    /// Removes the first equal callback registered under `name` and the payload types.
    template <class Obj, class... Args>
    static void UnregisterEvent(std::string_view name, Obj* object, void (Obj::*method)(Args...)) {
        Remove(Key<Args...>(name), Identity(object, method));
    }
    /// Raises `name` with no payload or with the given payload values.
    template <class... Args>
    static void ExecuteEvent(std::string_view name, Args&&... args) {
        using Tuple = std::tuple<Payload<Args>...>;
        Tuple values(std::forward<Args>(args)...);
        Raise(Key<Payload<Args>...>(name), &values);
    }
    /// How many callbacks a key holds (diagnostics and tests).
    template <class... Args>
    static size_t CountListeners(std::string_view name) {
        return Count(Key<Args...>(name));
    }

private:
    // Payloads are keyed by their plain value type; string literals count as std::string.
    template <class T>
    using Payload = std::conditional_t<std::is_convertible_v<T, std::string_view> &&
                                           !std::is_same_v<std::decay_t<T>, std::string_view>,
                                       std::string, std::decay_t<T>>;

    struct CallbackId {
        const void* object = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        bool operator==(const CallbackId& o) const {
            return object == o.object && std::memcmp(method, o.method, sizeof(method)) == 0;
        }
    };
    struct Callback {
        CallbackId id;
        std::shared_ptr<dusk::LifeToken> life;  // set when the object is an engine Object
        std::function<void(const void* values)> invoke;
    };
    struct EventKey {
        std::string name;
        std::type_index payload;
    };

    template <class... Args>
    static EventKey Key(std::string_view name) {
        return {std::string(name), std::type_index(typeid(std::tuple<std::decay_t<Args>...>))};
    }

    template <class Obj, class Method>
    static CallbackId Identity(Obj* object, Method method) {
        static_assert(sizeof(Method) <= sizeof(CallbackId::method));
        CallbackId id;
        id.object = object;
        std::memcpy(id.method, &method, sizeof(Method));
        return id;
    }

    template <class Obj, class... Args>
    static Callback MakeCallback(Obj* object, void (Obj::*method)(Args...)) {
        Callback cb;
        cb.id = Identity(object, method);
        if constexpr (std::is_base_of_v<dusk::Object, Obj>) cb.life = object->Life();
        cb.invoke = [object, method](const void* values) {
            using Tuple = std::tuple<std::decay_t<Args>...>;
            const Tuple& t = *static_cast<const Tuple*>(values);
            std::apply([&](const auto&... a) { (object->*method)(a...); }, t);
        };
        return cb;
    }

    using Table =
        std::map<std::pair<std::string, std::type_index>, std::vector<std::shared_ptr<Callback>>>;
    static Table& Lists();
    static void Add(const EventKey& key, Callback cb);
    static void Remove(const EventKey& key, const CallbackId& id);
    static void Raise(const EventKey& key, const void* values);
    static size_t Count(const EventKey& key);
};

}  // namespace dusk::game
