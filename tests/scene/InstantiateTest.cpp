/*
 * Copies a small object tree under a new parent and checks what the copy shares with its original.
 * References to things inside the tree must point at their counterparts in the copy, while those
 * leading outside keep their target. The recorder's log shows which hooks ran during the call and
 * which waited for the next frame.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/time/Time.h"

using namespace engine;
using scenetest::Holder;
using scenetest::Recorder;

TEST(Instantiate, CopiesListedFieldsAndRemapsReferencesInsideTheCopy) {
    Time::Reset();
    Scene scene;
    GameObject* outside = scene.CreateGameObject("outside");
    auto* outsideRec = outside->AddComponent<Recorder>();

    GameObject* tmpl = scene.CreateGameObject("tmpl");
    tmpl->SetLayer(10);
    tmpl->GetTransform()->SetLocalPosition({1, 2, 3});
    GameObject* inner = scene.CreateGameObject("inner", tmpl->GetTransform());
    auto* innerRec = inner->AddComponent<Recorder>();
    innerRec->label = "inner";
    auto* h = tmpl->AddComponent<Holder>();
    h->recorder = innerRec;            // inside the copied tree
    h->point = inner->GetTransform();  // inside
    h->object = outside;               // outside: kept
    // One list mixes both kinds, so each element has to be remapped or kept by itself.
    h->many = {innerRec, outsideRec};
    h->count = 7;
    h->speed = 2.5f;
    h->mask = 1u << 10;
    h->text = "hello";
    // This field is not among those listed for copying, so the copy must show its default of 0
    // instead of 99.
    h->runtimeOnly = 99;
    h->SetEnabled(false);

    GameObject* parent = scene.CreateGameObject("parent");
    parent->GetTransform()->SetPosition({100, 0, 0});
    // Drops the entries made while building the originals, leaving only hooks caused by the copy.
    Recorder::Log().clear();
    GameObject* copy = scene.Instantiate(*tmpl, parent->GetTransform());
    // Awake of the copy ran inside Instantiate, with fields already copied; Start did not.
    EXPECT_EQ(Recorder::Log(), (std::vector<std::string>{"inner.Awake", "inner.OnEnable"}));

    auto* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    GameObject* innerCopy = copy->GetTransform()->Find("inner")->GetGameObject();
    EXPECT_NE(innerCopy, inner);
    EXPECT_EQ(hc->recorder.Get(), innerCopy->GetComponent<Recorder>());
    EXPECT_EQ(hc->point.Get(), innerCopy->GetTransform());
    EXPECT_EQ(hc->object.Get(), outside);
    ASSERT_EQ(hc->many.size(), 2u);
    EXPECT_EQ(hc->many[0].Get(), innerCopy->GetComponent<Recorder>());
    EXPECT_EQ(hc->many[1].Get(), outsideRec);
    EXPECT_EQ(hc->count, 7);
    EXPECT_EQ(hc->speed, 2.5f);
    EXPECT_EQ(hc->mask, 1u << 10);
    EXPECT_EQ(hc->text, "hello");
    EXPECT_EQ(hc->runtimeOnly, 0);
    EXPECT_FALSE(hc->IsEnabled());
    EXPECT_EQ(copy->Layer(), 10);
    EXPECT_EQ(copy->GetTransform()->Parent(), parent->GetTransform());
    // The parent stands at x = 100 and the template's local x is 1, giving 101 in the world.
    EXPECT_NEAR(copy->GetTransform()->Position().x, 101, 1e-5);  // local pose kept under the parent
    Recorder::Log().clear();
    scene.RunFrame(0.1f);
    // That recorder never had its label set, so it logs under the default "r", unlike the two
    // labelled "inner".
    EXPECT_EQ(Recorder::Log()[0], "r.Start");  // the outside recorder, made first, starts first
}
