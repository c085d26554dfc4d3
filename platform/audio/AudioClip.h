#pragma once
// AudioClip: one sound held in memory, mono samples at the mixer's rate
// (Mixer::SAMPLE_RATE), nominally -1..1. Whoever plays a clip keeps it alive until
// the mixer is done with it (Audio::StopAll before destroying clips that may play).

#include <cstddef>
#include <vector>

namespace engine {

struct AudioClip {
    std::vector<float> samples;

    size_t Frames() const { return samples.size(); }
    bool Empty() const { return samples.empty(); }
};

}  // namespace engine
