// The save record's JSON form (the console's dump-save) and its zero record.
#include <gtest/gtest.h>

#include "game/Data/SaveData.h"
#include "game/Data/SaveDataJson.h"

using namespace dusk;
using namespace dusk::game;
using nlohmann::ordered_json;

// Checks the JSON form of the save record, first with chosen values in a few members, then by
// comparing a new player's record with the zeroed one. Both tests go through SaveDataJson::ToJson
// and rely on ordered_json keeping members in the order they were added. That makes the first key,
// the last key and the list of differing names meaningful.
TEST(SaveData, JsonNamesMembersAsTheFileDoes) {
    SaveData d;
    d.userId = "0F8FAD5B-D9CB-469F-A165-70867728950E";
    d.bones = 0.1f;
    d.lastDailyRewardClaimed = *DateTime::FromCivil(2024, 5, 17, 21, 30, 5);
    // Ticks are 100 nanoseconds, so 1234567 of them become .1234567 seconds in the text. The Utc
    // kind adds the Z that the local time above lacks.
    d.libraryReward = DateTime{DateTime::FromCivil(2024, 1, 2)->ticks + 1234567, DateTimeKind::Utc};
    d.finishedTutorial = {1, 4};
    d.buildingSaveData = {{7, 1, -2, BuildingState::Active, BuildingType::Hut, 2, 3}};
    d.powerUpSaveData = {{"nuke", 2, -1, false}};

    const ordered_json j = SaveDataJson::ToJson(d);
    ASSERT_EQ(j.size(), 52u);
    EXPECT_EQ(j.begin().key(), "userId");
    EXPECT_EQ(std::prev(j.end()).key(), "lastSaveTime");
    EXPECT_EQ(j["userId"], *d.userId);
    EXPECT_EQ(j["bones"].dump(), "0.1");  // the float's shortest text, not 0.10000000149
    EXPECT_EQ(j["bolts"], 20);
    EXPECT_EQ(j["currentLanguage"], nullptr);
    EXPECT_EQ(j["lastDailyRewardClaimed"], "2024-05-17T21:30:05.0000000");
    EXPECT_EQ(j["libraryReward"], "2024-01-02T00:00:00.1234567Z");
    EXPECT_EQ(j["workerReward"], "0001-01-01T00:00:00.0000000");
    EXPECT_EQ(j["finishedTutorial"], ordered_json({1, 4}));
    EXPECT_EQ(j["shownMergeLevel"], ordered_json::array());
    // ordered_json compares objects in key order, so this checks the order of the members as well
    // as their values. The enums appear as numbers.
    EXPECT_EQ(j["buildingSaveData"][0],
              ordered_json::parse(R"({"buildingSlot":7,"x":1,"y":-2,"buildingState":1,)"
                                  R"("buildingType":2,"workers":2,"level":3})"));
    EXPECT_EQ(j["powerUpSaveData"][0]["index"], -1);
    EXPECT_EQ(j["powerUpSaveData"][0]["equiped"], false);
}

// The eight names listed are those whose initial value is not zero. A new member with a non-zero
// initial must be added here in record order.
TEST(SaveData, ZeroedDiffersFromANewPlayerOnlyInItsNonZeroInitials) {
    const ordered_json fresh = SaveDataJson::ToJson(SaveData());
    const ordered_json zero = SaveDataJson::ToJson(SaveData::Zeroed());
    std::vector<std::string> differing;
    for (auto it = fresh.begin(); it != fresh.end(); ++it)
        if (zero[it.key()] != it.value()) differing.push_back(it.key());
    EXPECT_EQ(differing,
              (std::vector<std::string>{"initV2", "bolts", "performance", "allowMusic",
                                        "allowSound", "showRange", "speedBoost", "minTowerLevel"}));
    for (auto it = zero.begin(); it != zero.end(); ++it) {
        const ordered_json& v = it.value();
        // JSON numbers and booleans do not compare equal, so 0 and false need separate tests,
        // while a float zero does equal the integer 0.
        const bool isZero = v == 0 || v == false || v.is_null() || v == ordered_json::array() ||
                            v == "0001-01-01T00:00:00.0000000";
        EXPECT_TRUE(isZero) << it.key() << " = " << v;
    }
}
