#pragma once
// Enumerations that level templates and components carry as scene data (32-bit values).

#include <cstdint>

#include "platform/scene/Fields.h"

// Holder of the world enumerations; never instantiated.
class Enums {
public:
    Enums() = delete;
    class World {
    public:
        World() = delete;
        // The backdrop a level wants.
        enum class BackgroundType : int32_t { Cottage = 0, Forest = 1, Wall = 2, Waterfall = 3 };
    };
};

// The goal that wins a level.
enum class LevelCompletionType : int32_t { ReachFinishLine = 0, RescuePrincess = 1, KillEnemy = 2 };

// Whether a holder's blocks become its children.
enum class HoldingType : int32_t { Static = 0, Movable = 1 };

// The values a scene file may give each of them, by name.
template <>
struct engine::EnumNames<Enums::World::BackgroundType> {
    static constexpr const char* NAMES[] = {"Cottage", "Forest", "Wall", "Waterfall"};
};
template <>
struct engine::EnumNames<LevelCompletionType> {
    static constexpr const char* NAMES[] = {"ReachFinishLine", "RescuePrincess", "KillEnemy"};
};
template <>
struct engine::EnumNames<HoldingType> {
    static constexpr const char* NAMES[] = {"Static", "Movable"};
};
// Why a level was lost, as the losing screen tells the player.
enum class LossReason : int32_t { None = 0, Stuck = 1, Trap = 2, CannotJump = 3, Fell = 4 };
