// The towers' console commands, driven as a script would.
#include "engine/app/Console.h"
#include "game/Console/TowerCommands.h"
#include "tests/game/Buildings/TowerFixture.h"

using namespace tower_test;

namespace {

// Registers the tower commands on a console of its own for each test. The town is not started
// here, so a test can also ask before there is one.
class TowerCommandsTest : public TowerTest {
protected:
    Console console;
    void SetUp() override {
        TowerTest::SetUp();
        TowerCommands::Register(console);
    }
    nlohmann::json Run(std::string_view line) {
        std::optional<nlohmann::json> answer = console.Execute(line);
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(answer) << line;
        return answer.value_or(nlohmann::json::object());
    }
};

TEST_F(TowerCommandsTest, ListTowersAndShotsWithTheValuesInUse) {
    // Before the scene is started both commands still answer, with ok set to false.
    EXPECT_FALSE(Run("towers")["ok"].get<bool>());
    EXPECT_FALSE(Run("shots")["ok"].get<bool>());
    StartTowers();
    SetWave(true);
    Tower& tower = PlaceTower(0, 0, 2);
    tower.StopAllRoutines();  // the guns stay quiet: the test fires
    Enemy& zombie = PlaceZombie(tower.GetTransform().Position() + Vector3{1.0f, 0.0f, 0.0f});
    tower.ActivatePowerUp("gunner", 2.0f);
    run->Frames(1);

    nlohmann::json answer = Run("towers");
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    ASSERT_EQ(answer["towers"].size(), 1u);
    const nlohmann::json& t = answer["towers"][0];
    EXPECT_EQ(t["state"], "Active");
    EXPECT_EQ(t["level"], 2);
    // The damage line starts at 10 and adds 5 per level above the first, so level 2 deals 15.
    EXPECT_FLOAT_EQ(t["damage"].get<float>(), 15.0f);
    // A gunner value of 2 halves the interval of 1 second, and the power-up also cuts the range
    // from 2 to 1.6.
    EXPECT_FLOAT_EQ(t["rof"].get<float>(), 0.5f);
    EXPECT_FLOAT_EQ(t["range"].get<float>(), 1.6f);
    EXPECT_EQ(t["enemiesInRange"], 1);
    EXPECT_EQ(t["target"], 0);
    EXPECT_TRUE(t["focus"].is_null());
    EXPECT_TRUE(t["gunner"].get<bool>());
    EXPECT_FALSE(t["sniper"].get<bool>());
    for (const char* key : {"slot", "x", "y", "critical", "guns", "health", "maxHealth", "bomber"})
        EXPECT_TRUE(t.contains(key)) << key;

    EXPECT_TRUE(Run("shots")["shots"].empty());
    // Fired by hand, so exactly one shot is in flight. The fixture sets the critical chance to 0,
    // which keeps its damage at the tower's 15.
    ASSERT_TRUE(tower.Shoot());
    answer = Run("shots");
    ASSERT_EQ(answer["shots"].size(), 1u);
    EXPECT_EQ(answer["shots"][0]["kind"], "bullet");
    EXPECT_EQ(answer["shots"][0]["target"], 0);
    EXPECT_FLOAT_EQ(answer["shots"][0]["damage"].get<float>(), 15.0f);
    // Its zombie back in the pool: the shot names none.
    zombie.Hide();
    EXPECT_TRUE(Run("shots")["shots"][0]["target"].is_null());
}

}  // namespace
