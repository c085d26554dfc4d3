/*
 * Sorts a tool's words into the shared options, those the tool claims through its `extra` hook,
 * and a remainder that goes to ParseRunOptions in one go at the end. The index is passed by
 * reference, so whoever takes a value also moves the loop past it. Values are checked as they are
 * read: the first bad one stops the parsing, and `out` may by then hold earlier options.
 */
#include "app/tools/ToolOptions.h"

#include <chrono>

#include "app/tools/WorkerPool.h"

namespace cutpath {

namespace {

constexpr int MAX_SAMPLES = 1000000;
constexpr int MAX_JOBS = 256;

// The options of `run` that a tool has no use for.
std::string RefusedRunOption(const RunOptions& run) {
    // Only the first option found set is named, in this order: with both --input and --frames
    // given, the error speaks of --input.
    if (!run.input.empty()) return "--input";
    if (!run.dataDir.empty()) return "--data-dir";
    if (run.seconds) return "--seconds";
    if (run.frames) return "--frames";
    if (run.events) return "--events";
    return "";
}

}  // namespace

// Without a given seed each call reads the clock again and may return another number, so a caller
// must call once and keep the result to print or reuse it. The remainder keeps it within 0 to
// 999999999. A given seed of 0 counts as given.
uint64_t ToolOptions::Seed() const {
    if (seed) return *seed;
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) % 1000000000ull;
}

int ToolOptions::Jobs() const { return jobs > 0 ? jobs : AvailableCores(); }

// The next word is taken as it stands, even one that starts with "--". When there is none, i and
// `value` stay unchanged.
bool OptionValue(const std::vector<std::string>& args, size_t& i, std::string& value, std::string& error) {
    if (i + 1 >= args.size()) {
        error = args[i] + " needs a value";
        return false;
    }
    value = args[++i];
    return true;
}

bool PathOptionValue(const std::vector<std::string>& args, size_t& i, std::string& value, std::string& error) {
    // Bound before OptionValue moves i, so it still refers to the option's name, not its value,
    // when the check needs it.
    const std::string& option = args[i];
    return OptionValue(args, i, value, error) && CheckPathValue(option, value, error);
}

bool ParseToolOptions(const std::vector<std::string>& args, ToolOptions& out, std::string& error,
                      const ExtraOption& extra) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        int n = 0;
        double d = 0;
        if (a == "--json") {
            out.json = true;
        } else if (a == "--samples") {
            if (!OptionValue(args, i, v, error)) return false;
            // The range is tested only after ParseInt succeeds. Zero samples are allowed, whereas
            // --jobs starts at 1.
            if (!ParseInt(v, n) || n < 0 || n > MAX_SAMPLES) {
                error =
                    "--samples takes a whole number from 0 to " + std::to_string(MAX_SAMPLES) + ", not \"" + v + "\"";
                return false;
            }
            out.samples = n;
        } else if (a == "--jobs") {
            if (!OptionValue(args, i, v, error)) return false;
            if (!ParseInt(v, n) || n < 1 || n > MAX_JOBS) {
                error = "--jobs takes a whole number from 1 to " + std::to_string(MAX_JOBS) + ", not \"" + v + "\"";
                return false;
            }
            out.jobs = n;
        } else if (a == "--seed") {
            uint64_t s = 0;
            if (!OptionValue(args, i, v, error)) return false;
            if (!ParseSeed(v, s)) {
                error = "--seed takes a whole number >= 0, not \"" + v + "\"";
                return false;
            }
            out.seed = s;
        } else if (a == "--limit") {
            if (!OptionValue(args, i, v, error)) return false;
            if (!ParseDouble(v, d) || d <= 0 || d > 3600) {
                error = "--limit takes game seconds above 0 and up to 3600, not \"" + v + "\"";
                return false;
            }
            out.timeLimit = d;
        } else {
            // An empty hook counts as "not taken". On 1 the hook has already moved i past its
            // value, so nothing is left to do here.
            const int taken = extra ? extra(args, i, error) : 0;
            if (taken < 0) return false;
            if (taken == 0) {
                // Unknown words are not judged here; ParseRunOptions does that. In `--level a
                // --json`, "a" follows --level into `rest`, while --json starts with "--" and is
                // left for the next turn of the loop.
                rest.push_back(a);
                // a value of a `run` option goes with it
                if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) rest.push_back(args[++i]);
            }
        }
    }
    // Must come before the refusal below, which looks at the fields this call fills.
    if (!ParseRunOptions(rest, out.run, error)) return false;
    const std::string refused = RefusedRunOption(out.run);
    if (!refused.empty()) {
        error = refused + " is an option of run, not of this command (see cutpath --help)";
        return false;
    }
    return true;
}

}  // namespace cutpath
