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

bool IsPlainId(const std::string& id) {
    return !id.empty() && id.find('/') == std::string::npos && id.find('\\') == std::string::npos &&
           id != "." && id != "..";
}

}  // namespace

ClipLibrary::ClipLibrary(std::string folder) : _folder(std::move(folder)) {}

AudioClipPtr ClipLibrary::Render(const nlohmann::json& definition, const std::string& name,
                                 std::string& error) {
    std::string warning;
    AudioClipPtr clip;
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

AudioClipPtr ClipLibrary::Get(const std::string& id) {
    if (auto it = _clips.find(id); it != _clips.end()) return it->second;
    AudioClipPtr clip;
    if (!IsPlainId(id)) {
        Log::Warning("Audio", "no sound \"{}\": not a plain id", id);
    } else if (_folder.empty()) {
        Log::Warning("Audio", "no sound \"{}\"", id);
    } else {
        std::string path = _folder + "/" + id + ".json";
        std::ifstream in(path);
        if (!in) {
            Log::Warning("Audio", "no sound \"{}\" ({} not found)", id, path);
        } else {
            std::stringstream text;
            text << in.rdbuf();
            auto definition = nlohmann::json::parse(text.str(), nullptr, false);
            std::string error;
            if (definition.is_discarded())
                error = "not valid JSON";
            else
                clip = Render(definition, id, error);
            if (!clip) Log::Warning("Audio", "sound \"{}\" not made: {}", id, error);
        }
    }
    _clips[id] = clip;
    return clip;
}

void ClipLibrary::Add(const std::string& id, AudioClipPtr clip) {
    _clips[id] = std::move(clip);
}

std::vector<std::string> ClipLibrary::DefinitionIds() const {
    std::vector<std::string> ids;
    std::error_code ec;
    if (_folder.empty()) return ids;
    for (const auto& entry : std::filesystem::directory_iterator(_folder, ec))
        if (entry.path().extension() == ".json") ids.push_back(entry.path().stem().string());
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace dusk
