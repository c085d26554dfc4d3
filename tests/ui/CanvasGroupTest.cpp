/*
 * Checks how canvas groups on an object and on its ancestors combine into one opacity, one
 * interactable flag and one raycast flag. For each row the test builds a screen, button and label
 * chain, and reads the result at the label, which has no group of its own, and again at the
 * screen.
 */
#include "UiTestHelpers.h"

#include "platform/ui/CanvasGroup.h"

using namespace engine;
using uitest::UiTest;

namespace {

// While enabled is false, the other three settings of the group must have no effect.
struct GroupSettings {
    float alpha;
    bool interactable, blocks, enabled;
};

struct GroupCase {
    const char* name;
    GroupSettings outer, inner;  // groups on the screen and on the button below it
    float alpha;                 // expected on the button's label, below both
    bool interactable, blocks;
};

}  // namespace

TEST_F(UiTest, NestedGroupsCombine) {
    // Opacity is the product over the enabled groups, 0.5 * 0.5 = 0.25; a flag is true only if no
    // enabled group turns it off.
    const GroupCase cases[] = {
        {"both open", {1, true, true, true}, {1, true, true, true}, 1, true, true},
        {"opacities multiply", {0.5f, true, true, true}, {0.5f, true, true, true}, 0.25f, true, true},
        {"an inert screen makes its button inert", {1, false, true, true}, {1, true, true, true}, 1, false, true},
        {"an inert button under a live screen", {1, true, true, true}, {1, false, true, true}, 1, false, true},
        {"a hidden screen lets hits through below", {0, false, false, true}, {1, true, true, true}, 0, false, false},
        {"no inner group turns the outer back on", {1, true, false, true}, {1, true, true, true}, 1, true, false},
        {"a disabled group counts for nothing", {0, false, false, false}, {0.5f, true, true, true}, 0.5f, true, true},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new chain for each row keeps the groups of earlier rows from being ancestors of this
        // label.
        GameObject* screen = scene.CreateGameObject("Screen");
        GameObject* button = scene.CreateGameObject("Button", screen->GetTransform());
        GameObject* label = scene.CreateGameObject("Label", button->GetTransform());
        for (auto [go, g] : {std::pair{screen, c.outer}, std::pair{button, c.inner}}) {
            auto* group = go->AddComponent<CanvasGroup>();
            group->SetAlpha(g.alpha);
            group->SetInteractable(g.interactable);
            group->SetBlocksRaycasts(g.blocks);
            group->SetEnabled(g.enabled);
        }
        EXPECT_FLOAT_EQ(EffectiveAlpha(label), c.alpha);
        EXPECT_EQ(IsInteractable(label), c.interactable);
        EXPECT_EQ(BlocksRaycasts(label), c.blocks);
        // The screen itself sees only its own group.
        EXPECT_FLOAT_EQ(EffectiveAlpha(screen), c.outer.enabled ? c.outer.alpha : 1.0f);
        // A disabled outer group reads as interactable whatever its own flag says.
        EXPECT_EQ(IsInteractable(screen), !c.outer.enabled || c.outer.interactable);
    }
    EXPECT_EQ(EffectiveAlpha(scene.CreateGameObject("Plain")), 1.0f);
}
