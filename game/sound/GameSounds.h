#pragma once
// GameSounds: the game's sound set and what plays it. When the game has a sound
// output it synthesises every sound once (SoundRecipes) as it wakes, starts the
// music loop, and from then on listens: a cut, pieces and boxes landing (louder for a
// harder hit), the hero's steps, hops and landings, doors, the blow that defeats the
// enemy, the princess freed, and the win and fail jingles (the music ducks under
// them). Buttons and toggles play their clicks through Play(). Without a sound
// output (headless runs, tests) it makes no clip and plays nothing.
//
// The "Sound" setting (Settings::SoundEnabled) mutes the output; the sound toggle
// (SoundButton) switches it. Playing a sound allocates nothing.

#include <array>

#include "game/actors/Character.h"
#include "game/actors/Door.h"
#include "game/cutting/Cutter.h"
#include "game/flow/LevelManager.h"
#include "game/sound/BodyImpacts.h"
#include "game/sound/SoundId.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Behaviour.h"

class GameSounds : public engine::Behaviour {
    ENGINE_COMPONENT(GameSounds)
public:
    static constexpr float STEP_DISTANCE = 0.55f;      // units walked per footstep
    static constexpr float HOP_REPEAT_SECONDS = 0.3f;  // a second hop sooner than this is the same hop
    static constexpr float MIN_AIR_SECONDS = 0.15f;    // time off the ground that makes a landing
    static constexpr float DUCKED_MUSIC = 0.25f;       // share of the music's level under a jingle

    // Plays `id` of the live sound set at `gain` times the effects volume, panned
    // from -1 (left) to 1 (right); nothing without a sound output or while muted.
    static void Play(SoundId id, float gain = 1.0f, float pan = 0.0f);
    // Mutes or unmutes the output as the stored "Sound" setting says.
    static void ApplySoundSetting();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void LevelManager_OnLevelLoaded();
    void LevelManager_OnLevelCompleted();
    void LevelManager_OnLevelNotPassed();
    void Cutter_OnCutIsMade(int availableNumberOfCuts);
    void Character_OnJump();
    void Character_OnAttacked();
    void Door_OnOpened();
    void Door_OnClosed();
    // The jingle over the music, ducked until the jingle has rung out.
    void Jingle(SoundId id);
    // Starts watching every rigid body of the current level for landings.
    void WatchLevelBodies();
    void ListenToHero(float now);
    // -1..1 from the screen position of a world point.
    static float PanOf(const engine::Vector3& world);

    // Scene fields.
    engine::Ref<LevelManager> levelManager;
    engine::Ref<Cutter> cutter;
    float effectsVolume = 1.0f;  // linear gain of every sound but the music
    float musicVolume = 0.5f;    // linear gain of the music loop

    // Run-time state.
    std::array<engine::AudioClip, SOUND_COUNT> clips;  // empty without a sound output
    bool hasClips = false;
    BodyImpacts impacts;
    engine::Ref<Character> hero;
    engine::Ref<engine::CharacterController> heroMover;
    float heroLastX = 0.0f;
    float walked = 0.0f;   // units since the last footstep
    bool leftFoot = true;  // the next footstep's foot
    bool heroGrounded = true;
    float heroAirSince = 0.0f;  // game time he left the ground
    float lastHop = -1.0f;      // game time of the last hop sound
    float musicBackAt = -1.0f;  // game time to bring the ducked music back; < 0: not ducked
};
