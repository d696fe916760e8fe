/*
 * Turns an animator controller's JSON document into an immutable, shared AnimatorController, or
 * into an error report and nullptr. LoadFile reads the text, Parse turns it into JSON, and
 * FromJson runs a ControllerParser that fills the new controller in place. A document with 'base'
 * loads another controller first, through the loader callback, copies it and swaps clips. Names
 * are resolved while parsing: states, clips, parameters and transitions refer to each other by
 * index into the controller's vectors, so those vectors must keep their order afterwards. The
 * sections are therefore read in dependency order, not in the order of the document.
 */
#include "engine/animation/AnimatorController.h"

#include <fmt/format.h>

#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/animation/AnimationName.h"
#include "engine/core/JsonAsset.h"
#include "engine/core/Log.h"

namespace dusk {
namespace {

// Returns the first key of the object that is not in the allowed list, or an empty text when there
// is none. Callers turn a hit into an error, so a misspelt optional key such as "sped" for "speed"
// stops the load instead of being silently ignored.
std::string UnknownKey(const nlohmann::json& object, std::initializer_list<const char*> allowed) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) return key;
    }
    return {};
}

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Float:
            return "Float";
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    // Reached only by a value outside the enumerators; each case above returns.
    return "?";
}

}  // namespace

/// Fills a controller from a document; stops at the first fault, which `error` describes.
class ControllerParser {
public:
    // Both arguments are kept as references, so the controller and the loader must outlive the
    // parser. The loader may be an empty function; ParseOverride checks for that.
    ControllerParser(AnimatorController& c, const AnimatorController::BaseLoader& loadBase)
        : _c(c), _loadBase(loadBase) {}

    // Returns true only when the whole document was accepted. On false the controller may be half
    // filled and must be thrown away, as FromJson does.
    bool Parse(const nlohmann::json& doc) {
        if (!doc.is_object()) return Fail("the document is not a JSON object");
        if (doc.contains("name")) {
            if (!doc["name"].is_string()) return Fail("'name' must be a text");
            _c._name = doc["name"].get<std::string>();
        }
        // Branches before the key check because an override allows a different set of keys:
        // 'states' beside 'base' is an error.
        if (doc.contains("base")) return ParseOverride(doc);
        if (std::string k = UnknownKey(doc, {"name", "comment", "parameters", "states",
                                             "defaultState", "transitions", "clips"});
            !k.empty())
            return Fail(fmt::format("unknown key '{}'", k));
        // Clips and parameters come before the states and transitions that name them. ParseStates
        // looks clips up by name and ParseCondition looks parameters up by hash, so a later
        // position here would make valid names unknown.
        if (doc.contains("clips") && !ParseClips(doc["clips"], false)) return false;
        if (doc.contains("parameters") && !ParseParameters(doc["parameters"])) return false;
        // ParseStates returns false without a message for a missing list's equivalents, a non-list
        // or an empty list, and this text then describes them. A more precise message already set
        // by ParseStates is kept, since Fail ignores later ones.
        if (!doc.contains("states") || !ParseStates(doc["states"]))
            return Fail("needs a list 'states'");
        if (doc.contains("defaultState")) {
            const nlohmann::json& d = doc["defaultState"];
            // A value that is not a text becomes -1 too, so it gives the same error as an unknown
            // name.
            int s = d.is_string() ? FindState(d.get<std::string>()) : -1;
            if (s < 0) return Fail(fmt::format("'defaultState' {} names no state", d.dump()));
            _c._defaultState = s;
        }
        if (doc.contains("transitions") && !ParseTransitions(doc["transitions"])) return false;
        Finish();
        return true;
    }

    std::string error;

private:
    // Keeps the first message and drops later ones, so the innermost fault survives while callers
    // fail in turn on the way out. It always returns false, which lets callers write 'return
    // Fail(...)'.
    bool Fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }

    // Computes the values derived from the finished lists, so it must run after clips, states and
    // transitions are final. The mask is the union over all clips, including ones no state plays:
    // masks 1 and 4 give 5.
    void Finish() {
        _c._animatedMask = 0;
        for (const AnimationClip& clip : _c._clips) _c._animatedMask |= clip.AnimatedMask();
        bool anyExit = false;
        // An any-state transition can leave from every state, so a single one with an exit time
        // sets hasExitTimes on all states. Otherwise a state has the flag only if one of its own
        // transitions does.
        for (int t : _c._anyTransitions) anyExit = anyExit || _c._transitions[t].hasExitTime;
        for (AnimatorState& state : _c._states) {
            state.hasExitTimes = anyExit;
            for (int t : state.transitions)
                state.hasExitTimes = state.hasExitTimes || _c._transitions[t].hasExitTime;
        }
    }

    bool ParseOverride(const nlohmann::json& doc) {
        if (std::string k = UnknownKey(doc, {"name", "comment", "base", "clips"}); !k.empty())
            return Fail(
                fmt::format("an override has only 'name', 'base' and 'clips', not '{}'", k));
        if (!doc["base"].is_string()) return Fail("'base' must name a controller file");
        // Null stands both for no loader and for a base that failed to load; the next check treats
        // them alike.
        std::shared_ptr<const AnimatorController> base =
            _loadBase ? _loadBase(doc["base"].get<std::string>()) : nullptr;
        if (!base)
            return Fail(fmt::format("base controller {} cannot be used", doc["base"].dump()));
        // The name must be saved first, because the assignment below overwrites the whole
        // controller, name included. The base itself is shared and const, so it is copied and
        // stays unchanged.
        std::string name = _c._name.empty() ? base->_name : _c._name;
        _c = *base;
        _c._name = std::move(name);
        if (doc.contains("clips") && !ParseClips(doc["clips"], true)) return false;
        // Replaced clips may animate different things than the base's, so the copied mask has to
        // be computed again.
        Finish();
        return true;
    }

    // With replacing false, clips are appended to the list. With replacing true, each name must
    // already exist in the copied base, so an override can't add clips.
    bool ParseClips(const nlohmann::json& clips, bool replacing) {
        if (!clips.is_object()) return Fail("'clips' must be an object of named clips");
        for (const auto& [name, value] : clips.items()) {
            AnimationClip clip;
            std::string clipError;
            if (!AnimationClip::FromJson(value, name, clip, clipError)) return Fail(clipError);
            int existing = _c.FindClip(name);
            if (replacing) {
                if (existing < 0)
                    return Fail(fmt::format("the base has no clip '{}' to replace", name));
                // The new clip takes the old one's slot. States hold clip indices, so the copied
                // states play the replacement without being touched.
                _c._clips[existing] = std::move(clip);
            } else {
                _c._clips.push_back(std::move(clip));
            }
        }
        return true;
    }

    bool ParseParameters(const nlohmann::json& list) {
        if (!list.is_array()) return Fail("'parameters' must be a list");
        for (const nlohmann::json& p : list) {
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string() ||
                !p.contains("type") || !p["type"].is_string())
                return Fail(fmt::format("parameter {} needs a text 'name' and 'type'", p.dump()));
            if (std::string k = UnknownKey(p, {"name", "type", "default"}); !k.empty())
                return Fail(fmt::format("parameter {}: unknown key '{}'", p["name"].dump(), k));
            AnimatorParameter param;
            param.name = p["name"].get<std::string>();
            param.hash = AnimationNameHash(param.name);
            // The test is on the hash, so two different names that hash alike are refused as well.
            // Each hash therefore stands for one parameter at most, which lookups by hash rely on.
            if (_c.FindParameter(param.hash) >= 0)
                return Fail(fmt::format("parameter '{}' is declared twice", param.name));
            const std::string& type = p["type"].get_ref<const std::string&>();
            // Null when the key is absent; each type below then falls back to false, 0.0 or 0.
            const nlohmann::json* def = p.contains("default") ? &p["default"] : nullptr;
            if (type == "Bool") {
                param.type = AnimatorParameterType::Bool;
                if (def && !def->is_boolean())
                    return Fail(param.name + ": a Bool default is true or false");
                param.defaultBool = def && def->get<bool>();
            } else if (type == "Float") {
                param.type = AnimatorParameterType::Float;
                // Whole numbers pass here, so 2 is a valid Float default, while the Int branch
                // refuses 2.0 because it is stored as a floating-point value.
                if (def && !def->is_number())
                    return Fail(param.name + ": a Float default is a number");
                param.defaultFloat = def ? def->get<float>() : 0.0f;
            } else if (type == "Int") {
                param.type = AnimatorParameterType::Int;
                if (def && !def->is_number_integer())
                    return Fail(param.name + ": an Int default is a whole number");
                param.defaultInt = def ? def->get<int>() : 0;
            } else if (type == "Trigger") {
                param.type = AnimatorParameterType::Trigger;
                if (def) return Fail(param.name + ": a Trigger has no default");
            } else {
                return Fail(
                    fmt::format("parameter '{}' has unknown type '{}' (Bool, Float, Int, "
                                "Trigger)",
                                param.name, type));
            }
            _c._parameters.push_back(std::move(param));
        }
        return true;
    }

    int FindState(const std::string& name) const { return _c.FindState(AnimationNameHash(name)); }

    // States must be complete before any transition is read, since transitions store state indices
    // and are also listed in their source state.
    bool ParseStates(const nlohmann::json& list) {
        if (!list.is_array() || list.empty()) return false;
        for (const nlohmann::json& s : list) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
                return Fail(fmt::format("state {} needs a text 'name'", s.dump()));
            if (std::string k = UnknownKey(s, {"name", "clip", "speed", "comment"}); !k.empty())
                return Fail(fmt::format("state {}: unknown key '{}'", s["name"].dump(), k));
            AnimatorState state;
            state.name = s["name"].get<std::string>();
            state.hash = AnimationNameHash(state.name);
            // ParseTransitions reads "Any" in 'from' as every state before it looks for a state
            // name, so a state called that could not be the source of a transition.
            if (state.name == "Any") return Fail("'Any' is reserved for any-state transitions");
            if (_c.FindState(state.hash) >= 0)
                return Fail(fmt::format("state '{}' is declared twice", state.name));
            if (s.contains("clip")) {
                const nlohmann::json& clip = s["clip"];
                // A 'clip' that is not a text ends as -1 and is reported like an unknown name.
                // Leaving the key out is allowed and skips this lookup.
                state.clip = clip.is_string() ? _c.FindClip(clip.get<std::string>()) : -1;
                if (state.clip < 0)
                    return Fail(
                        fmt::format("state '{}' plays unknown clip {}", state.name, clip.dump()));
            }
            if (s.contains("speed")) {
                // The type is tested first because get<float>() throws on a text. Zero is
                // accepted; only negative speeds are refused.
                if (!s["speed"].is_number() || s["speed"].get<float>() < 0.0f)
                    return Fail(
                        fmt::format("state '{}': 'speed' must be a number ≥ 0", state.name));
                state.speed = s["speed"].get<float>();
            }
            _c._states.push_back(std::move(state));
        }
        return true;
    }

    // Reads one condition by splitting it at white space. "Speed > 0.5" gives name "Speed", op ">"
    // and value "0.5"; "!Grounded" gives only a name, whose '!' is removed before the lookup. The
    // spaces matter: "Speed>0.5" is a single word and is looked up whole as a name.
    bool ParseCondition(const nlohmann::json& text, AnimatorCondition& out) {
        if (!text.is_string()) return Fail(fmt::format("condition {} must be a text", text.dump()));
        std::istringstream in(text.get<std::string>());
        std::string name, op, value, rest;
        in >> name >> op >> value >> rest;
        bool negated = !name.empty() && name[0] == '!';
        if (negated) name.erase(0, 1);
        int p = _c.FindParameter(AnimationNameHash(name));
        if (p < 0) return Fail(fmt::format("condition {} names no parameter", text.dump()));
        const AnimatorParameter& param = _c._parameters[p];
        out.parameter = p;
        // Without an operator only a Bool, plain or negated, or a plain Trigger is valid. Numbers
        // need a comparison, and a Trigger can't be tested for being unset.
        if (op.empty()) {
            if (param.type != AnimatorParameterType::Bool &&
                !(param.type == AnimatorParameterType::Trigger && !negated))
                return Fail(fmt::format("condition {}: a {} needs a comparison such as '{} > 0'",
                                        text.dump(), TypeName(param.type), name));
            out.mode = negated ? AnimatorCondition::Mode::IsFalse : AnimatorCondition::Mode::IsTrue;
            return true;
        }
        bool numeric =
            param.type == AnimatorParameterType::Float || param.type == AnimatorParameterType::Int;
        char* end = nullptr;
        float threshold = std::strtof(value.c_str(), &end);
        // strtof leaves end at the first character it could not use, so "0.5x" stops at 'x' and is
        // refused. The empty value needs its own test, because there end already points at the
        // terminator. Any fourth word lands in rest and is refused too.
        if (negated || !numeric || !rest.empty() || value.empty() || *end != '\0')
            return Fail(fmt::format("condition {} must read 'name', '!name' or 'name <op> number'",
                                    text.dump()));
        out.threshold = threshold;
        if (op == ">")
            out.mode = AnimatorCondition::Mode::Greater;
        else if (op == "<")
            out.mode = AnimatorCondition::Mode::Less;
        else if (op == "==" && param.type == AnimatorParameterType::Int)
            out.mode = AnimatorCondition::Mode::Equals;
        else if (op == "!=" && param.type == AnimatorParameterType::Int)
            out.mode = AnimatorCondition::Mode::NotEqual;
        else
            return Fail(fmt::format("condition {}: use >, < (or ==, != for an Int)", text.dump()));
        return true;
    }

    bool ParseTransitions(const nlohmann::json& list) {
        if (!list.is_array()) return Fail("'transitions' must be a list");
        for (const nlohmann::json& t : list) {
            std::string where =
                t.is_object() ? fmt::format("transition {} → {}", t.value("from", std::string("?")),
                                            t.value("to", std::string("?")))
                              : t.dump();
            if (!t.is_object() || !t.contains("from") || !t["from"].is_string() ||
                !t.contains("to") || !t["to"].is_string())
                return Fail(fmt::format("{} needs a text 'from' and 'to'", where));
            if (std::string k = UnknownKey(t, {"from", "to", "when", "exitTime", "offset",
                                               "canTransitionToSelf", "comment"});
                !k.empty())
                return Fail(fmt::format("{}: unknown key '{}'", where, k));
            AnimatorTransition tr;
            std::string from = t["from"].get<std::string>();
            // Here -1 means any state, but FindState also returns -1 for an unknown name. The
            // check below therefore looks at the text again to tell the two apart.
            tr.from = from == "Any" ? -1 : FindState(from);
            tr.to = FindState(t["to"].get<std::string>());
            if ((from != "Any" && tr.from < 0) || tr.to < 0)
                return Fail(fmt::format("{} names an unknown state", where));
            if (t.contains("when")) {
                if (!t["when"].is_array()) return Fail(where + ": 'when' must be a list");
                for (const nlohmann::json& c : t["when"]) {
                    AnimatorCondition cond;
                    // ParseCondition has already set the message, so this Fail only passes the
                    // failure on.
                    if (!ParseCondition(c, cond)) return Fail(where);
                    tr.conditions.push_back(cond);
                }
            }
            if (t.contains("exitTime")) {
                if (!t["exitTime"].is_number() || t["exitTime"].get<float>() < 0.0f)
                    return Fail(where + ": 'exitTime' must be a number ≥ 0");
                tr.hasExitTime = true;
                tr.exitTime = t["exitTime"].get<float>();
            }
            if (t.contains("offset")) {
                // The range is half open: 0 and 0.5 pass, 1.0 does not. An exit time has no such
                // upper limit, so 2.5 is accepted there.
                if (!t["offset"].is_number() || t["offset"].get<float>() < 0.0f ||
                    t["offset"].get<float>() >= 1.0f)
                    return Fail(where + ": 'offset' must be a number in [0, 1)");
                tr.offset = t["offset"].get<float>();
            }
            if (t.contains("canTransitionToSelf")) {
                if (!t["canTransitionToSelf"].is_boolean())
                    return Fail(where + ": 'canTransitionToSelf' must be true or false");
                tr.canTransitionToSelf = t["canTransitionToSelf"].get<bool>();
            }
            // An empty 'when' list counts as no conditions. Such a transition would have nothing
            // to wait for.
            if (tr.conditions.empty() && !tr.hasExitTime)
                return Fail(where + " needs 'when' conditions or an 'exitTime'");
            // Taken before the push_back below, so it equals the position the transition is about
            // to get. Indices stay valid when the vector grows and when an override copies the
            // controller; pointers would not. Both lists keep the document's order.
            int index = static_cast<int>(_c._transitions.size());
            if (tr.from < 0)
                _c._anyTransitions.push_back(index);
            else
                _c._states[tr.from].transitions.push_back(index);
            _c._transitions.push_back(std::move(tr));
        }
        return true;
    }

    AnimatorController& _c;
    const AnimatorController::BaseLoader& _loadBase;
};

// Linear search returning the index, or -1 when nothing matches. The parser uses it both to
// resolve names and to detect duplicates.
int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int hash) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// Compares the full name, not a hash, unlike the parameter and state lookups.
int AnimatorController::FindClip(std::string_view name) const {
    for (size_t i = 0; i < _clips.size(); ++i)
        if (_clips[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(
    const nlohmann::json& document, const std::string& source, const BaseLoader& loadBase) {
    auto controller = std::make_shared<AnimatorController>();
    // The source serves as the name until the document gives its own in 'name'.
    controller->_name = source;
    ControllerParser parser(*controller, loadBase);
    if (!parser.Parse(document)) {
        kAsset.Reject(source, parser.error);
        return nullptr;
    }
    // Becomes a pointer to const on return, so holders can share the controller without changing
    // it.
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text,
                                                                    const std::string& source,
                                                                    const BaseLoader& loadBase) {
    std::optional<nlohmann::json> doc = kAsset.Parse(text, source);
    // A text that is not valid JSON yields nullptr here, without reaching the parser.
    return doc ? FromJson(*doc, source, loadBase) : nullptr;
}

std::shared_ptr<const AnimatorController> AnimatorController::LoadFile(const std::string& path) {
    // Overrides may name overrides; a chain this deep is a loop.
    static thread_local int depth = 0;
    // Depth counts the LoadFile calls still open on this thread. A file naming itself as base
    // opens eight nested loads at depths 0 to 7; the ninth finds 8 and returns nullptr, and each
    // outer load then fails because its base cannot be used.
    if (depth >= 8) {
        Log::Error("Animation", "controller '{}': too many 'base' levels (a loop?)", path);
        return nullptr;
    }
    // Counts this load in and, through the destructor, out again on every return path. It comes
    // after the check, so a refused call leaves the count alone. It must live until Parse returns,
    // since base files are loaded inside that call.
    struct Depth {
        Depth() { ++depth; }
        ~Depth() { --depth; }
    } guard;
    std::optional<std::string> text = kAsset.Read(path);
    if (!text) return nullptr;
    // Base paths are relative to the file that names them: "../common.json" in "units/orc.json"
    // becomes "units/../common.json". Each nested load works out its own folder, so chains across
    // folders resolve step by step.
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return Parse(*text, path,
                 [folder](const std::string& base) { return LoadFile((folder / base).string()); });
}

}  // namespace dusk
