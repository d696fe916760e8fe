/*
 * Runs text lines against a table of named handlers and builds one JSON answer for each. Execute
 * trims the line, splits it into words, finds the handler by the first word and then adds the
 * console's own fields to what the handler filled in. Format turns that answer into text as a
 * separate step.
 */
#include "engine/app/Console.h"

#include <exception>

namespace dusk {

Console::Console() {
    // The list is read when help runs, so commands registered later are included, sorted by name
    // as the map keeps them. The handler holds `this`, so the Console must stay at the address
    // where it was constructed.
    Register("help", "help", [this](const Args&, nlohmann::json& answer) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [name, command] : _commands)
            list.push_back({{"name", name}, {"usage", command.usage}});
        answer["commands"] = std::move(list);
        return CommandResult::Ok();
    });
}

void Console::Register(std::string name, std::string usage, Handler handler) {
    _commands[std::move(name)] = {std::move(usage), std::move(handler)};
}

bool Console::IsRegistered(std::string_view name) const {
    return _commands.find(name) != _commands.end();
}

// Quotes may open in mid-word: a"b c"d is the single word ab cd, and "" is an empty word. Outside
// quotes a backslash is an ordinary character. On failure `words` holds those completed before the
// open quote.
bool Console::Split(std::string_view line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string word;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            char c = line[i++];
            if (c == '"') {
                quoted = !quoted;
            } else if (quoted && c == '\\' && i < line.size() &&
                       (line[i] == '"' || line[i] == '\\')) {
                word += line[i++];
            } else {
                word += c;
            }
        }
        if (quoted) return false;
        words.push_back(std::move(word));
    }
    return true;
}

std::optional<nlohmann::json> Console::Execute(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' ||
                             line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') return std::nullopt;

    nlohmann::json answer = nlohmann::json::object();
    CommandResult result = CommandResult::Ok();
    std::vector<std::string> words;
    // The trimmed line is not empty, so a successful Split yields at least one word and
    // words.front() is valid.
    if (!Split(line, words)) {
        result = CommandResult::Fail("unclosed quote");
    } else if (auto it = _commands.find(words.front()); it == _commands.end()) {
        result = CommandResult::Fail("unknown command \"" + words.front() + "\"; try help");
    } else {
        Args args(words.begin() + 1, words.end());
        try {
            result = it->second.handler(args, answer);
        } catch (const std::exception& e) {
            result = CommandResult::Fail(std::string("failed: ") + e.what());
        } catch (...) {
            // Whatever a command throws, the script still gets its one answer line.
            result = CommandResult::Fail("failed with an unknown error");
        }
        // A handler may have assigned something else, such as an array, on which the string keys
        // below would throw.
        if (!answer.is_object()) answer = nlohmann::json::object();
    }
    // Written after the handler, so it cannot replace these fields; other fields it filled before
    // failing stay in the answer.
    answer["cmd"] = std::string(line);
    answer["ok"] = result.IsOk();
    if (result.IsOk())
        answer.erase("error");
    else
        answer["error"] = result.Error();
    return answer;
}

std::string Console::Format(const nlohmann::json& answer) {
    // Replacement of bad UTF-8 keeps one broken object name from losing the line.
    auto dump = [](const nlohmann::json& j) {
        return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    std::string out = "{\"cmd\":" + dump(answer.value("cmd", nlohmann::json(""))) +
                      ",\"ok\":" + dump(answer.value("ok", nlohmann::json(false)));
    // The JSON object iterates in key order, which would put other keys before "cmd"; those two
    // are therefore written by hand above and skipped here.
    for (const auto& [key, value] : answer.items()) {
        if (key == "cmd" || key == "ok") continue;
        out += "," + dump(nlohmann::json(key)) + ":" + dump(value);
    }
    out += "}";
    return out;
}

}  // namespace dusk
