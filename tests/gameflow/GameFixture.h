#pragma once
// Test fixture: the game flow in a small scene (controller, level manager,
// cutter, screens, backdrops) with test levels A, B, C, stored settings in a
// temporary folder, captured debug lines and a recording haptics device.

#include <memory>
#include <string>
#include <vector>

#include "game/cutting/Cutter.h"
#include "game/flow/LevelManager.h"
#include "game/ui/BackgroundChanger.h"
#include "game/ui/SceneUI.h"
#include "platform/services/DebugLog.h"
#include "platform/services/Haptics.h"
#include "support/SceneTest.h"
#include "support/TempDir.h"

namespace gameflow {

struct RecordingHaptics final : engine::HapticsDevice {
    std::vector<engine::HapticPulse>* pulses;
    explicit RecordingHaptics(std::vector<engine::HapticPulse>* p) : pulses(p) {}
    void Pulse(engine::HapticPulse type) override { pulses->push_back(type); }
};

class GameFixture : public testsupport::SceneTest {
protected:
    GameFixture() : SceneTest(CUTPATH_TEST_DATA_DIR) {}
    void SetUp() override;
    void TearDown() override;

    // Loads the scene with these level lists ("a", "b", "c") and runs its first frame.
    void Start(const std::vector<std::string>& levels, const std::vector<std::string>& pool, bool debug = false,
               int debugLevel = 0);

    LevelManager* Manager() const;
    Level* Current() const { return Manager()->CurrentLevel(); }
    std::string CurrentName() const;
    Cutter* GetCutter() const;
    SceneUI* UI() const;
    // Debug lines that start with `prefix`.
    std::vector<std::string> Lines(const std::string& prefix) const;
    int StoredInt(const char* key, int absent) const;

    engine::testing::TempDir dir;
    std::unique_ptr<engine::Debug::ScopedCapture> capture;
    std::vector<engine::HapticPulse> pulses;
};

}  // namespace gameflow
