// Checks the built-in configuration (assets/data.json) as the game will use it:
// it must read cleanly, hold every id and key the game asks for by name, and be
// playable from the first wave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/Data/EnemyType.h"
#include "game/Data/GameDataReader.h"
#include "game/Data/GameDataWriter.h"
#include "game/Data/GameTranslations.h"

using namespace dusk::game;

namespace {

// Binary mode hands the bytes over without newline translation. A file that cannot be opened gives
// an empty string and no error here, so a wrong asset folder first shows up where the text is
// used.
std::string ReadAsset(const std::string& name) {
    std::ifstream in(std::string(DUSKTOWN_TEST_ASSETS) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The document is read once for the suite and shared by the tests, which reach it through const
// references, so their order does not matter.
class DataJson : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        text = new std::string(ReadAsset("data.json"));
        // The error text goes into the assertion message. The assertion has to come before the
        // move below, because dereferencing an optional without a value is undefined.
        auto result = GameDataReader::Read(*text);
        ASSERT_TRUE(result.document.has_value()) << result.error;
        document = new GameMasterData(std::move(*result.document));
    }
    // The raw pointers are freed here so that neither object lives on until static destruction.
    static void TearDownTestSuite() {
        delete document;
        delete text;
    }
    // Neither accessor checks what it dereferences, so both need a document stored by the suite
    // set-up with its gameData and settings present.
    static const GameData& Body() { return *document->gameData; }
    static const SettingsData& Settings() { return *Body().settings; }

    // The source text is kept beside the parsed document because the round-trip test parses it a
    // second time.
    static inline std::string* text = nullptr;
    static inline GameMasterData* document = nullptr;
};

// Returns the first line with this id, or null. An absent id compares unequal to a string, so such
// a line is passed over. The pointer leads into body's own list and is valid as long as that list
// is not changed.
const UpgradeData* FindUpgrade(const GameData& body, const std::string& id) {
    for (const auto& line : *body.upgrades) {
        if (line.id == id) return &line;
    }
    return nullptr;
}

// Placeholder indices a pattern uses; -1 in the set marks a malformed pattern.
std::set<int> Placeholders(const std::string& pattern) {
    std::set<int> used;
    // Ten arguments cover the indices 0 to 9 that the loop below looks for, so a pattern within
    // that range does not run short of arguments.
    const std::vector<std::string> args(10, "x");
    // Looks for the literal text of each index: "{0} of {1}" gives the set {0, 1}, and a repeated
    // index is stored once.
    for (int i = 0; i < 10; ++i) {
        if (pattern.find("{" + std::to_string(i) + "}") != std::string::npos) used.insert(i);
    }
    // Text without braces comes back from Format unchanged for a good reason, so it is left out of
    // the check. If text with braces also comes back unchanged, nothing in it was replaced and it
    // is marked with -1.
    const bool hasBraces = pattern.find_first_of("{}") != std::string::npos;
    if (hasBraces && GameTranslations::Format(pattern, args) == pattern) used.insert(-1);
    return used;
}

TEST_F(DataJson, ReadsCleanlyWithNoUnknownKeys) {
    EXPECT_GE(document->version, 26);
    // Every member the file holds is written back with the same value: nothing in
    // it is misspelled or of a type the reader coerces.
    const auto source = nlohmann::json::parse(*text);
    // The comparison runs from source to written and not back, so members that the writer adds,
    // such as defaults for absent keys, do not fail the test.
    const auto written = nlohmann::json::parse(GameDataWriter::Dump(*document));
    // A depth-first walk with its own stack. The two vectors are pushed and popped together, so
    // the last path always belongs to the last pair. The root path is empty, which makes messages
    // read like ".game_data.upgrades[0]".
    std::vector<std::pair<const nlohmann::json*, const nlohmann::json*>> stack{{&source, &written}};
    std::vector<std::string> paths{""};
    while (!stack.empty()) {
        // The pair and its path are copied out before the pops, since references into the vectors
        // would dangle afterwards.
        auto [from, to] = stack.back();
        const std::string path = paths.back();
        stack.pop_back();
        paths.pop_back();
        if (from->is_object()) {
            for (auto it = from->begin(); it != from->end(); ++it) {
                // The assertion guards the lookup below it: operator[] on a const json object is
                // undefined for a missing key. contains is also false when the written value is
                // not an object, so a changed type is caught here too.
                ASSERT_TRUE(to->contains(it.key())) << path << "." << it.key() << " is not read";
                stack.emplace_back(&it.value(), &(*to)[it.key()]);
                paths.push_back(path + "." + it.key());
            }
        } else if (from->is_array()) {
            // Equal lengths are required first because the loop uses one index for both arrays.
            ASSERT_EQ(from->size(), to->size()) << path;
            for (std::size_t i = 0; i < from->size(); ++i) {
                stack.emplace_back(&(*from)[i], &(*to)[i]);
                paths.push_back(path + "[" + std::to_string(i) + "]");
            }
        } else {
            // Numbers compare by value, so 150 and 150.0 are equal, while the number 150 and the
            // string "150" are not.
            EXPECT_EQ(*from, *to) << path;
        }
    }
}

TEST_F(DataJson, HoldsEveryUpgradeLineAndCategory) {
    const char* ids[] = {"tower_range",
                         "tower_hp",
                         "tower_guns",
                         "single_tower_damage",
                         "upgrade_rate_of_fire",
                         "upgrade_critical_hit",
                         "wall_hp",
                         "hut_capacity_population",
                         "worker_speed",
                         "worker_capacity",
                         "workers",
                         "gold_gathering",
                         "upgrade_idle_time",
                         "upgrade_enemy_bones"};
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        const UpgradeData* line = FindUpgrade(Body(), id);
        // Stops the test on a missing line, because the checks below dereference the pointer.
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->enabled);
        EXPECT_GT(line->step, 0);
        // The cast drops a partial step. With start 10, max 14 and step 5 the result is 0.8, cut
        // to 0, and the line fails; with max 15 it is exactly 1 and passes.
        EXPECT_GE(static_cast<int>((line->max - line->start) / line->step), 1) << "no level to buy";
    }
    for (const char* category : {"library", "towers", "population", "troops"}) {
        const auto& lines = *Body().upgrades;
        // A category passes as soon as one of its lines is enabled; one with nothing but disabled
        // lines counts as missing.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const UpgradeData& line) {
            return line.enabled && line.category == category;
        })) << category;
    }
    std::set<std::string> seen;
    for (const auto& line : *Body().upgrades) {
        // insert reports false in second when the id is already in the set, which is how a repeat
        // is found.
        EXPECT_TRUE(seen.insert(line.id.value_or("")).second) << "duplicate " << *line.id;
        for (int row : {line.boneStart, line.boneStep, line.boltsStart, line.boltsStep,
                        line.badgesStart, line.badgesStep}) {
            EXPECT_GE(row, 0) << *line.id;
        }
    }
    // Walks pointers to the optional tables to avoid copying them. Presence and content are
    // asserted before begin is used, and equal neighbours count as sorted, so 0, 0, 5 passes.
    for (const auto* table : {&Body().upgradeBones, &Body().upgradeBolts, &Body().upgradeBadges}) {
        ASSERT_TRUE(table->has_value() && !(*table)->empty());
        EXPECT_TRUE(std::is_sorted((*table)->begin(), (*table)->end()));
    }
}

TEST_F(DataJson, HoldsTheEightPowerUpsAndOneIsAffordableAtTheStart) {
    std::set<std::string> ids;
    bool affordable = false;
    for (const auto& powerUp : *Body().powerUps) {
        ids.insert(powerUp.id.value_or(""));
        EXPECT_GT(powerUp.duration, 0) << *powerUp.id;
        // The energy cost may equal the maximum of the bar but not exceed it.
        EXPECT_LE(powerUp.energy, Settings().energyBarCellsMax) << *powerUp.id;
        // Unlocking costs its bolts plus the badge price of level 1.
        const auto& badges = *Body().upgradeBadges;
        // A start row beyond the table uses the last price: with 5 entries, row 9 becomes index 4.
        // The table must not be empty, or size() - 1 would wrap around; the upgrade test asserts
        // that.
        const float badgePrice =
            badges[std::min<std::size_t>(powerUp.badgesStart, badges.size() - 1)];
        // Both conditions must hold for the same power-up. A cost of 30 against 35 starting bolts
        // counts if its badge price is 0, and one such power-up is enough.
        affordable |= powerUp.cost <= Settings().startBolts && badgePrice == 0;
    }
    // Comparing whole sets makes a missing, an extra and a misspelled id all fail.
    EXPECT_EQ(ids, (std::set<std::string>{"gunner", "sniper", "bomber", "fan", "ice_cube", "nuke",
                                          "molotov", "wall_spikes"}));
    EXPECT_TRUE(affordable) << "the tutorial buys a power-up with the starting bolts";
}

TEST_F(DataJson, EnemiesCoverEveryKindAndGroupAndWavesNameThem) {
    // Ids must be unique, but several enemies may share a prefab or a group, so those two sets are
    // only used to test coverage.
    std::set<int> ids, prefabs, groups;
    for (const auto& enemy : *Body().enemies) {
        EXPECT_TRUE(ids.insert(enemy.id).second) << "duplicate enemy id " << enemy.id;
        prefabs.insert(enemy.prefab);
        groups.insert(static_cast<int>(enemy.group));
        EXPECT_GT(enemy.health, 0);
        EXPECT_GT(enemy.speed, 0);
        EXPECT_LE(enemy.sizeMin, enemy.sizeMax);
        EXPECT_LE(enemy.lootBoneValueMin, enemy.lootBoneValueMax);
        // A flagged enemy needs at least one text key; DocumentKeys collects these keys for the
        // check against the English table.
        if (enemy.flag) {
            EXPECT_TRUE(enemy.flagText && !enemy.flagText->empty());
        }
    }
    // The enemy templates are listed in EnemyType order, so prefab i is kind i.
    for (int kind = 0; kind < EnemyTypeCount; ++kind) EXPECT_TRUE(prefabs.contains(kind)) << kind;
    for (int group = 0; group < ZombieGroupCount; ++group) {
        EXPECT_TRUE(groups.contains(group)) << ZombieGroupName(static_cast<ZombieGroup>(group));
    }
    // A std::set is ordered, so rbegin is the largest prefab. Together with the coverage loop
    // above, this pins the prefabs to exactly 0 up to EnemyTypeCount - 1.
    EXPECT_LT(*prefabs.rbegin(), EnemyTypeCount);

    const auto& waves = *Body().waves;
    // An assertion rather than an expectation, since waves[0] is read further down.
    ASSERT_GE(waves.size(), 30u);
    for (std::size_t w = 0; w < waves.size(); ++w) {
        ASSERT_FALSE(waves[w].empty()) << "wave " << w;
        for (const auto& entry : waves[w]) {
            // In each entry, index 1 is the enemy id and index 2 the count, so an entry with 3 and
            // 5 there brings five of enemy 3. The size is asserted before either is read.
            ASSERT_EQ(entry.size(), 3u) << "wave " << w;
            EXPECT_TRUE(ids.contains(static_cast<int>(entry[1]))) << "wave " << w;
            EXPECT_GT(entry[2], 0) << "wave " << w;
        }
    }
    // The first wave meets two level-1 towers: a handful of the weakest zombies.
    float firstWave = 0;
    // Adds up the counts of the first wave while looking up the health of each enemy named.
    // Entries of 2 and 3 give 5 and pass the limit below; 4 and 3 give 7 and fail.
    for (const auto& entry : waves[0]) {
        firstWave += entry[2];
        for (const auto& enemy : *Body().enemies) {
            if (enemy.id == static_cast<int>(entry[1])) {
                EXPECT_LE(enemy.health, 40);
            }
        }
    }
    EXPECT_LE(firstWave, 6);
}

TEST_F(DataJson, MapStartingAreaAndPricesFitTheGrid) {
    const SettingsData& s = Settings();
    // Centres the grid on spot 0, with integer division cutting toward zero. A width of 9 runs
    // from -4 to 4; a width of 8 gives -7 / 2 = -3 and runs from -3 to 4, so an even size has its
    // extra column on the positive side.
    const int x0 = (1 - s.extendedSpotsMaxX) / 2, y0 = (1 - s.extendedSpotsMaxY) / 2;
    const int x1 = x0 + s.extendedSpotsMaxX - 1, y1 = y0 + s.extendedSpotsMaxY - 1;
    EXPECT_TRUE(x0 <= s.startingSpotsXStart && s.startingSpotsXEnd <= x1);
    EXPECT_TRUE(y0 <= s.startingSpotsYStart && s.startingSpotsYEnd <= y1);
    // Both ends belong to the area, hence the + 1: from -1 to 1 is 3 spots, and 3 by 3 is 9.
    // Taking off the 3 below leaves exactly the 6 needed.
    const int startingSpots = (s.startingSpotsXEnd - s.startingSpotsXStart + 1) *
                              (s.startingSpotsYEnd - s.startingSpotsYStart + 1);
    EXPECT_GE(startingSpots - 3, 6) << "room for the six starting walls";
    // The farthest spot from the centre along either axis. Both ends are compared because an even
    // size is lopsided: -3 to 4 gives 4.
    const int maxRing = std::max({-x0, x1, -y0, y1});
    // The table is indexed by ring number, so a largest ring of 4 needs 5 entries. The prices of
    // rings 0 and 1 are not checked.
    ASSERT_GT(static_cast<int>(Body().possibleSpotsBoltsPrice->size()), maxRing);
    for (int ring = 2; ring <= maxRing; ++ring) {
        EXPECT_GT((*Body().possibleSpotsBoltsPrice)[ring], 0) << "ring " << ring;
    }
    EXPECT_FALSE(Body().badgesGoal->empty());
    EXPECT_TRUE(std::is_sorted(Body().badgesGoal->begin(), Body().badgesGoal->end()));
    ASSERT_FALSE(s.populationGrowth->empty());
    EXPECT_GE((*s.populationGrowth)[0], 1) << "a new town needs farmers";
    EXPECT_FALSE(s.timeModifiers->empty());
    const auto& steps = *s.towerLevelUpgrade;
    ASSERT_FALSE(steps.empty());
    // Compares neighbours, so it starts at 1. The minimum wave must rise strictly, while the price
    // may stay level: waves 5, 5 fail, prices 10, 10 pass.
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_LT(steps[i - 1].minWave, steps[i].minWave);
        EXPECT_LE(steps[i - 1].price, steps[i].price);
    }
}

TEST_F(DataJson, HoldsRewardsAndAQuestForEveryCounter) {
    ASSERT_EQ(Body().dailyRewards->size(), 7u);
    // Either currency will do, as long as the day gives something.
    for (const auto& day : *Body().dailyRewards) EXPECT_GT(day.bones + day.bolts, 0);

    std::vector<std::string> counters = {"enemies_killed", "build_towers", "merge_towers",
                                         "looting_bonus", "waves_finished"};
    for (int group = 0; group < ZombieGroupCount; ++group) {
        // A copy is made because the name is lowercased in place before it is joined to the
        // counter prefix. Adding a zombie group therefore calls for a matching quest in the data.
        std::string name(ZombieGroupName(static_cast<ZombieGroup>(group)));
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        counters.push_back("enemy_killed_" + name);
    }
    for (const auto& counter : counters) {
        SCOPED_TRACE(counter);
        const auto& quests = *Body().quests;
        auto quest = std::find_if(quests.begin(), quests.end(),
                                  [&](const QuestData& q) { return q.id == counter; });
        ASSERT_NE(quest, quests.end());
        ASSERT_TRUE(quest->steps && !quest->steps->empty());
        // Starting from 0 forces the first goal to be positive. Goals of 10, 50, 200 pass; 10, 10
        // fails.
        float goal = 0;
        for (const auto& step : *quest->steps) {
            EXPECT_GT(step.goal, goal) << "goals are cumulative and rise";
            goal = step.goal;
        }
    }

    const std::set<std::string> known = {"gold",      "bones",        "bolts",          "gems",
                                         "civilians", "tower_range",  "tower_hp",       "wall_hp",
                                         "workers",   "worker_speed", "worker_capacity"};
    bool hasDefault = false;
    for (const auto& reward : *Body().victory->rewards) {
        // An absent id is looked up as an empty string, which is not in the set, so it fails like
        // an unknown one.
        EXPECT_TRUE(known.contains(reward.id.value_or(""))) << reward.id.value_or("(absent)");
        hasDefault |= reward.defaultAdded;
    }
    EXPECT_TRUE(hasDefault) << "the first wave's menu shows the default offers";
}

// Every text key the game's code asks for by name.
const char* const kCodeKeys[] = {"main.wave",
                                 "main.wave_num",
                                 "main.threat_level",
                                 "main.complete_wave",
                                 "main.complete_more_waves",
                                 "main.ready_to_upgrade",
                                 "main.towers_level",
                                 "main.upgrade_to_maximum",
                                 "main.time_boost",
                                 "main.mins",
                                 "main.double_battle_speed",
                                 "main.music",
                                 "main.sound",
                                 "main.on",
                                 "main.off",
                                 "main.high",
                                 "main.normal",
                                 "main.next",
                                 "main.done",
                                 "settings.language",
                                 "settings.performance",
                                 "settings.show_range",
                                 "menu.reward",
                                 "popup.lvl",
                                 "popup.gold",
                                 "popup.gems",
                                 "popup.books",
                                 "popup.workers",
                                 "teaser.watch_ad_big",
                                 "teaser.free_worker",
                                 "teaser.ready_for_duty",
                                 "ads.get",
                                 "victory.gold",
                                 "victory.gems",
                                 "victory.civilians",
                                 "lose.title",
                                 "tut.1",
                                 "tut.2",
                                 "tut.3",
                                 "tut.4",
                                 "tut.5",
                                 "tut.6",
                                 "tut.7",
                                 "tut.8",
                                 "tut.9",
                                 "tut.10",
                                 "tut.11"};

// The keys the document itself names: titles, units, descriptions, flags, notifications.
std::vector<std::string> DocumentKeys(const GameData& body) {
    std::vector<std::string> keys;
    // Absent and empty keys are skipped, since not every entry has each text. Repeated keys stay
    // in the list, which costs no more than a second lookup.
    auto add = [&keys](const std::optional<std::string>& key) {
        if (key && !key->empty()) keys.push_back(*key);
    };
    for (const auto& line : *body.upgrades) {
        add(line.title);
        add(line.currency);
    }
    for (const auto& p : *body.powerUps) {
        for (const auto* key : {&p.name, &p.description, &p.info, &p.title, &p.currency}) add(*key);
    }
    for (const auto& quest : *body.quests) add(quest.description);
    for (const auto& reward : *body.victory->rewards) {
        add(reward.title);
        // A badge holding a brace is a pattern to be filled in, not a key, so it is not looked up.
        if (reward.badge && reward.badge->find('{') == std::string::npos) add(reward.badge);
    }
    for (const auto& enemy : *body.enemies) {
        // value_or returns a vector by value, and the range-for keeps that temporary alive for the
        // whole loop.
        for (const auto& key : enemy.flagText.value_or(std::vector<std::string>{})) add(key);
    }
    for (const auto& key : body.notifications->titles.value_or(std::vector<std::string>{}))
        add(key);
    for (const auto& key : body.notifications->texts.value_or(std::vector<std::string>{})) add(key);
    return keys;
}

TEST_F(DataJson, EnglishHoldsEveryKeyAndEveryLanguageIsWellFormed) {
    const TranslationTable& tables = *Body().translations;
    const LanguageTable& english = tables.at("en");
    for (const char* key : kCodeKeys) EXPECT_TRUE(english.contains(key)) << key;
    for (const auto& key : DocumentKeys(Body())) EXPECT_TRUE(english.contains(key)) << key;

    // Each language offered in the settings needs a table. The reverse is not asked: a table may
    // exist for a language that is not offered.
    for (const auto& language : *Settings().languages) {
        ASSERT_TRUE(language.key && tables.contains(*language.key)) << language.key.value_or("");
        EXPECT_TRUE(language.name && !language.name->empty());
    }
    for (const auto& [code, table] : tables) {
        for (const auto& [key, text] : table) {
            SCOPED_TRACE(code + " " + key);
            const auto used = Placeholders(text);
            EXPECT_FALSE(used.contains(-1)) << "malformed: " << text;
            // Asserted before at(), which would throw for a missing key.
            ASSERT_TRUE(english.contains(key)) << "key unknown to English";
            const auto inEnglish = Placeholders(english.at(key));
            // std::includes needs sorted ranges, which sets provide. A translation may drop an
            // argument but not add one: if English uses {0} and {1}, then {0} alone passes and {2}
            // fails.
            EXPECT_TRUE(std::includes(inEnglish.begin(), inEnglish.end(), used.begin(), used.end()))
                << "uses an argument the English text is not given";
        }
    }
}

TEST_F(DataJson, OtherLanguagesCoverWhatPlayersSeeMost) {
    const TranslationTable& tables = *Body().translations;
    std::vector<std::string> mostSeen(std::begin(kCodeKeys), std::end(kCodeKeys));
    // Titles, names and descriptions are dereferenced unchecked, so each upgrade and power-up must
    // have them.
    for (const auto& line : *Body().upgrades) mostSeen.push_back(*line.title);
    for (const auto& p : *Body().powerUps) {
        mostSeen.push_back(*p.name);
        mostSeen.push_back(*p.description);
    }
    // These languages must hold the keys collected above; for other keys the tests accept a gap
    // and refuse only those that English lacks.
    for (const char* code : {"de-DE", "fr", "es-US", "ru", "cn"}) {
        ASSERT_TRUE(tables.contains(code)) << code;
        for (const auto& key : mostSeen)
            EXPECT_TRUE(tables.at(code).contains(key)) << code << " " << key;
    }
}

}  // namespace
