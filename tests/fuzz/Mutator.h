#pragma once
// Mutator: seeded, repeatable damage to scene files and input scripts, the kind a
// level designer (or a hostile file) produces: fields left out or set to null,
// numbers out of range, wrong kinds, bad references and includes, duplicate keys,
// deep nesting, repeated elements, cut-off or garbled text; and changes aimed at what
// loads but breaks later: references into cuttable blocks, a block's body on another
// object, a camera's projection and a particle cycle at or past their ranges.
//
// The same seed and input always give the same output.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace fuzz {

using Rng = std::mt19937_64;

// A uniform integer in [0, n); n > 0.
size_t Pick(Rng& rng, size_t n);

// One to three structural mutations of a scene file (JSON with comments), sometimes
// followed by damage to the text; text that does not parse gets damage to the text only.
std::string MutateSceneFile(const std::string& text, Rng& rng);
// The same for an input script (JSON lines): whole lines added, dropped, repeated or
// swapped, or one line's object mutated as a scene value is.
std::string MutateInputScript(const std::string& text, Rng& rng);
// Flips, inserts, deletes or repeats bytes, or cuts the text short.
std::string DamageText(const std::string& text, Rng& rng);

}  // namespace fuzz
