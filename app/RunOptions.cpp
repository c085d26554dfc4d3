/*
 * Turns the words after a command name into a RunOptions, and holds the help text. ParseRunOptions
 * walks the words once, with small parsers that accept a value only if the whole text is one, so
 * "10s" is an error and not 10. Each failure fills a one-line error without the program's name,
 * which the caller puts in front. The value parsers are shared with the other commands, so a
 * change to what they accept changes those too.
 */
#include "app/RunOptions.h"

#include <charconv>
#include <cmath>

namespace cutpath {

// strtod stops at the first character it can't use, so comparing end with the end of the text
// rejects trailing characters: "1.5s" stops at the "s" and fails. The isfinite test turns away
// "inf", "nan" and numbers too large for a double, such as "1e999". The value is written even when
// the result is false.
bool ParseDouble(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(v);
}

namespace {
// A whole number in T's range, written in decimal and nothing else.
template <class T>
bool ParseWhole(const std::string& s, T& v) {
    // from_chars skips no blanks and takes no plus sign, and a value outside T's range sets r.ec
    // instead of wrapping. For "12ab" it stores 12 and stops at the "a", so the r.ptr test makes
    // the result false although v has changed.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

bool ParseInt(const std::string& s, int& v) { return ParseWhole(s, v); }

// With an unsigned type the minus sign is not accepted either, so "-1" fails here instead of
// becoming a huge seed.
bool ParseSeed(const std::string& s, uint64_t& v) { return ParseWhole(s, v); }

// For "1080x1920" the "x" is at index 4, giving "1080" and "1920". A second "x" ends up in the
// height text, which then is no whole number. The npos test has to come first, since x + 1 would
// wrap to 0 without it. On failure w or h may already hold a new value.
bool ParseScreen(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    return x != std::string::npos && ParseInt(s.substr(0, x), w) && ParseInt(s.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= 16384 && h <= 16384;
}

bool CheckPathValue(const std::string& option, const std::string& value, std::string& error) {
    if (!value.empty()) return true;
    error = option + " needs a path, not an empty value";
    return false;
}

// Writes over what out already holds, so options that are not given keep the caller's defaults,
// and the last of a repeated option wins. Words are applied as they are met: after a false result
// out may be partly filled and should be dropped.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as the value of option a and moves i onto it, so the loop's own ++i
        // then steps past it. The word is taken whatever it looks like: in "--seconds -1" the "-1"
        // reaches the range check below and gets that message rather than "unknown option".
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        // Every option that names a file or folder goes through this one, because RunOptions uses
        // an empty string to mean that the option was not given.
        auto path = [&](std::string& v) { return value(v) && CheckPathValue(a, v, error); };
        std::string v;
        if (a == "--events") {
            out.events = true;
        } else if (a == "--scene") {
            if (!path(out.scene)) return false;
        } else if (a == "--assets") {
            if (!path(out.assets)) return false;
        } else if (a == "--data-dir") {
            if (!path(out.dataDir)) return false;
        } else if (a == "--input") {
            if (!path(out.input)) return false;
        } else if (a == "--level") {
            if (!path(out.level)) return false;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return false;
            // The number goes into a local first, so out.seconds is set only by a value that
            // passed. Zero is allowed and makes a run of no frames.
            if (!ParseDouble(v, s) || s < 0) {
                error = "--seconds takes a number of seconds >= 0, not \"" + v + "\"";
                return false;
            }
            out.seconds = s;
        } else if (a == "--frames") {
            int n = 0;
            if (!value(v)) return false;
            // Here too 0 is a real value, kept apart from "not given" by the optional.
            if (!ParseInt(v, n) || n < 0) {
                error = "--frames takes a whole number >= 0, not \"" + v + "\"";
                return false;
            }
            out.frames = n;
        } else if (a == "--seed") {
            uint64_t seed = 0;
            if (!value(v)) return false;
            if (!ParseSeed(v, seed)) {
                error = "--seed takes a whole number from 0 to 18446744073709551615, not \"" + v + "\"";
                return false;
            }
            out.seed = seed;
        } else if (a == "--screen") {
            if (!value(v)) return false;
            // Parses straight into the options, which is fine because a failure ends the parsing
            // and the defaults are no longer needed.
            if (!ParseScreen(v, out.screenWidth, out.screenHeight)) {
                error = "--screen takes WIDTHxHEIGHT in pixels, such as 1080x1920, not \"" + v + "\"";
                return false;
            }
        } else {
            error = "unknown option \"" + a + "\" (see cutpath --help)";
            return false;
        }
    }
    // Checked after the loop so that the order of the two options doesn't matter. The test is for
    // presence, not value: "--frames 0 --seconds 5" is refused as well.
    if (out.seconds && out.frames) {
        error = "give --seconds or --frames, not both";
        return false;
    }
    return true;
}

// Printed as it stands by main. The defaults it quotes are held elsewhere, such as the 10 seconds
// in GameSession::RunToEnd and the screen size in RunOptions, so change them together. The raw
// string ends at the first closing parenthesis followed by a double quote, so the text itself
// can't contain that pair.
std::string UsageText() {
    return R"(Cutpath - a 3D cut-puzzle game.

Usage:
  cutpath                            play in a window (mouse or touch; R restarts the level, Esc quits)
  cutpath play [options]             the same, with the options of run (--screen is the window size;
                                     with --input and no --screen the window is 1080x1920, as scripts are)
  cutpath run [options]              run the game without a window
  cutpath screenshot --out FILE.png [--at SECONDS] [options]
                                     run without any display and write the frame at that game time
  cutpath solve --level FILE [--samples N] [--seed S] [--jobs J] [--grid G] [--json] [--out FILE]
                                     play one level headless many times: chance-win rate, fewest cuts
                                     that win, and a winning script in world units
  cutpath levels [--samples N] [--seed S] [--jobs J] [--json | --markdown] [--max-chance R]
                                     check every level of the main scene: solution, no input, wrong cut
  cutpath stats [--data-dir DIR]... [--out FUNNEL.png] [--json]
                                     the level funnel from the analytics reports of a data folder
  cutpath sheet --out SHEET.png [--columns N] [--title TEXT] PICTURE.png...
                                     lay pictures out on one contact sheet, each labelled with its name
  cutpath build-flags --platform ios|android [--defines "A;B"] [--data-dir DIR]
                                     print the compile flags of the stored build switches
  cutpath build-flags --set NAME=0|1 [--data-dir DIR]
                                     store one build switch
  cutpath --help                     this text

Options of run:
  --scene FILE      scene file to run (default: scenes/main.json in the asset folder)
  --assets DIR      asset folder that "@..." references resolve in (default: found next to the program)
  --data-dir DIR    where saved progress and the log live
                    (default: $XDG_DATA_HOME/cutpath, else ~/.local/share/cutpath; with --level a
                    fresh temporary folder, removed after, so a designer's run leaves the save alone)
  --input FILE      scripted pointer input: JSON lines of down / move / up / tap / swipe, in pixels
                    or, with "space": "world", in world units on the plane z = 0
  --level FILE      play this one level file in the main scene (for level designers)
  --seconds S       run S seconds of game time (default 10)
  --frames N        or run N frames
  --screen WxH      screen size in pixels (default 1080x1920)
  --events          print the game's events as JSON lines on stdout
  --seed N          seed of the run's random generator (level replay order, poses, particles),
                    to repeat a run; default: from the clock, written to the log

Options of screenshot (and --scene, --assets, --data-dir, --input, --level, --screen, --events, --seed):
  --out FILE.png    the picture to write (required)
  --at SECONDS      game time of the frame to keep (default 0: the first frame, where the level
                    loads); the run uses the fixed frame time of run, drawing only that frame
  --data-dir DIR    saved progress to start from (default: a fresh temporary folder, removed after)

Options of solve and levels (and --scene, --assets, --screen as for run):
  --level FILE      (solve) the level to play, required
  --samples N       random samples per level (default 200): 1 to the budget of swipes, each aimed at
                    a block as it stands when it is due, pressed at random moments of the first seconds
  --seed S          seed of the samples (default: from the clock, printed); the same seed gives the
                    same figures for any --jobs
  --jobs J          worker processes (default: the machine's cores)
  --limit S         game seconds a play may take before it counts as undecided (default 30)
  --json            one JSON document on stdout
  --grid G          (solve) at most G plays per number of cuts of the grid of cut lines and moments
                    (default 600; 0: none)
  --out FILE        (solve) where to write the winning script (default: LEVEL.found.jsonl here)
  --wrong-out FILE  (solve) also write a script that loses after a cut (a wrong cut), if one is found
  --markdown        (levels) the table as Markdown
  --max-chance R    (levels) a level other than a tutorial whose chance-win rate is above R (0..1) fails

Options of stats:
  --data-dir DIR    a data folder whose analytics_events.jsonl to read; repeat to add folders
                    (default: the player's data folder)
  --out FILE.png    also draw the funnel as a PNG chart
  --json            one JSON document on stdout
  --scene FILE, --assets DIR   where the level lists come from (as for run)
)";
}

}  // namespace cutpath
