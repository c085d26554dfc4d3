#pragma once
// Values several game components share: stored-settings keys and physics layer numbers.

#include <cstdint>

// Holder of the game's shared constants; never instantiated.
class Constants {
public:
    Constants() = delete;

    // Keys under which the game keeps its progress in stored settings.
    class StoredSettingsKeyNames {
    public:
        StoredSettingsKeyNames() = delete;
        static constexpr const char* PLAYER_LEVEL = "Level";                       // player-facing level counter
        static constexpr const char* CURRENT_LEVEL_NUMBER = "CurrentLevelNumber";  // index in the list in use
        static constexpr const char* ALL_LEVELS_COMPLETED = "AllLevelsCompleted";  // 1 once the full list is won
    };

    // Physics layer numbers (0..31) that game code compares against.
    class LayersIds {
    public:
        LayersIds() = delete;
        static constexpr int32_t SLICED_OBJECT_ID = 10;  // cuttable blocks
        static constexpr int32_t CHARACTER_ID = 12;      // the hero
        static constexpr int32_t BOX_ID = 15;            // boxes the hero pushes
    };
};
