/*
 * Turns sound definitions into clips on demand and caches them by id, with an optional worker
 * thread filling the same cache ahead of time. Get and Variants go through Entry, which looks in
 * the map and otherwise calls Load; Load reads the JSON, expands its variants and renders each
 * one. The mutex covers only the map, so file reading and rendering run unlocked on either thread.
 * Failures are cached as empty lists, so they are not tried again.
 */
#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/MusicSynth.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"

namespace dusk {
namespace {

// Load builds a file path from the id, so separators and dot names are refused to keep it to files
// directly in the folder.
bool IsPlainId(const std::string& id) {
    return !id.empty() && id.find('/') == std::string::npos && id.find('\\') == std::string::npos &&
           id != "." && id != "..";
}

}  // namespace

ClipLibrary::ClipLibrary(std::string folder) : _folder(std::move(folder)) {}

// The worker uses this object's map and mutex, so it must end before they are destroyed. It sees
// the stop request only between two ids.
ClipLibrary::~ClipLibrary() {
    if (_preload.joinable()) {
        _preload.request_stop();
        _preload.join();
    }
}

void ClipLibrary::Preload() {
    if (_preload.joinable() || _folder.empty()) return;
    // Set before the thread starts, so IsPending is already right when Preload returns. The id
    // list is also read here, on the calling thread.
    _preloading = true;
    _preload = std::jthread([this, ids = DefinitionIds()](std::stop_token stop) {
        for (const std::string& id : ids) {
            if (stop.stop_requested()) break;
            Entry(id);
        }
        _preloading = false;
    });
}

bool ClipLibrary::IsPending(const std::string& id) {
    if (!_preloading) return false;
    // "step#2" is looked up as "step", since variants share one entry; without a '#', substr keeps
    // the whole id.
    const std::string base = id.substr(0, id.rfind('#'));
    std::lock_guard lock(_mutex);
    return !_clips.contains(base);
}

void ClipLibrary::WaitForPreload() {
    if (_preload.joinable()) _preload.join();
}

const std::vector<AudioClipPtr>& ClipLibrary::Entry(const std::string& id) {
    {
        std::lock_guard lock(_mutex);
        if (auto it = _clips.find(id); it != _clips.end()) return it->second;
    }
    // Made outside the lock, so the game thread never waits for the worker's clip;
    // when both make the same one, the first to finish is kept and shared.
    auto clips = Load(id);
    std::lock_guard lock(_mutex);
    // emplace keeps an entry that appeared meanwhile, whether from the other thread or from Add.
    // Map nodes do not move on insertion, so the reference outlives the lock.
    return _clips.emplace(id, std::move(clips)).first->second;
}

AudioClipPtr ClipLibrary::Render(const nlohmann::json& definition, const std::string& name,
                                 std::string& error) {
    std::string warning;
    AudioClipPtr clip;
    // A key of the wrong type, such as a number for "type", makes the JSON library throw; that
    // becomes an error text here, so one bad definition does not end the preload.
    try {
        std::string type = definition.is_object() ? definition.value("type", std::string("sfx"))
                                                  : std::string("sfx");
        if (type == "music")
            clip = MusicSynth::Render(definition, name, error, warning);
        else if (type == "sfx")
            clip = SoundSynth::Render(definition, name, error, warning);
        else
            error = "unknown \"type\" \"" + type + "\"";
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        clip = nullptr;
    }
    if (clip && !warning.empty()) Log::Warning("Audio", "sound \"{}\": {}", name, warning);
    return clip;
}

std::vector<nlohmann::json> ClipLibrary::ExpandVariants(const nlohmann::json& definition) {
    // For a non-object, end() stands for "no variants", and the definition comes back as its only
    // element.
    auto variants = definition.is_object() ? definition.find("variants") : definition.end();
    if (variants == definition.end() || !variants->is_array() || variants->empty())
        return {definition};
    nlohmann::json base = definition;
    base.erase("variants");
    std::vector<nlohmann::json> out;
    for (const auto& patch : *variants) {
        nlohmann::json one = base;
        // In a merge patch null removes a key: {"a":1,"b":2} patched with {"b":3} gives
        // {"a":1,"b":3}, and with {"a":null} gives {"b":2}. A patch that is not an object leaves a
        // plain copy of the base.
        if (patch.is_object()) one.merge_patch(patch);
        out.push_back(std::move(one));
    }
    return out;
}

std::vector<AudioClipPtr> ClipLibrary::Load(const std::string& id) const {
    std::vector<AudioClipPtr> clips;
    if (!IsPlainId(id)) {
        Log::Warning("Audio", "no sound \"{}\": not a plain id", id);
        return clips;
    }
    if (_folder.empty()) {
        Log::Warning("Audio", "no sound \"{}\"", id);
        return clips;
    }
    std::string path = _folder + "/" + id + ".json";
    std::ifstream in(path);
    if (!in) {
        Log::Warning("Audio", "no sound \"{}\" ({} not found)", id, path);
        return clips;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a syntax error yields a discarded value, tested next.
    auto definition = nlohmann::json::parse(text.str(), nullptr, false);
    if (definition.is_discarded()) {
        Log::Warning("Audio", "sound \"{}\" not made: not valid JSON", id);
        return clips;
    }
    auto variants = ExpandVariants(definition);
    for (size_t i = 0; i < variants.size(); ++i) {
        // Numbers follow the position in the definition, so when the second of three fails, "#1"
        // and "#3" keep their names.
        std::string name = variants.size() > 1 ? id + "#" + std::to_string(i + 1) : id;
        std::string error;
        AudioClipPtr clip = Render(variants[i], name, error);
        // A broken variant drops out; the others of the group still play.
        if (clip)
            clips.push_back(std::move(clip));
        else
            Log::Warning("Audio", "sound \"{}\" not made: {}", name, error);
    }
    return clips;
}

const std::vector<AudioClipPtr>& ClipLibrary::Variants(const std::string& id) {
    return Entry(id);
}

AudioClipPtr ClipLibrary::Get(const std::string& id) {
    size_t hash = id.rfind('#');
    if (hash == std::string::npos) {
        const auto& clips = Variants(id);
        return clips.empty() ? nullptr : clips.front();
    }
    // The whole group is loaded under its base id, then searched by name rather than by index,
    // because failed variants leave gaps.
    const auto& clips = Variants(id.substr(0, hash));
    for (const AudioClipPtr& clip : clips)
        if (clip->Name() == id) return clip;
    // A plain definition is its own first and only variant.
    if (clips.size() == 1 && id.compare(hash, std::string::npos, "#1") == 0) return clips.front();
    return nullptr;
}

void ClipLibrary::Add(const std::string& id, AudioClipPtr clip) {
    std::vector<AudioClipPtr> one;
    if (clip) one.push_back(std::move(clip));
    std::lock_guard lock(_mutex);
    // A null clip stores an empty list, so the id reads as missing and its definition is not
    // loaded.
    _clips[id] = std::move(one);
}

std::vector<std::string> ClipLibrary::DefinitionIds() const {
    std::vector<std::string> ids;
    std::error_code ec;
    if (_folder.empty()) return ids;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(_folder, ec))
        if (entry.path().extension() == ".json") ids.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting makes the preload order repeatable.
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace dusk
