#include "game/cutting/SlicedObject.h"

#include <vector>

#include "game/actors/HoldingObject.h"
#include "platform/scene/GameObject.h"

ENGINE_REGISTER_COMPONENT(SlicedObject);

namespace {
const engine::Vector3 START_PUSH{0.0f, 70.0f, 0.0f};  // newtons for one physics step
}

void SlicedObject::Fields(engine::FieldVisitor& v) {
    // Each piece is a copy of the block: its references name the piece's own splitter and body.
    v("meshSplitter", meshSplitter, engine::RequiredWithinOwnObject());
    v("rigidbody", rigidbody, engine::RequiredWithinOwnObject());
    v("IsWhole", IsWhole);
}

std::vector<engine::GameObject*> SlicedObject::Slice(const engine::Plane& plane) {
    OnCutted.Invoke();
    IsWhole = false;
    const engine::Plane planes[1] = {plane};
    return meshSplitter->SplitByPlanes(planes);
}

void SlicedObject::Lock() {
    StopAllCoroutines();
    rigidbody->SetKinematic(true);
}

void SlicedObject::Start() { StartCoroutine(StartSequence()); }

engine::Coroutine SlicedObject::StartSequence() {
    if (!IsWhole) {
        rigidbody->SetKinematic(false);
        // A piece is made under the split block's parent; in a holder it stays there (and a movable
        // holder carries it) unless that holder lets its cut pieces fall free.
        engine::Transform* parent = GetTransform()->Parent();
        const HoldingObject* holder = parent ? parent->GetGameObject()->GetComponent<HoldingObject>() : nullptr;
        if (holder && holder->PiecesFallFree()) GetTransform()->SetParent(parent->Parent(), true);
    }
    co_await engine::WaitForNextFrame{};
    rigidbody->AddForce(START_PUSH, engine::ForceMode::Force);
}
