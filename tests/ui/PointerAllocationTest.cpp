// The UI step allocates nothing once warmed up: counted through the global operator new
// while pointer moves, presses and releases are delivered over the test screen.

#include "PointerEventsTest.h"
#include "support/AllocationCounter.h"

using namespace engine;
using namespace uitest;

namespace {

// Counts every notification without allocating.
class CountingHandler final : public Behaviour,
                              public PointerDownHandler,
                              public PointerUpHandler,
                              public PointerClickHandler,
                              public PointerMoveHandler {
    ENGINE_COMPONENT(CountingHandler)
public:
    void OnPointerDown() override { ++count; }
    void OnPointerUp() override { ++count; }
    void OnPointerClick() override { ++count; }
    void OnPointerMove() override { ++count; }
    int count = 0;
};

}  // namespace

TEST(PointerAllocation, TheUiStepAllocatesNothing) {
    PointerScreen t;
    for (RectTransform* r : {t.back, t.button, t.other}) {
        r->GetGameObject()->GetComponent<PointerRecorder>()->SetEnabled(false);  // they log strings
    }
    auto* counter = t.panel->GetGameObject()->AddComponent<CountingHandler>();  // bubbled to from both
    std::string script;
    for (int frame = 1; frame <= 400; frame += 4) {
        const int y = frame % 8 == 1 ? 960 : 560;
        const std::string at = R"("x": )" + std::to_string(400 + frame % 200) + R"(, "y": )" + std::to_string(y);
        script += R"({"frame": )" + std::to_string(frame) + R"(, "type": "down", )" + at + "}\n";
        script += R"({"frame": )" + std::to_string(frame + 1) +
                  R"(, "type": "move", "x": 450, "y": 960})"
                  "\n";
        script += R"({"frame": )" + std::to_string(frame + 2) + R"(, "type": "up", )" + at + "}\n";
    }
    t.Load(script);
    t.RunFrames(40);  // warm-up: buffers reach their size
    const int before = counter->count;
    long allocations = 0;
    for (int frame = 0; frame < 300; ++frame) {
        // The frame's input step as the frame loop runs it, then the UI step alone, counted.
        Time::Advance(FRAME);
        Input::BeginFrame(Time::Now(), Time::FrameCount());
        const long start = testsupport::Allocations();
        t.events->RunPhase(t.scene, FramePhase::UIEvents);
        allocations += testsupport::Allocations() - start;
    }
    EXPECT_GT(counter->count - before, 300);
    EXPECT_EQ(allocations, 0);
}
