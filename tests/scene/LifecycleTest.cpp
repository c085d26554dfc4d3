#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/time/Time.h"

using namespace engine;
using scenetest::Recorder;

namespace {
using Log = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Recorder::Log().clear();
    }
    static Recorder* AddRecorder(GameObject* go, const std::string& label) {
        auto* r = go->AddComponent<Recorder>();
        r->label = label;
        Recorder::Log().clear();  // Awake ran inside AddComponent with the default label
        return r;
    }
    Scene scene;
};

// Starts another recorder from its own Start.
class Spawner : public Behaviour {
    ENGINE_COMPONENT(Spawner)
public:
    void Start() override {
        Recorder::Log().push_back("spawner.Start");
        GameObject* go = GetScene()->CreateGameObject("child");
        go->AddComponent<Recorder>()->label = "late";
        Recorder::Log().push_back("spawner.Start.end");
    }
};
// Counts its frames in an Update that types derived from it inherit.
class Counting : public Behaviour {
    ENGINE_COMPONENT(Counting)
public:
    void Update() override { ++frames; }
    int frames = 0;
};
class CountingChild : public Counting {
    ENGINE_COMPONENT(CountingChild)
};
// No Update at all.
class Still : public Behaviour {
    ENGINE_COMPONENT(Still)
};
}  // namespace

// Only types with an Update of their own (or a base's below Behaviour) are visited each frame.
TEST_F(LifecycleTest, BehavioursWithAnUpdateOfTheirOwnAreUpdatedInCreationOrder) {
    EXPECT_TRUE(Counting().UpdatesEachFrame());
    EXPECT_TRUE(CountingChild().UpdatesEachFrame());
    EXPECT_TRUE(Recorder().UpdatesEachFrame());
    EXPECT_FALSE(Still().UpdatesEachFrame());
    EXPECT_FALSE(Spawner().UpdatesEachFrame());
    GameObject* go = scene.CreateGameObject("a");
    go->AddComponent<Still>();
    AddRecorder(go, "first");
    auto* child = go->AddComponent<CountingChild>();
    AddRecorder(go, "second");
    scene.RunFrame(0.1f);
    scene.RunFrame(0.1f);
    EXPECT_EQ(child->frames, 2);
    EXPECT_EQ(Recorder::Log(),
              (Log{"first.Start", "second.Start", "first.Update", "second.Update", "first.Update", "second.Update"}));
}

TEST_F(LifecycleTest, HooksRunInTheDocumentedOrder) {
    GameObject* go = scene.CreateGameObject("a");
    auto* r = go->AddComponent<Recorder>();
    EXPECT_EQ(Recorder::Log(), (Log{"r.Awake", "r.OnEnable"}));  // live scene: wakes inside AddComponent
    Recorder::Log().clear();
    scene.RunFrame(0.1f);
    scene.RunFrame(0.1f);
    EXPECT_EQ(Recorder::Log(), (Log{"r.Start", "r.Update", "r.Update"}));
    Recorder::Log().clear();
    r->SetEnabled(false);
    scene.RunFrame(0.1f);
    r->SetEnabled(true);
    go->SetActive(false);
    scene.RunFrame(0.1f);
    go->SetActive(true);
    scene.Destroy(go);
    EXPECT_EQ(Recorder::Log(), (Log{"r.OnDisable", "r.OnEnable", "r.OnDisable", "r.OnEnable"}));
    Recorder::Log().clear();
    scene.RunFrame(0.1f);  // still updates in the frame it is marked, removed at its end
    EXPECT_EQ(Recorder::Log(), (Log{"r.Update", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenActivatedAndChildrenGoFirstOnDestroy) {
    GameObject* parent = scene.CreateGameObject("p");
    parent->SetActive(false);
    AddRecorder(parent, "p");
    GameObject* child = scene.CreateGameObject("c", parent->GetTransform());
    AddRecorder(child, "c");
    scene.RunFrame(0.1f);
    EXPECT_TRUE(Recorder::Log().empty());
    parent->SetActive(true);
    EXPECT_EQ(Recorder::Log(), (Log{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    Recorder::Log().clear();
    scene.Destroy(parent);
    scene.Destroy(child);   // child of a destroyed parent: nothing more
    scene.Destroy(parent);  // twice: nothing more
    Recorder::Log().clear();
    scene.RunFrame(0.1f);
    // Marked before they started: they never start or update, and go children first.
    EXPECT_EQ(Recorder::Log(), (Log{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, StartNeverRunsInsideTheCallThatMadeTheComponent) {
    GameObject* go = scene.CreateGameObject("s");
    go->AddComponent<Spawner>();
    Recorder::Log().clear();
    scene.RunFrame(0.1f);
    // The recorder made inside Start wakes at once and starts in the same pass, after that Start returned.
    EXPECT_EQ(Recorder::Log(),
              (Log{"spawner.Start", "r.Awake", "r.OnEnable", "spawner.Start.end", "late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, RefsReadNullOnlyAfterTheEndOfTheFrame) {
    GameObject* go = scene.CreateGameObject("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<GameObject> goRef(go);
    Ref<Recorder> rRef(r);
    Ref<Transform> tRef(go->GetTransform());
    scene.Destroy(go);
    EXPECT_EQ(goRef.Get(), go);  // marked, not gone
    EXPECT_TRUE(go->IsDestroyPending());
    scene.RunFrame(0.1f);
    EXPECT_EQ(goRef.Get(), nullptr);
    EXPECT_EQ(rRef.Get(), nullptr);
    EXPECT_EQ(tRef.Get(), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, FindsActiveComponentsDepthFirst) {
    GameObject* root = scene.CreateGameObject("root");
    GameObject* a = scene.CreateGameObject("a", root->GetTransform());
    GameObject* a1 = scene.CreateGameObject("a1", a->GetTransform());
    GameObject* b = scene.CreateGameObject("b", root->GetTransform());
    for (GameObject* g : {b, a1, a}) AddRecorder(g, g->Name());
    std::vector<std::string> order;
    for (Recorder* r : root->GetComponentsInChildren<Recorder>()) order.push_back(r->label);
    EXPECT_EQ(order, (Log{"a", "a1", "b"}));
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>()->label, "b");
    EXPECT_EQ(scene.FindObjectOfType<Recorder>()->label, "b");
    EXPECT_EQ(scene.FindByPath("root/a/a1"), a1);
    EXPECT_EQ(scene.FindByPath("root/x"), nullptr);
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPose) {
    GameObject* p = scene.CreateGameObject("p");
    p->GetTransform()->SetPosition({10, 0, 0});
    p->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
    p->GetTransform()->SetLocalScale({2, 2, 2});
    GameObject* c = scene.CreateGameObject("c");
    c->GetTransform()->SetPosition({10, 0, 4});
    c->GetTransform()->SetParent(p->GetTransform());
    const Vector3 w = c->GetTransform()->Position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.z, 4, 1e-4);
    EXPECT_NEAR(c->GetTransform()->LossyScale().x, 1, 1e-5);
    p->GetTransform()->SetPosition({0, 0, 0});
    EXPECT_NEAR(c->GetTransform()->Position().x, 0, 1e-4);  // follows the parent
    EXPECT_NEAR(c->GetTransform()->Position().z, 4, 1e-4);
}

// Whether an object is active in the hierarchy is kept, not walked for: it follows SetActive on
// any ancestor and re-parenting under an inactive or active parent, and a copy starts with its own.
TEST_F(LifecycleTest, ActiveInHierarchyFollowsAncestorsAndReparenting) {
    GameObject* root = scene.CreateGameObject("root");
    GameObject* mid = scene.CreateGameObject("mid", root->GetTransform());
    GameObject* leaf = scene.CreateGameObject("leaf", mid->GetTransform());
    GameObject* off = scene.CreateGameObject("off", leaf->GetTransform());
    off->SetActive(false);
    GameObject* other = scene.CreateGameObject("other");
    AddRecorder(leaf, "leaf");
    auto actives = [&] {
        std::string s;
        for (GameObject* g : {root, mid, leaf, off, other}) s += g->ActiveInHierarchy() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(actives(), "11101");
    root->SetActive(false);
    EXPECT_EQ(actives(), "00001");
    EXPECT_EQ(Recorder::Log(), (Log{"leaf.OnDisable"}));
    off->SetActive(true);  // under an inactive ancestor it stays inactive in the hierarchy
    EXPECT_EQ(actives(), "00001");
    leaf->GetTransform()->SetParent(other->GetTransform());  // out from under the inactive root
    EXPECT_EQ(actives(), "00111");
    EXPECT_EQ(Recorder::Log(), (Log{"leaf.OnDisable", "leaf.OnEnable"}));
    other->SetActive(false);
    EXPECT_EQ(actives(), "00000");
    GameObject* copy = scene.Instantiate(*leaf);  // at the top: active, as its original is itself
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_TRUE(copy->GetTransform()->GetChild(0)->GetGameObject()->ActiveInHierarchy());
    root->SetActive(true);
    mid->GetTransform()->SetParent(other->GetTransform());
    EXPECT_EQ(actives(), "10000");
}
