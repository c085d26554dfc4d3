/*
 * Checks how the cut line's bar is laid out between two markers given in screen pixels: its
 * length, angle, pivot and position. The bar follows when the second marker is set, so the first
 * has to be set before it.
 */
#include "cutting/CuttingScene.h"
#include "platform/ui/Canvas.h"

using namespace cuttingtest;
using engine::Vector3;

using CutLine = CuttingScene;

TEST_F(CutLine, TheBarRunsFromTheFirstMarkerToTheSecondInCanvasUnits) {
    engine::Screen::SetSize(2160, 3840);  // scale factor 2 against the 1080 x 1920 reference
    LoadCutter(1, "");
    CutterVisualizator* line = cutter->CutterVisualizator();
    ASSERT_FLOAT_EQ(engine::CanvasOf(line)->ScaleFactor(), 2.0f);
    engine::RectTransform* bar = scene.FindByPath("UI/CutLine/Line")->GetComponent<engine::RectTransform>();
    struct Case {
        Vector3 a, b;
        float length, angle;
    };
    // Down, for example: 300 pixels at scale factor 2 are 150 units, at -90 degrees. Left must
    // read 180, not -180, and a zero length gives angle 0.
    const Case cases[] = {
        {{100, 100, 0}, {300, 100, 0}, 100, 0},    // right: 200 pixels are 100 canvas units
        {{300, 100, 0}, {100, 100, 0}, 100, 180},  // left
        {{200, 400, 0}, {200, 100, 0}, 150, -90},  // down
        {{250, 250, 0}, {250, 250, 0}, 0, 0},      // zero length
    };
    for (const Case& c : cases) {
        line->SetFirstPointPosition(c.a);
        line->SetSecondPointPosition(c.b);
        EXPECT_NEAR(bar->Size().x, c.length, 1e-3);
        EXPECT_NEAR(bar->Size().y, 10.0f, 1e-6);  // lineWidth
        // With the pivot at the middle of its left edge, the bar grows and turns about the first
        // marker.
        EXPECT_EQ(bar->Pivot().x, 0.0f);
        EXPECT_EQ(bar->Pivot().y, 0.5f);
        EXPECT_NEAR(line->Angle(), c.angle, 1e-3);
        const Vector3 at = bar->GetTransform()->Position();
        EXPECT_NEAR(at.x, c.a.x, 1e-3);
        EXPECT_NEAR(at.y, c.a.y, 1e-3);
        // Depth comes from the Center object, not from the markers' z.
        EXPECT_NEAR(at.z, scene.FindByPath("UI/CutLine/Center")->GetTransform()->Position().z, 1e-4);
    }
    // The first marker alone moves the marker, not the bar.
    line->SetFirstPointPosition({900, 900, 0});
    // 250 is where the last case left the bar.
    EXPECT_NEAR(bar->GetTransform()->Position().x, 250, 1e-3);
}
