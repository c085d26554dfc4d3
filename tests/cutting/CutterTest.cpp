#include "cutting/CuttingScene.h"
#include "support/BatchedPointer.h"

using namespace cuttingtest;

using CutterSwipes = CuttingScene;

TEST_F(CutterSwipes, ASwipeAcrossThreeBlocksSplitsAllThreeForOneCut) {
    LoadCutter(3, Block("A", -2, 0) + "," + Block("B", 0, 0) + "," + Block("C", 2, 0));
    Pointer(Swipe(0.1, -3.5f, 0.2f, 3.5f, -0.2f), 0.6f);
    EXPECT_EQ(Blocks(), 6u);
    EXPECT_EQ(cuts, (std::vector<int>{2}));
    EXPECT_EQ(cutter->AvailableNumberOfCuts, 2);
    EXPECT_FALSE(cutter->CutterVisualizator()->IsShown());  // hidden at the release
}

TEST_F(CutterSwipes, ATapCutsNothingButShowsAndHidesTheLine) {
    LoadCutter(3, Block("A", 0, 0));
    Pointer("{\"t\": " + Later(0.1) + ", \"type\": \"down\", \"x\": 540, \"y\": 960}\n{\"t\": " + Later(0.2) +
                ", \"type\": \"up\", \"x\": 540, \"y\": 960}\n",
            0.15f);
    EXPECT_TRUE(cutter->CutterVisualizator()->IsShown());
    Seconds(0.2f);
    EXPECT_FALSE(cutter->CutterVisualizator()->IsShown());
    EXPECT_EQ(Blocks(), 1u);
    EXPECT_TRUE(cuts.empty());
}

TEST_F(CutterSwipes, ASwipeThatStartsInsideABlockSparesIt) {
    LoadCutter(3, Block("A", 0, 0) + "," + Block("B", 2.5f, 0));
    Pointer(Swipe(0.1, 0.0f, 0.0f, 4.0f, 0.1f), 0.6f);
    EXPECT_EQ(Blocks(), 3u);  // A whole, B in two
    EXPECT_NE(scene.FindByPath("A"), nullptr);
    EXPECT_TRUE(scene.FindByPath("A")->GetComponent<SlicedObject>()->IsWhole);
    EXPECT_EQ(cuts, (std::vector<int>{2}));
}

TEST_F(CutterSwipes, ABudgetOfTwoCountsDownThenIgnoresPresses) {
    LoadCutter(2, Block("A", -2, 0) + "," + Block("B", 2, 0) + "," + Block("C", 0, 3));
    Pointer(Swipe(0.1, -2.2f, 1, -1.8f, -1) + Swipe(0.5, 1.8f, 1, 2.2f, -1) + Swipe(0.9, -1, 3, 1, 3.1f), 1.4f);
    EXPECT_EQ(cuts, (std::vector<int>{1, 0}));
    EXPECT_TRUE(scene.FindByPath("C")->GetComponent<SlicedObject>()->IsWhole);  // the third swipe found no budget
    EXPECT_FALSE(cutter->CutterVisualizator()->IsShown());                      // its press was ignored: no line shown
}

TEST_F(CutterSwipes, APressAndAReleaseInOneFrameCountAsAPress) {
    LoadCutter(3, Block("A", 0, 0));
    using testsupport::BatchedPointer;
    const int frame = engine::Time::FrameCount() + 1;
    engine::Input::SetBackend(std::make_unique<BatchedPointer>(std::vector<BatchedPointer::Action>{
        {frame, engine::PointerAction::DOWN, {300, 300}}, {frame, engine::PointerAction::UP, {300, 300}}}));
    Seconds(0.3f);
    EXPECT_TRUE(cutter->CutterVisualizator()->IsShown());  // begun and shown, not released
    EXPECT_TRUE(cuts.empty());
    // The next press starts afresh from its own position and its release cuts.
    Pointer(Swipe(0.1, -1.5f, 0.1f, 1.5f, -0.1f), 0.5f);
    EXPECT_EQ(cuts, (std::vector<int>{2}));
    EXPECT_EQ(Blocks(), 2u);
}

TEST_F(CutterSwipes, AQuickTapIsAPressThenAReleaseAndLeavesNoLine) {
    LoadCutter(3, Block("A", 0, 0));
    Pointer(Tap(0.1, 300, 300), 0.3f);  // down and up at one time: the scripted pointer spreads them over two frames
    EXPECT_FALSE(cutter->CutterVisualizator()->IsShown());
    EXPECT_TRUE(cuts.empty());
    EXPECT_EQ(Blocks(), 1u);
}

// Down above the block and moved into it before the frame's input step, released
// below it: the cut starts where the finger went down, outside the block, so the
// swipe enters the block and splits it (read at the moved position, the swipe would
// start inside and spare it).
TEST_F(CutterSwipes, AFastSwipesPressCountsWhereTheFingerWentDown) {
    LoadCutter(3, Block("A", 0, 0));
    Pointer(PointerLine(0.1, "down", 0.1f, 1.5f) + PointerLine(0.1, "move", 0.1f, 0.2f) +
                PointerLine(0.2, "up", 0.1f, -1.5f),
            0.4f);
    EXPECT_EQ(cuts, (std::vector<int>{2}));
    EXPECT_EQ(Blocks(), 2u);
}

TEST_F(CutterSwipes, LeftOverHitsOfAnEarlierSwipeAreSkipped) {
    LoadCutter(3, Block("A", -2, 0) + "," + Block("B", 0, 0) + "," + Block("C", 2, 0) + "," + Block("D", 0, 4));
    Pointer(Swipe(0.1, -3.5f, 0.1f, 3.5f, 0.0f), 0.5f);  // fills three slots with blocks now destroyed
    ASSERT_EQ(cuts.size(), 1u);
    Pointer(Swipe(0.1, -1.0f, 4.1f, 1.0f, 3.9f), 0.5f);  // hits one block; the old slots name dead objects
    EXPECT_EQ(cuts, (std::vector<int>{2, 1}));
    EXPECT_EQ(Blocks(), 8u);
}

TEST_F(CutterSwipes, ALockedCutterIgnoresThePointer) {
    LoadCutter(3, Block("A", 0, 0));
    cutter->Locked = true;
    Pointer(Swipe(0.1, -1.5f, 0.1f, 1.5f, -0.1f), 0.5f);
    EXPECT_EQ(Blocks(), 1u);
    EXPECT_FALSE(cutter->CutterVisualizator()->IsShown());
}

TEST_F(CutterSwipes, GetPointFindsThePlaneZeroUnderTheFinger) {
    LoadCutter(1, "");
    for (const engine::Vector3 world :
         {engine::Vector3(0, 0, 0), engine::Vector3(-3, 2, 0), engine::Vector3(4, -5, 0)}) {
        const engine::Vector3 screen = engine::Camera::Main()->WorldToScreenPoint(world);
        const engine::Vector3 p = cutter->GetPoint({screen.x, screen.y, 0});
        EXPECT_NEAR(p.x, world.x, 1e-3);
        EXPECT_NEAR(p.y, world.y, 1e-3);
        EXPECT_NEAR(p.z, 0.0f, 1e-4);
    }
}

// Only a block with a SlicedObject counts: a swipe across a collider of the cuttable
// layer that has none cuts nothing and costs nothing; across one and a block, the block
// is cut and the swipe costs one cut.
TEST_F(CutterSwipes, OnlyCollidersWithASlicedObjectCountAsACut) {
    const std::string plain = R"({ "name": "Plain", "layer": 10, "position": [0, 0, 0], "components": [
        { "type": "BoxCollider", "fields": { "size": [1, 1, 1] } } ] })";
    struct Case {
        const char* name;
        std::string objects;
        std::vector<int> cuts;
        size_t blocks;
    };
    const Case cases[] = {
        {"a plain collider", plain, {}, 0},
        {"a plain collider and a block", plain + "," + Block("A", 2, 0), {2}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        cuts.clear();
        LoadCutter(3, c.objects);
        Pointer(Swipe(0.1, -1.5f, 0.1f, 3.5f, -0.1f), 0.6f);
        EXPECT_EQ(cuts, c.cuts);
        EXPECT_EQ(cutter->AvailableNumberOfCuts, 3 - static_cast<int>(c.cuts.size()));
        EXPECT_EQ(Blocks(), c.blocks);
        EXPECT_NE(scene.FindByPath("Plain"), nullptr);
    }
}
