/*
 * Implements a command that stores build switches and prints the define list of a platform. Parse
 * checks the whole command line into Options before any setting is loaded, so a bad argument
 * leaves the stored switches unchanged. RunBuildFlagsCommand then loads the settings, applies and
 * saves the requested switches, and last generates the defines from that same settings object.
 * Results go to out, messages to err, and the return value separates usage error, failed write and
 * success.
 */
#include "framework/settings/BuildFlagsCommand.h"

#include <optional>
#include <utility>

#include "framework/settings/MyBuildSettings.h"
#include "platform/storage/StoredSettings.h"

namespace Tallowmere::Scripts::Settings {

namespace {

constexpr const char* USAGE =
    "usage: cutpath build-flags --platform ios|android [--defines \"A;B\"]\n"
    "       cutpath build-flags --set NAME=0|1 [--set NAME=0|1 ...]\n";

struct Options {
    std::optional<std::string> platform;             // "ios" or "android"
    std::optional<std::string> defines;              // text the flags are merged into
    std::vector<std::pair<std::string, bool>> sets;  // switches to store, in order
};

bool IsSwitchName(const std::string& name) {
    for (const char* known : MyBuildSettings::SwitchNames()) {
        if (name == known) return true;
    }
    return false;
}

// Fills `options`; on a bad command line returns false with `error` set.
bool Parse(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        const bool takesValue =
            option == "--platform" || option == "--defines" || option == "--set" || option == "--data-dir";
        if (!takesValue) {
            error = "unknown option \"" + option + "\"";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = option + " needs a value";
            return false;
        }
        // Advances past the value, which is taken as it stands: in "--defines --set" the text
        // "--set" becomes the defines.
        const std::string& value = args[++i];
        if (option == "--platform") {
            if (value != "ios" && value != "android") {
                error = "--platform must be ios or android, not \"" + value + "\"";
                return false;
            }
            options.platform = value;
        } else if (option == "--defines") {
            options.defines = value;
        } else if (option == "--set") {
            // Splits at the first '=': "iOsAppsFlyer=1" gives that name and bit "1", while
            // "iOsAppsFlyer=1=0" gives bit "1=0" and is refused. With no '=' the name is the whole
            // text and the bit is empty.
            const size_t eq = value.find('=');
            const std::string name = value.substr(0, eq);
            const std::string bit = eq == std::string::npos ? "" : value.substr(eq + 1);
            if (eq == std::string::npos || (bit != "0" && bit != "1")) {
                error = "--set wants NAME=0 or NAME=1, not \"" + value + "\"";
                return false;
            }
            if (!IsSwitchName(name)) {
                error = "unknown switch \"" + name + "\" (one of the MyBuildSettings switches, e.g. iOsAppsFlyer)";
                return false;
            }
            options.sets.emplace_back(name, bit == "1");
        }
        // --data-dir: opened by the caller.
    }
    // Runs after the loop because options may come in any order; --data-dir alone also counts as
    // nothing to do.
    if (!options.platform && options.sets.empty()) {
        error = options.defines ? "--defines needs --platform" : "nothing to do: give --platform or --set";
        return false;
    }
    return true;
}

}  // namespace

int RunBuildFlagsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    MyBuildSettings settings;  // a free-standing instance: not in a scene, never awake
    Options options;
    std::string error;
    if (!Parse(args, options, error)) {
        err << "cutpath build-flags: " << error << "\n" << USAGE;
        return BUILD_FLAGS_USAGE_ERROR;
    }
    settings.Load();
    if (!options.sets.empty()) {
        // The dereference relies on Parse having matched each name against SwitchNames. Switches
        // apply in order, so for a name given twice the last value wins.
        for (const auto& [name, on] : options.sets) *settings.FindSwitch(name) = on;
        settings.Save();
        // On a failed write the command ends here, with neither the switches echoed nor the
        // defines printed.
        if (!engine::StoredSettings::Global().Save()) {
            err << "cutpath build-flags: the switches could not be written to the settings file\n";
            return 1;
        }
        for (const auto& [name, on] : options.sets) out << name << "=" << (on ? 1 : 0) << "\n";
    }
    if (options.platform) {
        // Without --defines the flags are merged into an empty text.
        const std::string defines = options.defines.value_or("");
        out << (*options.platform == "ios" ? settings.GenerateDefine_iOS(defines)
                                           : settings.GenerateDefine_Android(defines))
            << "\n";
    }
    return 0;
}

}  // namespace Tallowmere::Scripts::Settings
