// render_frame_bench: figures of the windowed build, measured through SDL's offscreen
// driver on Mesa's software GL (so they include the rasterising a GPU would do):
//
//   - start-up to the first frame on screen (session, window, shaders, font, scene,
//     the first frame drawn and finished), and where that time goes;
//   - frame time, p50 and p99, of the windowed build's frame (the game's step, the
//     drawing, and glFinish so the software rasteriser's work counts) on the largest
//     shipped level (the one with the most draw items), played with its solution;
//   - the same level's headless frame time (the game's step alone, as `cutpath run`);
//   - resident memory after the run (and its peak), and the private part of it (heap and anonymous
//     mappings, not the driver's code).
//
// The window is opened as `play` opens it (its multisampling request included).
//
//   render_frame_bench [--frames N] [--screen WxH] [--level FILE | --levels] [--input FILE]
//
// --levels plays the main scene's own list (level 1, then on) instead of one level; --input
// replaces the level's solution with a pointer script (e.g. a win, the NEXT button, the next
// level's cut), so the frames of a screen appearing and of a level change are measured too.
//
// Prints one line per figure. Run from a Release build (build type RelWithDebInfo or Release).

#include <epoxy/gl.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/RunOptions.h"
#include "app/windowed/GameWindow.h"
#include "platform/core/Screen.h"
#include "platform/render/gl/DrawList.h"
#include "platform/time/Time.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double FRAME_BUDGET_MS = 33.0;  // the slowest frame a player should ever see

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of the whole process (every thread: the rasteriser's too), ms.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

// kB of a "VmRSS:" style line of /proc/self/status.
long StatusKb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    }
    return -1;
}

// The private (anonymous) pages of the process, split by where they lie: in the heap and anonymous
// mappings (what the program and the driver allocate), or in mappings of library files (pages that
// the loader wrote while relocating a library, chiefly the driver's compiler: fixed for every GL
// program). From /proc/self/smaps; the two add up to RssAnon.
struct PrivateSplit {
    long allocatedKb = 0;  // [heap], [stack] and anonymous mappings
    long librariesKb = 0;  // written pages of file mappings
};

PrivateSplit ReadPrivateSplit() {
    PrivateSplit split;
    std::ifstream in("/proc/self/smaps");
    std::string line;
    bool fileBacked = false;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
            // "start-end perms offset dev inode [path]": a path starting with '/' is a file.
            const size_t slash = line.find(" /");
            fileBacked = slash != std::string::npos;
            continue;
        }
        if (line.rfind("Anonymous:", 0) == 0)
            (fileBacked ? split.librariesKb : split.allocatedKb) += std::stol(line.substr(10));
    }
    return split;
}

struct Options {
    int frames = 600;
    int width = 1080, height = 1920;
    std::string level;    // empty: the shipped level with the most draw items
    bool levels = false;  // the main scene's own list of levels
    std::string input;    // empty: the level's solution
};

cutpath::RunOptions SessionOptions(const Options& o, const std::string& level, const std::string& dataDir) {
    cutpath::RunOptions r;
    r.level = o.levels ? "" : level;
    r.dataDir = dataDir;
    r.screenWidth = o.width;
    r.screenHeight = o.height;
    const fs::path solution = fs::path(level).replace_extension(".solution.jsonl");
    if (fs::exists(solution)) r.input = solution.string();
    if (!o.input.empty()) r.input = o.input;
    return r;
}

// The shipped level whose first frame collects the most draw items.
std::string LargestLevel(const std::string& assets, const std::string& dataDir) {
    std::string best;
    size_t most = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(assets) / "levels")) {
        const std::string path = entry.path().string();
        if (entry.path().extension() != ".json") continue;
        cutpath::GameSession session;
        cutpath::RunOptions r;
        r.level = path;
        r.dataDir = dataDir;
        std::string error;
        if (!session.Open(r, error) || !session.LoadScene(error)) continue;
        session.RunFrame();
        engine::gl::DrawList list;
        engine::gl::CollectDrawList(session.GetScene(), list);
        if (list.items.size() > most) {
            most = list.items.size();
            best = path;
        }
        session.Close();
        fs::remove_all(dataDir);
    }
    std::cout << "largest level: " << best << " (" << most << " draw items in its first frame)\n";
    return best;
}

// Milliseconds each step of opening the game took.
struct OpenTimes {
    double session = 0;  // GameSession::Open: settings, save, services
    double window = 0;   // the GL window and context (the driver loaded), the renderer: shaders, font, textures
    double scene = 0;    // GameSession::LoadScene
};

// Opens the game on `level` with an offscreen window of the benchmark's size, as `play` asks for one;
// says why not on stderr.
bool OpenOffscreen(cutpath::GameSession& session, cutpath::GameWindow& window, const Options& o,
                   const std::string& level, const std::string& dataDir, OpenTimes& times) {
    engine::gl::WindowOptions wo;
    wo.offscreen = true;
    wo.width = o.width;
    wo.height = o.height;
    wo.multisamples = cutpath::GameWindow::PLAY_MULTISAMPLES;
    std::string error;
    const Clock::time_point t0 = Clock::now();
    bool opened = session.Open(SessionOptions(o, level, dataDir), error);
    const Clock::time_point t1 = Clock::now();
    opened = opened && window.Open(wo, error);
    const Clock::time_point t2 = Clock::now();
    opened = opened && session.LoadScene(error);
    if (!opened) {
        std::cerr << "render_frame_bench: " << error << '\n';
        return false;
    }
    window.Attach();
    times = {Ms(t1 - t0), Ms(t2 - t1), Ms(Clock::now() - t2)};
    return true;
}

// Reads the command line into `o`; false after printing what is wrong with it (an unknown
// word, a missing value, a value that is not one whole number or size) and the usage line.
bool ParseOptions(int argc, char** argv, Options& o) {
    const char* usage = "usage: render_frame_bench [--frames N] [--screen WxH] [--level FILE | --levels] [--input FILE]";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--levels") {
            o.levels = true;
            continue;
        }
        const bool known = a == "--frames" || a == "--level" || a == "--input" || a == "--screen";
        if (!known || i + 1 >= argc) {
            std::cerr << "render_frame_bench: " << (known ? a + " needs a value" : "unknown option " + a) << '\n'
                      << usage << '\n';
            return false;
        }
        const std::string v = argv[++i];
        bool ok = true;
        if (a == "--frames")
            ok = cutpath::ParseInt(v, o.frames) && o.frames > 0;
        else if (a == "--level")
            o.level = v;
        else if (a == "--input")
            o.input = v;
        else
            ok = cutpath::ParseScreen(v, o.width, o.height);
        if (!ok || v.empty()) {
            std::cerr << "render_frame_bench: " << a << " takes " << (a == "--screen" ? "WIDTHxHEIGHT" : a == "--frames" ? "a whole number above 0" : "a file")
                      << ", not '" << v << "'\n"
                      << usage << '\n';
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point processStart = Clock::now();
    Options o;
    if (!ParseOptions(argc, argv, o)) return 2;
    const std::string dataDir = (fs::temp_directory_path() / "cutpath-render-bench").string();
    fs::remove_all(dataDir);
    const std::string assets = cutpath::GameSession::FindAssetDir("");

    // Start-up to the first frame, measured before anything else warms caches.
    const std::string firstLevel = (fs::path(assets) / "levels" / "01.json").string();
    double startupMs = 0, beforeOpenMs = 0, frameMs = 0, drawMs = 0, finishMs = 0;
    OpenTimes open;
    int samples = 0;
    std::string driver;  // GL_RENDERER
    {
        cutpath::GameSession session;
        cutpath::GameWindow window(session);
        beforeOpenMs = Ms(Clock::now() - processStart);
        if (!OpenOffscreen(session, window, o, firstLevel, dataDir, open)) return 1;
        const Clock::time_point frameStart = Clock::now();
        session.RunFrame();
        const Clock::time_point frameIssued = Clock::now();
        glFinish();
        startupMs = Ms(Clock::now() - processStart);
        frameMs = Ms(frameIssued - frameStart);
        drawMs = window.Renderer().LastStats().cpuMilliseconds;
        finishMs = Ms(Clock::now() - frameIssued);
        samples = window.Window().Multisamples();
        if (const GLubyte* name = glGetString(GL_RENDERER)) driver = reinterpret_cast<const char*>(name);
        session.Close();
    }
    fs::remove_all(dataDir);
    std::printf("start-up to first frame: %.1f ms (%dx%d, first level, process start to the first frame finished)\n",
                startupMs, o.width, o.height);
    std::printf(
        "  of it: process %.1f, session %.1f, window and renderer %.1f, scene %.1f, first frame issued %.1f "
        "(drawing %.1f), rasterised (glFinish) %.1f ms; %d MSAA samples (%s)\n",
        beforeOpenMs, open.session, open.window, open.scene, frameMs, drawMs, finishMs, samples, driver.c_str());

    const std::string level = o.levels ? firstLevel : o.level.empty() ? LargestLevel(assets, dataDir) : o.level;

    // The windowed build's frames.
    std::vector<double> windowed, drawOnly;
    long playingPrivateKb = 0;
    double cpuPerFrameMs = 0;  // CPU time of all threads over the windowed frames, per frame
    PrivateSplit playingSplit;
    size_t heapInUseKb = 0, heapFreeKb = 0;  // malloc's figures at the last windowed frame
    size_t items = 0, drawCalls = 0;
    {
        cutpath::GameSession session;
        cutpath::GameWindow window(session);
        OpenTimes ignored;
        if (!OpenOffscreen(session, window, o, level, dataDir, ignored)) return 1;
        const double cpuStart = ProcessCpuMs();
        for (int i = 0; i < o.frames; ++i) {
            const Clock::time_point t0 = Clock::now();
            session.RunFrame();
            glFinish();
            windowed.push_back(Ms(Clock::now() - t0));
            drawOnly.push_back(window.Renderer().LastStats().cpuMilliseconds);
            items = std::max(items, window.Renderer().LastStats().visibleItems);
            drawCalls = std::max(drawCalls, window.Renderer().LastStats().drawCalls);
            window.Window().SwapBuffers();
        }
        cpuPerFrameMs = (ProcessCpuMs() - cpuStart) / std::max(o.frames, 1);
        playingPrivateKb = StatusKb("RssAnon:");
        playingSplit = ReadPrivateSplit();
        const struct mallinfo2 heap = mallinfo2();
        heapInUseKb = heap.uordblks / 1024 + heap.hblkhd / 1024;
        heapFreeKb = heap.fordblks / 1024;
        session.Close();
    }
    fs::remove_all(dataDir);
    std::printf(
        "windowed frame (step + draw + glFinish): p50 %.2f ms, p99 %.2f ms over %d frames (%dx%d, up to %zu visible "
        "items, %zu draw calls)\n",
        Percentile(windowed, 0.5), Percentile(windowed, 0.99), o.frames, o.width, o.height, items, drawCalls);
    std::printf(
        "  of it, drawing on the CPU (DrawFrame, without waiting for the rasteriser): p50 %.2f ms, p99 %.2f ms\n",
        Percentile(drawOnly, 0.5), Percentile(drawOnly, 0.99));
    std::printf("  CPU time of all threads (the rasteriser's included): %.2f ms a frame\n", cpuPerFrameMs);
    const auto worst = std::max_element(windowed.begin(), windowed.end());
    const long over = std::count_if(windowed.begin(), windowed.end(), [](double ms) { return ms > FRAME_BUDGET_MS; });
    std::printf("  slowest frame: %.2f ms (frame %ld, %.2f s of game time); %ld of %d frames over %.0f ms",
                worst == windowed.end() ? 0.0 : *worst, static_cast<long>(worst - windowed.begin()) + 1,
                static_cast<double>(worst - windowed.begin() + 1) / 60.0, over, o.frames, FRAME_BUDGET_MS);
    int listed = 0;
    for (size_t i = 0; i < windowed.size() && listed < 8; ++i) {
        if (windowed[i] <= FRAME_BUDGET_MS) continue;
        std::printf("%s frame %zu %.1f ms", listed++ == 0 ? ":" : ",", i + 1, windowed[i]);
    }
    std::printf("\n");
    std::printf("private memory at the last windowed frame: %ld kB (heap in use %zu kB, freed but held %zu kB)\n",
                playingPrivateKb, heapInUseKb, heapFreeKb);
    std::printf("  of it, heap and anonymous mappings %ld kB, libraries' pages written when loaded %ld kB\n",
                playingSplit.allocatedKb, playingSplit.librariesKb);

    // The same level headless.
    std::vector<double> headless;
    {
        cutpath::GameSession session;
        std::string error;
        if (!session.Open(SessionOptions(o, level, dataDir), error) || !session.LoadScene(error)) {
            std::cerr << "render_frame_bench: " << error << '\n';
            return 1;
        }
        for (int i = 0; i < o.frames; ++i) {
            const Clock::time_point t0 = Clock::now();
            session.RunFrame();
            headless.push_back(Ms(Clock::now() - t0));
        }
        session.Close();
    }
    fs::remove_all(dataDir);
    std::printf("headless frame (step only): p50 %.3f ms, p99 %.3f ms over %d frames\n", Percentile(headless, 0.5),
                Percentile(headless, 0.99), o.frames);
    std::printf("resident memory: %ld kB now, %ld kB at peak\n", StatusKb("VmRSS:"), StatusKb("VmHWM:"));
    // Heap and anonymous mappings: the program's own memory, without the code of the GL driver and the
    // other libraries (file-backed pages).
    std::printf("private memory: %ld kB (resident anonymous)\n", StatusKb("RssAnon:"));
    return 0;
}
