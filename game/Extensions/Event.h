#pragma once
// A typed event name: the payload types are part of the type, so a raise or a
// listen with a payload the event does not carry does not compile. A catalogue
// entry is a constant (`Events::WaveEnd`); a family ("Upgrade." + id) makes its
// members from a prefix and an id without building a string.
#include <string>
#include <string_view>

namespace dusk::game {

template <class... Args>
class Event {
public:
    /// An event named `name`; the text must outlive the Event (a literal, or an owner's string).
    constexpr explicit Event(std::string_view name) : _head(name) {}
    /// A family member named `prefix` + `id`; both texts must outlive the Event.
    constexpr Event(std::string_view prefix, std::string_view id) : _head(prefix), _tail(id) {}

    /// The full name, built (diagnostics, owned copies).
    std::string Name() const { return std::string(_head) + std::string(_tail); }
    /// The name in two parts; the full name is their concatenation.
    constexpr std::string_view Head() const { return _head; }
    constexpr std::string_view Tail() const { return _tail; }

private:
    std::string_view _head;
    std::string_view _tail;
};

/// A family of events named prefix + id, all with the same payload types.
template <class... Args>
class EventFamily {
public:
    constexpr explicit EventFamily(std::string_view prefix) : _prefix(prefix) {}
    /// The member for `id`; `id` must outlive the returned Event.
    constexpr Event<Args...> operator()(std::string_view id) const { return {_prefix, id}; }

private:
    std::string_view _prefix;
};

}  // namespace dusk::game
