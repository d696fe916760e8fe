/*
 * Runs a whole headless application and drives it through its console, as a script would. SetUp
 * builds it with a fixed seed, a temporary data folder and the scene from BuildScene. Tests then
 * send single lines through Run or a full script through RunScript, and compare the JSON answers
 * with what the scene's components recorded. Those components write to the globals gEvents and
 * gClicks, so SetUp prepares both before Make, and TearDown ends the application before it clears
 * the pointer, since listeners may still be called on the way out.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/app/ApplicationEvents.h"
#include "engine/app/ApplicationListener.h"
#include "engine/app/ScriptReader.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace dusk;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

struct Events {
    std::vector<std::string> heard;
    // -1 means that no quit was heard, which differs from a quit with no objects left.
    int objectsAtQuit = -1;
};
// The scene builder creates the listener without any link to the test, so the listener finds the
// fixture's record through this pointer. It must be set while an application is alive.
Events* gEvents = nullptr;

struct Listener : Component, ApplicationListener {
    void OnApplicationFocus(bool f) override { gEvents->heard.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { gEvents->heard.push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override {
        gEvents->heard.push_back("quit");
        // Counted inside the callback, which shows whether the scene still exists at that moment.
        gEvents->objectsAtQuit = static_cast<int>(GetWorld().ObjectCount());
    }
};

/// Where the primary button went down, in world units.
struct PointerProbe : Component {
    int downs = 0, ups = 0;
    Vector2 world;
    void Update() override {
        // Stands before the early return, because a frame with a release usually has no press and
        // would otherwise not be counted.
        if (Input::GetMouseButtonUp(0)) ++ups;
        if (!Input::GetMouseButtonDown(0)) return;
        ++downs;
        // Needs the scene's main camera. The mouse position is in pixels and is turned back into
        // the world units that the tap command was given.
        Vector3 p = Camera::Main()->ScreenToWorldPoint(
            Vector3{Input::MousePosition().x, Input::MousePosition().y, 0.0f});
        world = {p.x, p.y};
    }
    // What is written here appears in the dump under the component's name, where a test reads it
    // back.
    void Describe(json& out) const override { out["downs"] = downs; }
};

// Takes one random step per frame, so its position depends on the seed and on the number of frames
// run.
struct Drifter : Component {
    void Update() override { GetTransform().Translate({Random::Range(-1.0f, 1.0f), 0.0f, 0.0f}); }
};

// Shared by the scene's buttons, so a click that wrongly gets through on one of them shows up in
// the total.
int gClicks = 0;

GameObject& AddButton(World& world, GameObject& canvas, const char* name, Vector2 anchor) {
    GameObject& o = world.CreateObject(name, &canvas);
    o.AddComponent<RectTransform>().Anchor(anchor, {300, 120});
    o.AddComponent<Image>();
    o.AddComponent<Button>().onClick.AddListener([] { ++gClicks; });
    return o;
}

void BuildScene(Application& app) {
    World& world = app.GetWorld();
    // The builder runs when the scene is loaded. It holds the world by reference, which is valid
    // because the world belongs to the application.
    world.Scenes().Register("Start", [&world](Scene&) {
        GameObject& cam = world.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform.SetPosition({0.0f, 0.0f, -10.0f});
        // Half the visible height, so the view is 10 units high. The tap test relies on this for
        // its pixel numbers.
        cam.AddComponent<Camera>().orthographicSize = 5.0f;
        world.CreateObject("Manager").AddComponent<Listener>();
        world.CreateObject("Probe").AddComponent<PointerProbe>();
        world.CreateObject("Drifter").AddComponent<Drifter>();
        GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>().Stretch();
        AddButton(world, canvas, "Play", {0.5f, 0.8f});
        AddButton(world, canvas, "Covered", {0.5f, 0.2f});
        // Shares its anchor with Covered and is larger, 600 by 400 against 300 by 120, so the
        // whole button lies beneath it.
        GameObject& cover = world.CreateObject("Cover", &canvas);
        cover.AddComponent<RectTransform>().Anchor({0.5f, 0.2f}, {600, 400});
        cover.AddComponent<Image>();
        // This button and the two objects after it give the click command a different reason to
        // refuse each time: not interactable, not active, and no button at all.
        AddButton(world, canvas, "Disabled", {0.2f, 0.5f}).GetComponent<Button>()->interactable =
            false;
        AddButton(world, canvas, "Hidden", {0.8f, 0.5f}).SetActive(false);
        world.CreateObject("Label", &canvas).AddComponent<RectTransform>();
    });
}

struct ApplicationTest : ::testing::Test {
    // The process id keeps test programs that run at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("dusktown-app-" + std::to_string(::getpid()));
    Events events;
    std::unique_ptr<Application> app;

    void SetUp() override {
        gEvents = &events;
        gClicks = 0;
        app = Make();
    }
    void TearDown() override {
        app.reset();
        gEvents = nullptr;
        fs::remove_all(folder);
    }
    std::unique_ptr<Application> Make(int32_t seed = 7) {
        ApplicationOptions o;
        o.headless = true;
        o.dataDir = folder.string();
        o.logFile = false;
        o.logLevel = "warning";
        o.seed = seed;
        auto a = std::make_unique<Application>(o);
        // An ASSERT macro returns without a value and would not compile in a function that returns
        // a pointer, so this is an EXPECT.
        EXPECT_TRUE(a->Start(BuildScene));
        return a;
    }
    // A command that fails still has an answer, with ok set to false. A missing answer fails the
    // test, and the caller then gets a null JSON value.
    json Run(const std::string& line) {
        auto answer = app->GetConsole().Execute(line);
        EXPECT_TRUE(answer) << line;
        return answer ? *answer : json();
    }
    std::vector<json> RunScript(Application& a, const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        ScriptReader reader;
        reader.Open(in);
        // Returns when the script ends or a quit command is met. The answers come out as one JSON
        // text per line and are parsed in that order.
        a.RunConsole(reader, out);
        std::vector<json> lines;
        std::istringstream answers(out.str());
        for (std::string line; std::getline(answers, line);) lines.push_back(json::parse(line));
        return lines;
    }
    // Looks the object up on each call, so it follows a replaced application. The scene must be
    // loaded.
    PointerProbe& Probe() { return *app->GetWorld().Find("Probe")->GetComponent<PointerProbe>(); }
};

TEST_F(ApplicationTest, CommandsAnswerWithTheirShape) {
    // The lines run in order on one application, so the press is still held during the move and
    // ends with the release after it. Numbers are not rounded: frames 1.5 is refused. An object
    // name may contain spaces, as Main Camera does.
    struct Case {
        const char* line;
        bool ok;
        std::vector<const char*> keys;
        const char* errorPart;
    } cases[] = {
        {"step 1", true, {"frames", "frameCount", "time"}, ""},
        {"step 0", false, {}, "above 0"},
        {"step soon", false, {}, "\"soon\" is not a number of seconds above 0"},
        {"frames 2", true, {"frames", "frameCount"}, ""},
        {"frames 1.5", false, {}, "\"1.5\" is not a whole number from 1 to 10000000"},
        {"tap 1 2", true, {"screen", "frames"}, ""},
        {"tap 1", false, {}, "X Y"},
        {"press 0 0", true, {"screen"}, ""},
        {"move 1 1", true, {"screen"}, ""},
        {"release", true, {"frames"}, ""},
        {"tap-screen 10 10", true, {"screen"}, ""},
        {"tap-screen 10 5000", false, {}, "outside"},
        {"wheel -1", true, {"frames"}, ""},
        {"click Play", true, {"object", "screen"}, ""},
        {"click Covered", false, {}, "covered by \"Canvas/Cover\""},
        {"click Disabled", false, {}, "not interactable"},
        {"click Hidden", false, {}, "not active"},
        {"click Label", false, {}, "not clickable"},
        {"click Main Camera", false, {}, "not a UI element"},
        {"click Nobody", false, {}, "no object"},
        {"focus maybe", false, {}, "on or off"},
        {"time", true, {"frameCount", "time", "realtime", "timeScale"}, ""},
        {"dump Nobody", false, {}, "no object"},
        {"screenshot shot.png", false, {}, "needs a window"},
    };
    for (const Case& c : cases) {
        json answer = Run(c.line);
        EXPECT_EQ(answer["cmd"], c.line);
        EXPECT_EQ(answer["ok"], c.ok) << c.line << ": " << answer.dump();
        for (const char* key : c.keys) EXPECT_TRUE(answer.contains(key)) << c.line << " " << key;
        if (!c.ok) {
            // The default for a missing error is empty text, so an answer without one fails this
            // check instead of throwing.
            EXPECT_NE(answer.value("error", "").find(c.errorPart), std::string::npos)
                << c.line << ": " << answer.dump();
        }
    }
    EXPECT_EQ(gClicks, 1) << "only the click on Play went through";
}

TEST_F(ApplicationTest, StepRunsWholeFixedFramesAndTimeReportsThem) {
    // One second at the default frame time of 1/30 s is 30 frames. The 0.01 s in the next line is
    // less than one frame and is raised to one.
    EXPECT_EQ(Run("step 1")["frames"], 30);
    EXPECT_EQ(Run("step 0.01")["frames"], 1) << "at least one frame";
    json t = Run("time");
    EXPECT_EQ(t["frameCount"], 31);
    // In a headless run even realtime moves with the frames, by 31/30 s here, and not with the
    // clock on the wall.
    EXPECT_NEAR(t["realtime"].get<double>(), 31.0 / 30.0, 1e-6);
}

TEST_F(ApplicationTest, TapPressesAndReleasesAtTheWorldPoint) {
    // The screen is 540 by 960 with its centre at (270, 480), and 960 pixels over 10 units make 96
    // per unit. The point (2, -3) is therefore pixel (462, 192).
    json answer = Run("tap 2 -3");
    EXPECT_EQ(answer["screen"], json::array({270.0 + 2 * 96.0, 480.0 - 3 * 96.0}))
        << "960 pixels show 10 units";
    EXPECT_EQ(Probe().downs, 1);
    EXPECT_EQ(Probe().ups, 1);
    EXPECT_NEAR(Probe().world.x, 2.0f, 1e-4);
    EXPECT_NEAR(Probe().world.y, -3.0f, 1e-4);
    Run("press 1 1");
    EXPECT_EQ(Probe().ups, 1) << "a press holds";
    Run("release");
    EXPECT_EQ(Probe().ups, 2);
}

TEST_F(ApplicationTest, DumpListsObjectsWithTheirComponentsState) {
    json all = Run("dump")["objects"];
    bool sawButton = false, sawInactive = false;
    for (const json& o : all) {
        if (o["path"] == "Canvas/Play") {
            sawButton = o["components"].contains("Button") && o["components"].contains("Image");
            // Checked inside the loop, while the two flags catch the case that an object is not
            // listed at all.
            EXPECT_EQ(o["scene"], "Start");
        }
        if (o["name"] == "Hidden") sawInactive = o["active"] == false;
    }
    EXPECT_TRUE(sawButton);
    EXPECT_TRUE(sawInactive) << "inactive objects are listed too";

    Run("tap 0 0");
    json probe = Run("dump Probe")["objects"];
    ASSERT_EQ(probe.size(), 1u);
    EXPECT_EQ(probe[0]["components"]["PointerProbe"]["downs"], 1);
    // The canvas itself and its six children: Play, Covered, Cover, Disabled, Hidden and Label.
    // Hidden counts although it is inactive.
    EXPECT_EQ(Run("dump Canvas")["objects"].size(), 7u) << "an object comes with its subtree";
}

TEST_F(ApplicationTest, FocusAndPauseReachListenersOnlyWhenTheyChange) {
    EXPECT_EQ(Run("focus off")["changed"], true);
    EXPECT_EQ(Run("focus off")["changed"], false);
    Run("pause");
    Run("resume");
    Run("focus on");
    // Five commands but four entries, because the second focus off changed nothing.
    EXPECT_EQ(events.heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    app->GetWorld().Find("Manager")->SetActive(false);
    // After the resume this pause is a real change, so the silence comes from the inactive object
    // alone.
    Run("pause");
    EXPECT_EQ(events.heard.size(), 4u) << "inactive listeners hear nothing";
}

TEST_F(ApplicationTest, TheEndOfAScriptQuitsThroughTheQuitPath) {
    // The blank line and the comment bring no answer, which leaves four: step, bogus, click and
    // frames. That is why index 1 is the unknown command and index 3 the last one.
    auto answers = RunScript(*app, "step 0.1\n\n# comment\nbogus\nclick Nobody\nframes 1\n");
    ASSERT_EQ(answers.size(), 4u) << "one answer per command, failures included";
    EXPECT_EQ(answers[1]["ok"], false);
    EXPECT_EQ(answers[3]["cmd"], "frames 1");
    EXPECT_EQ(answers[3]["ok"], true) << "the console goes on after errors";
    EXPECT_TRUE(app->IsQuitting());
    EXPECT_EQ(events.heard, (std::vector<std::string>{"quit"}));
    EXPECT_GT(events.objectsAtQuit, 5) << "listeners hear the quit while the scene exists";
    // The end of the script has already told the listeners, so an explicit shutdown afterwards
    // must not tell them again.
    app->Shutdown();
    EXPECT_EQ(events.heard.size(), 1u) << "quit is told once";
}

TEST_F(ApplicationTest, QuitEndsTheScriptAtOnce) {
    auto answers = RunScript(*app, "frames 1\nquit\nframes 5\n");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1]["quitting"], true);
    // One frame from the first command. The five after quit were not run, and they have no answer
    // either.
    EXPECT_EQ(app->GetWorld().GetTime().frameCount, 1);
    EXPECT_EQ(events.heard, (std::vector<std::string>{"quit"}));
}

TEST_F(ApplicationTest, HeadlessRunsWithTheSameSeedRepeatExactly) {
    const std::string script = "step 2\ntap 1 1\ndump Drifter\n";
    auto first = RunScript(*app, script);
    // The old application must be gone before the next one is made, because both use the same data
    // folder. Assigning the result of Make alone would build the new one while the old one still
    // lives.
    app.reset();
    app = Make(7);
    auto second = RunScript(*app, script);
    app.reset();
    app = Make(8);
    auto other = RunScript(*app, script);
    EXPECT_EQ(first, second);
    // The last answer is the dump of Drifter, whose position depends on the seed. Comparing that
    // one shows that another seed really gives another run.
    EXPECT_NE(first.back(), other.back());
}

}  // namespace
