#pragma once
// `cutpath build-flags`: the build tooling's access to the build switches.
//
//   cutpath build-flags --platform ios|android [--defines "A;B"]
//       prints the flag list for that platform: GenerateDefine_iOS /
//       GenerateDefine_Android of the --defines text (empty when none is given)
//       with the switches stored in the data directory, then a newline.
//   cutpath build-flags --set NAME=0|1 [--set NAME=0|1 ...]
//       stores switches (NAME is a field name of MyBuildSettings, e.g.
//       iOsAppsFlyer), writing all 21 switches as Save does, and flushes the store.
//       Each stored switch is confirmed on `out` as "NAME=0|1".
// --set and --platform may be given together: the switches are stored first.
// "--data-dir PATH" is accepted and skipped (the caller has opened it).

#include <ostream>
#include <string>
#include <vector>

namespace Tallowmere::Scripts::Settings {

// Exit code of a bad command line (unknown option, bad or missing value).
inline constexpr int BUILD_FLAGS_USAGE_ERROR = 2;

// Runs the command on `args` (the words after "build-flags"). The caller has
// opened the data directory into StoredSettings::Global(). Returns 0 on
// success; on a bad command line writes one clear message and the usage to
// `err` and returns BUILD_FLAGS_USAGE_ERROR; returns 1 when the store cannot be
// flushed.
int RunBuildFlagsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Tallowmere::Scripts::Settings
