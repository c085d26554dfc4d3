#pragma once
// StepClock: how many game steps a frame runs. The game advances in whole steps of
// one fixed length (1 / the target frame rate: 1/60 s); a frame's time, fixed or
// measured, only decides how many are due. So the game plays the same, step for
// step, at 10 frames a second (six steps a frame), at 60 (one) or at 144 (none in
// some frames, which draw the last step again), and with uneven frames.
//
// A step is taken once the frame time owed reaches (1 - STEP_TOLERANCE) of a step,
// so that measured frame times a little either side of 1/60 s give one step each
// rather than now none, now two; game time then runs up to that share of a step
// ahead of the frames, never further, and never behind by a whole step.

namespace engine {

class StepClock {
public:
    static constexpr double STEP_TOLERANCE = 0.25;  // share of a step

    // Steps of `stepSeconds` due in a frame of `frameSeconds` (> 0), the frame time owed
    // from earlier frames counted in.
    int StepsDue(double frameSeconds, double stepSeconds);

private:
    double owed_ = 0.0;  // seconds of frame time not stepped yet; down to -STEP_TOLERANCE of a step
};

}  // namespace engine
