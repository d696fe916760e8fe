// The economy's console commands, driven line by line as a script would.
#include "engine/app/Console.h"
#include "game/Console/EconomyCommands.h"
#include "game/Data/Config.h"
#include "game/Scenes/GameScene.h"
#include "tests/support/EconomyFixture.h"

namespace economy_test {
namespace {

// Sends command lines to a console and reads the JSON answers. The commands are registered before
// a game exists and look for its managers when they run, so a test has to call `StartGame` itself
// unless it wants to see refusals.
class CommandsTest : public EconomyTest {
protected:
    Console console;
    void SetUp() override { EconomyCommands::Register(console); }
    // A line without an answer fails the test and yields an empty object. An answer with `ok`
    // false passes here, so callers check `ok` or the values they need.
    nlohmann::json Run(std::string_view line) {
        std::optional<nlohmann::json> answer = console.Execute(line);
        EXPECT_TRUE(answer) << line;
        return answer.value_or(nlohmann::json::object());
    }
    // Fails unless the command was refused, so a bare call is a check in itself. The text comes
    // back for callers that also look at its wording.
    std::string Error(std::string_view line) {
        nlohmann::json answer = Run(line);
        EXPECT_FALSE(answer["ok"].get<bool>()) << line << ": " << answer.dump();
        return answer.value("error", "");
    }
};

TEST_F(CommandsTest, RefuseWithoutTheGameScene) {
    for (const char* line : {"give bones 5", "add-exp 3", "buy-upgrade tower_range",
                             "quest-progress build_towers 1", "state"})
        EXPECT_FALSE(Error(line).empty()) << line;
}

TEST_F(CommandsTest, GiveAndAddExpChangeTheWallet) {
    StartGame();
    nlohmann::json answer = Run("give bolts 25.5");
    EXPECT_TRUE(answer["ok"].get<bool>());
    EXPECT_FLOAT_EQ(answer["wallet"]["bolts"].get<float>(), 125.5f);
    // A negative amount takes away: the save's 10 badges become 8.
    Run("give badges -2");
    EXPECT_FLOAT_EQ(Data().badges, 8.0f);
    EXPECT_NE(Error("give gems 5").find("gems"), std::string::npos);
    // Text that is no number and an infinite amount are both refused, so neither can reach the
    // wallet.
    Error("give bones lots");
    Error("give bones inf");

    // The first goal is 100, so 130 gives level 1 with 30 left over and a next goal of 200. The
    // level also pays a badge, 8 + 1 = 9.
    answer = Run("add-exp 130");
    EXPECT_EQ(answer["exp"]["expLevel"].get<int>(), 1);
    EXPECT_FLOAT_EQ(answer["exp"]["exp"].get<float>(), 30.0f);
    EXPECT_FLOAT_EQ(answer["exp"]["nextGoal"].get<float>(), 200.0f);
    EXPECT_FLOAT_EQ(answer["wallet"]["badges"].get<float>(), 9.0f);
}

TEST_F(CommandsTest, BuyUpgradeUntilTheTop) {
    save.bolts = 1000;
    StartGame();
    // The line has four levels, so the fifth purchase, below the loop, is refused for being at the
    // top and not for its price.
    for (int level = 1; level <= 4; ++level) {
        nlohmann::json answer = Run("buy-upgrade tower_range");
        ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
        EXPECT_EQ(answer["upgrade"]["level"].get<int>(), level);
    }
    EXPECT_NE(Error("buy-upgrade tower_range").find("top level"), std::string::npos);
    EXPECT_NE(Error("buy-upgrade moat").find("moat"), std::string::npos);
    // An empty purse on a line that still has levels to buy brings out the price refusal.
    Data().bones = 0;
    EXPECT_NE(Error("buy-upgrade tower_hp").find("cannot afford"), std::string::npos);
}

TEST_F(CommandsTest, PowerUpsAreBoughtEquippedAndUnequipped) {
    StartGame();
    EXPECT_NE(Error("equip gunner").find("not owned"), std::string::npos);
    nlohmann::json answer = Run("buy-powerup gunner");
    EXPECT_TRUE(answer["powerUp"]["owned"].get<bool>());
    EXPECT_TRUE(answer["powerUp"]["equiped"].get<bool>()) << "a first purchase equips";
    EXPECT_EQ(answer["powerUp"]["index"].get<int>(), 0);
    // Buying has already put it in slot 0, so equipping it again is refused.
    Error("equip gunner");
    answer = Run("unequip gunner");
    // An index of -1 means owned but in no slot.
    EXPECT_EQ(answer["powerUp"]["index"].get<int>(), -1);
    Error("unequip gunner");

    for (const char* id : {"sniper", "bomber", "fan", "ice_cube", "nuke"}) {
        // Refilled before each purchase so that the price of one cannot stop the next. The five
        // purchases equip themselves and fill slots 0 to 4, while gunner stays owned but out.
        Data().bolts = 100;
        Run(std::string("buy-powerup ") + id);
    }
    EXPECT_EQ(Error("equip gunner"), "5/5 Powerups equipped. REMOVE some!");
    Run("unequip fan");
    // Fan was bought third and sat in slot 2. The others keep their places, so the gap is what
    // gunner gets.
    EXPECT_EQ(Run("equip gunner")["powerUp"]["index"].get<int>(), 2) << "the slot fan left";
}

TEST_F(CommandsTest, QuestsProgressAndClaim) {
    StartGame();
    // Nothing has been finished yet, so there is nothing to claim.
    Error("claim-quest enemies_killed");
    nlohmann::json answer = Run("quest-progress enemies_killed 12");
    EXPECT_FLOAT_EQ(answer["quest"]["progress"].get<float>(), 12.0f);
    // Progress of 12 completes step 0 and moves the quest on to step 1. The reward of step 0 then
    // waits to be claimed, which is why the claim below reports step 0.
    EXPECT_EQ(answer["quest"]["currentStep"].get<int>(), 1);
    EXPECT_TRUE(answer["quest"]["claimable"].get<bool>());
    answer = Run("claim-quest enemies_killed");
    EXPECT_EQ(answer["step"].get<int>(), 0);
    EXPECT_FALSE(answer["quest"]["claimable"].get<bool>());
    EXPECT_FLOAT_EQ(answer["wallet"]["bones"].get<float>(), 1005.0f);
    Error("claim-quest nothing");
    EXPECT_TRUE(Run("quest-progress enemy_killed_punk 1")["ok"].get<bool>());
}

TEST_F(CommandsTest, StateLooksWithoutMakingSaveEntries) {
    save.upgradeSaveData = {{"tower_range", 4, -1}};
    save.powerUpSaveData = {{"gunner", 1, 2, true}};
    StartGame();
    // Counted after the start, so entries the start itself may add are not blamed on `state`.
    const size_t entries = Data().upgradeSaveData.size();
    nlohmann::json state = Run("state");
    ASSERT_TRUE(state["ok"].get<bool>());
    EXPECT_EQ(Data().upgradeSaveData.size(), entries);
    EXPECT_FLOAT_EQ(state["wallet"]["bones"].get<float>(), 1000.0f);
    EXPECT_EQ(state["wallet"]["energy"].get<int>(), 0);
    EXPECT_FLOAT_EQ(state["exp"]["nextGoal"].get<float>(), 100.0f);

    // The answer lists the lines of the document, not just the one set up in the save, and looking
    // them up must add no entries.
    ASSERT_EQ(state["upgrades"].size(), 5u);
    const nlohmann::json& range = state["upgrades"][0];
    EXPECT_EQ(range["id"], "tower_range");
    EXPECT_EQ(range["level"].get<int>(), 4);
    EXPECT_FLOAT_EQ(range["value"].get<float>(), 3.0f);
    // A line at its top level still reports what a further level would give and cost, so readers
    // must go by `isMax` to know that it cannot be bought.
    EXPECT_FLOAT_EQ(range["nextValue"].get<float>(), 3.5f);
    EXPECT_EQ(range["maxLevel"].get<int>(), 4);
    EXPECT_TRUE(range["isMax"].get<bool>());
    EXPECT_FLOAT_EQ(range["nextCost"]["bones"].get<float>(), 84.0f);

    const nlohmann::json& gunner = state["powerUps"][0];
    EXPECT_TRUE(gunner["owned"].get<bool>());
    EXPECT_EQ(gunner["index"].get<int>(), 2);
    // An owned power-up quotes its next level in bones, while one not yet owned quotes its unlock
    // in bolts, as the second entry shows.
    EXPECT_FLOAT_EQ(gunner["nextCost"]["bones"].get<float>(), 20.0f);
    EXPECT_FALSE(state["powerUps"][1]["owned"].get<bool>());
    EXPECT_FLOAT_EQ(state["powerUps"][1]["nextCost"]["bolts"].get<float>(), 9.0f);

    ASSERT_EQ(state["quests"].size(), 2u);
    EXPECT_EQ(state["quests"][0]["id"], "enemies_killed");
    EXPECT_EQ(state["quests"][0]["currentStep"].get<int>(), 0);
}

}  // namespace
}  // namespace economy_test

namespace economy_test {
namespace {

// The game's own start: the data manager on the built-in document brings in the game
// scene as the program builds it, and the commands find its managers.
TEST(EconomyInTheGameScene, NewPlayerOnTheBuiltInDocument) {
    Config::backend_url.clear();
    // `Config` fields are static and outlive the test, so the path is cleared again at the end.
    Config::builtin_config_file = std::string(DUSKTOWN_TEST_ASSETS) + "/data.json";
    {
        // The inner block destroys the world and its managers before the path is cleared.
        World world;
        // The scene has to be registered before the frames run, because the data manager brings it
        // in during them.
        GameScene::RegisterIfMissing(world.Scenes());
        DataManager& dm = world.CreateObject("DataManager").AddComponent<DataManager>();
        FixedStepRunner run(world, 0.1);
        run.Frames(6);
        ASSERT_TRUE(dm.IsDataLoaded());
        Console console;
        EconomyCommands::Register(console);

        nlohmann::json state = *console.Execute("state");
        ASSERT_TRUE(state["ok"].get<bool>()) << state.dump();
        // Expected values are taken from the loaded document itself, so the test still holds when
        // the shipped numbers change.
        const SettingsData& settings = *dm.gameData->gameData->settings;
        EXPECT_FLOAT_EQ(state["wallet"]["bones"].get<float>(), settings.startBones);
        EXPECT_EQ(state["upgrades"].size(), dm.gameData->gameData->upgrades->size());
        EXPECT_GT(state["exp"]["nextGoal"].get<float>(), 0.0f) << "read on Data.Loaded";

        // Enough of both currencies that the purchases do not depend on what a new player starts
        // with.
        console.Execute("give bones 100000");
        console.Execute("give bolts 1000");
        nlohmann::json bought = *console.Execute("buy-upgrade tower_range");
        EXPECT_EQ(bought["upgrade"]["level"], 1) << bought.dump();
        bought = *console.Execute("buy-powerup gunner");
        EXPECT_TRUE(bought["powerUp"]["equiped"].get<bool>()) << bought.dump();
    }
    Config::builtin_config_file.clear();
}

}  // namespace
}  // namespace economy_test
