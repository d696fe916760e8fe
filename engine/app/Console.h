#pragma once
// The automation console: one command per line in, one JSON object per command
// out, {"cmd": "<the line>", "ok": true, ...} or {"cmd": ..., "ok": false,
// "error": "..."}. Blank lines and lines starting with '#' get no answer. A
// failing command never stops the console. Commands are registered by name;
// the engine's own are in ConsoleCommands, the game adds its own. The language
// is documented in docs/console.md.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dusk {

/// What a command handler returns: CommandResult::Ok() or CommandResult::Fail("why").
class CommandResult {
public:
    static CommandResult Ok() { return CommandResult({}); }
    static CommandResult Fail(std::string error) { return CommandResult(std::move(error)); }
    bool IsOk() const { return _error.empty(); }
    const std::string& Error() const { return _error; }

private:
    explicit CommandResult(std::string error) : _error(std::move(error)) {}
    std::string _error;
};

class Console {
public:
    /// The words after the command name ("give bones 100" → {"bones", "100"}).
    using Args = std::vector<std::string>;
    /// Fills `answer` (a JSON object; "cmd", "ok" and "error" are the console's) and
    /// returns Ok, or returns Fail with the reason. Runs on the main thread between frames.
    using Handler = std::function<CommandResult(const Args& args, nlohmann::json& answer)>;

    Console();

    /// Adds (or replaces) a command. `usage` is shown by `help`, e.g. "give WHAT AMOUNT".
    void Register(std::string name, std::string usage, Handler handler);
    bool IsRegistered(std::string_view name) const;

    /// Runs one line; nullopt for a blank or comment line, else the answer object.
    std::optional<nlohmann::json> Execute(std::string_view line);
    /// The answer as one line of text: "cmd" first, then "ok", then the rest.
    static std::string Format(const nlohmann::json& answer);

    /// Splits a line into words: blanks separate, "double quotes" keep blanks inside
    /// a word (\" and \\ escape in quotes); false on an unclosed quote.
    static bool Split(std::string_view line, std::vector<std::string>& words);

private:
    struct Command {
        std::string usage;
        Handler handler;
    };
    std::map<std::string, Command, std::less<>> _commands;
};

}  // namespace dusk
