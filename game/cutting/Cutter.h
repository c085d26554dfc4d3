#pragma once
// Cutter: turns each swipe into a cut. While the primary pointer is held the cut
// line display follows the finger; on release both ends of the swipe are
// projected onto the world plane z = 0, a ray is cast along the projected segment
// against the cuttable layers, and every block it crosses is split by the
// upright plane through the swipe line and the world z axis. A release that
// split something costs one cut and raises OnCutIsMade with the cuts left.
// The camera must look along +z without roll.
//
// Before OnCutIsMade, OnStroke tells what the cut did (the swipe on the plane z = 0,
// the cut plane's normal and the pieces made), for the feedback that plays on it.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "game/cutting/CutterVisualizator.h"
#include "platform/core/Event.h"
#include "platform/core/Geometry.h"
#include "platform/physics/Query.h"
#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"

// One release that split something.
struct CutStroke {
    engine::Vector3 from, to;                     // the swipe's ends on the plane z = 0 (world)
    engine::Vector3 normal;                       // of the upright cut plane, unit
    std::span<engine::GameObject* const> pieces;  // the pieces made; valid during the call only
};

class Cutter : public engine::Behaviour {
    ENGINE_COMPONENT(Cutter)
public:
    engine::Event<const CutStroke&> OnStroke;  // after a release that split something, before OnCutIsMade
    engine::Event<int> OnCutIsMade;            // after a release that split something; argument: cuts left

    bool Locked = false;                // while true the pointer is ignored; set by the game controller
    int32_t AvailableNumberOfCuts = 0;  // cuts the player may still make in this level

    ::CutterVisualizator* CutterVisualizator() const { return cutterVisualizator.Get(); }
    // The point of the world plane z = 0 under a screen position (pixels).
    engine::Vector3 GetPoint(const engine::Vector3& inputPosition);

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void Release();

    engine::Ref<engine::Camera> camera;                    // turns screen points into rays
    engine::Ref<::CutterVisualizator> cutterVisualizator;  // the cut line display
    uint32_t cuttedLayers = 0;                             // layers the swipe ray may hit
    bool cutBeguned = false;                               // a swipe is in progress
    engine::Plane cutPlane;                                // plane of the hit being handled
    engine::Vector3 start;                                 // pointer at the press, pixels
    engine::Vector3 end;                                   // pointer while held / at the release
    engine::Plane plane;                                   // the world cut plane z = 0, facing the camera
    std::array<engine::RaycastHit, 4> hits{};              // reused by every swipe, never cleared
    std::vector<engine::GameObject*> strokePieces;         // the pieces of the release being handled
    engine::Ray ray;                                       // scratch
};
