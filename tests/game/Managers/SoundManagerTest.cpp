// The sound manager in a small headless game: the real data manager raising
// "Data.Loaded" twice at start as the program does, clips made by hand, and the
// recording backend telling what played on which channel and when.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Console.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/FixedStepRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/Characters/Enemy.h"
#include "game/Characters/EnemyManager.h"
#include "game/Characters/WaveManager.h"
#include "game/Console/SoundCommands.h"
#include "game/Data/DataManager.h"
#include "game/Data/GameDataReader.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Managers/ObjectPoolManager.h"
#include "game/Managers/SoundHelper.h"
#include "game/Managers/SoundManager.h"
#include "tests/support/EconomyFixture.h"  // WaveManagerTestAccess, shared by this program

using namespace dusk;
using namespace dusk::game;

namespace {

// Both the clip length and the waits of the music tests derive from this, so those waits pass the
// end of the intro whatever the value.
constexpr float kIntroSeconds = 3.0f;

// The samples are all zero, because only the length matters here: 0.5 s gives half of kSampleRate
// samples. The name is what the recording backend reports, and it is separate from the id the clip
// is filed under in the library.
AudioClipPtr Clip(const std::string& name, float seconds) {
    return std::make_shared<const AudioClip>(
        name, std::vector<int16_t>(static_cast<size_t>(seconds * AudioClip::kSampleRate)));
}

// The one enemy has id 1, the id the groan test spawns.
const char* const kDocument = R"({"version": 1, "game_data": {
    "settings": {"auto_start_next_wave": false, "ads_settings": {}, "tower_level_upgrade": [],
                 "population_growth": [], "languages": [], "time_modifiers": []},
    "notifications": {"enabled": false}, "upgrades": [],
    "enemies": [{"id": 1, "prefab": 0, "group": 0, "health": 10, "size_min": 1, "size_max": 1}], "waves_v2": [],
    "upgrade_bones": [], "upgrade_bolts": [], "upgrade_badges": [],
    "possible_spots_bolt_price": [], "daily_rewards": [], "badges_goal": [], "quests": [],
    "powerups": [], "victory": {"rewards": []}}})";

/// Collects the warnings of one tag while it lives.
class WarningCapture {
public:
    // The sink holds this object's address, so the capture must stay where it was built until the
    // destructor takes the sink away. The mutex member already makes the class impossible to copy
    // or move.
    explicit WarningCapture(std::string tag) : _tag(std::move(tag)) {
        Log::SetConsoleSink([this](LogLevel level, std::string_view from, std::string_view text) {
            std::lock_guard lock(_mutex);
            // Both level and tag must match, so other tags' warnings cannot upset a count of
            // lines.
            if (level == LogLevel::Warning && from == _tag) _lines.emplace_back(text);
        });
    }
    // Without this the next log line would call a lambda whose object is gone.
    ~WarningCapture() { Log::SetConsoleSink({}); }
    // Returns a copy made under the lock, so a caller can index it while logging goes on.
    std::vector<std::string> Lines() {
        std::lock_guard lock(_mutex);
        return _lines;
    }

private:
    std::string _tag;
    std::mutex _mutex;
    std::vector<std::string> _lines;
};

struct SoundManagerTest : ::testing::Test {
    World world;
    // A frame is 0.1 s, so Frames(10) is one second. It refers to world and is declared after it,
    // so it is destroyed first.
    FixedStepRunner run{world, 0.1};
    // Not owned: the audio service takes the backend in SetUp, and this pointer is good only while
    // the world lives.
    NullAudio* audio = nullptr;
    DataManager* dm = nullptr;
    SoundManager* sound = nullptr;
    WaveManager* waves = nullptr;

    void SetUp() override {
        auto backend = std::make_unique<NullAudio>();
        // The address must be taken before the move below, which leaves the unique_ptr empty.
        audio = backend.get();
        ClipLibrary& clips = world.AddService<AudioService>(world, std::move(backend), "").Clips();
        clips.Add("music-intro", Clip("music-intro", kIntroSeconds));
        clips.Add("music-plan", Clip("music-plan", 20.0f));
        clips.Add("music-wave", Clip("music-wave", 20.0f));
        clips.Add("ambient-desert", Clip("ambient-desert", 12.0f));
        clips.Add("ambient-desert-storm", Clip("ambient-desert-storm", 12.0f));
        for (const char* id : {"ui-popup-open", "ui-popup-close", "tower-building"})
            clips.Add(id, Clip(id, 0.5f));
        // Clip name and id differ on purpose, so a test can tell whether a record or a console
        // answer shows the id or the clip that was picked.
        clips.Add("tower-basic-attack", Clip("tower-basic-attack#1", 0.2f));
        // The body runs when the scene is loaded, not here. That is why it can look up the
        // "Zombie" template that is registered only after it, and why there is no sound manager
        // before StartGame.
        world.Scenes().Register("GameScene", [](Scene&) {
            World& w = World::Current();
            w.CreateObject("SoundManager").AddComponent<SoundManager>();
            w.CreateObject("WaveManager").AddComponent<WaveManager>();
            w.CreateObject("ObjectPoolManager").AddComponent<ObjectPoolManager>();
            w.CreateObject("EnemyManager").AddComponent<EnemyManager>().enemyPrefab = {
                w.Templates().Find("Zombie")};
        });
        world.Templates().Register("Zombie", [](GameObject& root) { root.AddComponent<Enemy>(); });
    }

    /// Starts the game on a save with these switches; the data manager loads the game
    /// scene and raises "Data.Loaded" before and after it.
    void StartGame(bool soundOn = true, bool musicOn = true) {
        // Save data and document are put in place before the first frame runs, so the data manager
        // finds them when it starts. The frames then let it start and load the scene, after which
        // the Instance pointers can be read.
        dm = &world.CreateObject("DataManager").AddComponent<DataManager>();
        dm->data.userId = "11111111-2222-4333-8444-555555555555";
        dm->data.userInited = true;
        dm->data.appStarts = 3;  // a returning player keeps the switches
        dm->data.allowSound = soundOn;
        dm->data.allowMusic = musicOn;
        GameDataReadResult read = GameDataReader::Read(kDocument);
        ASSERT_TRUE(read.document) << read.error;
        dm->gameData = std::move(read.document);
        run.Frames(3);
        ASSERT_TRUE(SoundManager::Instance);
        sound = SoundManager::Instance.Get();
        waves = WaveManager::Instance.Get();
        ASSERT_NE(waves, nullptr);
    }

    // The tests read the mute state straight after this with no frame between, so they rely on the
    // handlers running inside ExecuteEvent.
    void SetSwitches(bool soundOn, bool musicOn) {
        dm->data.allowSound = soundOn;
        dm->data.allowMusic = musicOn;
        EventBroker::ExecuteEvent(Events::SettingsChanged);
    }
    void StartWave() {
        // The wave is marked active before the event goes out, so a handler that asks the wave
        // manager already sees a running wave. The flag stays set afterwards; nothing in this
        // fixture clears it.
        WaveManagerTestAccess::SetWaveActive(*waves, true);
        EventBroker::ExecuteEvent(Events::WaveStart);
    }

    /// The clips started on a channel, in order.
    std::vector<std::string> PlaysOn(const std::string& channel) const {
        // Counts starts, not what is sounding now: a clip that was stopped or has ended stays in
        // the list, and a restart would show as a second entry.
        std::vector<std::string> out;
        for (const NullAudio::PlayRecord& p : audio->Plays())
            if (p.channel == channel) out.push_back(p.clip);
        return out;
    }
    // Matches the clip's name, not its library id, and keeps the whole record for tests that
    // compare times and channels.
    std::vector<NullAudio::PlayRecord> RecordsOf(const std::string& clip) const {
        std::vector<NullAudio::PlayRecord> out;
        for (const NullAudio::PlayRecord& p : audio->Plays())
            if (p.clip == clip) out.push_back(p);
        return out;
    }
};

TEST_F(SoundManagerTest, OneShotsPlayByIdAndAnUnknownIdIsLoggedOnceWithoutSilencingOthers) {
    StartGame();
    // Created after StartGame, so warnings raised while the game loads are not counted.
    WarningCapture warnings("Sound");
    sound->PlaySoundClip("ui-popup-open");
    sound->PlaySoundClip("no-such-sound");
    sound->PlayRoundRobinClip("no-such-group");
    sound->PlaySoundClip("no-such-sound");
    sound->PlaySoundClip("ui-popup-close");
    sound->PlaySoundClip("ui-popup-open");
    EXPECT_EQ(PlaysOn("SoundSource"),
              (std::vector<std::string>{"ui-popup-open", "ui-popup-close", "ui-popup-open"}));
    // No frame has run since the first one-shot, so even the 0.5 s clips are all still playing: 3
    // + 1 + 2.
    EXPECT_EQ(audio->PlayingCount(), 6) << "three one-shots over the intro and two ambient loops";
    const std::vector<std::string> lines = warnings.Lines();
    ASSERT_EQ(lines.size(), 2u) << "one line per unknown id, however often it is asked for";
    EXPECT_NE(lines[0].find("no-such-sound"), std::string::npos);
    EXPECT_NE(lines[1].find("no-such-group"), std::string::npos);
}

TEST_F(SoundManagerTest, GroupsPlayInTurnAndTheTurnAdvancesPastAMissingClip) {
    StartGame();
    // A reference into the manager's own table, so the edits below change what it plays. The group
    // must exist, as the search result is used unchecked.
    Sounds& group = *std::find_if(sound->soundsRoundRobin.begin(), sound->soundsRoundRobin.end(),
                                  [](const Sounds& g) { return g.id == "enemy-dies"; });
    // The empty slot takes a turn without a sound. Four calls walk slots 0, 1, 2, 0 and are heard
    // as a, nothing, c, a; the index then stands at 1.
    group.clips = {Clip("a", 0.1f), nullptr, Clip("c", 0.1f)};
    group.volume = 0.5f;
    // A negative volume means the group's own, here 0.5; the last call's 0.8 overrides it.
    for (float volume : {-1.0f, -1.0f, -1.0f, 0.8f})
        sound->PlayRoundRobinClip("enemy-dies", volume);
    const std::vector<NullAudio::PlayRecord>& plays = audio->Plays();
    std::vector<std::pair<std::string, float>> heard;
    for (const NullAudio::PlayRecord& p : plays)
        if (p.channel == "SoundSource") heard.emplace_back(p.clip, p.volume);
    EXPECT_EQ(heard,
              (std::vector<std::pair<std::string, float>>{{"a", 0.5f}, {"c", 0.5f}, {"a", 0.8f}}));
    EXPECT_EQ(group.index, 1);

    sound->PlayRoundRobinClip("tower-basic-attack");
    EXPECT_FLOAT_EQ(audio->Plays().back().volume, 0.33f) << "the gunshot's table volume";
    EXPECT_EQ(audio->Plays().back().clip, "tower-basic-attack#1");
}

TEST_F(SoundManagerTest, WithSoundOffNoEffectPlaysNorTurnsAndMusicFollowsItsOwnSwitch) {
    StartGame(/*soundOn=*/false, /*musicOn=*/true);
    EXPECT_EQ(sound->CurrentMusic(), "music-intro");
    EXPECT_TRUE(sound->mainDesertSource->IsMuted());
    EXPECT_FALSE(sound->musicSource->IsMuted());
    // Music and ambience are already in the record, so the check compares against a count rather
    // than expecting an empty list.
    const size_t before = audio->Plays().size();
    sound->PlaySoundClip("ui-popup-open");
    sound->PlaySoundClip("tower-building", true);
    sound->PlayRoundRobinClip("tower-basic-attack");
    EXPECT_EQ(audio->Plays().size(), before);
    // A refused call must not use up a turn, or the groups would resume at a shifted clip once
    // sound is back on.
    for (const Sounds& group : sound->soundsRoundRobin) EXPECT_EQ(group.index, 0) << group.id;

    SetSwitches(/*soundOn=*/true, /*musicOn=*/false);
    // The two switches are now the other way round: music is muted while the effects source opens
    // again, each without touching the other.
    EXPECT_TRUE(sound->musicSource->IsMuted());
    EXPECT_FALSE(sound->soundSource->IsMuted());
    EXPECT_EQ(sound->CurrentMusic(), "music-intro") << "muted music runs on silently";
    sound->PlaySoundClip("ui-popup-open");
    EXPECT_EQ(audio->Plays().back().clip, "ui-popup-open");
    EXPECT_FLOAT_EQ(audio->Plays().back().volume, 1.0f);
}

TEST_F(SoundManagerTest, TheIntroIsThePlanningMusicThroughTheSecondDataLoaded) {
    StartGame();
    EventBroker::ExecuteEvent(Events::DataLoaded);  // a restart raises it once more
    // StartGame has already raised the event twice, so this was the third time, and the intro
    // still has a single start.
    EXPECT_EQ(PlaysOn("MusicSource"), std::vector<std::string>{"music-intro"});
    // Two frames past the end of the intro, enough for the planning tune to take over.
    run.Seconds(kIntroSeconds + 0.2);
    EXPECT_EQ(PlaysOn("MusicSource"), (std::vector<std::string>{"music-intro", "music-plan"}));
    EXPECT_EQ(sound->CurrentMusic(), "music-plan");
    EventBroker::ExecuteEvent(Events::DataLoaded);
    EXPECT_EQ(PlaysOn("MusicSource").size(), 2u) << "the planning tune goes on";
}

TEST_F(SoundManagerTest, AWaveDuringTheIntroKeepsItsTuneWhenTheIntroWouldHaveEnded) {
    StartGame();
    // Starts at once over the running intro, which leaves the intro's planned hand-over to the
    // planning tune still ahead.
    StartWave();
    EXPECT_EQ(sound->CurrentMusic(), "music-wave");
    EventBroker::ExecuteEvent(Events::WaveStart);  // the next chained wave
    // Runs a second past the point where the intro would have ended. If the hand-over were not
    // dropped, "music-plan" would show up as a third start.
    run.Seconds(kIntroSeconds + 1.0);
    EXPECT_EQ(PlaysOn("MusicSource"), (std::vector<std::string>{"music-intro", "music-wave"}));
    EXPECT_EQ(sound->CurrentMusic(), "music-wave");
    EXPECT_GT(sound->desertStormSource->Volume(), 0.0f) << "the storm rises with the wave";

    // The wave flag is still true here, so the return to planning music has to come from the event
    // itself and not from asking whether a wave runs.
    EventBroker::ExecuteEvent(Events::GameOver);  // the run is still active at this point
    EXPECT_EQ(sound->CurrentMusic(), "music-plan");
    // No frame has run since the event, so the storm is cut at once rather than faded out.
    EXPECT_EQ(sound->desertStormSource->Volume(), 0.0f);
}

TEST_F(SoundManagerTest, TheIntroEndingInAWaveLeavesTheMusicToTheWave) {
    StartGame();
    SetSwitches(true, /*musicOn=*/false);
    StartWave();  // unheard by the music: it is off
    // The intro runs out while muted and with a wave active. Neither the planning tune nor the
    // wave tune may start, so the intro stays the only entry.
    run.Seconds(kIntroSeconds + 1.0);
    EXPECT_EQ(PlaysOn("MusicSource"), std::vector<std::string>{"music-intro"});
    SetSwitches(true, /*musicOn=*/true);
    // Turning the music on picks the tune from the present state, a running wave, and not from the
    // tune that was last playing.
    EXPECT_EQ(sound->CurrentMusic(), "music-wave");
}

TEST_F(SoundManagerTest, TheSharedBuildLoopStopsOnlyWhenItsLastUserIsDone) {
    StartGame();
    sound->PlaySoundClip("tower-building", true);
    // Only the user count rises, from 1 to 2. Each start therefore needs its own StopLoopingClip,
    // and the clip ends when the count is back at 0.
    sound->PlaySoundClip("tower-building", true);  // a second builder
    EXPECT_EQ(RecordsOf("tower-building").size(), 1u) << "the loop is not restarted";
    EXPECT_EQ(sound->LoopUsers(), 2);
    sound->StopLoopingClip();
    run.Frames(1);
    EXPECT_TRUE(sound->loopingSource->IsPlaying()) << "the other builder still works";
    sound->StopLoopingClip();
    EXPECT_FALSE(sound->loopingSource->IsPlaying());
    // The source also lets go of its clip, so nothing is left on it to resume.
    EXPECT_EQ(sound->loopingSource->Clip(), nullptr);
}

TEST_F(SoundManagerTest, ACrossFadeLoopStartsItsNextCopyOneFadeBeforeTheEnd) {
    StartGame();
    // Like the group above, this edits the manager's table in place; the new clip and volume apply
    // because the loop starts afterwards.
    Sound& build = *std::find_if(sound->sounds.begin(), sound->sounds.end(),
                                 [](const Sound& s) { return s.id == "tower-building"; });
    build.clip = Clip("hum", 10.0f);
    build.volume = 0.8f;
    // With a 10 s clip and a 1 s fade a copy starts every 9 s: at 0, 9 and 18 s. The waits below
    // add up to times just before and after those points.
    sound->PlaySoundClip("tower-building", true, 1.0f);
    // Asks the backend anew on each call, since the list grows while the loop runs.
    auto copies = [&] { return RecordsOf("hum"); };
    run.Seconds(8.8);
    ASSERT_EQ(copies().size(), 1u);
    run.Seconds(0.3);
    ASSERT_EQ(copies().size(), 2u);
    // The tolerance is one 0.1 s frame and a little, as a copy can start only on a frame.
    EXPECT_NEAR(copies()[1].time - copies()[0].time, 9.0, 0.11);
    // Two copies overlap during the fade, so they need separate sources.
    EXPECT_NE(copies()[1].channel, copies()[0].channel);
    run.Seconds(0.4);  // halfway through the fade
    const float out = sound->loopingSource->Volume(), in = sound->loopingSource2->Volume();
    // The fade is linear: what one copy loses the other gains, so the sum stays at the table
    // volume. The two checks below make sure that both are really heard and the switch is not
    // abrupt.
    EXPECT_NEAR(out + in, 0.8f, 1e-4f);
    EXPECT_GT(out, 0.1f);
    EXPECT_GT(in, 0.1f);
    run.Seconds(0.8);
    const int playing =
        (sound->loopingSource->IsPlaying() ? 1 : 0) + (sound->loopingSource2->IsPlaying() ? 1 : 0);
    EXPECT_EQ(playing, 1) << "after the fade one copy plays";
    EXPECT_FLOAT_EQ(sound->loopingSource->Volume(), 0.8f);
    run.Seconds(8.1);  // 18.4 s: the next copy began at 18 s
    ASSERT_EQ(copies().size(), 3u);
    EXPECT_NEAR(copies()[2].time - copies()[0].time, 18.0, 0.11);
    // This falls inside the second fade, with both sources playing, so the stop has to silence the
    // two of them.
    sound->StopLoopingClip();
    EXPECT_FALSE(sound->loopingSource->IsPlaying() || sound->loopingSource2->IsPlaying());
    // Long enough for two more copies, at 27 and 36 s, had the schedule survived the stop.
    run.Seconds(20.0);
    EXPECT_EQ(copies().size(), 3u) << "the stopped loop starts no more copies";
}

TEST_F(SoundManagerTest, GroansStayWithinTheLimitOfTheZombiesAliveOverFiveRealSeconds) {
    StartGame();
    sound->zombieGroan.clips = {Clip("groan-a", 1.0f), Clip("groan-b", 1.0f), Clip("spare", 1.0f)};
    sound->PlayZombieGroan();
    EXPECT_TRUE(PlaysOn("SoundSource").empty()) << "no zombie alive, no groan";
    // Ten alive gives a limit of 3, as the table in the next test shows.
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(EnemyManager::Instance->SpawnEnemyAt(1, {}, 0, EnemyBehavior::Attack), nullptr);
    ASSERT_EQ(EnemyManager::Instance->AliveEnemies(), 10);
    // If the window ran on scaled time, 15 s at triple speed would hold nine windows and about 27
    // groans instead of 9.
    Time::SetTimeScale(3.0f);  // the window is real time, whatever the battle speed
    std::vector<double> starts;
    for (int frame = 0; frame < 150; ++frame) {  // 15 s, a groan asked for every frame
        sound->PlayZombieGroan();
        run.Frames(1);
    }
    // The scale is static and would otherwise carry over into later tests.
    Time::SetTimeScale(1.0f);
    for (const NullAudio::PlayRecord& p : audio->Plays())
        if (p.channel == "SoundSource") {
            EXPECT_NE(p.clip, "spare") << "the last groan of several is never picked";
            starts.push_back(p.time);
        }
    // Groans come in threes at about 0, 5 and 10 s. The last request is at 14.9 s, just short of a
    // fourth window.
    ASSERT_EQ(starts.size(), 9u) << "three at once, again every 5 s";
    // Compares each start with the one three earlier, which checks the limit over every 5 s
    // stretch and not just over fixed windows. The small allowance is for rounding in the summed
    // frame times.
    for (size_t i = 3; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 3], 5.0 - 1e-6) << "a fourth within 5 s at " << i;
}

TEST(SoundManagerGroans, LimitFollowsTheZombiesAlive) {
    // The pairs sit on both sides of each step: 4 and 5, 7 and 8, 13 and 14, 26 and 27. The last
    // step goes from 4 straight to 6.
    const std::vector<std::pair<int, int>> cases = {{0, 0},  {1, 1},  {4, 1},  {5, 2},
                                                    {7, 2},  {8, 3},  {10, 3}, {13, 3},
                                                    {14, 4}, {26, 4}, {27, 6}, {400, 6}};
    for (auto [alive, limit] : cases) EXPECT_EQ(SoundManager::GroanLimit(alive), limit) << alive;
}

TEST_F(SoundManagerTest, SoundHelperPlaysItsIdOnTheAnimationEvent) {
    StartGame();
    SoundHelper& helper = world.CreateObject("Popup").AddComponent<SoundHelper>();
    helper.audioClipId = "ui-popup-close";
    AnimationEventTable table;
    helper.RegisterAnimationEvents(table);
    // Handlers are found by the hash of the event's name, so the name here must match the
    // registered one exactly. Calling the handler directly needs no animator.
    const AnimationEventTable::Handler* handler = table.Find(AnimationNameHash("PlayClip"));
    ASSERT_NE(handler, nullptr);
    (*handler)(AnimationEvent{});
    EXPECT_EQ(PlaysOn("SoundSource"), std::vector<std::string>{"ui-popup-close"});
}

TEST_F(SoundManagerTest, ConsoleListsTheLastSoundsWithTheirFramesAndTheTune) {
    Console console;
    SoundCommands::Register(console);
    // The command is registered before any sound manager exists and still works later, so it has
    // to look the manager up on each call. Until then it answers with ok false.
    EXPECT_FALSE(console.Execute("sounds")->at("ok").get<bool>()) << "no game scene yet";
    StartGame();
    run.Frames(2);
    // No frame runs between this and the two plays, so both entries must carry the same number.
    const int frame = Time::FrameCount();
    sound->PlaySoundClip("ui-popup-open");
    sound->PlayRoundRobinClip("tower-basic-attack");
    const nlohmann::json answer = *console.Execute("sounds 2");
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_EQ(answer["music"], "music-intro");
    // The count keeps the newest entries but lists them oldest first. For the round-robin entry
    // the id is the group's and the clip is the one picked from it.
    EXPECT_EQ(answer["sounds"], nlohmann::json::parse(R"([
                  {"channel": "SoundSource", "id": "ui-popup-open", "clip": "ui-popup-open",
                   "frame": )" + std::to_string(frame) +
                                                      R"(},
                  {"channel": "SoundSource", "id": "tower-basic-attack",
                   "clip": "tower-basic-attack#1", "frame": )" +
                                                      std::to_string(frame) + "}]"));
    // The intro, two ambient loops and the two effects make at least five.
    EXPECT_GE(console.Execute("sounds")->at("sounds").size(), 5u)
        << "ambience and music are listed too";
    // A count of 0 is refused rather than answered with an empty list.
    EXPECT_FALSE(console.Execute("sounds 0")->at("ok").get<bool>());
}

}  // namespace
