// scene_fuzz: plays damaged scene, level, prefab and input files through the game
// as `cutpath run` does, one child process per case, and sorts every case into:
// a clean error (one line naming a file and the place in it), a file that loaded
// and ran, an unclear error, a crash, a hang or a blow-up. Exits 1 unless the last
// three and the unclear errors are all 0.
//
//   scene_fuzz --deletions                every shipped file, one component field left out at a time
//   scene_fuzz --nulls                    the same fields set to null instead
//     --once-per-field                    (with either) only the first of each component type's field
//   scene_fuzz --mutations --seed S (--seconds T | --cases N)
//                                         seeded mutations of the shipped files; case i is the same
//                                         for the same seed on every machine
//   options: --jobs J (children at once, default 2), --keep DIR (writes the files of every failing
//            case there), --case I (only case I, shown with its error), --assets DIR
//
// The cases run against a copy of the asset folder made of links to the shipped
// files; a case replaces some of them (with damaged text, a directory, a FIFO, a
// link to /dev/zero) and puts them back when its child has finished.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Mutator.h"
#include "PlayCase.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Wall-clock time a case may take before it counts as a hang (a normal case takes about a second
// under the sanitizers), and the memory it may hold before it counts as a blow-up.
constexpr double CASE_TIMEOUT_SECONDS = 60.0;
constexpr long CASE_MEMORY_LIMIT_MB = 3072;

// ---- the asset folder and the cases ------------------------------------------

// What a case puts in place of one shipped (or new) file.
struct Replacement {
    enum class Kind { Text, Directory, Fifo, DevZero, Missing };
    std::string path;  // relative to the asset folder
    Kind kind = Kind::Text;
    std::string text;
};

struct Case {
    std::string label;
    std::vector<Replacement> files;
    std::string level;  // relative to the asset folder; empty: the main scene's own lists
    std::string input;  // relative to the asset folder; empty: none
};

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped files, relative to the asset folder, sorted.
std::vector<std::string> ShippedFiles(const fs::path& assets) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(assets)) {
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), assets).string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> Matching(const std::vector<std::string>& files, const std::string& dir,
                                  const std::string& ending) {
    std::vector<std::string> out;
    for (const std::string& f : files) {
        if (f.rfind(dir, 0) == 0 && f.size() > ending.size() &&
            f.compare(f.size() - ending.size(), ending.size(), ending) == 0)
            out.push_back(f);
    }
    return out;
}

std::string SolutionOf(const std::string& level) { return level.substr(0, level.size() - 5) + ".solution.jsonl"; }

// The level a case about `file` plays: the level itself, one with the prefab in it, or the
// main scene's own first level (empty) for the main scene.
std::string LevelFor(const std::string& file) {
    if (file.rfind("levels/", 0) == 0) return file;
    if (file == "prefabs/princess.json") return "levels/09.json";
    if (file == "prefabs/enemy.json") return "levels/10.json";
    if (file == "prefabs/hero.json") return "levels/05.json";
    return "";
}

Case CaseFor(const std::string& file, const std::string& label, std::string text) {
    Case c;
    c.label = label;
    c.files.push_back({file, Replacement::Kind::Text, std::move(text)});
    c.level = LevelFor(file);
    c.input = SolutionOf(c.level.empty() ? "levels/01.json" : c.level);
    return c;
}

// A member name as a JSON pointer segment ("~" as "~0", "/" as "~1").
std::string PointerSegment(const std::string& key) {
    std::string out;
    for (char ch : key) out += ch == '~' ? "~0" : ch == '/' ? "~1" : std::string(1, ch);
    return out;
}

// Every component field (and every "set" override) of every shipped scene file, left out or set to
// null one at a time. `oncePerField`: only the first of each component type's field (and of each
// override), in the order of the files, so that the count follows the kinds of component and not
// the number of levels.
std::vector<Case> FieldCases(const fs::path& assets, const std::vector<std::string>& files, bool toNull,
                             bool oncePerField) {
    std::vector<Case> out;
    std::set<std::string> seen;  // "fields Type.field" and "set Type.field" already left out
    for (const std::string& file : files) {
        if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) continue;
        const Json doc = Json::parse(ReadText(assets / file), nullptr, true, true);
        // JSON pointers of every object holding field values, with "fields Type" or "set Type".
        std::vector<std::pair<std::string, std::string>> holders;
        std::vector<std::pair<const Json*, std::string>> stack;
        for (size_t i = 0; i < doc["objects"].size(); ++i)
            stack.push_back({&doc["objects"][i], "/objects/" + std::to_string(i)});
        while (!stack.empty()) {
            auto [object, path] = stack.back();
            stack.pop_back();
            if (object->contains("components")) {
                const Json& comps = (*object)["components"];
                for (size_t i = 0; i < comps.size(); ++i) {
                    if (comps[i].contains("fields"))
                        holders.push_back({path + "/components/" + std::to_string(i) + "/fields",
                                           "fields " + comps[i].value("type", std::string())});
                }
            }
            if (object->contains("set")) {
                for (auto it = (*object)["set"].begin(); it != (*object)["set"].end(); ++it)
                    holders.push_back({path + "/set/" + PointerSegment(it.key()), "set " + it.key()});
            }
            if (object->contains("children")) {
                const Json& kids = (*object)["children"];
                for (size_t i = kids.size(); i-- > 0;)
                    stack.push_back({&kids[i], path + "/children/" + std::to_string(i)});
            }
        }
        std::sort(holders.begin(), holders.end());
        for (const auto& [holder, kind] : holders) {
            const Json::json_pointer at(holder);
            for (auto it = doc[at].begin(); it != doc[at].end(); ++it) {
                if (!seen.insert(kind + "." + it.key()).second && oncePerField) continue;
                Json changed = doc;
                if (toNull)
                    changed[at][it.key()] = nullptr;
                else
                    changed[at].erase(it.key());
                out.push_back(CaseFor(file, file + (toNull ? " with null at " : " without ") + holder + "/" + it.key(),
                                      changed.dump(2)));
            }
        }
    }
    return out;
}

// Mutation case `index` of `seed`: the same on every machine.
Case MutationCase(const fs::path& assets, const std::vector<std::string>& files, uint64_t seed, uint64_t index) {
    fuzz::Rng rng(seed * 0x9E3779B97F4A7C15ULL + index);
    const std::vector<std::string> levels = Matching(files, "levels/", ".json");
    const std::vector<std::string> prefabs = Matching(files, "prefabs/", ".json");
    const std::string level = levels[fuzz::Pick(rng, levels.size())];
    const size_t kind = fuzz::Pick(rng, 100);
    std::string file;
    if (kind < 40) {
        file = level;
    } else if (kind < 55) {
        file = prefabs[fuzz::Pick(rng, prefabs.size())];
    } else if (kind < 75) {
        file = "scenes/main.json";
    } else {
        file = SolutionOf(level);  // the input script played, mutated: the winning one or the losing one
        const std::string wrong = level.substr(0, level.size() - 5) + ".wrong.jsonl";
        if (fuzz::Pick(rng, 3) == 0 && std::find(files.begin(), files.end(), wrong) != files.end()) file = wrong;
    }
    Case c;
    c.label = "mutation " + std::to_string(index) + " of seed " + std::to_string(seed) + ": " + file;
    c.level = file.rfind("prefabs/", 0) == 0 ? LevelFor(file) : level;
    if (file == "scenes/main.json" && fuzz::Pick(rng, 2)) c.level.clear();  // its own lists
    // The winning script, or (where the level has one) the losing one, which shows the losing screen.
    c.input = SolutionOf(c.level.empty() ? "levels/01.json" : c.level);
    const std::string wrong = c.input.substr(0, c.input.size() - 15) + ".wrong.jsonl";
    if (fuzz::Pick(rng, 3) == 0 && std::find(files.begin(), files.end(), wrong) != files.end()) c.input = wrong;
    if (file.size() > 6 && file.compare(file.size() - 6, 6, ".jsonl") == 0) c.input = file;
    if (kind >= 95) {  // no text at all where a file should be
        static const Replacement::Kind SPECIAL[] = {Replacement::Kind::Directory, Replacement::Kind::Fifo,
                                                    Replacement::Kind::DevZero, Replacement::Kind::Missing};
        const Replacement::Kind k = SPECIAL[fuzz::Pick(rng, std::size(SPECIAL))];
        static const char* const KIND_NAMES[] = {"text", "a directory", "a FIFO", "/dev/zero", "missing"};
        c.label += " as " + std::string(KIND_NAMES[static_cast<int>(k)]);
        c.files.push_back({file, k, ""});
        return c;
    }
    const std::string original = ReadText(assets / file);
    const bool script = file.size() > 6 && file.compare(file.size() - 6, 6, ".jsonl") == 0;
    c.files.push_back({file, Replacement::Kind::Text,
                       script ? fuzz::MutateInputScript(original, rng) : fuzz::MutateSceneFile(original, rng)});
    return c;
}

// ---- one folder per child at once ------------------------------------------

class Slot {
public:
    Slot(const fs::path& root, const fs::path& assets, const std::vector<std::string>& files)
        : root_(root), assets_(assets), files_(files) {
        fs::create_directories(root_ / "assets");
        for (const std::string& f : files_) Link(f);
    }
    fs::path Assets() const { return root_ / "assets"; }
    fs::path Root() const { return root_; }

    void Apply(const Case& c) {
        for (const Replacement& r : c.files) {
            const fs::path p = Assets() / r.path;
            fs::remove_all(p);
            fs::create_directories(p.parent_path());
            switch (r.kind) {
                case Replacement::Kind::Text: std::ofstream(p, std::ios::binary) << r.text; break;
                case Replacement::Kind::Directory: fs::create_directories(p); break;
                case Replacement::Kind::Fifo: mkfifo(p.c_str(), 0600); break;
                case Replacement::Kind::DevZero: fs::create_symlink("/dev/zero", p); break;
                case Replacement::Kind::Missing: break;
            }
        }
    }
    void Restore(const Case& c) {
        for (const Replacement& r : c.files) {
            fs::remove_all(Assets() / r.path);
            if (std::find(files_.begin(), files_.end(), r.path) != files_.end()) Link(r.path);
        }
        std::error_code ec;
        fs::remove_all(root_ / "data", ec);
    }

private:
    void Link(const std::string& f) {
        const fs::path p = Assets() / f;
        fs::create_directories(p.parent_path());
        fs::create_symlink(fs::absolute(assets_ / f), p);
    }
    fs::path root_, assets_;
    const std::vector<std::string>& files_;
};

// ---- running and judging ----------------------------------------------------

enum class Outcome { Ran, CleanError, UnclearError, Crash, Hang, BlowUp };

struct Result {
    Outcome outcome;
    std::string detail;  // the error, or how the child ended
};

// Exit codes of a child: it played the case, or the case's files gave a load error. Anything
// else (a signal, the sanitizers' exit code 1) is a crash.
constexpr int EXIT_RAN = 0;
constexpr int EXIT_LOAD_ERROR = 10;

// Runs the case in this process; returns the exit code the child reports with.
int RunHere(const Case& c, const Slot& slot, std::string& error) {
    fuzz::PlayRequest r;
    r.assets = slot.Assets().string();
    r.level = c.level.empty() ? "" : (slot.Assets() / c.level).string();
    r.input = c.input.empty() ? "" : (slot.Assets() / c.input).string();
    r.dataDir = (slot.Root() / "data").string();
    return fuzz::PlayCase(r, error) ? EXIT_RAN : EXIT_LOAD_ERROR;
}

// A clean error is one line: a file of the case (as the asset folder or the command line names
// it), then where in it (a JSON path or a line number), then the reason.
bool IsClean(const std::string& error, const Slot& slot, const std::vector<std::string>& files) {
    if (error.empty() || error.find('\n') != std::string::npos) return false;
    for (const std::string& f : files) {
        for (const std::string& name : {f, (slot.Assets() / f).string()}) {
            if (error.rfind(name + ":", 0) != 0) continue;
            static const std::regex PLACE(R"(^: /[^ ]*: .+|^:[0-9]+: .+|^: cannot open: .+)");
            if (std::regex_search(error.substr(name.size()), PLACE)) return true;
        }
    }
    return false;
}

long RssMegabytes(pid_t pid) {
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

struct Running {
    pid_t pid;
    int pipe;
    size_t slot;
    size_t caseIndex;
    std::chrono::steady_clock::time_point start;
    bool killedForTime = false, killedForMemory = false;
};

std::string ReadAll(int fd) {
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    return out;
}

std::string Tail(const fs::path& file, size_t lines) {
    std::vector<std::string> all;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);) all.push_back(l);
    std::string out;
    for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) out += "    " + all[i] + "\n";
    return out;
}

struct Options {
    std::string mode;
    uint64_t seed = 1;
    double seconds = 0;
    std::optional<uint64_t> cases;
    std::optional<uint64_t> only;
    bool oncePerField = false;
    size_t jobs = 2;
    std::string keep;
    fs::path assets = CUTPATH_SOURCE_DIR "/assets";
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--deletions" || a == "--nulls" || a == "--mutations") {
            o.mode = a.substr(2);
        } else if (a == "--once-per-field") {
            o.oncePerField = true;
        } else if (a == "--seed") {
            o.seed = std::stoull(next());
        } else if (a == "--seconds") {
            o.seconds = std::stod(next());
        } else if (a == "--cases") {
            o.cases = std::stoull(next());
        } else if (a == "--case") {
            o.only = std::stoull(next());
        } else if (a == "--jobs") {
            o.jobs = std::max<size_t>(1, std::stoul(next()));
        } else if (a == "--keep") {
            o.keep = next();
        } else if (a == "--assets") {
            o.assets = next();
        } else {
            std::cerr << "scene_fuzz: unknown option " << a << "\n";
            return false;
        }
    }
    if (o.mode.empty()) std::cerr << "scene_fuzz: say --deletions, --nulls or --mutations\n";
    return !o.mode.empty();
}

void Keep(const Options& o, const Case& c, size_t index, const Result& r) {
    if (o.keep.empty()) return;
    const fs::path dir = fs::path(o.keep) / ("case-" + std::to_string(index));
    fs::create_directories(dir);
    std::ofstream(dir / "case.txt") << c.label << "\nlevel: " << c.level << "\ninput: " << c.input << "\n"
                                    << r.detail << "\n";
    for (const Replacement& f : c.files) {
        if (f.kind != Replacement::Kind::Text) continue;
        const fs::path p = dir / f.path;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << f.text;
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) return 2;
    const std::vector<std::string> files = ShippedFiles(o.assets);
    char pattern[] = "/tmp/cutpath-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) return 2;
    const fs::path work = pattern;

    std::vector<Case> fixed;
    if (o.mode != "mutations") fixed = FieldCases(o.assets, files, o.mode == "nulls", o.oncePerField);
    auto caseAt = [&](uint64_t i) {
        return o.mode == "mutations" ? MutationCase(o.assets, files, o.seed, i) : fixed[i];
    };
    const uint64_t total = o.mode == "mutations" ? o.cases.value_or(UINT64_MAX) : fixed.size();

    std::vector<std::unique_ptr<Slot>> slots;
    for (size_t s = 0; s < (o.only ? 1 : o.jobs); ++s)
        slots.push_back(std::make_unique<Slot>(work / ("slot-" + std::to_string(s)), o.assets, files));

    if (o.only) {  // one case, in this process, for a debugger
        const Case c = caseAt(*o.only);
        std::cout << c.label << "\n";
        slots[0]->Apply(c);
        std::string error;
        const int code = RunHere(c, *slots[0], error);
        std::cout << (code == EXIT_RAN ? "loaded and ran" : "error: " + error) << "\n";
        Keep(o, c, *o.only, {code == EXIT_RAN ? Outcome::Ran : Outcome::CleanError, error});
        slots[0]->Restore(c);
        fs::remove_all(work);
        return 0;
    }

    const auto begin = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(); };
    std::map<Outcome, uint64_t> counts;
    std::vector<std::string> failures;
    std::vector<Running> running;
    std::vector<bool> busy(slots.size(), false);
    uint64_t next = 0;
    std::map<uint64_t, Case> inFlight;

    double slowest = 0;
    std::string slowestLabel;
    auto finish = [&](const Running& r, int status) {
        const Case& c = inFlight.at(r.caseIndex);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - r.start).count();
        if (took > slowest) {
            slowest = took;
            slowestLabel = "case " + std::to_string(r.caseIndex) + " (" + c.label + ")";
        }
        const std::string message = ReadAll(r.pipe);
        close(r.pipe);
        Result result{Outcome::Ran, ""};
        if (r.killedForTime) {
            result = {Outcome::Hang, "no end after " + std::to_string(static_cast<int>(CASE_TIMEOUT_SECONDS)) + " s"};
        } else if (r.killedForMemory) {
            result = {Outcome::BlowUp, "more than " + std::to_string(CASE_MEMORY_LIMIT_MB) + " MB"};
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == EXIT_RAN) {
            result = {Outcome::Ran, ""};
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == EXIT_LOAD_ERROR) {
            const bool clean = IsClean(message, *slots[r.slot], files);
            result = {clean ? Outcome::CleanError : Outcome::UnclearError, message};
        } else {
            result = {Outcome::Crash, WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                          : "exit code " + std::to_string(WEXITSTATUS(status))};
        }
        ++counts[result.outcome];
        if (result.outcome != Outcome::Ran && result.outcome != Outcome::CleanError) {
            static const char* const NAMES[] = {"ran", "clean error", "UNCLEAR ERROR", "CRASH", "HANG", "BLOW-UP"};
            std::string line = std::string(NAMES[static_cast<int>(result.outcome)]) + ": case " +
                               std::to_string(r.caseIndex) + " (" + c.label + "): " + result.detail;
            if (result.outcome == Outcome::Crash) line += "\n" + Tail(slots[r.slot]->Root() / "stderr.txt", 12);
            std::cout << line << std::endl;
            failures.push_back(line);
            Keep(o, c, r.caseIndex, result);
        }
        slots[r.slot]->Restore(c);
        busy[r.slot] = false;
        inFlight.erase(r.caseIndex);
    };

    for (;;) {
        const bool timeUp = o.seconds > 0 && elapsed() >= o.seconds;
        // Start cases while there is a free slot.
        while (next < total && !timeUp) {
            const auto freeSlot = std::find(busy.begin(), busy.end(), false);
            if (freeSlot == busy.end()) break;
            const size_t s = static_cast<size_t>(freeSlot - busy.begin());
            Case c = caseAt(next);
            slots[s]->Apply(c);
            int fds[2];
            if (pipe(fds) != 0) return 2;
            std::cout.flush();
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                const int devnull = open("/dev/null", O_WRONLY);
                dup2(devnull, STDOUT_FILENO);
                const int err = open((slots[s]->Root() / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                dup2(err, STDERR_FILENO);
                std::string error;
                const int code = RunHere(c, *slots[s], error);
                if (write(fds[1], error.data(), error.size()) < 0) _exit(3);
                _exit(code);
            }
            close(fds[1]);
            busy[s] = true;
            inFlight.emplace(next, std::move(c));
            running.push_back({pid, fds[0], s, next, std::chrono::steady_clock::now()});
            ++next;
        }
        if (running.empty()) break;
        // Reap what has ended; stop what runs too long or grows too big.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (size_t i = 0; i < running.size();) {
            Running& r = running[i];
            int status = 0;
            if (waitpid(r.pid, &status, WNOHANG) == r.pid) {
                finish(r, status);
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - r.start).count();
            if (!r.killedForTime && !r.killedForMemory) {
                if (took > CASE_TIMEOUT_SECONDS) {
                    r.killedForTime = true;
                    kill(r.pid, SIGKILL);
                } else if (RssMegabytes(r.pid) > CASE_MEMORY_LIMIT_MB) {
                    r.killedForMemory = true;
                    kill(r.pid, SIGKILL);
                }
            }
            ++i;
        }
    }
    fs::remove_all(work);

    const uint64_t cases = next;
    std::cout << "scene_fuzz --" << o.mode << (o.mode == "mutations" ? " --seed " + std::to_string(o.seed) : "") << ": "
              << cases << " cases in " << static_cast<int>(elapsed()) << " s: " << counts[Outcome::CleanError]
              << " clean errors, " << counts[Outcome::Ran] << " loaded and ran, " << counts[Outcome::UnclearError]
              << " unclear errors, " << counts[Outcome::Crash] << " crashes, " << counts[Outcome::Hang] << " hangs, "
              << counts[Outcome::BlowUp] << " blow-ups; the slowest, " << slowestLabel << ", took "
              << static_cast<int>(slowest + 0.5) << " s" << std::endl;
    return failures.empty() ? 0 : 1;
}
