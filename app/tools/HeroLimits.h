#pragma once
// HeroLimits: what the shipped hero (assets/prefabs/hero.json) can get over, measured
// by playing small probe levels: he is set going by a cut of a block behind him and
// walks right towards the finish past one feature, whose size is stepped through:
//   gap:     a gap between two grounds at the same height, a deep pit below (no trap);
//   step:    a step up from level ground;
//   ceiling: a 3-unit-long ceiling over level ground, at a clear height above it.
// A probe passes when the level is won.

#include <string>
#include <vector>

namespace cutpath {

enum class ProbeKind { GAP, STEP, CEILING };

struct ProbeRange {
    ProbeKind kind;
    const char* name;  // "gap", "step", "ceiling"
    float from, to;    // units, scanned in steps
    bool largerIsHarder;
};

// The three features and the sizes scanned.
const std::vector<ProbeRange>& ProbeRanges();

// The probe level's text (a level file as under assets/levels) for a feature of `size` units.
std::string ProbeLevel(ProbeKind kind, float size);

// The cut that sets the probe's hero going (an input script).
std::string ProbeInput();

struct ProbeLimit {
    ProbeRange range;
    std::vector<float> sizes;  // scanned
    std::vector<bool> passed;  // per size
    // The hardest size that passes with every easier size passing too; negative when the easiest fails.
    float Limit() const;
    // The easiest size that fails; negative when none does.
    float FirstFailure() const;
    // Harder sizes than the first failure that pass all the same (the limit is not sharp there).
    std::vector<float> PassesBeyondTheLimit() const;
};

// `cutpath hero-limits [--step S] [--write DIR] [--jobs J] [--json] [--assets DIR] [--scene FILE]`; with
// --write the probe levels are kept in DIR (gap-1.50.json, ...) to look at or play.
int RunHeroLimits(const std::vector<std::string>& args);

}  // namespace cutpath
