/*
 * Plays pointer input over a small test screen and compares the joined log of the notifications
 * that its handlers record. The screen has a Button and an Other element, with Back behind them,
 * under a group that can be hidden or made inert. One table covers input that runs to its end
 * without interruption; the tests after it stop between frames, or swap the input backend, to
 * change the screen during a press. What they pin down is which object gets the down, the move,
 * the up and the click when the pointer, the tree or the group changes in between.
 */
#include "PointerEventsTest.h"
#include "support/BatchedPointer.h"

#include <functional>

using namespace engine;
using namespace uitest;

namespace {

// An empty expected log means that no recorder was notified, not that nothing was hit.
struct EventCase {
    const char* name;
    std::function<void(PointerScreen&)> setup;  // changes to the screen before the script runs
    const char* script;                         // frame script
    const char* expected;                       // the joined log
};

// Rows without changes need a real function here, because calling an empty std::function throws.
void NoSetup(PointerScreen&) {}

// On a press: grows its own object's component list, copies the object and destroys it.
class Rebuilder final : public Behaviour, public PointerDownHandler {
    ENGINE_COMPONENT(Rebuilder)
public:
    void OnPointerDown() override {
        GameObject* go = GetGameObject();
        // Eight additions make the component list grow while a notification to this same object is
        // still being delivered, which would break a loop holding references into the old list.
        for (int i = 0; i < 8; ++i) go->AddComponent<ClickRecorder>();
        // The copy goes under the same parent, so the tree also gains an element in the middle of
        // the step.
        GetScene()->Instantiate(*go, GetTransform()->Parent());
        // The object is destroyed last, since the copy is made from it; the up and the click of
        // the same step still have to reach it.
        Destroy(go);
    }
};

}  // namespace

TEST(PointerEvents, ReachTheRightHandlers) {
    // The AT_ macros are string literals, so the compiler joins them with the raw strings beside
    // them into one script. Moves go to whatever is under the pointer, while the up goes to the
    // object that took the press: pressing Back and releasing over Button logs Button:move, then
    // Back:up. A move to the same point logs nothing, so four moves, the last one repeated, give
    // three entries.
    const EventCase cases[] = {
        {"a tap goes down, up and clicks on the topmost element", NoSetup,
         R"({"frame": 1, "type": "tap", )" AT_BUTTON "}", "Button:down Button:up Button:click"},
        {"a press held over frames clicks on release", NoSetup, R"({"frame": 1, "type": "down", )" AT_BUTTON R"(}
            {"frame": 4, "type": "up", )" AT_BUTTON "}",
         "Button:down Button:up Button:click"},
        {"press and release inside one frame are a click", NoSetup, R"({"frame": 2, "type": "down", )" AT_OTHER R"(}
            {"frame": 2, "type": "up", )" AT_OTHER "}",
         "Other:down Other:up Other:click"},
        {"a hidden panel lets the hit through to what lies behind",
         [](PointerScreen& t) {
             t.group->SetAlpha(0);
             // Turning interactable off alone would still catch the hit, as the next row shows;
             // with blocking off as well, the tap reaches Back.
             t.group->SetBlocksRaycasts(false);
             t.group->SetInteractable(false);
         },
         R"({"frame": 1, "type": "tap", )" AT_BUTTON "}", "Back:down Back:up Back:click"},
        {"a shown but inert panel catches the hit and reacts to nothing",
         [](PointerScreen& t) { t.group->SetInteractable(false); }, R"({"frame": 1, "type": "tap", )" AT_BUTTON "}",
         ""},
        {"an image with raycastTarget off is not hit",
         [](PointerScreen& t) { t.button->GetGameObject()->GetComponent<Image>()->SetRaycastTarget(false); },
         R"({"frame": 1, "type": "tap", )" AT_BUTTON "}", "Back:down Back:up Back:click"},
        {"a disabled image is not hit",
         [](PointerScreen& t) { t.button->GetGameObject()->GetComponent<Image>()->SetEnabled(false); },
         R"({"frame": 1, "type": "tap", )" AT_BUTTON "}", "Back:down Back:up Back:click"},
        {"an inactive element is not hit", [](PointerScreen& t) { t.button->GetGameObject()->SetActive(false); },
         R"({"frame": 1, "type": "tap", )" AT_BUTTON "}", "Back:down Back:up Back:click"},
        {"press on one element and release on another: up to the first, no click", NoSetup,
         R"({"frame": 1, "type": "down", )" AT_BUTTON R"(}
            {"frame": 2, "type": "move", )" AT_OTHER R"(}
            {"frame": 3, "type": "up", )" AT_OTHER "}",
         "Button:down Other:move Button:up"},
        {"a release that moved onto a button does not click it", NoSetup,
         R"({"frame": 1, "type": "down", )" AT_BACK R"(}
            {"frame": 3, "type": "up", )" AT_BUTTON "}",
         "Back:down Button:move Back:up"},
        {"moves over elements while the pointer is up", NoSetup, R"({"frame": 1, "type": "move", )" AT_BUTTON R"(}
            {"frame": 2, "type": "move", "x": 541, "y": 960}
            {"frame": 3, "type": "move", )" AT_OTHER R"(}
            {"frame": 4, "type": "move", )" AT_OTHER "}",
         "Button:move Button:move Other:move"},
        {"a release and a new press due in one frame come one per frame: the release clicks first", NoSetup,
         R"({"frame": 1, "type": "down", )" AT_BUTTON R"(}
            {"frame": 3, "type": "up", )" AT_BUTTON R"(}
            {"frame": 3, "type": "down", )" AT_OTHER R"(}
            {"frame": 5, "type": "up", )" AT_OTHER "}",
         "Button:down Button:up Button:click Other:down Other:up Other:click"},
        {"a later sibling covers an earlier one",
         [](PointerScreen& t) {
             // Made last under the same panel, so it lies over the button, and its rectangle
             // includes the tapped point.
             RectTransform* cover = MakeImage(t.scene, "Cover", t.panel->GetTransform(), {50, 0}, {300, 100});
             cover->GetGameObject()->AddComponent<PointerRecorder>();
         },
         R"({"frame": 1, "type": "tap", )" AT_BUTTON "}", "Cover:down Cover:up Cover:click"},
        {"a canvas with a higher sorting order covers one made later with a lower order",
         [](PointerScreen& t) {
             // Below is made second and is large enough to contain the tapped point, so the
             // sorting order has to win over the order of creation.
             t.canvas->SetSortingOrder(1);
             Canvas* below = MakeCanvas(t.scene, "Below");
             MakeImage(t.scene, "Under", below->GetTransform(), {}, {2000, 2000})
                 ->GetGameObject()
                 ->AddComponent<PointerRecorder>();
         },
         R"({"frame": 1, "type": "tap", )" AT_BUTTON "}", "Button:down Button:up Button:click"},
        {"without a handler on the element, each notification bubbles to the first object that handles it",
         [](PointerScreen& t) {
             // The icon is the element hit but handles clicks only. Down and up therefore climb to
             // the button, while the click stops at the icon and the button gets none.
             RectTransform* icon = MakeImage(t.scene, "Icon", t.button->GetTransform(), {}, {50, 50});
             icon->GetGameObject()->AddComponent<ClickRecorder>();
         },
         R"({"frame": 1, "type": "tap", )" AT_BUTTON "}", "Button:down Button:up Icon:click"},
        {"a label without handlers passes everything to its button",
         [](PointerScreen& t) {
             // The label is an image and so takes the hit, but with no handler on it all three
             // notifications climb to the button.
             MakeImage(t.scene, "Label", t.button->GetTransform(), {}, {50, 50});
         },
         R"({"frame": 1, "type": "tap", )" AT_BUTTON "}", "Button:down Button:up Button:click"},
        {"a disabled handler gets nothing and the hit does not fall through to what lies behind",
         [](PointerScreen& t) { t.button->GetGameObject()->GetComponent<PointerRecorder>()->SetEnabled(false); },
         R"({"frame": 1, "type": "tap", )" AT_BUTTON "}", ""},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        PointerScreen t;  // a fresh screen per case
        c.setup(t);
        // The whole log is compared, so an extra move, a second click or a changed order fails as
        // well.
        EXPECT_EQ(t.Play(c.script), c.expected);
    }
}

// A screen that shows itself while the finger is already down (the delayed completion
// screen): the press went to what lay behind, so the release clicks nothing.
TEST(PointerEvents, AScreenShownDuringAPressIsNotClickedByItsRelease) {
    PointerScreen t;
    // The panel starts hidden and lets hits through, so the press in frame 1 lands on Back
    // although the pointer is over the button.
    t.group->SetAlpha(0);
    t.group->SetBlocksRaycasts(false);
    t.group->SetInteractable(false);
    t.Load(R"({"frame": 1, "type": "down", )" AT_BUTTON R"(}
              {"frame": 4, "type": "up", )" AT_BUTTON R"(}
              {"frame": 6, "type": "tap", )" AT_BUTTON "}");
    // Stops after the press and before the release in frame 4, so the panel can appear between the
    // two.
    t.RunFrames(2);
    EXPECT_EQ(t.events->Pressed(), t.back->GetGameObject());
    t.group->SetAlpha(1);
    t.group->SetBlocksRaycasts(true);
    t.group->SetInteractable(true);
    // Runs frames 3 to 5, which hold the release but not yet the tap of frame 6. The up belongs to
    // Back, which took the press; the button now under the pointer gets neither up nor click.
    t.RunFrames(3);
    EXPECT_EQ(JoinedPointerLog(), "Back:down Back:up");
    EXPECT_EQ(t.events->Pressed(), nullptr);
    // The tap in frame 6 is pressed and released on the visible button, so it clicks: the earlier
    // press leaves nothing behind.
    t.RunFrames(2);
    EXPECT_EQ(JoinedPointerLog(), "Back:down Back:up Button:down Button:up Button:click");
    // Unlike the press, the hovered object is not cleared by the release; it stays what lies under
    // the pointer.
    EXPECT_EQ(t.events->Hovered(), t.button->GetGameObject());
}

TEST(PointerEvents, InteractableIsCheckedWhenEachNotificationIsDelivered) {
    PointerScreen t;
    t.Load(R"({"frame": 1, "type": "down", )" AT_BUTTON R"(}
              {"frame": 4, "type": "up", )" AT_BUTTON "}");
    t.RunFrames(2);
    t.group->SetInteractable(false);  // the panel turns inert while the finger is down
    // Covers the release in frame 4. A flag read only at the press would let Button:up and
    // Button:click through here.
    t.RunFrames(4);
    EXPECT_EQ(JoinedPointerLog(), "Button:down");
}

TEST(PointerEvents, APressedElementDestroyedBeforeTheReleaseGetsNothingMore) {
    PointerScreen t;
    t.Load(R"({"frame": 1, "type": "down", )" AT_BUTTON R"(}
              {"frame": 4, "type": "up", )" AT_BUTTON "}");
    t.RunFrames(2);
    // This is the object that holds the press, so the release in frame 4 must end the press
    // without notifying it.
    Destroy(t.button->GetGameObject());
    t.RunFrames(4);
    EXPECT_EQ(JoinedPointerLog(), "Button:down");  // Back got the release hit, but not the press
}

// A release and a new press that a backend reports in the same frame: the old press
// ends (up, no click: the release is not where the new press is) before the new one.
TEST(PointerEvents, AReleaseAndANewPressInOneFrameEndTheOldPressFirst) {
    PointerScreen t;
    // Only the press is scripted, so the button is still held when the backend is replaced below.
    t.Load(R"({"frame": 1, "type": "down", )" AT_BUTTON "}");
    t.RunFrames(2);
    using testsupport::BatchedPointer;
    // Frames have already run, so the actions are numbered from the next one; a fixed number could
    // lie in the past.
    const int frame = engine::Time::FrameCount() + 1;
    // The script would spread a release and a new press over two frames, as a row of the table
    // shows, so this backend reports both in one. They are at (540, 560), over Other: the held
    // button gets its up without a click, then Other takes the new press and, two frames later,
    // its own up and click.
    engine::Input::SetBackend(std::make_unique<BatchedPointer>(
        std::vector<BatchedPointer::Action>{{frame, engine::PointerAction::UP, {540, 560}},
                                            {frame, engine::PointerAction::DOWN, {540, 560}},
                                            {frame + 2, engine::PointerAction::UP, {540, 560}}}));
    t.RunFrames(4);
    EXPECT_EQ(JoinedPointerLog(), "Button:down Button:up Other:down Other:up Other:click");
}

// A handler that rebuilds the screen inside its notification (a click that shows the next
// screen) changes nothing for the rest of that step: here a press and its release that a
// backend reports in one frame.
TEST(PointerEvents, AHandlerMayChangeTheTreeWhileBeingNotified) {
    PointerScreen t;
    // Added beside the button's recorder, so the same press is both logged and followed by the
    // rebuild.
    t.button->GetGameObject()->AddComponent<Rebuilder>();
    using testsupport::BatchedPointer;
    // With press and release both in frame 1, the up and the click are delivered in the very step
    // in which the button was copied and destroyed.
    engine::Input::SetBackend(std::make_unique<BatchedPointer>(std::vector<BatchedPointer::Action>{
        {1, engine::PointerAction::DOWN, {540, 960}}, {1, engine::PointerAction::UP, {540, 960}}}));
    t.RunFrames(3);
    // There are nine clicks: one from the button's PointerRecorder and eight from the
    // ClickRecorders added during the press. Handlers added in the down thus already count for the
    // click of the same step.
    EXPECT_EQ(JoinedPointerLog(),
              "Button:down Button:up Button:click Button:click Button:click Button:click Button:click Button:click "
              "Button:click Button:click Button:click");
}
