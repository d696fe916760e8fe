// The in-run bar: its cards, energy cells and console commands, on the whole
// game scene.
#include "engine/app/Console.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/Console/EconomyCommands.h"
#include "game/Console/PowerUpCommands.h"
#include "game/Powerups/MolotovkaRange.h"
#include "game/Powerups/Ventilator.h"
#include "game/UI/PowerUpBarCard.h"
#include "game/UI/UIEnergyCell.h"
#include "game/UI/UIPowerUpBar.h"
#include "tests/game/Powerups/PowerUpFixture.h"

namespace powerup_test {

namespace {

// Adds a console with the economy and power-up commands to the power-up fixture and sets a quick
// refill: 4 cells at 1 s each, so an empty bar is full after 4 s, or 40 frames of 0.1 s.
class PowerUpBarTest : public PowerUpTest {
protected:
    Console console;

    void SetUp() override {
        PowerUpTest::SetUp();
        auto& s = document["game_data"]["settings"];
        s["energy_bar_cells_max"] = 4;
        s["new_energy_every_seconds"] = 1;
        EconomyCommands::Register(console);
        PowerUpCommands::Register(console);
    }

    /// The game scene with `ids` bought (and so equipped, in that order) and the bar up.
    UIPowerUpBar& StartRun(std::initializer_list<const char*> ids) {
        StartTowers();
        for (const char* id : ids) PowerUp(id).UpgradeLevel();
        SetWave(true);
        Manager().ShowBar();
        // The bar and its cards are read only after a frame has run. That 0.1 s also counts
        // towards the first energy cell.
        run->Frames(1);
        GameObject* object = world->FindIncludingInactive(UIPowerUpBar::kTemplateName);
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<UIPowerUpBar>();
    }
    // A line that gets no answer becomes an empty object, so callers can look up keys without
    // testing an optional first.
    nlohmann::json Run(std::string_view line) {
        return console.Execute(line).value_or(nlohmann::json::object());
    }
    // Runs a line that has to be refused and returns the reason. An answer without "ok" counts as
    // a success and so fails the check; an answer without "error" gives an empty string, in which
    // no expected text is found.
    std::string Error(std::string_view line) {
        nlohmann::json answer = Run(line);
        EXPECT_FALSE(answer.value("ok", true)) << line << ": " << answer.dump();
        return answer.value("error", "");
    }
};

// One share per cell, in bar order. A full cell shows its separate full object, so that object
// decides before the fill image is read.
std::vector<float> Fills(const UIPowerUpBar& bar) {
    std::vector<float> out;
    for (const auto& cell : bar.Cells())
        out.push_back(cell->full->ActiveSelf() ? 1.0f : cell->imageFill->fillAmount);
    return out;
}

}  // namespace

// Follows the refill by counting frames, then hides and shows the bar to check that nothing
// carries over into the next run.
TEST_F(PowerUpBarTest, ARunStartsAtNoEnergyAndFillsOneCellAtATime) {
    UIPowerUpBar& bar = StartRun({"gunner", "fan"});
    ASSERT_EQ(bar.Cards().size(), 5u);
    EXPECT_TRUE(bar.Cards()[0]);
    EXPECT_TRUE(bar.Cards()[1]);
    EXPECT_FALSE(bar.Cards()[2]) << "an empty slot has no card";
    EXPECT_EQ(Wallet().energy, 0);
    ASSERT_EQ(bar.Cells().size(), 4u);
    run->Frames(5);  // half of the first cell's second
    std::vector<float> fills = Fills(bar);
    // StartRun's frame and these five make 0.6 s of the cell's 1 s. The tolerance lets the count
    // be one frame off either way.
    EXPECT_NEAR(fills[0], 0.6f, 0.11f);
    EXPECT_EQ(fills[1], 0.0f) << "only the cell being filled shows a share";
    run->Frames(10);
    EXPECT_EQ(Wallet().energy, 1);
    EXPECT_EQ(Fills(bar)[0], 1.0f);
    // 56 frames have now run, 5.6 s in all, well past the 4 s that the four cells take.
    run->Frames(40);
    EXPECT_EQ(Wallet().energy, 4) << "full after cells × seconds per cell";
    EXPECT_TRUE(bar.maxEnergyBadge->ActiveSelf());
    run->Frames(20);
    EXPECT_EQ(Wallet().energy, 4) << "never past the cells";

    // A new run: the cards are made anew and the energy starts over.
    const Ref<PowerUpBarCard> old = bar.Cards()[0];
    // Hiding and showing happen without a frame between them; the old card is checked only after
    // the next frame.
    Manager().HideBar();
    Manager().ShowBar();
    run->Frames(1);
    EXPECT_FALSE(old) << "the last run's card is gone";
    EXPECT_EQ(Wallet().energy, 0);
    EXPECT_FALSE(bar.maxEnergyBadge->ActiveSelf());
}

// Takes the reasons for a disabled card one at a time: building, then another tower power-up, then
// energy. Each step meets the earlier conditions first, so a refusal can only come from the one
// under test.
TEST_F(PowerUpBarTest, ACardNeedsItsBuildingEnergyAndNoOtherTowerPowerUp) {
    UIPowerUpBar& bar = StartRun({"gunner", "sniper", "fan", "nuke", "molotov"});
    // More than the dearest price, the nuke's 5, so the cards below are disabled for their
    // buildings and not for energy.
    Wallet().energy = 10;
    run->Frames(1);
    struct Case {
        const char* id;
        const char* requirement;
    };
    // An empty town: every card names its own building.
    for (const Case& c :
         {Case{"gunner", PowerUpBarCard::kNeedsTower}, Case{"fan", PowerUpBarCard::kNeedsHut},
          Case{"nuke", PowerUpBarCard::kNeedsHut}, Case{"molotov", PowerUpBarCard::kNeedsWall}}) {
        PowerUpBarCard& card = *bar.FindCard(c.id);
        EXPECT_STREQ(card.Requirement(), c.requirement) << c.id;
        EXPECT_TRUE(card.IsDisabled()) << c.id;
        EXPECT_TRUE(card.textNeedsBuilding->GetGameObject().ActiveSelf()) << c.id;
        // A tap on a disabled card has to be ignored by the card itself, not just look
        // unavailable.
        card.Tap();
        EXPECT_FALSE(card.GetPowerUp()->activated) << c.id;
    }

    // A hut under construction serves the fan but launches no nuke.
    PlaceHut(-1, 0, false);
    // The tower meets the gunner's requirement, so the sniper alone can disable that card further
    // down.
    PlaceTower(0, 1);
    run->Frames(1);
    EXPECT_EQ(bar.FindCard("fan")->Requirement(), nullptr);
    EXPECT_STREQ(bar.FindCard("nuke")->Requirement(), PowerUpBarCard::kNeedsHut);
    EXPECT_TRUE(bar.FindCard("nuke")->IsDisabled());
    // The console refuses for the same reason as the card, so a command can't get round the
    // building rule.
    EXPECT_NE(Error("activate nuke").find("requirement missing"), std::string::npos);
    EXPECT_FALSE(bar.FindCard("gunner")->IsDisabled());

    // The sniper runs: the gunner waits for it, the sniper's own card stays enabled.
    bar.FindCard("sniper")->Tap();
    run->Frames(1);
    EXPECT_TRUE(bar.FindCard("sniper")->GetPowerUp()->activated);
    EXPECT_TRUE(bar.FindCard("gunner")->IsDisabled());
    EXPECT_FALSE(bar.FindCard("sniper")->IsDisabled());
    // The running power-up's card is not disabled, so a second activation has to be turned down by
    // its own check.
    EXPECT_NE(Error("activate sniper").find("already active"), std::string::npos);

    // The fan's hut requirement is still met, which leaves the price of 3 against 1 energy as the
    // reason for the refusal.
    Wallet().energy = 1;
    run->Frames(1);
    EXPECT_TRUE(bar.FindCard("fan")->IsDisabled()) << "3 energy needed";
    EXPECT_NE(Error("activate fan").find("not enough energy"), std::string::npos);
}

TEST_F(PowerUpBarTest, TheConsoleActivatesThroughTheCardAndListsTheBar) {
    // Has to come before StartRun: this refusal exists only while no game scene is loaded.
    EXPECT_NE(Error("activate fan").find("not loaded"), std::string::npos);
    UIPowerUpBar& bar = StartRun({"fan", "ice_cube"});
    PlaceHut(-1, 0);
    // Two different refusals: the gunner is in the configured list but was not bought, while no
    // record has the id "laser".
    EXPECT_NE(Error("activate gunner").find("not equipped"), std::string::npos);
    EXPECT_NE(Error("activate laser").find("no power-up"), std::string::npos);
    // The command may go past the 4 cells; only the refill stops there. Taking 9 from 5 then gives
    // 0, not -4.
    EXPECT_EQ(Run("give energy 5")["energy"], 5);
    EXPECT_EQ(Run("give energy -9")["energy"], 0) << "never below 0";
    Run("give energy 5");
    // The returned text is not needed, since Error itself checks that a fractional amount is
    // refused. The energy stays at 5, which the 2 left after the fan's price of 3 confirms below.
    Error("give energy 1.5");

    nlohmann::json answer = Run("activate fan");
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_EQ(answer["powerUp"]["slot"], 0);
    EXPECT_EQ(answer["powerUp"]["activated"], true);
    EXPECT_EQ(answer["energy"], 2);
    EXPECT_TRUE(bar.FindCard("fan")->GetPowerUp()->activated);
    // Ten frames use 1 s of the fan's 4 s, leaving 3 s in the list and 3 / 4 = 0.75 on the card.
    // Both tolerances are tight: 0.05 s is half a frame.
    run->Frames(10);

    nlohmann::json list = Run("powerups");
    ASSERT_EQ(list["powerups"].size(), 2u);
    const nlohmann::json& fan = list["powerups"][0];
    EXPECT_EQ(fan["id"], "fan");
    EXPECT_EQ(fan["energy"], 3);
    EXPECT_NEAR(fan["timeLeft"].get<float>(), 3.0f, 0.05f);
    EXPECT_EQ(list["powerups"][1]["id"], "ice_cube");
    EXPECT_EQ(list["powerups"][1]["slot"], 1);
    EXPECT_NEAR(bar.FindCard("fan")->progressImage->fillAmount, 0.75f, 0.05f)
        << "the time left of its 4 s";

    // Once the bar is hidden, activating is an error, but listing still answers, with an empty
    // list.
    Manager().HideBar();
    EXPECT_NE(Error("activate ice_cube").find("no run"), std::string::npos);
    EXPECT_EQ(Run("powerups")["powerups"].size(), 0u);
}

TEST_F(PowerUpBarTest, TheIntroductionShowsTheTriggeredPowerUpAndHidesItself) {
    // Index 0 is the gunner, the first record the fixture writes. The flag is set before StartRun
    // brings up the scene.
    document["game_data"]["powerups"][0]["show_intro_when_triggered"] = true;
    UIPowerUpBar& bar = StartRun({"gunner"});
    PlaceTower(0, 1);
    Wallet().energy = 5;
    bar.FindCard("gunner")->Tap();
    GameObject* intro = world->FindIncludingInactive("PowerupIndicatorPopup");
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->ActiveSelf()) << "one frame later";
    run->Frames(2);
    EXPECT_TRUE(intro->ActiveSelf());
    EXPECT_EQ(intro->FindChild("Panel/IconBackground/Icon")->GetComponent<Image>()->sprite,
              "Icons/Powerups/icon_powerup_gunner");
    // Nothing closes the popup here; it has to go by itself within these 2 s.
    run->Frames(20);
    EXPECT_FALSE(intro->ActiveSelf());
}

// The bonus has to reach towers that did not exist at activation, and come off them as well. The
// older tower serves as the measure for the new one.
TEST_F(PowerUpTest, ATowerBuiltWhileATowerPowerUpRunsGetsItsBonus) {
    StartTowers();
    SetWave(true);
    Tower& before = PlaceTower(0, 1);
    run->Frames(2);
    const float interval = before.ShootingInterval();
    Activate("sniper");
    Tower& built = PlaceTower(1, 1);
    run->Frames(2);
    EXPECT_TRUE(built.Stats().Sniper());
    EXPECT_FLOAT_EQ(built.ShootingInterval(), before.ShootingInterval());
    // With the two frames above this makes 5.2 s, past the sniper's 5 s. The new tower must then
    // match the interval read before activation.
    run->Frames(50);
    EXPECT_FALSE(built.Stats().Sniper());
    EXPECT_FLOAT_EQ(built.ShootingInterval(), interval);
}

// The whole test takes 16 frames, 1.6 s of the fan's 4 s, so a zombie is never released merely
// because the fan has ended.
TEST_F(PowerUpTest, TheFanHoldsALeaverForFourTenthsAndARentryCancelsTheRelease) {
    StartTowers();
    SetWave(true);
    Hut& hut = PlaceHut(0, 0);
    const Vector3 home = hut.GetTransform().Position();
    Enemy& zombie = PlaceZombie(home + Vector3{0.5f, 0.0f, 0.0f});
    Activate("fan");
    run->Frames(2);
    Ventilator& fan = *hut.ventilator;
    ASSERT_TRUE(fan.Lists(zombie));

    zombie.GetTransform().SetPosition(home + Vector3{6.0f, 0.0f, 0.0f});
    run->Frames(2);
    EXPECT_TRUE(fan.Lists(zombie)) << "held on after leaving";
    zombie.GetTransform().SetPosition(home + Vector3{0.5f, 0.0f, 0.0f});
    // 0.8 s is longer than the 0.4 s hold, so a release left pending from the first exit would
    // have dropped the zombie by now.
    run->Frames(8);
    EXPECT_TRUE(fan.Lists(zombie)) << "back in before its release: held on";
    EXPECT_TRUE(zombie.IsPushedByFan());

    zombie.GetTransform().SetPosition(home + Vector3{6.0f, 0.0f, 0.0f});
    run->Frames(3);  // the leave is seen in the first of them
    EXPECT_TRUE(fan.Lists(zombie));
    run->Frames(1);
    EXPECT_FALSE(fan.Lists(zombie)) << "released 0.4 s after leaving";
    EXPECT_FALSE(zombie.IsPushedByFan());
}

// The fixture sets throws to between 1 and 3. The zombies stand 0.5, 2 and 2 from the wall, and
// the second of them flies, so only the last is a valid target.
TEST_F(PowerUpTest, TheWallThrowerAimsAtTheFirstGroundZombieAwayFromTheTown) {
    StartTowers();
    SetWave(true);
    Wall& wall = PlaceWall(1, 0);
    const Vector3 at = wall.GetTransform().Position();
    Enemy& close = PlaceZombie(at + Vector3{0.0f, 0.5f, 0.0f});
    Enemy& flying = PlaceZombie(at + Vector3{0.0f, 2.0f, 0.0f});
    flying.enemyMovement = EnemyMovement::Air;
    Enemy& far = PlaceZombie(at + Vector3{0.0f, -2.0f, 0.0f});
    Activate("molotov");
    run->Frames(12);  // the wall's thrower comes up after a random delay
    MolotovkaRange& range = *wall.molotovkaRange;
    EXPECT_EQ(range.Listed(), 2) << "air zombies are not listed";
    EXPECT_EQ(range.ChooseTarget(), &far) << "the close one is within 1 of the wall";
    // Twice its health makes sure of the kill. The close zombie is then the only ground zombie
    // left, and it must not become a fallback target.
    far.Hit(far.Health() * 2.0f, false);
    run->Frames(1);
    EXPECT_EQ(range.ChooseTarget(), nullptr);
    (void)close;
}

}  // namespace powerup_test
