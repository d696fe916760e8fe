#include "game/Extensions/EventBroker.h"

#include <algorithm>
#include <deque>
#include <exception>

#include "engine/core/Log.h"

namespace dusk::game {

namespace {

bool IsDead(const auto& callback) {
    return callback->life && !callback->life->alive;
}

// `name` against `head` + `tail`, as std::string::compare would order them.
int CompareToParts(std::string_view name, std::string_view head, std::string_view tail) {
    const std::string_view first = name.substr(0, std::min(name.size(), head.size()));
    if (int c = first.compare(head.substr(0, first.size())); c != 0) return c;
    if (name.size() < head.size()) return -1;
    return name.substr(head.size()).compare(tail);
}

size_t raiseDepth = 0;

}  // namespace

bool EventBroker::KeyLess::operator()(const StoredKey& a, const StoredKey& b) const {
    if (int c = a.name.compare(b.name); c != 0) return c < 0;
    return a.payload < b.payload;
}
bool EventBroker::KeyLess::operator()(const StoredKey& a, const Lookup& b) const {
    if (int c = CompareToParts(a.name, b.head, b.tail); c != 0) return c < 0;
    return a.payload < b.payload;
}
bool EventBroker::KeyLess::operator()(const Lookup& a, const StoredKey& b) const {
    if (int c = CompareToParts(b.name, a.head, a.tail); c != 0) return c > 0;
    return a.payload < b.payload;
}

// One snapshot buffer per raise depth, kept with its capacity: a warm raise
// copies into memory it already has. A deque, so a nested raise that adds a
// level never moves the buffers of the raises below it.
std::deque<EventBroker::List>& EventBroker::Snapshots() {
    static std::deque<List> buffers;
    return buffers;
}

EventBroker::Table& EventBroker::Lists() {
    static Table table;  // created at first use and never cleared
    return table;
}

void EventBroker::Add(const Lookup& key, Callback cb) {
    if (List* list = ListToAdd(key, cb.id))
        list->push_back(std::make_shared<Callback>(std::move(cb)));
}

void EventBroker::AddPrepared(const Lookup& key, const Prepared& cb) {
    if (List* list = ListToAdd(key, cb->id)) list->push_back(cb);
}

EventBroker::List* EventBroker::ListToAdd(const Lookup& key, const CallbackId& id) {
    auto& lists = Lists();
    auto it = lists.find(key);
    if (it == lists.end())
        it = lists
                 .emplace(StoredKey{std::string(key.head) + std::string(key.tail), key.payload},
                          List{})
                 .first;
    auto& list = it->second;
    // A destroyed listener that never unregistered is not "the same callback" as a new
    // object that now lives at its address: its entry goes, so the newcomer is added.
    std::erase_if(list, [](const auto& c) { return IsDead(c); });
    for (const auto& existing : list)
        if (existing->id == id) return nullptr;
    return &list;
}

void EventBroker::Remove(const Lookup& key, const CallbackId& id) {
    auto& lists = Lists();
    auto it = lists.find(key);
    if (it == lists.end()) return;
    auto& list = it->second;
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c->id == id; });
    if (found != list.end()) list.erase(found);
}

void EventBroker::Raise(const Lookup& key, const void* values) {
    auto& lists = Lists();
    auto it = lists.find(key);
    if (it == lists.end() || it->second.empty()) return;
    auto& buffers = Snapshots();
    if (raiseDepth == buffers.size()) buffers.emplace_back();
    auto& snapshot = buffers[raiseDepth];
    snapshot.assign(it->second.begin(), it->second.end());
    ++raiseDepth;
    struct Release {
        List& snapshot;
        ~Release() {
            snapshot.clear();
            --raiseDepth;
        }
    } release{snapshot};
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
            Log::Error("EventBroker", "a listener of \"{}{}\" failed: {}", key.head, key.tail,
                       e.what());
            return;
        } catch (...) {
            Log::Error("EventBroker", "a listener of \"{}{}\" failed", key.head, key.tail);
            return;
        }
    }
}

size_t EventBroker::Count(const Lookup& key) {
    auto& lists = Lists();
    auto it = lists.find(key);
    return it == lists.end() ? 0 : it->second.size();
}

size_t EventBroker::CountAllListeners() {
    size_t total = 0;
    for (const auto& [key, list] : Lists()) total += list.size();
    return total;
}

}  // namespace dusk::game
