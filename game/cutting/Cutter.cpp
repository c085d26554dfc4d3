/*
 * Follows the pointer from press to release, then turns the swipe into a world segment, a ray cast
 * and one slice per block hit. Update keeps the swipe's state and the line display in step;
 * Release does the cutting, raises the events and ends the swipe.
 */
#include "game/cutting/Cutter.h"

#include <cmath>

#include "game/cutting/SlicedObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

ENGINE_REGISTER_COMPONENT(Cutter);

using engine::Input;
using engine::Vector3;

namespace {
constexpr float PARALLEL_EPSILON = 1e-7f;  // |dot| below which a ray counts as parallel to the plane
}

void Cutter::Fields(engine::FieldVisitor& v) {
    v("camera", camera, engine::Required());
    v("cutterVisualizator", cutterVisualizator, engine::Required());
    v("cuttedLayers", cuttedLayers);
}

void Cutter::Start() {
    plane = engine::Plane({0.0f, 0.0f, -1.0f}, 0.0f);
    cutPlane = engine::Plane();
    hits = {};
}

// Solves for the distance t along the camera ray that meets the plane. From z = -10 looking along
// +z, vdot = -1 and ndot = -10, so t = 10 and the point has z = 0. A parallel ray gives its own
// origin.
Vector3 Cutter::GetPoint(const Vector3& inputPosition) {
    ray = camera->ScreenPointToRay(inputPosition);
    const float vdot = Vector3::Dot(ray.direction, plane.normal);
    const float ndot = -Vector3::Dot(ray.origin, plane.normal) - plane.distance;
    const float t = std::fabs(vdot) < PARALLEL_EPSILON ? 0.0f : ndot / vdot;
    return ray.origin + ray.direction * t;
}

void Cutter::Update() {
    if (Locked || AvailableNumberOfCuts == 0) return;
    if (Input::GetMouseButtonDown(Input::PRIMARY_BUTTON)) {
        start = Input::MousePosition();
        cutBeguned = true;
        cutterVisualizator->SetFirstPointPosition(start);
        cutterVisualizator->SetSecondPointPosition(start);
        cutterVisualizator->Enable(true);
    } else if (Input::GetMouseButton(Input::PRIMARY_BUTTON)) {
        // A pointer pressed while input was ignored has no start point, so holding it draws
        // nothing.
        if (cutBeguned) {
            end = Input::MousePosition();
            cutterVisualizator->SetSecondPointPosition(end);
        }
    } else if (Input::GetMouseButtonUp(Input::PRIMARY_BUTTON) && cutBeguned) {
        Release();
    }
}

void Cutter::Release() {
    end = Input::MousePosition();
    cutterVisualizator->Enable(false);
    const Vector3 a = GetPoint(start);
    const Vector3 b = GetPoint(end);
    const Vector3 along = b - a;
    ray = engine::Ray(a, along);
    // A tap gives a ray of no length (no direction): it reports nothing.
    const bool hasLength = ray.direction.SqrMagnitude() > 0.5f;
    const int count = hasLength ? engine::Physics::RaycastNonAlloc(ray, hits, along.Magnitude(), cuttedLayers) : 0;
    if (count >= 1) {
        bool cutSomething = false;
        strokePieces.clear();
        Vector3 normal;
        for (const engine::RaycastHit& h : hits) {  // all four slots: older swipes' hits are skipped below
            engine::Collider* collider = engine::Physics::ColliderOf(h);
            if (!collider) continue;
            // Screen pixels can give a world normal because the camera has no roll. A swipe to the
            // right, (100, 0, 0), crossed with forward gives (0, -1, 0) once normalised.
            const Vector3 n = Vector3::Cross(end - start, Vector3::Forward()).Normalized();
            // The distance makes the plane pass through the hit point: for that normal and a hit
            // at y = 2, it is 2.
            cutPlane = engine::Plane(n, -Vector3::Dot(n, h.point));
            if (SlicedObject* block = collider->GetComponent<SlicedObject>()) {
                for (engine::GameObject* piece : block->Slice(cutPlane)) strokePieces.push_back(piece);
                normal = n;
                cutSomething = true;
            }
        }
        if (cutSomething) {
            OnStroke.Invoke(CutStroke{a, b, normal, strokePieces});
            // Charged once per release, however many blocks were split, and before OnCutIsMade so
            // that listeners get the reduced count.
            AvailableNumberOfCuts -= 1;
            OnCutIsMade.Invoke(AvailableNumberOfCuts);
        }
    }
    cutBeguned = false;
}
