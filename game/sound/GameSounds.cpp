/*
 * Turns game events and per-frame observation into sounds. Cuts, jingles, hops, blows and doors
 * arrive through subscriptions, while landings and footsteps are worked out in Update from
 * velocities and positions. Sounds other than the music go through the static Play, which reaches
 * the clips through the live pointer set in Awake. Each loaded level replaces the hero, the doors
 * listened to and the bodies watched.
 */
#include "game/sound/GameSounds.h"

#include <algorithm>
#include <cmath>

#include "game/flow/Settings.h"
#include "game/sound/SoundRecipes.h"
#include "platform/audio/Audio.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

ENGINE_REGISTER_COMPONENT(GameSounds);

namespace {
constexpr float PAN_WIDTH = 0.6f;          // how far to the sides the screen's edges pan
constexpr float MUSIC_FADE_IN = 1.5f;      // seconds
constexpr float DUCK_SECONDS = 0.1f;       // music down under a jingle
constexpr float UNDUCK_SECONDS = 1.0f;     // and back up
constexpr float HARD_IMPACT_SPEED = 8.0f;  // fall speed (units per second) of a full-strength landing
constexpr float MIN_IMPACT_GAIN = 0.15f;
constexpr float STEP_GAIN = 0.45f;
constexpr float LANDING_AIR_FOR_FULL = 0.6f;  // seconds in the air of a full-strength hero landing

GameSounds* live = nullptr;  // the sound set in use, between its Awake and OnDestroy

// Length of a clip: its frame count over the mixer's sample rate.
float Seconds(const engine::AudioClip& clip) {
    return static_cast<float>(clip.Frames()) / static_cast<float>(engine::Mixer::SAMPLE_RATE);
}
}  // namespace

void GameSounds::Fields(engine::FieldVisitor& v) {
    v("levelManager", levelManager);
    v("cutter", cutter);
    v("effectsVolume", effectsVolume);
    v("musicVolume", musicVolume);
}

void GameSounds::Play(SoundId id, float gain, float pan) {
    if (!live || !live->hasClips) return;
    engine::Audio::Play(live->clips[static_cast<size_t>(id)], gain * live->effectsVolume, pan);
}

void GameSounds::ApplySoundSetting() { engine::Audio::SetMuted(!Settings::SoundEnabled()); }

void GameSounds::Awake() {
    // Set before the device check, so Play can find this set even without clips; hasClips then
    // stays false and keeps Play, the ducking and Update idle.
    live = this;
    if (!engine::Audio::HasDevice()) return;
    for (size_t i = 0; i < SOUND_COUNT; ++i) clips[i] = SoundRecipes::Make(static_cast<SoundId>(i));
    hasClips = true;
}

void GameSounds::Start() {
    // Comes before the music starts, so a stored "off" already mutes its first moment.
    ApplySoundSetting();
    if (LevelManager* m = levelManager.Get()) {
        m->OnLevelLoaded.Subscribe(this, &GameSounds::LevelManager_OnLevelLoaded);
        m->OnLevelCompleted.Subscribe(this, &GameSounds::LevelManager_OnLevelCompleted);
        m->OnLevelNotPassed.Subscribe(this, &GameSounds::LevelManager_OnLevelNotPassed);
    }
    if (Cutter* c = cutter.Get()) c->OnCutIsMade.Subscribe(this, &GameSounds::Cutter_OnCutIsMade);
    if (hasClips) engine::Audio::PlayMusic(clips[static_cast<size_t>(SoundId::Music)], musicVolume, MUSIC_FADE_IN);
}

void GameSounds::OnDestroy() {
    // If another set has woken since and taken over the pointer, this one's end must not stop its
    // sounds or clear it.
    if (live != this) return;
    engine::Audio::StopAll();  // the mixer lets go of the clips before they are freed
    live = nullptr;
}

// The hero and the doors belong to the level's copy, so they are looked up and subscribed to again
// for every copy that loads.
void GameSounds::LevelManager_OnLevelLoaded() {
    Level* level = levelManager->CurrentLevel();
    if (!level) return;
    engine::GameObject* root = level->GetGameObject();
    hero = root->GetComponentInChildren<Character>();
    heroMover = hero ? hero->GetComponent<engine::CharacterController>() : nullptr;
    if (Character* h = hero.Get()) {
        h->OnJump.Subscribe(this, &GameSounds::Character_OnJump);
        h->OnAttacked.Subscribe(this, &GameSounds::Character_OnAttacked);
        // Starts the distance count at his new place; otherwise the gap from his last position in
        // the previous level could count as walking.
        heroLastX = h->GetTransform()->Position().x;
    }
    walked = 0.0f;
    // Assumed on the ground: if he starts in the air, the next check sees him leave it and times
    // the fall from then.
    heroGrounded = true;
    for (Door* door : root->GetComponentsInChildren<Door>()) {
        door->OnOpened.Subscribe(this, &GameSounds::Door_OnOpened);
        door->OnClosed.Subscribe(this, &GameSounds::Door_OnClosed);
    }
    WatchLevelBodies();
}

void GameSounds::WatchLevelBodies() {
    Level* level = levelManager ? levelManager->CurrentLevel() : nullptr;
    if (!level) {
        impacts.Clear();
        return;
    }
    impacts.Watch(level->GetGameObject()->GetComponentsInChildren<engine::Rigidbody>());
}

void GameSounds::Cutter_OnCutIsMade(int) {
    Play(SoundId::Cut);
    WatchLevelBodies();  // the new pieces
}

void GameSounds::LevelManager_OnLevelCompleted() { Jingle(SoundId::Win); }

void GameSounds::LevelManager_OnLevelNotPassed() { Jingle(SoundId::Fail); }

void GameSounds::Jingle(SoundId id) {
    Play(id);
    if (!hasClips) return;
    // With the default volume of 0.5 the music drops to 0.125.
    engine::Audio::SetMusicGain(musicVolume * DUCKED_MUSIC, DUCK_SECONDS);
    // Update brings the music back at this time. A second jingle during the first moves the time
    // on, so the music waits for the later one.
    musicBackAt = engine::Time::NowF() + Seconds(clips[static_cast<size_t>(id)]);
}

void GameSounds::Character_OnJump() {
    const float now = engine::Time::NowF();
    // The window runs from the last hop that passed this check, not from the last one reported:
    // hops at 1.0, 1.2 and 1.4 seconds sound at 1.0 and 1.4.
    if (now - lastHop < HOP_REPEAT_SECONDS && lastHop >= 0.0f) return;
    lastHop = now;
    if (Character* h = hero.Get()) Play(SoundId::Hop, 1.0f, PanOf(h->GetTransform()->Position()));
}

// The same event serves both kinds of ending, so the level's completion type picks the sound;
// other types stay silent here.
void GameSounds::Character_OnAttacked() {
    Level* level = levelManager ? levelManager->CurrentLevel() : nullptr;
    if (!level) return;
    const float pan = hero ? PanOf(hero->GetTransform()->Position()) : 0.0f;
    if (level->LevelCompletionType() == ::LevelCompletionType::KillEnemy) Play(SoundId::EnemyHit, 1.0f, pan);
    if (level->LevelCompletionType() == ::LevelCompletionType::RescuePrincess) Play(SoundId::PrincessFreed, 1.0f, pan);
}

// The event brings no door with it, so the sound is panned to where the hero stands.
void GameSounds::Door_OnOpened() {
    if (Character* h = hero.Get()) Play(SoundId::DoorOpen, 1.0f, PanOf(h->GetTransform()->Position()));
}

void GameSounds::Door_OnClosed() {
    if (Character* h = hero.Get()) Play(SoundId::DoorClose, 1.0f, PanOf(h->GetTransform()->Position()));
}

float GameSounds::PanOf(const engine::Vector3& world) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera || engine::Screen::Width() <= 0) return 0.0f;
    const float x = camera->WorldToScreenPoint(world).x / static_cast<float>(engine::Screen::Width());
    // Clamped before scaling, so a point off screen pans no further than the edge. Three quarters
    // across gives 0.75 * 2 - 1 = 0.5, then a pan of 0.3.
    return std::clamp(x * 2.0f - 1.0f, -1.0f, 1.0f) * PAN_WIDTH;
}

void GameSounds::Update() {
    if (!hasClips) return;
    const float now = engine::Time::NowF();
    if (musicBackAt >= 0.0f && now >= musicBackAt) {
        engine::Audio::SetMusicGain(musicVolume, UNDUCK_SECONDS);
        musicBackAt = -1.0f;
    }
    impacts.Update(now, [](const engine::Vector3& at, float speed) {
        // A fall stopped at 4 units per second plays at 0.5, and from 8 upwards at full strength.
        // The slowest impact reported, at 1.2, gives just the minimum of 0.15.
        const float gain = std::clamp(speed / HARD_IMPACT_SPEED, MIN_IMPACT_GAIN, 1.0f);
        Play(SoundId::Landing, gain, PanOf(at));
    });
    ListenToHero(now);
}

// Footsteps by distance walked on the ground; a landing after time in the air.
void GameSounds::ListenToHero(float now) {
    Character* h = hero.Get();
    engine::CharacterController* mover = heroMover.Get();
    if (!h || !mover) return;
    const engine::Vector3 at = h->GetTransform()->Position();
    const bool grounded = mover->IsGrounded();
    // Needs heroGrounded from the frame before and the time he took off, so it must run before
    // both are updated below. Being off the ground for 0.3 seconds lands at gain 0.5.
    if (grounded && !heroGrounded && now - heroAirSince >= MIN_AIR_SECONDS) {
        Play(SoundId::HeroLanding, std::min(1.0f, (now - heroAirSince) / LANDING_AIR_FOR_FULL), PanOf(at));
        // The next footstep is then a full step away from the landing sound.
        walked = 0.0f;
    }
    if (!grounded && heroGrounded) heroAirSince = now;
    heroGrounded = grounded;
    if (grounded && h->IsMoved() && !h->InDoorTransfer()) {
        walked += std::fabs(at.x - heroLastX);
        if (walked >= STEP_DISTANCE) {
            // The remainder carries over, which keeps the steps evenly spaced: 0.60 walked leaves
            // 0.05 towards the next one.
            walked -= STEP_DISTANCE;
            Play(leftFoot ? SoundId::StepLeft : SoundId::StepRight, STEP_GAIN, PanOf(at));
            leftFoot = !leftFoot;
        }
    }
    // Updated whether or not he walked, so distance covered in the air or during a door transfer
    // is never added to a later step.
    heroLastX = at.x;
}
