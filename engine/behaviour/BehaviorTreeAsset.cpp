/*
 * Turns a behaviour tree document in JSON into a checked, flat asset. LoadFile reads the text,
 * Parse turns it into JSON and FromJson runs a TreeParser over it; each step returns null when its
 * input is unusable. The parser appends nodes depth first, parents before children, and links them
 * by index into shared arrays for nodes, labels, leaves, child lists and positions. Variables are
 * parsed before the nodes, since bindings refer to them by index. The first fault ends the parse,
 * and the partly filled asset is discarded.
 */
#include "engine/behaviour/BehaviorTreeAsset.h"

#include <fmt/format.h>

#include <initializer_list>

#include "engine/core/JsonAsset.h"

namespace dusk {
namespace {

constexpr JsonAsset kAsset{"Behaviour", "tree", "the tree does nothing"};

struct KindName {
    NodeKind kind;
    const char* name;
};

// NodeKind::Task has no entry: both lookups below fall back to it when nothing matches.
constexpr KindName kKindNames[] = {
    {NodeKind::Sequence, "Sequence"},           {NodeKind::Selector, "Selector"},
    {NodeKind::Parallel, "Parallel"},           {NodeKind::Inverter, "Inverter"},
    {NodeKind::Repeater, "Repeater"},           {NodeKind::UntilFailure, "UntilFailure"},
    {NodeKind::UntilSuccess, "UntilSuccess"},   {NodeKind::ReturnSuccess, "ReturnSuccess"},
    {NodeKind::ReturnFailure, "ReturnFailure"},
};

// The built-in kinds not named here are decorators, which take exactly one child.
bool IsComposite(NodeKind k) {
    return k == NodeKind::Sequence || k == NodeKind::Selector || k == NodeKind::Parallel;
}

/// The first key of `object` that is not in `allowed`, or "".
std::string UnknownKey(const nlohmann::json& object, std::initializer_list<const char*> allowed) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) return key;
    }
    return {};
}

}  // namespace

// An unmatched name counts as a task, so a misspelt "Sequnce" is later reported as an unknown
// task. A registered task that shares a built-in name cannot be reached, because the built-in is
// found first.
NodeKind NodeKindFromName(std::string_view name) {
    for (const KindName& k : kKindNames)
        if (name == k.name) return k.kind;
    return NodeKind::Task;
}

const char* NodeKindName(NodeKind kind) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind) return k.name;
    return "Task";
}

/// Builds an asset from a document; stops at the first fault, which `error` describes.
class TreeParser {
public:
    TreeParser(const TaskRegistry& registry, BehaviorTreeAsset& asset)
        : _registry(registry), _asset(asset) {}

    // Fills the asset as it goes, so after a false result its contents are incomplete and must not
    // be used.
    bool Parse(const nlohmann::json& doc) {
        if (!doc.is_object()) return Fail("the document is not a JSON object");
        // Unknown keys are faults rather than ignored, so a misspelt optional key cannot silently
        // fall back to its default. "comment" is accepted and has no effect.
        if (std::string k =
                UnknownKey(doc, {"name", "comment", "restartWhenComplete", "variables", "root"});
            !k.empty())
            return Fail(fmt::format("unknown key '{}'", k));
        if (doc.contains("name")) {
            if (!doc["name"].is_string()) return Fail("'name' must be a text");
            _asset._name = doc["name"].get<std::string>();
        }
        if (doc.contains("restartWhenComplete")) {
            if (!doc["restartWhenComplete"].is_boolean())
                return Fail("'restartWhenComplete' must be true or false");
            _asset._restartWhenComplete = doc["restartWhenComplete"].get<bool>();
        }
        // This has to come before the root: ParseTask looks up each bound name among the variables
        // already stored.
        if (doc.contains("variables") && !ParseVariables(doc["variables"])) return false;
        if (!doc.contains("root")) return Fail("no 'root' node");
        // The root has no parent, hence -1. The text "root" begins the path used in messages, such
        // as root/children[1]/child.
        return ParseNode(doc["root"], -1, "root") >= 0;
    }

    std::string error;

private:
    // Keeps the first message and returns false, so a check can report and leave in one statement.
    // FailNode does the same for functions that return a node index.
    bool Fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }

    int32_t FailNode(std::string message) {
        Fail(std::move(message));
        return -1;
    }

    bool ParseVariables(const nlohmann::json& list) {
        if (!list.is_array()) return Fail("'variables' must be a list");
        for (size_t i = 0; i < list.size(); ++i) {
            const nlohmann::json& v = list[i];
            std::string where = fmt::format("variables[{}]", i);
            if (!v.is_object() || !v.contains("name") || !v["name"].is_string() ||
                !v.contains("type") || !v["type"].is_string())
                return Fail(where + " needs a text 'name' and 'type'");
            if (std::string k = UnknownKey(v, {"name", "type", "value", "comment"}); !k.empty())
                return Fail(fmt::format("{}: unknown key '{}'", where, k));
            TreeVariable var;
            var.name = v["name"].get<std::string>();
            // A reference into the document, without a copy; it relies on the check above that
            // "type" is a text.
            const std::string& typeName = v["type"].get_ref<const std::string&>();
            const VariableType* type = _registry.FindVariableType(typeName);
            if (!type)
                return Fail(fmt::format("variable '{}' has unknown type '{}'", var.name, typeName));
            // Names must be unique because bindings and the blackboard find a variable by name.
            for (const TreeVariable& other : _asset._variables)
                if (other.name == var.name)
                    return Fail(fmt::format("variable '{}' is declared twice", var.name));
            var.type = *type;
            // An explicit null counts as no value. var.value then stays null, which
            // BehaviorTree::DeclareVariables reads as keeping the type's own initial value.
            if (v.contains("value") && !v["value"].is_null()) {
                // The value is tried on a temporary variable, so a misfit is reported at load time
                // and not when a tree is created.
                if (!var.type.create()->ReadJson(v["value"]))
                    return Fail(fmt::format("variable '{}': value {} does not fit type {}",
                                            var.name, v["value"].dump(), typeName));
                var.value = v["value"];
            }
            _asset._variables.push_back(std::move(var));
        }
        return true;
    }

    // The index returned is what a leaf's settings store, so the variables must keep their order
    // once nodes are being parsed.
    int32_t FindVariable(std::string_view name) const {
        for (size_t i = 0; i < _asset._variables.size(); ++i)
            if (_asset._variables[i].name == name) return static_cast<int32_t>(i);
        return -1;
    }

    /// Appends the node at `j` and its subtree; its index, or -1 on a fault.
    int32_t ParseNode(const nlohmann::json& j, int32_t parent, const std::string& path) {
        if (!j.is_object()) return FailNode(path + " is not an object");
        if (!j.contains("type") || !j["type"].is_string())
            return FailNode(path + " has no text 'type'");
        if (std::string k = UnknownKey(
                j, {"type", "name", "comment", "abort", "children", "child", "params", "bind"});
            !k.empty())
            return FailNode(fmt::format("{}: unknown key '{}'", path, k));
        const std::string& type = j["type"].get_ref<const std::string&>();
        std::string where = fmt::format("{} ({})", path, type);

        // The node is addressed by index from here on, since parsing its children grows _nodes and
        // may move its elements.
        auto index = static_cast<int32_t>(_asset._nodes.size());
        TreeNode node;
        node.kind = NodeKindFromName(type);
        node.parent = parent;
        // One label is pushed per node, so labels and nodes share their indices. A name that is
        // missing or not a text falls back to the type.
        _asset._labels.push_back(
            j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : type);
        _asset._nodes.push_back(node);

        bool ok = node.kind == NodeKind::Task ? ParseTask(j, index, where)
                                              : ParseBuiltin(j, index, where, path);
        if (!ok) return -1;
        // Everything appended since this node belongs to its subtree, so the current size is one
        // past its last descendant. A node at 3 with two tasks at 4 and 5 gets 6, and the task at
        // 4 gets 5.
        _asset._nodes[index].subtreeEnd = static_cast<int32_t>(_asset._nodes.size());
        return index;
    }

    // Collects a task's constants and bindings as a list of settings. Constants come first, so a
    // field named in both "params" and "bind" gets two settings, with the binding second.
    bool ParseTask(const nlohmann::json& j, int32_t index, const std::string& where) {
        const std::string& type = j["type"].get_ref<const std::string&>();
        std::shared_ptr<const TaskType> taskType = _registry.FindTask(type);
        if (!taskType) return Fail(fmt::format("{}: unknown task '{}'", where, type));
        for (const char* key : {"abort", "children", "child"})
            if (j.contains(key)) return Fail(fmt::format("{}: a task has no '{}'", where, key));

        TreeLeaf leaf;
        leaf.type = taskType;
        // Copied onto the node so that the parent can gather its condition children without going
        // through the leaf.
        _asset._nodes[index].isCondition = taskType->isCondition;
        // A throw-away instance proves every constant fits before any tree is built.
        std::unique_ptr<Task> trial = taskType->create();
        if (j.contains("params")) {
            const nlohmann::json& params = j["params"];
            if (!params.is_object()) return Fail(where + ": 'params' must be an object");
            for (const auto& [name, value] : params.items()) {
                const TaskField* field = taskType->FindField(name);
                if (!field) return Fail(fmt::format("{}: task has no field '{}'", where, name));
                // Reading into the trial instance is the check itself; what is kept for later
                // trees is the JSON value in the setting below.
                if (!field->read(*trial, value))
                    return Fail(fmt::format("{}: field '{}' must be {}, not {}", where, name,
                                            field->expected, value.dump()));
                // The -1 marks a constant; a binding stores a variable index there and leaves the
                // value null.
                leaf.settings.push_back({FieldIndex(*taskType, field), -1, value});
            }
        }
        if (j.contains("bind")) {
            const nlohmann::json& bind = j["bind"];
            if (!bind.is_object()) return Fail(where + ": 'bind' must be an object");
            for (const auto& [name, value] : bind.items()) {
                const TaskField* field = taskType->FindField(name);
                if (!field) return Fail(fmt::format("{}: task has no field '{}'", where, name));
                if (!field->IsShared())
                    return Fail(
                        fmt::format("{}: field '{}' is not a shared variable", where, name));
                if (!value.is_string())
                    return Fail(
                        fmt::format("{}: binding of '{}' must name a variable", where, name));
                const std::string& varName = value.get_ref<const std::string&>();
                // Only variables declared in this document count. One that game code merely writes
                // to the blackboard cannot be bound until the document declares it too.
                int32_t var = FindVariable(varName);
                if (var < 0)
                    return Fail(fmt::format("{}: field '{}' is bound to unknown variable '{}'",
                                            where, name, varName));
                const VariableType& vt = _asset._variables[var].type;
                // Types must match exactly; no conversion is attempted, even between number types.
                if (vt.valueType != field->valueType) {
                    // The registry may have no name for the field's type, in which case the
                    // message says "another type".
                    std::string_view needs = _registry.VariableTypeName(field->valueType);
                    return Fail(fmt::format("{}: variable '{}' is a {} but field '{}' needs {}",
                                            where, varName, vt.name, name,
                                            needs.empty() ? "another type" : needs));
                }
                leaf.settings.push_back({FieldIndex(*taskType, field), var, {}});
            }
        }
        // Taken before the push, so it is the position the new leaf is about to occupy.
        _asset._nodes[index].leaf = static_cast<int32_t>(_asset._leaves.size());
        _asset._leaves.push_back(std::move(leaf));
        return true;
    }

    // Pointer subtraction gives the position in type.fields, so the third field yields 2. It holds
    // only for a pointer into that same list, as FindField on the same task type supplies.
    static int32_t FieldIndex(const TaskType& type, const TaskField* field) {
        return static_cast<int32_t>(field - type.fields.data());
    }

    // Checks a composite or decorator, parses its children and then records three index ranges:
    // its condition children, its guard children and its full child list.
    bool ParseBuiltin(const nlohmann::json& j, int32_t index, const std::string& where,
                      const std::string& path) {
        // Copied by value, because a reference to the node would not survive the recursion below.
        NodeKind kind = _asset._nodes[index].kind;
        if (j.contains("bind")) return Fail(where + ": only tasks have 'bind'");
        if (!ParseBuiltinParams(j, index, where)) return false;
        // Without the key the node keeps its default abort type. A value that is not a text
        // matches no entry and is reported like an unknown name.
        if (j.contains("abort")) {
            if (kind != NodeKind::Sequence && kind != NodeKind::Selector)
                return Fail(where + ": only a Sequence or Selector has 'abort'");
            const nlohmann::json& a = j["abort"];
            static constexpr std::pair<const char*, AbortType> kAborts[] = {
                {"None", AbortType::None},
                {"Self", AbortType::Self},
                {"LowerPriority", AbortType::LowerPriority},
                {"Both", AbortType::Both}};
            bool found = false;
            for (const auto& [name, type] : kAborts) {
                if (a.is_string() && a.get_ref<const std::string&>() == name) {
                    _asset._nodes[index].abort = type;
                    found = true;
                }
            }
            if (!found)
                return Fail(
                    fmt::format("{}: 'abort' must be None, Self, LowerPriority or Both, not {}",
                                where, a.dump()));
        }

        std::vector<int32_t> children;
        if (IsComposite(kind)) {
            if (j.contains("child"))
                return Fail(where + ": a composite has 'children', not 'child'");
            if (!j.contains("children") || !j["children"].is_array())
                return Fail(where + ": needs a list 'children'");
            const nlohmann::json& list = j["children"];
            // The list may be empty, which leaves a composite with no children.
            for (size_t k = 0; k < list.size(); ++k) {
                int32_t c = ParseNode(list[k], index, fmt::format("{}/children[{}]", path, k));
                // The fault was already recorded deeper down with its own path, so there is
                // nothing to add here.
                if (c < 0) return false;
                children.push_back(c);
            }
        } else {
            if (j.contains("children"))
                return Fail(where + ": a decorator has one 'child', not 'children'");
            if (!j.contains("child")) return Fail(where + ": needs a 'child' node");
            int32_t c = ParseNode(j["child"], index, path + "/child");
            if (c < 0) return false;
            children.push_back(c);
        }
        // Children go in after the recursion, so each node's list stays contiguous.
        TreeNode& node = _asset._nodes[index];
        auto& positions = _asset._positions;
        // Conditions and guards share one array as two neighbouring ranges, holding positions in
        // the child list rather than node indices. With ten entries already there and the children
        // condition, Sequence with LowerPriority, task, condition, it gains 0, 3 and then 1:
        // firstCondition 10 with count 2, firstGuard 12 with count 1.
        node.firstCondition = static_cast<int32_t>(positions.size());
        for (size_t k = 0; k < children.size(); ++k)
            if (_asset._nodes[children[k]].isCondition)
                positions.push_back(static_cast<int32_t>(k));
        node.conditionCount = static_cast<int32_t>(positions.size()) - node.firstCondition;
        node.firstGuard = static_cast<int32_t>(positions.size());
        for (size_t k = 0; k < children.size(); ++k) {
            const TreeNode& child = _asset._nodes[children[k]];
            // Guards are the Sequence or Selector children that may interrupt siblings of lower
            // priority. Self and None do not qualify, as they do not reach beyond the child
            // itself.
            if ((child.kind == NodeKind::Sequence || child.kind == NodeKind::Selector) &&
                (child.abort == AbortType::LowerPriority || child.abort == AbortType::Both))
                positions.push_back(static_cast<int32_t>(k));
        }
        node.guardCount = static_cast<int32_t>(positions.size()) - node.firstGuard;
        node.guardsLowerPriority = node.guardCount > 0;
        // The child list is needed because siblings are not neighbours in _nodes: if the first
        // child sits at 1 and has two descendants, the second sits at 4.
        node.firstChild = static_cast<int32_t>(_asset._childIndices.size());
        node.childCount = static_cast<int32_t>(children.size());
        _asset._childIndices.insert(_asset._childIndices.end(), children.begin(), children.end());
        return true;
    }

    // Which names are accepted depends on the node's kind; on any other kind even "count" is an
    // unknown parameter. Parameters that are left out keep the node's defaults.
    bool ParseBuiltinParams(const nlohmann::json& j, int32_t index, const std::string& where) {
        if (!j.contains("params")) return true;
        const nlohmann::json& params = j["params"];
        if (!params.is_object()) return Fail(where + ": 'params' must be an object");
        // This reference can be held throughout, since no node is added in this function.
        TreeNode& node = _asset._nodes[index];
        for (const auto& [name, value] : params.items()) {
            if (node.kind == NodeKind::Repeater && name == "count") {
                // The integer test comes first, so the range checks see whole numbers only; 2.0 is
                // stored as a floating-point value and refused. The upper limit keeps the number
                // within the int32_t it is stored in.
                if (!value.is_number_integer() || value.get<int64_t>() < 0 ||
                    value.get<int64_t>() > INT32_MAX)
                    return Fail(where + ": 'count' must be a whole number ≥ 0 (0 = forever)");
                node.repeatCount = value.get<int32_t>();
            } else if (node.kind == NodeKind::Repeater && name == "endOnFailure") {
                if (!value.is_boolean())
                    return Fail(where + ": 'endOnFailure' must be true or false");
                node.endOnFailure = value.get<bool>();
            } else if (node.kind == NodeKind::Parallel &&
                       (name == "successPolicy" || name == "failurePolicy")) {
                ParallelPolicy policy;
                // Comparing the JSON value directly also covers wrong types: a number or a list
                // equals neither text and ends in the fault below.
                if (value == "One")
                    policy = ParallelPolicy::One;
                else if (value == "All")
                    policy = ParallelPolicy::All;
                else
                    return Fail(fmt::format("{}: '{}' must be One or All", where, name));
                (name == "successPolicy" ? node.successPolicy : node.failurePolicy) = policy;
            } else {
                return Fail(fmt::format("{}: no parameter '{}'", where, name));
            }
        }
        return true;
    }

    const TaskRegistry& _registry;
    BehaviorTreeAsset& _asset;
};

std::shared_ptr<const BehaviorTreeAsset> BehaviorTreeAsset::FromJson(const nlohmann::json& document,
                                                                     const std::string& source,
                                                                     const TaskRegistry& registry) {
    auto asset = std::make_shared<BehaviorTreeAsset>();
    asset->_source = source;
    // The source stands in as the name until the document supplies its own "name".
    asset->_name = source;
    TreeParser parser(registry, *asset);
    if (!parser.Parse(document)) {
        // Reports the first fault together with its source. The caller sees only null, and the
        // incomplete asset is released with its pointer.
        kAsset.Reject(source, parser.error);
        return nullptr;
    }
    return asset;
}

std::shared_ptr<const BehaviorTreeAsset> BehaviorTreeAsset::Parse(std::string_view text,
                                                                  const std::string& source,
                                                                  const TaskRegistry& registry) {
    std::optional<nlohmann::json> doc = kAsset.Parse(text, source);
    // Text that cannot be parsed gives an empty optional, so FromJson is reached only with a
    // document.
    return doc ? FromJson(*doc, source, registry) : nullptr;
}

std::shared_ptr<const BehaviorTreeAsset> BehaviorTreeAsset::LoadFile(const std::string& path,
                                                                     const TaskRegistry& registry) {
    // The path also serves as the source, so it appears in later messages and is the name of a
    // tree that has none.
    std::optional<std::string> text = kAsset.Read(path);
    return text ? Parse(*text, path, registry) : nullptr;
}

}  // namespace dusk
