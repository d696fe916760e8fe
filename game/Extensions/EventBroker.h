#pragma once
// Process-wide publish/subscribe table, keyed by event name together with the
// payload types: a raise reaches only callbacks registered under the same name
// and payload types. Events are typed (`Events.h`), so a callback or a raise
// whose payload does not match its event does not compile. A callback is
// identified by its object and method, so the same one is never added twice;
// the entry of a destroyed engine object that never unregistered is dropped,
// never called, and never blocks a newcomer at its address. Raises go over a
// snapshot of the list, so a callback may register or unregister during a
// raise; a raise of a key that was raised before allocates nothing. An
// exception thrown by a callback ends that raise and is logged.
//
// Scene components listen through `Listen` (ListenWhileEnabled.h), other
// listeners hold an `EventSubscription`; Register/Unregister are their base.
#include <concepts>
#include <cstring>
#include <deque>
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
#include "game/Extensions/Event.h"

namespace dusk::game {

/// A value of type V may be raised as payload A: the same type, text for a
/// text payload, or a pointer that converts (null, derived to base).
template <class V, class A>
concept PayloadFor = std::same_as<std::remove_cvref_t<V>, A> ||
                     (std::same_as<A, std::string>&& std::convertible_to<V, std::string_view>) ||
                     (std::is_pointer_v<A> && std::convertible_to<V, A>);

/// A method taking exactly the payload types A (by value or by const reference).
template <class... M>
struct MethodArgs {
    template <class... A>
    static constexpr bool Match =
        std::same_as<std::tuple<std::remove_cvref_t<M>...>, std::tuple<A...>>;
};

class EventBroker {
    struct Callback;

public:
    /// A callback made once, to register and unregister again without allocating.
    using Prepared = std::shared_ptr<Callback>;

    /// Registers `(object->*method)(payload...)` under `event`.
    template <class Obj, class... A, class... M>
    requires(MethodArgs<M...>::template Match<A...>) static void RegisterEvent(
        const Event<A...>& event, Obj* object, void (Obj::*method)(M...)) {
        Add(Lookup::Of(event), MakeCallback<A...>(object, method));
    }
    /// Removes the first equal callback registered under `event`.
    template <class Obj, class... A, class... M>
    requires(MethodArgs<M...>::template Match<A...>) static void UnregisterEvent(
        const Event<A...>& event, Obj* object, void (Obj::*method)(M...)) {
        Remove(Lookup::Of(event), Identity(object, method));
    }
    /// `(object->*method)(payload...)` for `event`'s payload, made once: a listener
    /// that comes and goes with its object (a pooled one) reuses it.
    template <class Obj, class... A, class... M>
    requires(MethodArgs<M...>::template Match<A...>) static Prepared
        Prepare(const Event<A...>&, Obj* object, void (Obj::*method)(M...)) {
        return std::make_shared<Callback>(MakeCallback<A...>(object, method));
    }
    /// Registers a prepared callback under `event` (the event it was prepared for).
    template <class... A>
    static void RegisterEvent(const Event<A...>& event, const Prepared& callback) {
        AddPrepared(Lookup::Of(event), callback);
    }
    template <class... A>
    static void UnregisterEvent(const Event<A...>& event, const Prepared& callback) {
        Remove(Lookup::Of(event), callback->id);
    }
    /// Raises `event` with its payload values; nothing happens if nobody listens.
    template <class... A, class... V>
    requires(sizeof...(A) == sizeof...(V) &&
             (PayloadFor<V, A> && ...)) static void ExecuteEvent(const Event<A...>& event,
                                                                 V&&... values) {
        RaiseWith<A...>(Lookup::Of(event), std::forward<V>(values)...);
    }
    /// How many callbacks `event` holds (diagnostics and tests).
    template <class... A>
    static size_t CountListeners(const Event<A...>& event) {
        return Count(Lookup::Of(event));
    }
    /// Callbacks held under every event, dead ones not yet dropped included (diagnostics).
    static size_t CountAllListeners();
    /// Event keys ever listened to or raised with a listener (diagnostics).
    static size_t CountEvents() { return Lists().size(); }

private:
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
    // The name in two parts (a family's prefix and id) so a lookup builds no string.
    struct Lookup {
        std::string_view head;
        std::string_view tail;
        std::type_index payload;
        template <class... A>
        static Lookup Of(const Event<A...>& event) {
            return {event.Head(), event.Tail(), std::type_index(typeid(std::tuple<A...>))};
        }
    };
    struct StoredKey {
        std::string name;
        std::type_index payload;
    };
    struct KeyLess {
        using is_transparent = void;
        bool operator()(const StoredKey& a, const StoredKey& b) const;
        bool operator()(const StoredKey& a, const Lookup& b) const;
        bool operator()(const Lookup& a, const StoredKey& b) const;
    };

    template <class Obj, class Method>
    static CallbackId Identity(Obj* object, Method method) {
        static_assert(sizeof(Method) <= sizeof(CallbackId::method));
        CallbackId id;
        id.object = object;
        std::memcpy(id.method, &method, sizeof(Method));
        return id;
    }

    template <class... A, class Obj, class... M>
    static Callback MakeCallback(Obj* object, void (Obj::*method)(M...)) {
        Callback cb;
        cb.id = Identity(object, method);
        if constexpr (std::is_base_of_v<dusk::Object, Obj>) cb.life = object->Life();
        cb.invoke = [object, method](const void* values) {
            const auto& t = *static_cast<const std::tuple<const A&...>*>(values);
            std::apply([&](const auto&... a) { (object->*method)(a...); }, t);
        };
        return cb;
    }

    // Conversions of the raised values happen at this call, so their temporaries
    // outlive the raise that reads them by reference.
    template <class... A>
    static void RaiseWith(const Lookup& key, const A&... values) {
        const std::tuple<const A&...> refs(values...);
        Raise(key, &refs);
    }

    using List = std::vector<std::shared_ptr<Callback>>;
    using Table = std::map<StoredKey, List, KeyLess>;
    static Table& Lists();
    static std::deque<List>& Snapshots();
    static void Add(const Lookup& key, Callback cb);
    static void AddPrepared(const Lookup& key, const Prepared& cb);
    /// The list to add `id` to under `key`, or nullptr when it is already there.
    static List* ListToAdd(const Lookup& key, const CallbackId& id);
    static void Remove(const Lookup& key, const CallbackId& id);
    static void Raise(const Lookup& key, const void* values);
    static size_t Count(const Lookup& key);
};

}  // namespace dusk::game
