#include "gameflow/GameFixture.h"
#include "game/flow/Settings.h"
#include "game/flow/Statistics.h"
#include "platform/storage/StoredSettings.h"

using namespace gameflow;

// The two switches behave alike: absent reads as on, anything but 1 as off, the setter does not flush.
struct Switch {
    const char* key;
    bool (*get)();
    void (*set)(bool);
};
const Switch SWITCHES[] = {{Settings::VIBRATION, &Settings::VibrationEnabled, &Settings::SetVibrationEnabled},
                           {Settings::SOUND, &Settings::SoundEnabled, &Settings::SetSoundEnabled}};

TEST_F(GameFixture, StoredValuesReadAsTheGameExpects) {
    auto& store = engine::StoredSettings::Global();
    EXPECT_EQ(Statistics::Level(), 1);  // fresh install
    for (const Switch& s : SWITCHES) {
        SCOPED_TRACE(s.key);
        EXPECT_TRUE(s.get());
        for (int stored : {0, 2, 5, -1}) {
            store.SetInt(s.key, stored);
            EXPECT_FALSE(s.get()) << stored;
        }
        s.set(true);
        EXPECT_EQ(store.GetInt(s.key, -1), 1);
        s.set(false);
    }
    EXPECT_EQ(store.PendingCount(), 2u);  // not flushed by the setters
    Statistics::SetLevel(0);
    EXPECT_EQ(Statistics::Level(), 0);    // used as stored
    EXPECT_EQ(store.PendingCount(), 0u);  // the level setter flushes, carrying both switches along
    store.Close();
    store.Open(dir.Path());
    for (const Switch& s : SWITCHES) EXPECT_FALSE(s.get()) << s.key;
    EXPECT_EQ(Statistics::Level(), 0);
}
