/*
 * Reads JSON text into the game's records, writes them back, and checks the rules that both
 * directions keep. `ReadRecord` fills a single record and returns an empty string on success,
 * while `Read` takes a whole document and gives either the document or an error that names the
 * member at fault. `kMinimalDocument` is the common base for the whole-document tests, so a part
 * that becomes required must be added to it first. The last test sends generated documents down
 * the same path from `Read` to `Dump`.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "game/Data/GameDataReader.h"
#include "game/Data/GameDataWriter.h"

using namespace dusk::game;
using nlohmann::json;

namespace {

// The smallest document the game accepts: every part it dereferences is there.
const char* kMinimalDocument = R"({
  "version": 26,
  "game_data": {
    "settings": {"ads_settings": {}, "tower_level_upgrade": [], "population_growth": [1],
                 "languages": [], "time_modifiers": [1]},
    "notifications": {}, "enemies": [], "upgrades": [], "waves_v2": [], "upgrade_bones": [],
    "upgrade_bolts": [], "upgrade_badges": [], "possible_spots_bolt_price": [],
    "daily_rewards": [], "badges_goal": [], "quests": [], "powerups": [],
    "victory": {"rewards": []}
  }
})";

// Every member present in `written` equals the one in `expected`, recursively:
// the writer gives back everything the document said, under the same keys.
void ExpectContains(const json& written, const json& expected, const std::string& path) {
    // Members that `written` has beyond `expected` are accepted, since the writer may add fields
    // the source left out. A failed ASSERT leaves just this call, so the callers go on with the
    // next sibling.
    if (expected.is_object()) {
        ASSERT_TRUE(written.is_object()) << path;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            // Indexing a const object by a missing key is not allowed, so this check has to come
            // before the lookup below.
            ASSERT_TRUE(written.contains(it.key())) << path << "." << it.key() << " not written";
            ExpectContains(written[it.key()], it.value(), path + "." + it.key());
        }
    } else if (expected.is_array()) {
        ASSERT_TRUE(written.is_array()) << path;
        // Lists must agree in length and order, which also keeps the index below in range.
        ASSERT_EQ(written.size(), expected.size()) << path;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ExpectContains(written[i], expected[i], path + "[" + std::to_string(i) + "]");
        }
    } else {
        // JSON numbers compare by value, so an integer 5 equals a written 5.0.
        EXPECT_EQ(written, expected) << path;
    }
}

// `name` labels failures, `settings` is the JSON text to read, and `check` looks at the record
// made from it.
struct RuleCase {
    const char* name;
    const char* settings;
    std::function<void(const SettingsData&)> check;
};

TEST(ConfigDocument, ReadingRulesOnSettings) {
    const RuleCase cases[] = {
        {"absent keys keep initial values", "{}",
         [](const SettingsData& s) {
             EXPECT_EQ(s.decreaseWaveWhenLost, 2);
             EXPECT_TRUE(s.autoStartNextWave);
             EXPECT_FLOAT_EQ(s.spawnEnemiesRangeMax, 4.5f);
             EXPECT_EQ(s.startingSpotsYStart, -2);
             EXPECT_EQ(s.populationLimit, 250);
             EXPECT_FLOAT_EQ(s.towerDamage, 0);
             EXPECT_FALSE(s.screenRecording);
             EXPECT_FALSE(s.languages.has_value());
             EXPECT_FALSE(s.adSettings.has_value());
         }},
        {"a field name is not its key",
         R"({"decreaseWaveWhenLost": 7, "autoStartNextWave": false})",
         [](const SettingsData& s) {
             // The camel-case names count as unknown members, so both fields keep their initial
             // values of 2 and true.
             EXPECT_EQ(s.decreaseWaveWhenLost, 2);
             EXPECT_TRUE(s.autoStartNextWave);
         }},
        {"keys set fields", R"({"decrease_wave_when_lost": 7, "no_more_waves_increase_percent": 0.1,
                                "auto_start_next_wave": false, "time_modifiers": [1, 2, 4]})",
         [](const SettingsData& s) {
             EXPECT_EQ(s.decreaseWaveWhenLost, 7);
             // The key and the field have different names here, so renaming one must not be taken
             // to rename the other.
             EXPECT_FLOAT_EQ(s.waveIncreasePercent, 0.1f);
             EXPECT_FALSE(s.autoStartNextWave);
             EXPECT_EQ(s.timeModifiers, (std::vector<int>{1, 2, 4}));
         }},
        {"null makes lists and records absent, empty stays empty",
         R"({"languages": null, "ads_settings": null, "time_modifiers": []})",
         [](const SettingsData& s) {
             EXPECT_FALSE(s.languages.has_value());
             EXPECT_FALSE(s.adSettings.has_value());
             // An empty list and an absent one are different states: null clears the optional,
             // while [] leaves it holding a list of no elements.
             ASSERT_TRUE(s.timeModifiers.has_value());
             EXPECT_TRUE(s.timeModifiers->empty());
         }},
        {"unknown members are ignored anywhere",
         R"({"mystery": {"deep": [1, {"x": null}]}, "ads_settings": {"surprise": "yes"},
             "languages": [{"name": "English", "key": "en", "flag": 3}]})",
         [](const SettingsData& s) {
             // One unknown member is enough to make the record present, and its fields then hold
             // their initial values.
             ASSERT_TRUE(s.adSettings.has_value());
             EXPECT_FLOAT_EQ(s.adSettings->libraryCooldown, 60);
             EXPECT_EQ(s.adSettings->interstitialsWaveStart, 3);
             ASSERT_EQ(s.languages->size(), 1u);
             EXPECT_EQ((*s.languages)[0].key, "en");
         }},
        {"a whole float is an integer", R"({"population_limit": 300.0})",
         [](const SettingsData& s) { EXPECT_EQ(s.populationLimit, 300); }},
        {"a present record starts from its initial values",
         R"({"ads_settings": {"min_timer": 30}, "tower_level_upgrade": [{"price": 5}]})",
         [](const SettingsData& s) {
             EXPECT_FLOAT_EQ(s.adSettings->minTimer, 30);
             EXPECT_TRUE(s.adSettings->interstitialsEnabled);
             // The rule reaches records inside lists too: `price` was given, and `minWave` starts
             // at 0.
             EXPECT_EQ((*s.towerLevelUpgrade)[0].minWave, 0);
             EXPECT_EQ((*s.towerLevelUpgrade)[0].price, 5);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case, so values read in one cannot show up in the next.
        SettingsData settings;
        ASSERT_EQ(GameDataReader::ReadRecord(json::parse(c.settings), settings, "settings"), "");
        c.check(settings);
    }
}

TEST(ConfigDocument, ReadingRulesOnOtherRecords) {
    EnemyData enemy;
    ASSERT_EQ(GameDataReader::ReadRecord(json::parse(R"({"id": 4, "group": 6, "flag_text": null})"),
                                         enemy),
              "");
    // Groups are stored as numbers, and 6 becomes this enumerator. A name in their place is an
    // error, as the wrong-type cases show.
    EXPECT_EQ(enemy.group, ZombieGroup::ConstructionWorker);
    EXPECT_FLOAT_EQ(enemy.attackRange, 0.4f);
    EXPECT_FALSE(enemy.flagText.has_value());

    VictoryRewards reward;
    ASSERT_EQ(GameDataReader::ReadRecord(json::parse(R"({"default": true})"), reward), "");
    EXPECT_EQ(reward.badge, "+{0}");
    EXPECT_TRUE(reward.defaultAdded);
    // Reads into the same record again. The badge still held its initial text, and an explicit
    // null clears it, which leaving the key out would not do.
    ASSERT_EQ(GameDataReader::ReadRecord(json::parse(R"({"badge": null})"), reward), "");
    EXPECT_FALSE(reward.badge.has_value());

    PowerUpData powerUp;
    ASSERT_EQ(GameDataReader::ReadRecord(
                  json::parse(R"({"show_intro_when_triggered": true, "bone_start": 3,
                                  "boneStart": 9, "showIntroWhenTriggered": false})"),
                  powerUp),
              "");
    EXPECT_TRUE(powerUp.showIntroWhenTriggered);
    // Both spellings are present with different values, and the snake-case one counts: 3, not 9.
    EXPECT_EQ(powerUp.boneStart, 3);

    GameData body;
    ASSERT_EQ(
        GameDataReader::ReadRecord(json::parse(R"({"waves_v2": [[[1, 0.5, 2]], []], "translations":
                                  {"en": {"main.wave": "Wave {0}"}, "fr": {}}})"),
                                   body),
        "");
    // The second wave has no entries and still takes its place in the list, so the numbering of
    // waves does not shift.
    ASSERT_EQ(body.waves->size(), 2u);
    EXPECT_EQ((*body.waves)[0][0], (WaveEntry{1, 0.5f, 2}));
    // The dot belongs to the key. It is one flat name and not a path into nested objects.
    EXPECT_EQ(body.translations->at("en").at("main.wave"), "Wave {0}");
    EXPECT_TRUE(body.translations->at("fr").empty());
}

TEST(ConfigDocument, WrongTypeNamesTheMember) {
    struct Case {
        const char* document;
        const char* error;  // the start of the expected error line
    };
    // Null is fine for a missing list or record but wrong for a boolean or for an element of a
    // list. The whole number 3000000000 is above the 32-bit limit of 2147483647, and 1e300 is
    // beyond the largest float, about 3.4e38. List positions appear in the path as [1], and an
    // error at the root is reported under the name `document`.
    const Case cases[] = {
        {R"({"version": "26"})", "version: expected an integer, found a string"},
        {R"({"game_data": []})", "game_data: expected an object, found an array"},
        {R"({"game_data": {"settings": {"tower_damage": "5"}}})",
         "game_data.settings.tower_damage: expected a number, found a string"},
        {R"({"game_data": {"settings": {"tutorial_enabled": 1}}})",
         "game_data.settings.tutorial_enabled: expected true or false, found an integer"},
        {R"({"game_data": {"settings": {"tutorial_enabled": null}}})",
         "game_data.settings.tutorial_enabled: expected true or false, found null"},
        {R"({"game_data": {"settings": {"population_limit": 2.5}}})",
         "game_data.settings.population_limit: expected an integer, found 2.5"},
        {R"({"game_data": {"settings": {"population_limit": 3000000000}}})",
         "game_data.settings.population_limit: integer 3000000000 is out of range"},
        {R"({"game_data": {"settings": {"tower_range": 1e300}}})",
         "game_data.settings.tower_range: number"},
        {R"({"game_data": {"settings": {"languages": [{"name": "x"}, {"name": 5}]}}})",
         "game_data.settings.languages[1].name: expected a string, found an integer"},
        {R"({"game_data": {"settings": {"languages": [null]}}})",
         "game_data.settings.languages[0]: expected an object, found null"},
        {R"({"game_data": {"waves_v2": [[[1, "2"]]]}})",
         "game_data.waves_v2[0][0][1]: expected a number, found a string"},
        {R"({"game_data": {"translations": {"en": {"main.wave": 1}}}})",
         "game_data.translations.en.main.wave: expected a string, found an integer"},
        {R"({"game_data": {"enemies": [{"group": "Cop"}]}})",
         "game_data.enemies[0].group: expected an integer, found a string"},
        {R"([])", "document: expected an object, found an array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        const auto result = GameDataReader::Read(c.document);
        EXPECT_FALSE(result.document.has_value());
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix and lets the rest of the message vary.
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << result.error;
    }
}

TEST(ConfigDocument, DocumentMustBeWellFormedAndUsable) {
    // Shows that the base is accepted, so the edited copies below fail because of their one
    // change.
    EXPECT_TRUE(GameDataReader::Read(kMinimalDocument).document.has_value());

    struct Case {
        std::string text;
        const char* error;
    };
    json missingSettingsList = json::parse(kMinimalDocument);
    missingSettingsList["game_data"]["settings"].erase("languages");
    // A null here is reported in the same words as a key that was erased.
    json nullEnemies = json::parse(kMinimalDocument);
    nullEnemies["game_data"]["enemies"] = nullptr;
    // The base has no translations at all and is still accepted. Once there are some, English must
    // be among them.
    json noEnglish = json::parse(kMinimalDocument);
    noEnglish["game_data"]["translations"] = {{"fr", json::object()}};
    const Case cases[] = {
        {"", "syntax error"},
        {R"({"version": 26,})", "syntax error"},
        {R"({"version": 26})", "game_data is missing"},
        {missingSettingsList.dump(), "game_data.settings.languages is missing"},
        {nullEnemies.dump(), "game_data.enemies is missing"},
        {noEnglish.dump(), "game_data.translations.en is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = GameDataReader::Read(c.text);
        EXPECT_FALSE(result.document.has_value());
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
}

TEST(ConfigDocument, RoundTripKeepsEveryValue) {
    // Starts from the required parts and fills in members of many kinds, such as fractions,
    // negative numbers, flags, nested lists and null.
    json source = json::parse(kMinimalDocument);
    auto& body = source["game_data"];
    body["settings"]["no_more_waves_increase_percent"] = 0.05;
    body["settings"]["starting_spots_x_start"] = -3;
    body["settings"]["languages"] = {{{"name", "Deutsch"}, {"key", "de-DE"}}};
    body["settings"]["tower_level_upgrade"] = {{{"min_wave", 10}, {"price", 50}}};
    body["enemies"] = {{{"id", 7},
                        {"group", 12},
                        {"rate", 0.125},
                        {"flag", true},
                        {"flag_text", {"flag.1", "flag.2"}}}};
    body["upgrades"] = {{{"id", "tower_range"},
                         {"category", "towers"},
                         {"_building", 2},
                         {"start", 1.5},
                         {"step", 0.1},
                         {"max", 3.3}}};
    body["powerups"] = {{{"id", "nuke"}, {"energy", 4}, {"duration", 0.75}}};
    // The second wave is an empty list. The length check in `ExpectContains` would notice if it
    // were dropped.
    body["waves_v2"] = {{{1, 2, 0.3}, {2, 1, 1.7}}, json::array()};
    body["quests"] = {{{"id", "waves_finished"}, {"steps", {{{"goal", 5}, {"bolts", 2}}}}}};
    // The null badge has to be written out as null. If the key were left out, the next reading
    // would restore the initial "+{0}".
    body["victory"]["rewards"] = {{{"id", "bones"}, {"badge", nullptr}, {"default", true}}};
    body["translations"] = {{"en", {{"main.wave", "Wave {0}"}}}, {"fr", {{"main.wave", "Vague"}}}};

    const auto first = GameDataReader::Read(source.dump());
    ASSERT_TRUE(first.document.has_value()) << first.error;
    const std::string dumped = GameDataWriter::Dump(*first.document);
    // The source is the expected side, so fields the writer adds on its own do no harm, but a lost
    // or altered value does.
    ExpectContains(json::parse(dumped), source, "");

    const auto second = GameDataReader::Read(dumped);
    ASSERT_TRUE(second.document.has_value()) << second.error;
    // Reading the output and writing it again must give the same text to the byte, so repeated
    // saving cannot make values drift.
    EXPECT_EQ(GameDataWriter::Dump(*second.document), dumped);
    // The float nearest 0.05 prints as 0.0500000007 when widened to double. The comma in the
    // search makes sure that no further digits follow.
    EXPECT_NE(dumped.find("0.05,"), std::string::npos) << "floats keep their short form";
    EXPECT_NE(dumped.find("\"_building\": 2"), std::string::npos);
}

// Random JSON of every shape, including the right keys with the wrong values.
class HostileJson {
public:
    // One seed repeats its raw random sequence, so a failing document can be produced again. The
    // real-number distribution may still differ between standard libraries.
    explicit HostileJson(unsigned seed) : _random(seed) {}

    json Value(int depth) {
        // Cases 6 and 7 are the lists and objects. Past depth 5 the pick covers just the first
        // six, which are plain values, so the recursion comes to an end.
        switch (Pick(depth > 5 ? 6 : 8)) {
            case 0:
                return nullptr;
            case 1:
                return Pick(2) == 0;
            case 2:
                // Gives values from -2^32 up to 2^32 - 1, so they fall on both sides of the 32-bit
                // signed limits.
                return static_cast<std::int64_t>(_random()) - (1ll << 31) * Pick(3);
            case 3:
                // Reaches far beyond the float limit of about 3.4e38, so most draws do not fit a
                // float field.
                return std::uniform_real_distribution<double>(-1e40, 1e40)(_random);
            case 4:
                return Key();
            case 5:
                // A multiple of 2^33, so it is too large for 32 bits unless it is 0. When bit 30
                // of the draw is set, it is too large for a signed 64-bit integer as well.
                return static_cast<std::uint64_t>(_random()) << 33;
            case 6: {
                json array = json::array();
                for (int i = Pick(5); i > 0; --i) array.push_back(Value(depth + 1));
                return array;
            }
            default: {
                json object = json::object();
                // Makes up to five members. A key drawn twice overwrites the earlier value, so
                // there may be fewer.
                for (int i = Pick(6); i > 0; --i) object[Key()] = Value(depth + 1);
                return object;
            }
        }
    }

    // Replaces a random member somewhere inside `value` by a random value.
    void Mutate(json& value) {
        json* at = &value;
        // Goes one level down with a chance of three in four, and stops at a plain value or an
        // empty container. If it stops at once, the whole document is replaced.
        while ((at->is_object() || at->is_array()) && !at->empty() && Pick(4) != 0) {
            auto it = at->begin();
            // The loop condition rules out an empty container, so `Pick` gets a size of at least 1
            // and the iterator stays before the end.
            std::advance(it, Pick(static_cast<int>(at->size())));
            at = &*it;
        }
        *at = Value(3);
    }

private:
    // `n` must be above 0, as it is the divisor. The result runs from 0 to n - 1.
    int Pick(int n) { return static_cast<int>(_random() % static_cast<unsigned>(n)); }
    std::string Key() {
        static const char* keys[] = {"game_data", "settings",     "waves_v2", "enemies",
                                     "group",     "translations", "en",       "languages",
                                     "rewards",   "steps",        "version",  "ads_settings",
                                     ""};
        // The 13 is the number of entries in `keys`, so the two have to be changed together.
        return keys[Pick(13)];
    }
    std::mt19937 _random;
};

TEST(ConfigDocument, HostileInputNeverCrashes) {
    HostileJson hostile(20240611);
    const json valid = json::parse(kMinimalDocument);
    int accepted = 0;
    for (int i = 0; i < 3000; ++i) {
        // Even rounds use wholly random documents. Odd rounds damage the accepted one, which gets
        // past the first checks more often and so tests the deeper ones.
        json document = i % 2 == 0 ? hostile.Value(0) : valid;
        if (i % 2 == 1) {
            // For odd `i` the remainder is 1 or 3, which makes two or four mutations.
            for (int m = 0; m <= i % 4; ++m) hostile.Mutate(document);
        }
        const auto result = GameDataReader::Read(document.dump());
        // Exactly one of the two must be there: a document without an error, or an error without a
        // document.
        EXPECT_NE(result.document.has_value(), !result.error.empty());
        if (result.document) {
            ++accepted;
            // What the reader accepts, the writer must be able to write, whatever odd values it
            // holds.
            GameDataWriter::Dump(*result.document);
        }
    }
    EXPECT_GT(accepted, 0) << "some mutations should leave usable documents";
    // 1500 of the rounds start from the valid document, so staying below that shows that damage is
    // in fact refused.
    EXPECT_LT(accepted, 1500);

    // The brackets match, so this is well-formed text. The reader has to refuse it without using
    // up the stack on 100000 levels.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(GameDataReader::Read(deep).document.has_value());
    // The same nesting under a known key, where the error must still name the place.
    const std::string deepInKey = R"({"game_data": {"settings": )" + deep + "}}";
    EXPECT_NE(GameDataReader::Read(deepInKey).error.find("game_data.settings"), std::string::npos);
    // The length of 23 is given because a string made from a plain pointer would end at the zero
    // byte. JSON does not allow that raw byte inside a string.
    EXPECT_FALSE(
        GameDataReader::Read(std::string("{\"version\": 26, \"\0\": 1}", 23)).error.empty());
    // The escape is the first half of a surrogate pair with no second half, so it stands for no
    // character.
    EXPECT_FALSE(GameDataReader::Read("\"\\ud800\"").error.empty());
    // The byte 0xff cannot occur in UTF-8, so the text is refused as a syntax error before any key
    // is looked up.
    EXPECT_NE(GameDataReader::Read("{\"\xff\": 1}").error.find("syntax error"), std::string::npos);
}

}  // namespace
