/*
 * Feeds text lines to a console and checks the JSON that comes back. A line is split into words,
 * the first picks a registered handler, and the handler gets the remaining words and an answer
 * object to fill. Execute settles the command text and the outcome on that object, and Format
 * turns an answer into one line of text. A handler must be registered before a line that calls it
 * is executed.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/app/Console.h"

using namespace dusk;
using nlohmann::json;

namespace {

TEST(Console, SplitsWordsWithQuotes) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
        bool ok;
    } cases[] = {
        {"step 1.5", {"step", "1.5"}, true},
        {"  tap \t 1   2 ", {"tap", "1", "2"}, true},
        {R"(click "Wave Button")", {"click", "Wave Button"}, true},
        {R"(give "say \"hi\"" a\b)", {"give", "say \"hi\"", "a\\b"}, true},
        {R"(dump ""x)", {"dump", "x"}, true},
        {R"(click "open)", {}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words;
        EXPECT_EQ(Console::Split(c.line, words), c.ok) << c.line;
        // After a refused line the contents of words are left unchecked, so a caller must not rely
        // on them.
        if (c.ok) {
            EXPECT_EQ(words, c.words) << c.line;
        }
    }
}

TEST(Console, AnswersEveryCommandAndFailuresDoNotStopIt) {
    Console console;
    console.Register("give", "give WHAT AMOUNT", [](const Console::Args& args, json& answer) {
        if (args.size() != 2) return CommandResult::Fail("expected WHAT AMOUNT");
        answer["given"] = args[0];
        answer["ok"] = "the console's key";
        return CommandResult::Ok();
    });
    console.Register("boom", "boom", [](const Console::Args&, json&) -> CommandResult {
        throw std::runtime_error("kaput");
    });
    // An int carries no message, unlike the runtime_error above, so the answer is only expected to
    // say that the command failed.
    console.Register("odd", "odd", [](const Console::Args&, json&) -> CommandResult { throw 7; });

    struct Case {
        const char* line;
        bool answered;
        bool ok;
        const char* errorPart;
    } cases[] = {
        {"", false, false, ""},
        {"   ", false, false, ""},
        {"# a comment", false, false, ""},
        {"give bones 100\r", true, true, ""},
        {"give bones", true, false, "expected WHAT AMOUNT"},
        {"nope 1", true, false, "unknown command \"nope\""},
        {"boom", true, false, "kaput"},
        {"odd", true, false, "failed"},
        {"give \"x", true, false, "unclosed quote"},
        {"help", true, true, ""},
    };
    for (const Case& c : cases) {
        auto answer = console.Execute(c.line);
        ASSERT_EQ(answer.has_value(), c.answered) << c.line;
        // Blank and comment lines give an empty optional, which must not be dereferenced below.
        if (!answer) continue;
        EXPECT_EQ((*answer)["ok"], c.ok) << c.line;
        EXPECT_EQ(answer->contains("error"), !c.ok) << c.line;
        if (!c.ok) {
            EXPECT_NE((*answer)["error"].get<std::string>().find(c.errorPart), std::string::npos);
        }
    }
    auto given = console.Execute("  give bones 100  ");
    EXPECT_EQ((*given)["cmd"], "give bones 100") << "the line as written, trimmed";
    EXPECT_EQ((*given)["given"], "bones");
    EXPECT_EQ((*given)["ok"], true) << "a handler cannot fake the outcome";

    auto help = console.Execute("help");
    bool listed = false;
    for (const auto& c : (*help)["commands"]) listed |= c["usage"] == "give WHAT AMOUNT";
    EXPECT_TRUE(listed);
}

TEST(Console, FormatsOneLineWithCommandAndOutcomeFirst) {
    // A json object keeps its keys sorted, so a plain dump would start with alpha; cmd and ok have
    // to be put in front, and the rest stay in order.
    json answer = {{"zeta", 1},
                   {"ok", false},
                   {"error", "bad\nthing"},
                   {"cmd", "x \"y\""},
                   {"alpha", {{"n", 2}}}};
    EXPECT_EQ(Console::Format(answer),
              R"({"cmd":"x \"y\"","ok":false,"alpha":{"n":2},"error":"bad\nthing","zeta":1})");
    // The byte 0xff cannot occur in UTF-8, and nlohmann's dump throws on it under its default
    // strict error handling, so Format has to handle it another way.
    answer["cmd"] = std::string("bad \xff utf8");
    EXPECT_NE(Console::Format(answer).find("bad"), std::string::npos) << "never throws";
}

}  // namespace
