#pragma once
// CutFeedback: what a player sees when a cut is spent. On each of the cutter's
// strokes: a bright streak flashes along the cut over the blocks it crossed, the cut
// faces of the new pieces glow white-hot and cool, the pieces are drawn parting a
// little to either side of the cut for a moment (a drawing offset: their physics is
// untouched), chips in the blocks' inner colour spray from the cut, the camera's
// picture shakes briefly and the cuts counter bounces.
//
// Randomness (the chips, the shake) comes from the run's generator. Steady frames
// allocate nothing: the pieces being animated sit in a fixed ring of slots (a slot is
// reused when more pieces than slots are cut at once; their partings then end early).

#include <array>

#include "game/cutting/Cutter.h"
#include "game/cutting/CutLineBar.h"
#include "platform/render/CameraShake.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Image.h"

class CutFeedback : public engine::Behaviour {
    ENGINE_COMPONENT(CutFeedback)
public:
    static constexpr size_t PIECE_SLOTS = 16;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void Cutter_OnStroke(const CutStroke& stroke);
    void Flash(const engine::Vector3& from, const engine::Vector3& to);

    struct Parting {
        engine::Ref<engine::MeshRenderer> renderer;
        engine::Vector3 away;  // unit, away from the cut
        float startedAt = 0.0f;
    };

    engine::Ref<Cutter> cutter;
    engine::Ref<engine::Camera> camera;            // projects the cut onto the screen for the streak
    engine::Ref<engine::CameraShake> cameraShake;  // on the camera
    engine::Ref<engine::ParticleSystem> chips;     // sprayed from the cut
    engine::Ref<engine::Image> flash;              // the streak, on a screen canvas
    engine::Ref<engine::Transform> counter;        // the cuts counter that bounces
    float flashWidth = 70.0f;                      // canvas units across the streak at its start
    float flashSeconds = 0.28f;
    float glowSeconds = 0.5f;      // of the cut faces' glow
    float partDistance = 0.14f;    // units each piece is drawn away from the cut at most
    float partSeconds = 0.32f;     // out and back
    float chipsPerUnit = 34.0f;    // chips per unit of cut length
    float chipSpeedUp = 1.6f;      // units / s every chip also rises
    float shakeAmplitude = 0.07f;  // units
    float shakeSeconds = 0.22f;
    float counterPunch = 1.35f;  // the counter's scale at the top of its bounce
    float counterSeconds = 0.3f;

    std::array<Parting, PIECE_SLOTS> partings{};
    size_t nextSlot = 0;
    CutLineBar bar;
    float flashLength = 0.0f;        // canvas units along the streak
    float flashStartedAt = -1.0f;    // game time; < 0: no streak showing
    float counterStartedAt = -1.0f;  // game time; < 0: not bouncing
};
