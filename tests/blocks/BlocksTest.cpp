#include "blocks/SceneText.h"
#include "game/actors/HoldingObject.h"
#include "game/cutting/SlicedObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

using namespace blocks;
using engine::GameObject;
using engine::Plane;
using engine::Vector3;

namespace {
std::vector<SlicedObject*> Blocks(engine::Scene& scene) { return scene.FindObjectsOfType<SlicedObject>(); }

// An upright cutting plane through x = at (normal along x), as the cutter makes for a vertical swipe.
Plane VerticalCut(float at) { return Plane::FromNormalAndPoint({1, 0, 0}, {at, 0, 0}); }

float TotalMass(engine::Scene& scene) {
    float m = 0;
    for (SlicedObject* b : Blocks(scene)) m += b->GetComponent<engine::Rigidbody>()->Mass();
    return m;
}
}  // namespace

using Blocks_ = SceneTest;

TEST_F(Blocks_, AWholeKinematicBlockCutOnceFallsInTwoPiecesPushedAFrameAfterTheyStart) {
    Load(Ground() + "," + Block("Block", "[0, 3, 0]", "[2, 1, 1]", true, true, 6.0f));
    Frames(2);
    SlicedObject* block = Find("Block")->GetComponent<SlicedObject>();
    const float y0 = block->GetTransform()->Position().y;
    Frames(10);
    EXPECT_EQ(block->GetTransform()->Position().y, y0);  // kinematic and whole: stays

    int cutted = 0;
    block->OnCutted.Subscribe([&] { ++cutted; });
    block->Slice(VerticalCut(0.5f));
    block->Slice(VerticalCut(-0.5f));  // same frame: raises again, splits nothing more
    EXPECT_EQ(cutted, 2);
    EXPECT_EQ(Blocks(scene).size(), 3u);  // the block until the end of the frame, and its two pieces
    Frames(1);
    std::vector<SlicedObject*> pieces = Blocks(scene);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(Find("Block"), pieces[0]->GetGameObject());  // pieces keep the name
    EXPECT_NEAR(TotalMass(scene), 6.0f, 1e-4);
    float big = 0, small = 1e9f;
    for (SlicedObject* p : pieces) {
        EXPECT_FALSE(p->IsWhole);
        EXPECT_EQ(p->GetGameObject()->Layer(), 10);
        EXPECT_FALSE(p->GetComponent<engine::Rigidbody>()->IsKinematic());  // released when it started
        big = std::max(big, p->GetComponent<engine::Rigidbody>()->Mass());
        small = std::min(small, p->GetComponent<engine::Rigidbody>()->Mass());
    }
    EXPECT_NEAR(big / small, 3.0f, 1e-3);  // shared by bounding-box volume: 1.5 : 0.5
    // The push comes one frame after the start: pieces rise before gravity takes over.
    Frames(1);
    const float vy = pieces[0]->GetComponent<engine::Rigidbody>()->Velocity().y;
    Frames(4);
    EXPECT_GT(pieces[0]->GetComponent<engine::Rigidbody>()->Velocity().y, vy - 1.0f);
    Seconds(3.0f);
    for (SlicedObject* p : Blocks(scene)) {
        // They fell and came to rest on the ground (within a millimetre of it).
        const engine::Bounds b = p->GetComponent<engine::Collider>()->GetBounds();
        EXPECT_NEAR(b.Min().y, 0.0f, 2e-3) << p->GetTransform()->Position().y;
    }
}

TEST_F(Blocks_, APieceCutAgainSplitsInTurnAndItsPiecesAreReleasedToo) {
    Load(Ground() + "," + Block("Block", "[0, 0.5, 0]", "[2, 1, 1]", true, true, 4.0f));
    Frames(1);
    Find("Block")->GetComponent<SlicedObject>()->Slice(VerticalCut(0));
    Frames(30);
    std::vector<SlicedObject*> pieces = Blocks(scene);
    ASSERT_EQ(pieces.size(), 2u);
    SlicedObject* right = pieces[0]->GetTransform()->Position().x > 0 ? pieces[0] : pieces[1];
    const float x = right->GetComponent<engine::Collider>()->GetBounds().center.x;
    right->Slice(VerticalCut(x));
    Frames(2);
    EXPECT_EQ(Blocks(scene).size(), 3u);
    EXPECT_NEAR(TotalMass(scene), 4.0f, 1e-4);
    for (SlicedObject* p : Blocks(scene)) {
        EXPECT_FALSE(p->IsWhole);
        EXPECT_FALSE(p->GetComponent<engine::Rigidbody>()->IsKinematic());
        EXPECT_EQ(p->GetComponent<engine::MeshFilter>()->GetMesh()->subMeshes.size(), 2u);  // outer + cut face
    }
}

TEST_F(Blocks_, ABlockPlacedUnwholeFallsAtOnce) {
    Load(Ground() + "," + Block("Block", "[0, 3, 0]", "[1, 1, 1]", true, false));
    Seconds(1.5f);
    EXPECT_NEAR(Find("Block")->GetComponent<engine::Collider>()->GetBounds().Min().y, 0.0f, 2e-3);
}

// Every block gets the small upward push one frame after it starts, whole or not, and a
// kinematic one is not moved by it.
TEST_F(Blocks_, EveryBlockIsPushedUpAFrameAfterItStartsUnlessKinematic) {
    struct Case {
        const char* name;
        bool kinematic, whole;
        bool rises;
    };
    const Case cases[] = {
        {"whole and free", false, true, true},
        {"placed unwhole", true, false, true},
        {"whole and kinematic", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Load(Ground() + "," + Block("Block", "[0, 3, 0]", "[1, 1, 1]", c.kinematic, c.whole));
        engine::Rigidbody* body = Find("Block")->GetComponent<engine::Rigidbody>();
        const float y0 = body->GetTransform()->Position().y;
        float fastestUp = -1e9f;
        for (int i = 0; i < 5; ++i) {
            Frames(1);
            fastestUp = std::max(fastestUp, body->Velocity().y);
        }
        if (c.rises) {
            EXPECT_GT(fastestUp, 0.5f);  // 70 N for one 0.02 s step on 1 kg: +1.4, less a step of gravity
        } else {
            EXPECT_EQ(body->GetTransform()->Position().y, y0);
        }
    }
}

TEST_F(Blocks_, AStaticHolderLocksItsBlockAndPiecesThatTouchItBeforeTheirPush) {
    // The holder's volume overlaps the block's left half; the block hangs in the air.
    const std::string holder = R"({ "name": "Holder", "position": [-0.75, 3, 0], "components": [
        { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [0.4, 1.2, 1.2] } },
        { "type": "Rigidbody", "fields": { "isKinematic": true } },
        { "type": "HoldingObject", "fields": { "holdingType": 0, "slicedObject": "#Block" } } ] })";
    Load(Ground() + "," + Block("Block", "[0, 3, 0]", "[2, 1, 1]", true, false) + "," + holder);
    Frames(1);
    EXPECT_TRUE(Find("Block")->GetComponent<engine::Rigidbody>()->IsKinematic());  // held from the start
    Find("Block")->GetComponent<SlicedObject>()->Slice(VerticalCut(0));
    Seconds(1.0f);
    std::vector<SlicedObject*> pieces = Blocks(scene);
    ASSERT_EQ(pieces.size(), 2u);
    for (SlicedObject* p : pieces) {
        const bool left = p->GetComponent<engine::Collider>()->GetBounds().center.x < 0;
        const float y = p->GetTransform()->Position().y;
        if (left) {
            EXPECT_TRUE(p->GetComponent<engine::Rigidbody>()->IsKinematic());  // locked where it touched
            EXPECT_NEAR(y, 3.0f, 1e-2);  // at most one step of fall before the lock; never pushed
        } else {
            EXPECT_FALSE(p->GetComponent<engine::Rigidbody>()->IsKinematic());
            EXPECT_LT(y, 1.0f);  // fell
        }
    }
}

TEST_F(Blocks_, AMovableHolderCarriesItsPieces) {
    const std::string holder = R"({ "name": "Holder", "position": [0, 3, 0], "components": [
        { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [2.4, 1.4, 1.4] } },
        { "type": "Rigidbody", "fields": { "isKinematic": true } },
        { "type": "HoldingObject", "fields": { "holdingType": 1, "slicedObject": "#Block" } } ] })";
    Load(Block("Block", "[0, 3, 0]", "[2, 1, 1]", true, false) + "," + holder);
    Frames(1);
    GameObject* h = Find("Holder");
    EXPECT_EQ(h->GetTransform()->ChildCount(), 1);
    h->GetComponent<engine::Transform>()->GetChild(0)->GetGameObject()->GetComponent<SlicedObject>()->Slice(
        VerticalCut(0));
    Frames(3);
    ASSERT_EQ(h->GetTransform()->ChildCount(), 2);  // pieces attached to the split object's parent, and held
    for (int i = 0; i < 20; ++i) {
        h->GetTransform()->SetPosition(h->GetTransform()->Position() + Vector3(0.1f, 0, 0));
        Frames(1);
    }
    for (engine::Transform* child : h->GetTransform()->Children()) {
        EXPECT_TRUE(child->GetGameObject()->GetComponent<engine::Rigidbody>()->IsKinematic());
        EXPECT_NEAR(child->Position().y, 3.0f, 1e-2);
        EXPECT_GT(child->GetComponent<engine::Collider>()->GetBounds().center.x, 1.0f);  // carried along x
    }
}

TEST_F(Blocks_, APieceCutFreeOfAMovableHolderWhosePiecesFallFreeFallsWithoutBeingCarried) {
    // The holder grips the top of the block only: the piece below the cut is outside its volume.
    const std::string holder = R"({ "name": "Holder", "position": [0, 3.45, 0], "components": [
        { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [2.4, 0.3, 1.2] } },
        { "type": "Rigidbody", "fields": { "isKinematic": true } },
        { "type": "HoldingObject", "fields": { "holdingType": 1, "slicedObject": "#Block", "piecesFallFree": true } } ] })";
    Load(Ground() + "," + Block("Block", "[0, 3, 0]", "[2, 1, 1]", true, false) + "," + holder);
    Frames(1);
    GameObject* h = Find("Holder");
    h->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<SlicedObject>()->Slice(
        Plane::FromNormalAndPoint({0, 1, 0}, {0, 3.0f, 0}));
    Frames(3);
    ASSERT_EQ(h->GetTransform()->ChildCount(), 1);  // the top piece, held; the lower one left the holder
    for (int i = 0; i < 30; ++i) {
        h->GetTransform()->SetPosition(h->GetTransform()->Position() + Vector3(0.1f, 0, 0));
        Frames(1);
    }
    Seconds(1.0f);
    for (SlicedObject* p : Blocks(scene)) {
        const bool held = p->GetTransform()->Parent() == h->GetTransform();
        const engine::Bounds b = p->GetComponent<engine::Collider>()->GetBounds();
        if (held) {
            EXPECT_NEAR(b.center.y, 3.25f, 2e-2);
            EXPECT_GT(b.center.x, 2.0f);  // carried along x
        } else {
            EXPECT_FALSE(p->GetComponent<engine::Rigidbody>()->IsKinematic());
            EXPECT_LT(b.center.y, 1.0f);  // fell
            EXPECT_LT(b.center.x, 1.0f);  // below where it was cut, not dragged after the holder
        }
    }
}

// A block placed as the child of a static holder (a clamp on a moving platform rides with it): its
// pieces are made under the holder as well, so the piece the clamp locks still rides with it.
TEST_F(Blocks_, PiecesOfABlockPlacedUnderAStaticHolderStayUnderIt) {
    std::string block = Block("Block", "[0.75, 0, 0]", "[2, 1, 1]", true, true);
    for (size_t at = block.find("\"#Block\""); at != std::string::npos; at = block.find("\"#Block\"", at))
        block.replace(at, 8, "\"#Holder/Block\"");
    const std::string holder = R"({ "name": "Holder", "position": [-0.75, 3, 0], "components": [
        { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [0.4, 1.2, 1.2] } },
        { "type": "Rigidbody", "fields": { "isKinematic": true } },
        { "type": "HoldingObject", "fields": { "holdingType": 0, "slicedObject": "#Holder/Block" } } ],
        "children": [ )" + block +
                               " ] }";
    Load(Ground() + "," + holder);
    Frames(1);
    GameObject* h = Find("Holder");
    h->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<SlicedObject>()->Slice(VerticalCut(0));
    Frames(3);
    ASSERT_EQ(h->GetTransform()->ChildCount(), 2);  // both pieces under the holder, where they were made
    for (int i = 0; i < 10; ++i) {
        h->GetTransform()->SetPosition(h->GetTransform()->Position() + Vector3(0.1f, 0, 0));
        Frames(1);
    }
    Seconds(1.0f);
    int held = 0;
    for (SlicedObject* p : Blocks(scene)) {
        EXPECT_EQ(p->GetTransform()->Parent(), h->GetTransform());
        if (p->GetComponent<engine::Rigidbody>()->IsKinematic()) {  // the piece in the clamp
            ++held;
            const engine::Bounds b = p->GetComponent<engine::Collider>()->GetBounds();
            EXPECT_NEAR(b.center.x, 0.5f, 2e-2);  // -0.5 where it was cut, and 1 along with the holder
            EXPECT_NEAR(b.center.y, 3.0f, 2e-2);
        }
    }
    EXPECT_EQ(held, 1);
}
