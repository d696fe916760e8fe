#include "game/Extensions/EventBroker.h"

#include <algorithm>
#include <exception>
#include <map>

#include "engine/core/Log.h"

namespace dusk::game {

EventBroker::Table& EventBroker::Lists() {
    static Table table;  // created at first use and never cleared
    return table;
}

namespace {

bool IsDead(const auto& callback) {
    return callback->life && !callback->life->alive;
}

}  // namespace

void EventBroker::Add(const EventKey& key, Callback cb) {
    auto& list = Lists()[{key.name, key.payload}];
    // A destroyed listener that never unregistered is not "the same callback" as a new
    // object that now lives at its address: its entry goes, so the newcomer is added.
    std::erase_if(list, [](const auto& c) { return IsDead(c); });
    for (const auto& existing : list)
        if (existing->id == cb.id) return;
    list.push_back(std::make_shared<Callback>(std::move(cb)));
}

void EventBroker::Remove(const EventKey& key, const CallbackId& id) {
    auto& lists = Lists();
    auto it = lists.find({key.name, key.payload});
    if (it == lists.end()) return;
    auto& list = it->second;
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c->id == id; });
    if (found != list.end()) list.erase(found);
}

void EventBroker::Raise(const EventKey& key, const void* values) {
    auto& lists = Lists();
    auto it = lists.find({key.name, key.payload});
    if (it == lists.end() || it->second.empty()) return;
    // Over a copy: callbacks may change the list of this very key.
    std::vector<std::shared_ptr<Callback>> snapshot = it->second;
    for (const auto& cb : snapshot) {
        if (IsDead(cb)) {
            // A destroyed listener that never unregistered: drop that very entry (by
            // identity, not by id: a live newcomer may share the dead one's address).
            std::erase(it->second, cb);  // map nodes stay put while others are added
            continue;
        }
        try {
            cb->invoke(values);
        } catch (const std::exception& e) {
            Log::Error("EventBroker", "a listener of \"{}\" failed: {}", key.name, e.what());
            return;
        } catch (...) {
            Log::Error("EventBroker", "a listener of \"{}\" failed", key.name);
            return;
        }
    }
}

size_t EventBroker::Count(const EventKey& key) {
    auto& lists = Lists();
    auto it = lists.find({key.name, key.payload});
    return it == lists.end() ? 0 : it->second.size();
}

}  // namespace dusk::game
