/*
 * Raises level and cutter events, clicks the screens' buttons, and checks what becomes of the
 * cutter's lock, the labels, the panels, the haptic pulses and the stored level. Each test calls
 * Start, which loads the scene and runs its first frame, then triggers something and moves time on
 * with Frames or Seconds. A new level takes over only in a later frame, so checks made right after
 * a click and after Frames(1) can differ. The delays tested come from the 0.5 s showDuration in
 * the fixture's scene.
 */
#include "gameflow/GameFixture.h"
#include "game/flow/Settings.h"
#include "game/flow/Statistics.h"
#include "platform/time/Time.h"

using namespace gameflow;
using engine::HapticPulse;

namespace {
class Controller : public GameFixture {
protected:
    std::string LevelLabel() const { return Label("GameScreen/Level"); }
    std::string CutsLabel() const { return Label("GameScreen/Cuts"); }
    std::string Label(const std::string& path) const {
        return scene.FindByPath("UI/" + path)->GetComponent<engine::Text>()->GetText();
    }
    // All four conditions must hold, so a panel that is still fading, or visible but inert, counts
    // as not shown. A false result therefore does not mean that the panel is fully hidden.
    bool Shown(CanvasGroupBased* panel) const {
        engine::CanvasGroup* g = panel->GetComponent<engine::CanvasGroup>();
        return panel->IsShown() && g->Alpha() == 1.0f && g->BlocksRaycasts() && g->Interactable();
    }
    bool Active(const std::string& backdrop) const { return scene.FindByPath("Backgrounds/" + backdrop)->ActiveSelf(); }
};
}  // namespace

TEST_F(Controller, ALoadedLevelUnlocksTheCutterAndShowsTheGameScreen) {
    Start({"b", "a"}, {"a"});
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    EXPECT_FALSE(GetCutter()->Locked);
    // Level b is first in this list and brings three cuts; level a, first in other tests, brings
    // two.
    EXPECT_EQ(GetCutter()->AvailableNumberOfCuts, 3);
    EXPECT_TRUE(Shown(UI()->GameScreen()));
    EXPECT_FALSE(Shown(UI()->CompleteScreen()));
    EXPECT_FALSE(Shown(UI()->LosingScreen()));
    EXPECT_EQ(LevelLabel(), "LEVEL 1");
    EXPECT_EQ(CutsLabel(), "3/3");
    // backdrop type 1: both forest units, nothing else
    EXPECT_TRUE(Active("Forest"));
    EXPECT_TRUE(Active("Forest2"));
    EXPECT_FALSE(Active("Cottage"));
    EXPECT_FALSE(Active("Wall"));
}

TEST_F(Controller, ACutUpdatesTheCountFromTheCuttersNumber) {
    Start({"b"}, {"b"});
    // The argument is the number of cuts left, not of cuts made; the total after the slash stays
    // at 3.
    GetCutter()->OnCutIsMade.Invoke(2);
    EXPECT_EQ(CutsLabel(), "2/3");
    GetCutter()->OnCutIsMade.Invoke(0);
    EXPECT_EQ(CutsLabel(), "0/3");
}

TEST_F(Controller, AWinLocksPulsesCountsUpAndShowsTheCompletionScreenAfterItsDelay) {
    Start({"a", "b"}, {"b"});
    Current()->OnLevelCompleted.Invoke();
    EXPECT_TRUE(GetCutter()->Locked);
    EXPECT_EQ(pulses, (std::vector<HapticPulse>{HapticPulse::Success}));
    EXPECT_EQ(Statistics::Level(), 2);
    EXPECT_FALSE(Shown(UI()->GameScreen()));
    EXPECT_EQ(LevelLabel(), "LEVEL 2");  // the hidden game screen still writes its label
    // 0.4 s falls short of the 0.5 s wait; the next 0.2 s makes 0.6 s, just past it.
    Seconds(0.4f);
    EXPECT_FALSE(Shown(UI()->CompleteScreen()));  // pending: not visible, button inert
    Seconds(0.2f);
    EXPECT_TRUE(Shown(UI()->CompleteScreen()));
    Seconds(0.4f);
    EXPECT_NEAR(UI()->CompleteScreen()->GetTransform()->LocalScale().x, 1.0f, 1e-5);  // popped in and settled
    UI()->CompleteScreen()->CompleteButton()->OnPointerClick();
    Frames(1);
    EXPECT_EQ(CurrentName(), "LevelB");
    EXPECT_FALSE(GetCutter()->Locked);
    EXPECT_FALSE(Shown(UI()->CompleteScreen()));
    EXPECT_EQ(UI()->CompleteScreen()->GetTransform()->LocalScale().x, 0.0f);
    EXPECT_EQ(CutsLabel(), "3/3");
}

TEST_F(Controller, ALossShowsTheLosingScreenAndItsRetryReportsASecondFailure) {
    Start({"a", "b"}, {"b"});
    // Takes the label off 2/2, so that the 2/2 after the retry proves a reset.
    GetCutter()->OnCutIsMade.Invoke(1);
    Current()->OnLevelLosing.Invoke();
    EXPECT_TRUE(GetCutter()->Locked);
    EXPECT_EQ(pulses, (std::vector<HapticPulse>{HapticPulse::Failure}));
    EXPECT_EQ(Statistics::Level(), 1);
    EXPECT_EQ(Lines("Analytics - LevelFailed:").size(), 1u);
    Seconds(0.6f);
    EXPECT_TRUE(Shown(UI()->LosingScreen()));
    UI()->LosingScreen()->RestartButton()->OnPointerClick();
    EXPECT_FALSE(Shown(UI()->LosingScreen()));
    EXPECT_TRUE(Shown(UI()->GameScreen()));
    EXPECT_EQ(CutsLabel(), "2/2");
    EXPECT_EQ(Lines("Analytics - LevelFailed:").size(), 2u);
    EXPECT_TRUE(GetCutter()->Locked);  // until the new copy reports itself loaded
    Frames(1);
    EXPECT_FALSE(GetCutter()->Locked);
    EXPECT_EQ(CurrentName(), "LevelA");
}

TEST_F(Controller, RestartDuringARunReportsOneFailureAndKeepsTheCutterUnlocked) {
    Start({"a"}, {"a"});
    // Lower than level a's two cuts, so that the later return to 2 is visible as a reset.
    GetCutter()->AvailableNumberOfCuts = 1;  // as after a cut
    UI()->GameScreen()->RestartButton()->OnPointerClick();
    EXPECT_EQ(Lines("Analytics - LevelFailed:").size(), 1u);
    EXPECT_EQ(CutsLabel(), "2/2");
    EXPECT_FALSE(GetCutter()->Locked);
    EXPECT_EQ(GetCutter()->AvailableNumberOfCuts, 1);  // reset only when the new copy has loaded
    Frames(1);
    EXPECT_EQ(GetCutter()->AvailableNumberOfCuts, 2);
    EXPECT_EQ(Statistics::Level(), 1);
}

TEST_F(Controller, WithVibrationOffNoPulseIsGiven) {
    Settings::SetVibrationEnabled(false);
    Start({"a", "b"}, {"b"});
    Current()->OnLevelCompleted.Invoke();
    Seconds(0.6f);
    UI()->CompleteScreen()->CompleteButton()->OnPointerClick();
    Frames(1);
    Current()->OnLevelLosing.Invoke();
    EXPECT_TRUE(pulses.empty());
    // Proves that the win was handled, so the empty pulse list is not due to an event that went
    // unheard.
    EXPECT_EQ(Statistics::Level(), 2);
}

// NEXT pressed during the completion screen's pop-in: the hidden screen stays at
// nothing, and the next win pops it in from nothing again (not at full size at once).
TEST_F(Controller, HidingTheCompletionScreenDuringItsPopInResetsItForTheNextShow) {
    Start({"a", "b", "c"}, {"c"});
    CompleteScreen* screen = UI()->CompleteScreen();
    auto scale = [&] { return screen->GetTransform()->LocalScale().x; };
    Current()->OnLevelCompleted.Invoke();
    Seconds(0.6f);  // 0.5 s wait, then 0.1 s into the 0.25 s growth
    ASSERT_TRUE(Shown(screen));
    ASSERT_GT(scale(), 0.1f);
    ASSERT_LT(scale(), 1.2f);
    screen->CompleteButton()->OnPointerClick();  // NEXT: the next level loads and hides it
    // Long enough for the rest of the growth to play out: a tween left running would have lifted
    // the scale off 0 by now.
    Seconds(1.0f);
    EXPECT_FALSE(Shown(screen));
    EXPECT_EQ(scale(), 0.0f);
    Current()->OnLevelCompleted.Invoke();
    // Stops on the first frame that shows the screen, since a later one would find the scale
    // already grown. The cap of 60 frames makes a screen that never appears fail the assertion
    // instead of hanging the test.
    for (int frame = 0; frame < 60 && !Shown(screen); ++frame) Frames(1);
    ASSERT_TRUE(Shown(screen));
    EXPECT_LT(scale(), 0.2f);  // the first step of a pop-in from nothing
}
