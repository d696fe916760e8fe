/*
 * Reads clips from JSON and evaluates them at a moment. FromJson checks the length first, then
 * sends each numeric track through a table to ReadCurve, while picture keys and events are read in
 * place. Sample and AnimatedMask work on the filled fields and treat an empty track as a property
 * the clip leaves alone. Sampling searches the keys by time, so it relies on the ascending order
 * that loading enforces.
 */
#include "engine/animation/AnimationClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/animation/AnimationName.h"

namespace dusk {
namespace {

// Ties a track's JSON name to the clip member it fills, so one reader serves every numeric track.
// The value counts leave out the key's leading time.
struct TrackFormat {
    const char* key;
    AnimationCurve AnimationClip::*curve;
    size_t minValues;
    size_t maxValues;
};

constexpr TrackFormat kTracks[] = {
    {"offset", &AnimationClip::offset, 2, 2}, {"rotation", &AnimationClip::rotation, 1, 1},
    {"scale", &AnimationClip::scale, 1, 2},   {"tint", &AnimationClip::tint, 3, 4},
    {"alpha", &AnimationClip::alpha, 1, 1},
};

// Appends the keys of one track to `curve`. On a fault it returns false with the keys before the
// bad one already added; `error` names the track, and the caller puts the clip's name in front.
bool ReadCurve(const nlohmann::json& keys, const TrackFormat& format, float length,
               AnimationCurve& curve, std::string& error) {
    if (!keys.is_array() || keys.empty()) {
        error = fmt::format("track '{}' must be a list of keys [time, value...]", format.key);
        return false;
    }
    float last = 0.0f;
    for (const nlohmann::json& key : keys) {
        size_t n = key.is_array() ? key.size() : 0;
        bool numbers = n > 0 && std::all_of(key.begin(), key.end(),
                                            [](const nlohmann::json& v) { return v.is_number(); });
        // `n` includes the time, so the tint key [0, 1, 0.5, 0] has n = 4 and three values. A key
        // that is no list, or is empty, fails on `numbers` first, so n - 1 is never taken from 0.
        if (!numbers || n - 1 < format.minValues || n - 1 > format.maxValues) {
            error = fmt::format("track '{}': key {} must be [time, {} to {} numbers]", format.key,
                                key.dump(), format.minValues, format.maxValues);
            return false;
        }
        float t = key[0].get<float>();
        // `last` starts at 0, which also refuses negative times. Equal times pass: two keys at 0.5
        // make the value jump there.
        if (t < last || t > length) {
            error = fmt::format("track '{}': key time {} is out of order or beyond the length {}",
                                format.key, t, length);
            return false;
        }
        last = t;
        // Values the key leaves out stay 1, so a tint of three numbers is opaque.
        float v[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (size_t i = 1; i < n; ++i) v[i - 1] = key[i].get<float>();
        if (format.curve == &AnimationClip::scale && n == 2) v[1] = v[0];  // one number: uniform
        curve.AddKey(t, v);
    }
    return true;
}

}  // namespace

// Sets a bit for each track that has at least one key, even if its values never differ from the
// rest pose.
uint32_t AnimationClip::AnimatedMask() const {
    uint32_t mask = 0;
    if (!offset.IsEmpty()) mask |= kAnimatesOffset;
    if (!rotation.IsEmpty()) mask |= kAnimatesRotation;
    if (!scale.IsEmpty()) mask |= kAnimatesScale;
    if (!tint.IsEmpty()) mask |= kAnimatesTint;
    if (!alpha.IsEmpty()) mask |= kAnimatesAlpha;
    if (!sprites.empty()) mask |= kAnimatesSprite;
    return mask;
}

AnimationPose AnimationClip::Sample(float time) const {
    // Looping is not handled here: in a clip of 2 s, a time of 2.5 gives the pose at 2 s, so
    // wrapping is up to the caller.
    time = std::clamp(time, 0.0f, length);
    AnimationPose pose;
    // Left uninitialised because a curve writes as many values as it has components, and each
    // block below reads only those. An empty curve would write nothing, hence the checks.
    float v[4];
    if (!offset.IsEmpty()) {
        offset.Sample(time, v);
        pose.offset = {v[0], v[1]};
    }
    if (!rotation.IsEmpty()) {
        rotation.Sample(time, v);
        pose.rotation = v[0];
    }
    if (!scale.IsEmpty()) {
        scale.Sample(time, v);
        pose.scale = {v[0], v[1]};
    }
    if (!tint.IsEmpty()) {
        tint.Sample(time, v);
        pose.tint = {v[0], v[1], v[2], v[3]};
    }
    if (!alpha.IsEmpty()) {
        alpha.Sample(time, v);
        pose.alpha = v[0];
    }
    if (!sprites.empty()) {
        // Pictures switch, they do not blend: the last key at or before `time`.
        auto it = std::upper_bound(sprites.begin(), sprites.end(), time,
                                   [](float t, const auto& key) { return t < key.first; });
        // With keys at 0.2 and 0.5, times 0.1 and 0.3 both show the first picture and 0.5 shows
        // the second. The pointer refers to a string inside this clip, so the pose must not
        // outlive the clip or a change to its list.
        pose.sprite = it == sprites.begin() ? &sprites.front().second : &std::prev(it)->second;
    }
    return pose;
}

bool AnimationClip::FromJson(const nlohmann::json& j, std::string clipName, AnimationClip& out,
                             std::string& error) {
    // Starts from defaults, so nothing of an earlier clip in `out` survives. After a failure `out`
    // holds whatever was read before the fault and is not a usable clip.
    out = AnimationClip{};
    out.name = std::move(clipName);
    auto fail = [&](std::string message) {
        error = fmt::format("clip '{}': {}", out.name, message);
        return false;
    };
    if (!j.is_object()) return fail("must be an object");
    // Unknown keys are an error, so a misspelt "lenght" is reported instead of being ignored.
    // "comment" is accepted and not read.
    for (const auto& [key, value] : j.items())
        if (key != "length" && key != "loop" && key != "tracks" && key != "events" &&
            key != "comment")
            return fail(fmt::format("unknown key '{}'", key));
    // Read before tracks and events because their times are checked against it.
    if (!j.contains("length") || !j["length"].is_number() || j["length"].get<float>() <= 0.0f)
        return fail("needs a 'length' in seconds greater than 0");
    out.length = j["length"].get<float>();
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) return fail("'loop' must be true or false");
        out.loop = j["loop"].get<bool>();
    }
    if (j.contains("tracks")) {
        const nlohmann::json& tracks = j["tracks"];
        if (!tracks.is_object()) return fail("'tracks' must be an object");
        for (const auto& [key, keys] : tracks.items()) {
            // Picture keys hold a string instead of numbers, so they bypass the table and
            // ReadCurve but follow the same rule for times.
            if (key == "sprite") {
                if (!keys.is_array() || keys.empty()) return fail("track 'sprite' must be a list");
                float last = 0.0f;
                for (const nlohmann::json& k : keys) {
                    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_string())
                        return fail(fmt::format(
                            "track 'sprite': key {} must be [time, \"picture\"]", k.dump()));
                    float t = k[0].get<float>();
                    if (t < last || t > out.length)
                        return fail(
                            fmt::format("track 'sprite': key time {} is out of order or "
                                        "beyond the length {}",
                                        t, out.length));
                    last = t;
                    out.sprites.emplace_back(t, k[1].get<std::string>());
                }
                continue;
            }
            const TrackFormat* format = nullptr;
            for (const TrackFormat& s : kTracks)
                if (key == s.key) format = &s;
            if (!format) return fail(fmt::format("unknown track '{}'", key));
            std::string trackError;
            // The row's member pointer picks the curve of `out` to fill; each curve already has
            // its component count from the class.
            if (!ReadCurve(keys, *format, out.length, out.*(format->curve), trackError))
                return fail(trackError);
        }
    }
    if (j.contains("events")) {
        const nlohmann::json& events = j["events"];
        if (!events.is_array()) return fail("'events' must be a list");
        for (const nlohmann::json& e : events) {
            if (!e.is_object() || !e.contains("time") || !e["time"].is_number() ||
                !e.contains("function") || !e["function"].is_string())
                return fail(fmt::format("event {} needs a 'time' and a 'function'", e.dump()));
            AnimationEvent ev;
            ev.time = e["time"].get<float>();
            ev.function = e["function"].get<std::string>();
            ev.functionHash = AnimationNameHash(ev.function);
            // Both ends are allowed: an event may sit at 0 or exactly at the length.
            if (ev.time < 0.0f || ev.time > out.length)
                return fail(fmt::format("event '{}' at {} s lies outside the clip's {} s",
                                        ev.function, ev.time, out.length));
            // An argument of the wrong type matches none of the typed branches and ends as a bad
            // key: "int": 1.5 is refused, while "float": 2 is accepted.
            for (const auto& [key, value] : e.items()) {
                if (key == "int" && value.is_number_integer())
                    ev.intParameter = value.get<int>();
                else if (key == "float" && value.is_number())
                    ev.floatParameter = value.get<float>();
                else if (key == "string" && value.is_string())
                    ev.stringParameter = value.get<std::string>();
                else if (key != "time" && key != "function")
                    return fail(fmt::format("event '{}': bad key '{}'", ev.function, key));
            }
            out.events.push_back(std::move(ev));
        }
        // Events may be listed in any order, unlike track keys. The stable sort keeps the listed
        // order for events at the same time.
        std::stable_sort(
            out.events.begin(), out.events.end(),
            [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return true;
}

}  // namespace dusk
