#pragma once
// Merges points that lie within an epsilon of each other into one id. Storage is kept between uses,
// so a welder reused for inputs of similar size stops allocating after the first few.

#include <cstdint>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/mesh/StampedHashMap.h"

namespace engine {

// Welds positions by distance on a hash grid of cells two epsilons wide.
class PositionWelder {
public:
    // Forgets all points and sets the welding distance (local units, > 0).
    void Reset(float epsilon);

    // Id of the first earlier point within epsilon of `p` (Euclidean), or a new id (ids count up from 0).
    uint32_t Add(const Vector3& p);

    uint32_t Count() const { return static_cast<uint32_t>(points_.size()); }
    // The position kept for `id`: that of the first point added with it.
    const Vector3& Point(uint32_t id) const { return points_[id]; }

private:
    struct Cell {
        int32_t x = 0, y = 0, z = 0;
        bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    struct CellHasher {
        static uint64_t Hash(const Cell& c) {
            return MixHash((static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32) ^
                           (static_cast<uint64_t>(static_cast<uint32_t>(c.y)) << 16) ^
                           static_cast<uint32_t>(c.z) * 0x9e3779b97f4a7c15ull);
        }
    };

    uint32_t FindNear(const Vector3& p, const Cell& home, const Cell& other) const;

    float epsilon_ = 1e-5f;
    float inverseCell_ = 0.5e5f;                        // 1 / (2 epsilon)
    std::vector<Vector3> points_;                       // by id
    std::vector<uint32_t> nextInCell_;                  // by id: the next older point of the same cell, or NONE
    StampedHashMap<Cell, uint32_t, CellHasher> cells_;  // cell -> newest point id in it
};

}  // namespace engine
