/*
 * Turns each stroke event into short timed effects. The stroke handler finds which stretch of the
 * swipe crossed the new pieces, fires the chips and the shake at once, and stores start times for
 * the glow, parting, streak and counter. Update works out each frame's look from the time since
 * those starts, so no effect accumulates error, and puts each one back to rest when its time is
 * up. Start has to subscribe before a stroke can be seen.
 */
#include "game/cutting/CutFeedback.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

ENGINE_REGISTER_COMPONENT(CutFeedback);

using engine::Vector3;

namespace {

constexpr int MAX_CHIPS = 80;           // per stroke
constexpr float FLASH_OVERHANG = 0.2f;  // units the streak runs on past the blocks at each end

// World bounds of an object's mesh, or false when it has none.
bool MeshBounds(const engine::GameObject& go, engine::Bounds& out) {
    const auto* filter = go.GetComponent<engine::MeshFilter>();
    if (!filter || !filter->SharedMesh() || filter->SharedMesh()->IsEmpty()) return false;
    const engine::Bounds local = filter->SharedMesh()->bounds;
    const engine::Transform& t = *go.GetTransform();
    // Begins as a zero-size box at the transformed centre, a point inside the result, so the
    // corners only grow it and the world origin isn't pulled in.
    out = engine::Bounds(t.TransformPoint(local.center), Vector3::Zero());
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose min or max per axis: i = 5 (binary 101) takes max x, min y, max z.
        // All eight corners are needed because a rotation can make any of them the extreme one.
        const Vector3 corner{(i & 1) ? local.Max().x : local.Min().x, (i & 2) ? local.Max().y : local.Min().y,
                             (i & 4) ? local.Max().z : local.Min().z};
        out.Encapsulate(t.TransformPoint(corner));
    }
    return true;
}

// The part [t0, t1] of the segment a + (b - a) t, t in 0..1, inside the box seen along z; false if none.
bool ClipXY(const Vector3& a, const Vector3& b, const engine::Bounds& box, float& t0, float& t1) {
    if (!engine::LineInRect(engine::Vector2(a), engine::Vector2(b - a), engine::Vector2(box.Min()),
                            engine::Vector2(box.Max()), t0, t1))
        return false;
    // Cuts the line's range down to the swipe itself. A box beyond the swipe's end, say 1.2 to
    // 1.5, becomes 1.2 to 1.0 and is rejected by the final test.
    t0 = std::max(t0, 0.0f);
    t1 = std::min(t1, 1.0f);
    return t0 <= t1;
}

}  // namespace

void CutFeedback::Fields(engine::FieldVisitor& v) {
    v("cutter", cutter);
    v("camera", camera);
    v("cameraShake", cameraShake);
    v("chips", chips);
    v("flash", flash);
    v("counter", counter);
    v("flashWidth", flashWidth);
    v("flashSeconds", flashSeconds);
    v("glowSeconds", glowSeconds);
    v("partDistance", partDistance);
    v("partSeconds", partSeconds);
    v("chipsPerUnit", chipsPerUnit);
    v("chipSpeedUp", chipSpeedUp);
    v("shakeAmplitude", shakeAmplitude);
    v("shakeSeconds", shakeSeconds);
    v("counterPunch", counterPunch);
    v("counterSeconds", counterSeconds);
}

// Makes the streak transparent, since Update leaves its colour alone until a first cut sets
// flashStartedAt.
void CutFeedback::Start() {
    if (Cutter* c = cutter.Get()) c->OnStroke.Subscribe(this, &CutFeedback::Cutter_OnStroke);
    if (engine::Image* f = flash.Get()) {
        engine::Color c = f->GetColor();
        c.a = 0.0f;
        f->SetColor(c);
    }
}

// Runs inside the cutter's event call. The span of pieces dies with that call, so what must last
// is kept as renderer references in the parting slots.
void CutFeedback::Cutter_OnStroke(const CutStroke& stroke) {
    const float now = engine::Time::NowF();
    // The part of the swipe that crossed the pieces, and their inner colour.
    float first = 1.0f, last = 0.0f, front = 0.0f;
    engine::Color inner{0.95f, 0.85f, 0.65f, 1.0f};
    for (engine::GameObject* piece : stroke.pieces) {
        engine::Bounds b;
        if (!MeshBounds(*piece, b)) continue;
        float t0 = 0.0f, t1 = 0.0f;
        if (ClipXY(stroke.from, stroke.to, b, t0, t1)) {
            // Merges the pieces' ranges into one: 0.2 to 0.4 and 0.6 to 0.7 give 0.2 to 0.7. The
            // starting values 1 and 0 are deliberately inverted, so first > last later means that
            // no piece was crossed.
            first = std::min(first, t0);
            last = std::max(last, t1);
        }
        // The camera looks along +z, so the smallest z is nearest to the player; starting from 0
        // keeps the streak from going behind the swipe plane.
        front = std::min(front, b.Min().z);
        auto* renderer = piece->GetComponent<engine::MeshRenderer>();
        if (!renderer) continue;
        if (const engine::Material* m = renderer->GetMaterial().get()) inner = m->innerColor;
        renderer->SetCutFaceGlow(1.0f);
        // The sign of the distance from the cut tells which side the piece's centre is on;
        // multiplying the normal by it makes the two halves move apart.
        const float side = Vector3::Dot(stroke.normal, b.center - stroke.from) >= 0.0f ? 1.0f : -1.0f;
        // Once its slot is overwritten Update can't reach the earlier renderer, which would stay
        // glowing and shifted, so it is put to rest first.
        if (engine::MeshRenderer* earlier = partings[nextSlot].renderer.Get()) {  // its parting ends here
            earlier->SetCutFaceGlow(0.0f);
            earlier->SetDrawOffset(Vector3::Zero());
        }
        partings[nextSlot] = Parting{engine::Ref<engine::MeshRenderer>(renderer), stroke.normal * side, now};
        nextSlot = (nextSlot + 1) % PIECE_SLOTS;
    }
    // With no piece crossed, the effects run along the whole swipe.
    if (first > last) {
        first = 0.0f;
        last = 1.0f;
    }
    Vector3 a = Vector3::Lerp(stroke.from, stroke.to, first), b = Vector3::Lerp(stroke.from, stroke.to, last);
    a.z = b.z = front;  // along the blocks' front faces, where the player sees the cut

    if (engine::ParticleSystem* spray = chips.Get()) {
        spray->startColor = {inner.r, inner.g, inner.b, 1.0f};
        spray->SetRandomSeed(static_cast<uint32_t>(engine::Random::Range(1, 0x7FFFFFFF)));
        // At the default density a cut 1 unit long gives 34 + 6 = 40 chips; from about 2.2 units
        // on, the cap of 80 holds.
        const int count = std::min(MAX_CHIPS, static_cast<int>(std::lround((b - a).Magnitude() * chipsPerUnit)) + 6);
        spray->EmitAlong(a, b, count, {0.0f, chipSpeedUp, -0.6f});
    }
    if (engine::CameraShake* shake = cameraShake.Get()) shake->Shake(shakeAmplitude, shakeSeconds);
    counterStartedAt = now;
    const Vector3 along = (b - a).Normalized();
    Flash(a - along * FLASH_OVERHANG, b + along * FLASH_OVERHANG);
}

// Lays the streak and starts its clock. The clock is set last, so a missing image, camera,
// rectangle or canvas leaves the streak's state as it was.
void CutFeedback::Flash(const Vector3& from, const Vector3& to) {
    engine::Image* image = flash.Get();
    const engine::Camera* view = camera.Get();
    if (!image || !view) return;
    auto* rect = image->GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = engine::CanvasOf(image);
    if (!rect || !canvas) return;
    const Vector3 a = view->WorldToScreenPoint(from), b = view->WorldToScreenPoint(to);
    bar.Lay(*rect, *image->GetTransform(), engine::Vector2(a), engine::Vector2(b), flashWidth, canvas->ScaleFactor(),
            image->GetTransform()->Position().z);
    // Reads the vector that Lay has just stored, so it must follow that call. Pixels become canvas
    // units: 600 pixels at a scale factor of 2 give 300.
    flashLength = bar.differenceVector.Magnitude() / canvas->ScaleFactor();
    flashStartedAt = engine::Time::NowF();
}

void CutFeedback::Update() {
    const float now = engine::Time::NowF();
    for (Parting& p : partings) {
        engine::MeshRenderer* r = p.renderer.Get();
        if (!r) continue;
        const float t = now - p.startedAt;
        const float glow = engine::Mathf::Clamp01(1.0f - t / glowSeconds);
        r->SetCutFaceGlow(glow * glow);
        const float out = engine::Mathf::Clamp01(t / partSeconds);
        // A half sine carries the piece out and back, and the last factor weakens the return.
        // Halfway, with the default distance, the offset is 0.14 * 1 * 0.825, about 0.116 units.
        r->SetDrawOffset(p.away * (partDistance * std::sin(out * engine::Mathf::PI) * (1.0f - out * 0.35f)));
        // Waits for both clocks: by default the parting ends at 0.32 s but the glow at 0.5 s, and
        // clearing the reference stops both.
        if (t >= partSeconds && t >= glowSeconds) {
            r->SetCutFaceGlow(0.0f);
            r->SetDrawOffset(Vector3::Zero());
            p.renderer = {};
        }
    }
    if (engine::Image* image = flash.Get(); image && flashStartedAt >= 0.0f) {
        const float t = engine::Mathf::Clamp01((now - flashStartedAt) / flashSeconds);
        engine::Color c = image->GetColor();
        c.a = (1.0f - t) * (1.0f - t);
        image->SetColor(c);
        // The streak stretches by 8% while thinning to 30% of its width, 70 to 21 by default. Lay
        // put the pivot on the left edge, so the stretch shows at the far end.
        if (auto* rect = image->GetComponent<engine::RectTransform>())
            rect->SetSize({flashLength * (1.0f + 0.08f * t), flashWidth * (1.0f - 0.7f * t)});
        if (t >= 1.0f) flashStartedAt = -1.0f;
    }
    if (engine::Transform* t = counter.Get(); t && counterStartedAt >= 0.0f) {
        const float u = engine::Mathf::Clamp01((now - counterStartedAt) / counterSeconds);
        // Up fast, then back down through a small dip below 1, settling at 1.
        const float v = (u - 0.25f) / 0.75f;
        // Both branches meet at counterPunch when u = 0.25. With the default 1.35, v = 0.5 gives 1
        // + 0.35 * 0.25 * -0.707, about 0.94, which is the dip; at v = 1 the squared factor is 0
        // and the scale is 1.
        const float s =
            u < 0.25f ? engine::Mathf::Lerp(1.0f, counterPunch, engine::Mathf::EaseOutQuad(u / 0.25f))
                      : 1.0f + (counterPunch - 1.0f) * (1.0f - v) * (1.0f - v) * std::cos(v * engine::Mathf::PI * 1.5f);
        t->SetLocalScale({s, s, s});
        if (u >= 1.0f) {
            t->SetLocalScale(Vector3::One());
            counterStartedAt = -1.0f;
        }
    }
}
