/*
 * Turns the argument words into an ApplicationOptions by walking them once over a copy of the
 * defaults. Each word is either a flag or an option that takes a value, and a value is checked as
 * soon as it is read, so the first bad word ends the parse with its error. Rules that involve
 * several options wait until the loop is done, which makes the order of the words irrelevant to
 * them. A repeated option replaces its earlier value.
 */
#include "engine/app/ApplicationOptions.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/platform/SystemLanguage.h"

namespace dusk {
namespace {

// The whole text must be digits with an optional minus: "12x", " 12", "+12" and the empty text
// fail, and so does a number too large for long long, which from_chars reports through ec.
bool ParseInt(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for the
// height and fails. `out` is written only on success.
bool ParseSize(const std::string& text, std::pair<int, int>& out) {
    size_t x = text.find_first_of("xX");
    long long w = 0, h = 0;
    if (x == std::string::npos || !ParseInt(text.substr(0, x), w) ||
        !ParseInt(text.substr(x + 1), h))
        return false;
    // Checked while the values are still long long, so the casts to int below cannot change them.
    if (w < 200 || h < 200 || w > 8192 || h > 8192) return false;
    out = {static_cast<int>(w), static_cast<int>(h)};
    return true;
}

// The match is exact and case-sensitive: "Info" is refused.
bool IsLogLevel(const std::string& text) {
    for (const char* l : {"debug", "info", "warning", "error", "off"})
        if (text == l) return true;
    return false;
}

}  // namespace

std::optional<ApplicationOptions> ApplicationOptions::Parse(const std::vector<std::string>& args,
                                                            const ApplicationOptions& defaults,
                                                            std::string& error) {
    // Whatever the command line does not name keeps its default. A failed parse returns nullopt,
    // so a half-filled copy does not get out.
    ApplicationOptions o = defaults;
    bool sceneGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Splits at the first '=' so that a value may contain more of them: "--source=a=b" gives
        // the value "a=b". A short option is not split, so "-h=1" stays whole and ends as an
        // unknown option.
        if (size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // Refuses "--mute=1" instead of ignoring the value. A flag can be switched on here but not
        // off, so a default of true stays true.
        auto flag = [&](bool& target) {
            if (inlineValue) {
                error = name + " takes no value";
                return false;
            }
            target = true;
            return true;
        };
        // "--source=" counts as given with an empty value; options that cannot use one check for
        // that themselves. In the two-word form the next word is taken whatever it looks like, so
        // "--seed --mute" fails with "--mute" as a bad seed. Advancing `i` keeps the loop from
        // reading the value as an option.
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Returns nullopt so that a caller can set the error and leave Parse in one statement. An
        // empty value is shown as "" to keep the message readable.
        auto bad = [&](const std::string& v, const char* expected) {
            error = fmt::format("{} {}: expected {}", name, v.empty() ? "\"\"" : v, expected);
            return std::nullopt;
        };

        std::string v;
        if (name == "--help" || name == "-h") {
            if (!flag(o.showHelp)) return std::nullopt;
        } else if (name == "--version") {
            if (!flag(o.showVersion)) return std::nullopt;
        } else if (name == "--headless") {
            if (!flag(o.headless)) return std::nullopt;
        } else if (name == "--fullscreen") {
            if (!flag(o.fullscreen)) return std::nullopt;
        } else if (name == "--mute") {
            if (!flag(o.mute)) return std::nullopt;
        } else if (name == "--startup-report") {
            if (!flag(o.startupReport)) return std::nullopt;
        } else if (name == "--cap-load") {
            if (!flag(o.capLoad)) return std::nullopt;
        } else if (name == "--size") {
            if (!value(v)) return std::nullopt;
            std::pair<int, int> size;
            if (!ParseSize(v, size)) return bad(v, "WIDTHxHEIGHT, each 200 to 8192");
            o.size = size;
        } else if (name == "--data-dir") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) return bad(v, "a folder");
            o.dataDir = v;
        } else if (name == "--backend") {
            if (!value(v)) return std::nullopt;
            if (!(v.starts_with("http://") || v.starts_with("https://")) ||
                v.find("://") + 3 >= v.size())
                return bad(v, "an http:// or https:// URL");
            if (!v.ends_with("/")) v += '/';
            o.backendUrl = v;
        } else if (name == "--lang") {
            if (!value(v)) return std::nullopt;
            // The language lookup serves as a check here; the text is stored as it was typed.
            if (SystemLanguageFromLocale(v) == SystemLanguage::Unknown)
                return bad(v,
                           "a locale such as de, pt_BR, zh_TW, or a language name such as German");
            o.language = v;
        } else if (name == "--seed") {
            if (!value(v)) return std::nullopt;
            long long seed = 0;
            // The range is tested before the cast to int32_t, which would otherwise turn
            // 2147483648 into a different seed without an error.
            if (!ParseInt(v, seed) || seed < INT32_MIN || seed > INT32_MAX)
                return bad(v, "a whole number from -2147483648 to 2147483647");
            o.seed = static_cast<int32_t>(seed);
        } else if (name == "--log-level") {
            if (!value(v)) return std::nullopt;
            if (!IsLogLevel(v)) return bad(v, "debug, info, warning, error or off");
            o.logLevel = v;
        } else if (name == "--script") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) return bad(v, "a file, or - for standard input");
            o.script = v;
        } else if (name == "--scene") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) return bad(v, "a scene name");
            o.startScene = v;
            // startScene has a default, so its value cannot show whether --scene was given.
            sceneGiven = true;
        } else if (name == "--source") {
            if (!value(v)) return std::nullopt;
            // An empty text is accepted and differs from leaving the option out, which keeps the
            // default.
            o.source = v;
        } else if (name == "--frame-time") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            double t = std::strtod(v.c_str(), &end);
            // strtod stops at the first character it cannot use, so "0.5s" is caught by *end. The
            // empty text needs its own test because there *end is already the terminator. strtod
            // also reads "inf" and "nan", which isfinite refuses.
            if (v.empty() || *end != '\0' || !std::isfinite(t) || t <= 0.0 || t > 1.0)
                return bad(v, "seconds above 0 and at most 1");
            o.frameTime = t;
        } else {
            error =
                name.starts_with("-") ? "unknown option " + name : "unexpected argument " + name;
            return std::nullopt;
        }
    }
    // Runs after the loop, so "--scene X --cap-load" and "--cap-load --scene X" are refused alike.
    // A backend URL that comes from the defaults counts as well, whereas the scene matters only if
    // the command line named it.
    if (o.capLoad) {
        // Its scene sets up its own record and configuration; another scene, or a
        // backend's configuration, would play something else on the throwaway folder.
        const char* refusal = nullptr;
        if (o.capLoadScene.empty())
            refusal = "--cap-load: this program has no cap-load scene";
        else if (sceneGiven)
            refusal = "--cap-load and --scene cannot be combined";
        else if (!o.backendUrl.empty())
            refusal = "--cap-load plays offline: --backend cannot be combined with it";
        if (refusal) {
            error = refusal;
            return std::nullopt;
        }
        o.startScene = o.capLoadScene;
    }
    return o;
}

// The text is a fmt format string: {0} is the program name, and a literal brace added to it would
// have to be doubled.
std::string ApplicationOptions::Usage(const std::string& program) {
    return fmt::format(
        R"(Usage: {0} [OPTIONS]

Plays Dusktown in a window, or runs it headless for tests and automation.

Options:
  --fullscreen          start in desktop fullscreen (F11 toggles it)
  --size WxH            window size in points, e.g. 540x960 (default: the size
                        the window had last time, else 540x960)
  --mute                no sound at all: no audio device is opened
  --headless            no window, no audio device, a fixed frame time; reads
                        console commands (docs/console.md) from --script, else
                        from standard input, and answers each with one JSON line
  --data-dir DIR        keep the save, the cached configuration, the log and other
                        files in DIR (default: ~/.local/share/dusktown); a DIR
                        that cannot be made or written is exit status 2
  --backend URL         use URL as the backend base address (development);
                        a missing trailing "/" is added
  --lang CODE           device language as a locale (de, pt_BR, zh_TW) or a
                        name (German), instead of LANGUAGE/LC_ALL/LC_MESSAGES/LANG
  --seed N              seed of the shared random generator; with --headless and
                        the same script, a run repeats exactly
  --log-level LEVEL     debug, info (default), warning, error or off; the log goes
                        to standard error and to dusktown.log in --data-dir, else
                        in ~/.local/state/dusktown (the last 4 runs' logs kept)
  --script FILE|-       run console commands from FILE (or standard input for -),
                        also in a window; the program quits after the last one
  --scene NAME          start in scene NAME instead of the start scene
                        (development: EnemyTest shows the zombies)
  --source TEXT         the install source to report (default: none)
  --frame-time SECONDS  seconds per frame of headless runs and console steps
                        (default 0.0333, i.e. 30 frames per second)
  --startup-report      in a window: print the start-up's phases (milliseconds)
                        as one JSON line at the first interactive frame, then quit
  --cap-load            development: the battle at the configuration's limits
                        (the largest town full, every farmer, the zombie cap, three
                        power-ups) with the F3 overlay on; played in a throwaway
                        data folder, so the player's save is never read or written
                        (--data-dir then only takes the log)
  --version             print the version and exit
  -h, --help            print this help and exit

In a window: F3 shows frame times, F11 toggles fullscreen, F12 saves a
screenshot into the data folder's "screenshots" folder.

Exit status: 0 after a normal quit, 1 when the game cannot start (no display:
run with --headless), 2 for a bad command line or an unusable --data-dir or
--script.
)",
        program);
}

}  // namespace dusk
