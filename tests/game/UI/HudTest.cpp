/*
 * Runs the in-game HUD inside the full game scene and checks what each widget shows for a given
 * wave, save or wallet. A test first edits the settings document or the save, then calls
 * StartPlay, which builds a world from them, and then looks its widget up under the "HUD" object.
 * Widgets are driven directly, through broker events or through the wave and wallet managers, and
 * time passes in frames of 0.1 s. The managers are reached through static instances, so a widget
 * and its manager must belong to the same StartPlay.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/Data/CurrentData.h"
#include "game/Data/SettingsData.h"
#include "game/Managers/WalletManager.h"
#include "game/UI/UIBottomBar.h"
#include "game/UI/UIPopupPowerupIndicator.h"
#include "game/UI/UIPowerUpBar.h"
#include "game/UI/UISidebarTimeSpeed.h"
#include "game/UI/UIStartEndWave.h"
#include "game/UI/UIThreatLevel.h"
#include "game/UI/UITopBar.h"
#include "game/UI/UIWallet.h"
#include "game/UI/UIWaveContainer.h"
#include "tests/game/UI/PlayFixture.h"
#include "tests/support/AllocationCounter.h"

namespace play_test {
namespace {

class HudTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // These are written before the test body runs, so a test can still replace an entry ahead
        // of StartPlay, as the daily reward test does for its threshold. The unlock waves all
        // differ, so a menu that reads another menu's entry gives a wrong result.
        auto& s = document["game_data"]["settings"];
        s["menu_troops_enabled_at_wave"] = 2;
        s["menu_towers_enabled_at_wave"] = 3;
        s["menu_tasks_enabled_at_wave"] = 4;
        s["menu_library_enabled_at_wave"] = 6;
        s["menu_reward_enabled_at_wave"] = 0;
        s["menu_level_up_at_wave"] = 5;
        // Only the two texts checked here are translated. The number replaces {0}, so an unlock
        // wave of 3 reads "Complete wave 3".
        document["game_data"]["translations"] = {
            {"en",
             {{"main.complete_wave", "Complete wave {0}"}, {"main.threat_level", "Threat {0}"}}}};
    }
    // The result is dereferenced without a check, so a missing widget ends the run rather than
    // failing an expectation. The reference belongs to the current world: StartPlay replaces that
    // world, so fetch the widget again after each start.
    template <class T>
    T& Hud() {
        return *world->Find("HUD")->GetComponentInChildren<T>(true);
    }
    // Sets the flag directly on the wave manager instead of playing a wave. Tests follow it with
    // CheckMenus, UpdateState or CycleTimeModifier so that the widget reads the new value.
    void SetWave(bool active) {
        WaveManagerTestAccess::SetWaveActive(*WaveManager::Instance, active);
    }
};

TEST_F(HudTest, MenusUnlockWithTheHighestWaveAndSayWhenTheyWill) {
    // Wave 2 meets the troops threshold of 2 exactly and is one short of the towers threshold of
    // 3, so both sides of the comparison are covered.
    save.highestWave = 2;
    StartPlay();
    UIBottomBar& bar = Hud<UIBottomBar>();
    const UIBottomBar::Menu& towers = bar.menus[UIBottomBar::kTowers];
    EXPECT_FALSE(towers.button->interactable);
    EXPECT_TRUE(towers.disabled->ActiveSelf());
    EXPECT_EQ(towers.textUnlock->Text(), "Complete wave 3");
    EXPECT_EQ(bar.MenusState(),
              nlohmann::json(
                  {{"troops", true}, {"towers", false}, {"tasks", false}, {"library", false}}));

    // The game is already running, so the live data is changed rather than the save it started
    // from. CheckMenus then has to be called for the bar to compare again.
    dm->data.highestWave = 3;
    bar.CheckMenus();
    EXPECT_TRUE(towers.button->interactable);
    EXPECT_FALSE(towers.disabled->ActiveSelf());

    // The bar slides out for a wave and comes back at its end.
    EventBroker::ExecuteEvent(Events::WaveStart);
    EXPECT_FALSE(bar.IsVisible());
    EventBroker::ExecuteEvent(Events::WaveEnd);
    EXPECT_TRUE(bar.IsVisible());
}

TEST_F(HudTest, TheDailyRewardIsNeverOfferedBeforeWaveTwoOrDuringAWave) {
    struct Case {
        int rewardAt, highest;
        bool wave, available;
    };
    // A threshold of 0 is met at wave 1, yet the reward stays closed until wave 2. Threshold 5 is
    // closed at 4 and open at 5, so it is inclusive. The last case meets every wave condition and
    // is closed only by the running wave.
    const Case cases[] = {
        {0, 1, false, false}, {0, 2, false, true}, {5, 4, false, false},
        {5, 5, false, true},  {0, 3, true, false},
    };
    for (const Case& c : cases) {
        document["game_data"]["settings"]["menu_reward_enabled_at_wave"] = c.rewardAt;
        save.highestWave = c.highest;
        StartPlay();
        SetWave(c.wave);
        UITopBar& top = Hud<UITopBar>();
        top.CheckMenus();
        EXPECT_EQ(top.buttonReward->interactable, c.available) << c.rewardAt << "/" << c.highest;
        EXPECT_EQ(top.rewardDisabled->ActiveSelf(), !c.available);
        // The notification is asked for in every case, but its mark may appear only where the
        // reward can be collected.
        top.DailyNotification(true);
        EXPECT_EQ(top.dailyNotification->ActiveSelf(), c.available);
        // The flag is cleared while this case's wave manager still exists. TearDown is then called
        // by hand so that the next StartPlay begins anew; the framework calls it once more after
        // the body, so it has to bear a second call.
        SetWave(false);
        TearDown();
    }
}

TEST_F(HudTest, MoreFarmersThanRoomShowsTheCountInRedWithTheTooltip) {
    StartPlay();
    UITopBar& top = Hud<UITopBar>();
    top.UpdateWorkersCount();
    const int farmers = WorkerManager::Instance->GetTotalWorkers();
    // The text expects room for 0, so a single farmer is already too many. With no farmers there
    // would be no excess to show.
    ASSERT_GT(farmers, 0);
    EXPECT_EQ(top.textWorkers->Text(), "<color=\"red\">" + std::to_string(farmers) + "/0</color>");
    EXPECT_TRUE(top.workersTooltip->ActiveSelf());
}

// The introduction comes up while the run's own HUD is on screen (a card tapped
// right at a wave's start meets the banner): it must leave all of it readable.
TEST_F(HudTest, ThePowerUpIntroductionCoversNothingOfTheRunsHud) {
    StartPlay();
    // The lookup includes inactive objects, so neither popup has to be open for its panel to be
    // measured.
    GameObject* intro = world->FindIncludingInactive(UIPopupPowerupIndicator::kTemplateName);
    GameObject* bar = world->FindIncludingInactive(UIPowerUpBar::kTemplateName);
    ASSERT_TRUE(intro && intro->FindChild("Panel"));
    ASSERT_TRUE(bar && bar->FindChild("Panel"));
    const RectF panel = intro->FindChild("Panel")->GetComponent<RectTransform>()->ScreenRect();
    const struct {
        const char* what;
        GameObject* object;
    } run[] = {{"wave banner", Hud<UIStartEndWave>().startWave.Get()},
               {"threat bar", &Hud<UIThreatLevel>().GetGameObject()},
               {"battle speed", Hud<UISidebarTimeSpeed>().buttonSpeed.Get()},
               {"power-up bar", bar->FindChild("Panel")}};
    for (const auto& part : run) {
        // An entry can hold a null object, so this stops the test with the part's name before its
        // rectangle is read.
        ASSERT_NE(part.object, nullptr) << part.what;
        const RectF r = part.object->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_FALSE(panel.Overlaps(r))
            << part.what << " at y " << r.y << " to " << r.YMax() << ", the introduction at "
            << panel.y << " to " << panel.YMax();
    }
}

TEST_F(HudTest, BattleSpeedStepsThroughTheFactorsOnlyDuringAWave) {
    document["game_data"]["settings"]["time_modifiers"] = {1, 2};
    document["game_data"]["settings"]["time_modifiers_show_after_wave"] = 1;
    save.highestWave = 1;
    StartPlay();
    UISidebarTimeSpeed& speed = Hud<UISidebarTimeSpeed>();
    speed.UpdateState();
    EXPECT_FALSE(speed.buttonSpeed->ActiveSelf()) << "no wave: no button";
    SetWave(true);
    speed.UpdateState();
    EXPECT_TRUE(speed.buttonSpeed->ActiveSelf());
    // The factor starts at 1, so three steps over {1, 2} give 2, then wrap to 1, then 2 again.
    // Ending on 2 matters below, where the choice must outlast the wave.
    const float steps[] = {2, 1, 2};
    for (float expected : steps) {
        speed.CycleTimeModifier();
        EXPECT_FLOAT_EQ(Time::TimeScale(), expected);
        EXPECT_EQ(speed.textTimerSpeed->Text(), "x" + std::to_string(static_cast<int>(expected)));
    }
    SetWave(false);
    speed.UpdateState();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f) << "leaving the wave runs the game at 1 again";
    // This is a position in the list, not a factor: entry 1 of {1, 2} is the factor 2 chosen last.
    EXPECT_EQ(speed.selectedTime, 1) << "the choice waits for the next wave";

    // With no entries there is nothing to step to or wrap around, even during a wave, so the call
    // must leave the scale at 1.
    CurrentData::Settings()->timeModifiers->clear();
    SetWave(true);
    speed.CycleTimeModifier();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f) << "an empty list changes nothing";
    SetWave(false);
}

TEST_F(HudTest, TheThreatBarStartsFullAndEasesToTheShareLeft) {
    StartPlay();
    UIThreatLevel& threat = Hud<UIThreatLevel>();
    // The count has to be set before Setup, which shows it as the starting number.
    WaveManager::Instance->enemiesInWave = 10;
    threat.Setup();
    EXPECT_EQ(threat.textThreat->Text(), "Threat 1");
    EXPECT_EQ(threat.textProgress->Text(), "10");
    // The argument is the number of enemies left, not the number killed: 5 of 10 gives a fill of
    // 0.5. The text changes to that count, and five frames (0.5 s) give the bar time to arrive.
    threat.OnWaveProgress(5);
    Frames(5);
    EXPECT_NEAR(threat.Fill(), 0.5f, 1e-4f);
    EXPECT_EQ(threat.textProgress->Text(), "5");

    threat.Setup();  // the next wave: the old count must not show
    EXPECT_EQ(threat.textProgress->Text(), "10");
    EXPECT_FLOAT_EQ(threat.Fill(), 1.0f);

    // One frame leaves the ease towards 2 / 10 = 0.2 unfinished. If Setup did not stop it, the
    // five frames that follow would pull the new bar down from 1.
    threat.OnWaveProgress(2);
    Frames(1);
    threat.Setup();  // a wave that starts while the bar still eases
    Frames(5);
    EXPECT_FLOAT_EQ(threat.Fill(), 1.0f) << "the last wave's ease must not empty the new bar";

    // The share left would be 0 / 0 here, which is not a number in floating point. The bar has to
    // settle at 0 and count as closing instead.
    WaveManager::Instance->enemiesInWave = 0;  // a wave of no zombies
    threat.OnWaveProgress(0);
    Frames(5);
    EXPECT_FALSE(std::isnan(threat.Fill()));
    EXPECT_FLOAT_EQ(threat.Fill(), 0.0f);
    EXPECT_TRUE(threat.Closing());
}

TEST_F(HudTest, TheWaveButtonHidesHoweverTheWaveStarts) {
    StartPlay();
    UIWaveContainer& container = Hud<UIWaveContainer>();
    ASSERT_TRUE(container.buttonWave);
    EXPECT_TRUE(container.buttonWave->ActiveSelf()) << "the idle town offers a wave";
    WaveManager::Instance->StartFirstWave();  // not through the button: a script, a chain
    Frames(1);
    EXPECT_FALSE(container.buttonWave->ActiveSelf()) << "it would stand over the power-up bar";
}

// Frames are 0.1 s and a pulse 0.35 s: it ends in the fourth frame after the growth.
TEST_F(HudTest, AGrownAmountPulsesItsTextAndAnotherGrowthStartsThePulseAgain) {
    StartPlay();
    UIWallet& wallet = Hud<UIWallet>();
    ASSERT_TRUE(wallet.textBones);
    Transform& bones = wallet.textBones->GetGameObject().transform;
    // Reads the transform again at each call, so every check sees the scale of the current frame.
    auto scale = [&] { return bones.LocalScale().x; };

    WalletManager::Instance->AddBones(10);
    Frames(1);
    EXPECT_GT(scale(), 1.0f);
    Frames(2);
    EXPECT_GT(scale(), 1.0f);
    WalletManager::Instance->AddBones(10);  // again, at 0.3 s of the first pulse
    // This is 0.2 s into the second pulse but 0.5 s after the first growth, when the first pulse
    // alone would be over. Two more frames reach 0.4 s, past the second pulse's end.
    Frames(2);
    EXPECT_GT(scale(), 1.0f) << "the second growth pulses from its own start";
    Frames(2);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    // Only bones grew, so the bolts text must not have pulsed.
    EXPECT_FLOAT_EQ(wallet.textBolts->GetGameObject().transform.LocalScale().x, 1.0f);

    WalletManager::Instance->AddBones(10);
    Frames(1);
    wallet.GetGameObject().SetActive(false);  // hidden mid-pulse
    // No frame runs between hiding and the check, so the scale has to be reset by the hiding or
    // showing itself, not by a later update.
    wallet.GetGameObject().SetActive(true);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

// A battle can pay out every frame: the texts, their pulses and their fitting reuse
// what they had.
TEST_F(HudTest, AWalletChangingEveryFrameAllocatesNothing) {
    StartPlay();
    auto earn = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            WalletManager::Instance->AddBones(12345);
            WalletManager::Instance->AddBolts(3);
            Frames(1);
        }
    };
    // The first 20 frames let buffers reach their working size. Counting starts after them, so
    // only allocations that recur with each change are caught.
    earn(20);
    const long before = dusk::test::AllocationCounter::Count();
    earn(20);
    EXPECT_EQ(dusk::test::AllocationCounter::Count() - before, 0);
}

// Zombies can die every frame: each kill restarts the bar's ease without a routine.
TEST_F(HudTest, AThreatBarEasingAtEveryKillAllocatesNothing) {
    StartPlay();
    UIThreatLevel& threat = Hud<UIThreatLevel>();
    WaveManager::Instance->enemiesInWave = 100;
    threat.Setup();
    // The count lives outside the lambda and is captured by reference, so the second call goes on
    // from the first: 100 to 90 while warming up, then 90 to 70 while counting.
    int left = 100;
    auto kill = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            threat.OnWaveProgress(--left);
            Frames(1);
        }
    };
    kill(10);
    const long before = dusk::test::AllocationCounter::Count();
    kill(20);
    EXPECT_EQ(dusk::test::AllocationCounter::Count() - before, 0);
    // No more kills come, so the ease that each kill had restarted can now finish at 70 / 100 =
    // 0.7.
    Frames(5);
    EXPECT_NEAR(threat.Fill(), 0.7f, 1e-4f) << "the last ease ends at the share left";
    EXPECT_EQ(threat.textProgress->Text(), "70");
}

}  // namespace
}  // namespace play_test
