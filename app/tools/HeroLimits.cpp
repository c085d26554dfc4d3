/*
 * Finds how large a gap or step, and how low a ceiling, the hero can pass by playing one small
 * generated level per size. RunHeroLimits reads the options and calls Measure, which writes the
 * ProbeLevel texts to a folder, queues a task for each with the same ProbeInput swipe, and plays
 * them as one batch. ProbeLimit then reduces the wins and failures to a limit, printed as text or
 * JSON. Outcomes are matched to sizes by position alone, so both loops in Measure must walk
 * features and sizes in the same order.
 */
#include "app/tools/HeroLimits.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/core/WholeFile.h"
#include "platform/services/TemporaryFolder.h"
#include "app/tools/PlayBatch.h"
#include "app/tools/QuietLog.h"
#include "app/tools/ToolOptions.h"

namespace cutpath {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float EDGE = 7.6f;            // the grounds reach x = -7.6 .. 7.6
constexpr float PIT_DEPTH = 6.0f;       // below a gap: deep enough that a fall is the end
constexpr float CEILING_LENGTH = 3.0f;  // along x, centred on x = 0
constexpr double PROBE_LIMIT = 20.0;    // game seconds a probe may take

// The position is the box's centre, and mesh and collider share one size. The brace nesting
// matters: nlohmann turns a list made up of pairs that start with a string into an object and
// other lists into arrays, which is how the components become an array of objects.
json Box(const char* name, int layer, float x, float y, float w, float h, const char* material) {
    return {{"name", name},
            {"layer", layer},
            {"position", {x, y, 0}},
            {"components",
             {{{"type", "MeshFilter"}, {"fields", {{"mesh", {{"box", {w, h, 3.0}}}}}}},
              {{"type", "MeshRenderer"}, {"fields", {{"material", material}}}},
              {{"type", "BoxCollider"}, {"fields", {{"size", {w, h, 3.0}}}}}}}};
}

// From x0 to x1, top at y, one unit thick.
json Ground(const char* name, float x0, float x1, float top) {
    return Box(name, 8, (x0 + x1) / 2, top - 0.5f, x1 - x0, 1.0f, "ground");
}

// The feature's objects and the height of the finish's ground.
float Feature(ProbeKind kind, float size, json& children) {
    switch (kind) {
        case ProbeKind::GAP:
            children.push_back(Ground("GroundLeft", -EDGE, 0.0f, 0.0f));
            children.push_back(Ground("GroundRight", size, EDGE, 0.0f));
            children.push_back(Ground("PitFloor", -1.0f, size + 1.0f, -PIT_DEPTH));
            return 0.0f;
        case ProbeKind::STEP:
            children.push_back(Ground("Ground", -EDGE, 0.0f, 0.0f));
            // The bottom stays at y = -1 while the top rises with the size: 0.5 gives centre -0.25
            // and height 1.5, so the box spans -1 to 0.5.
            children.push_back(Box("Step", 8, EDGE / 2, (size - 1.0f) / 2, EDGE, size + 1.0f, "stone"));
            return size;
        case ProbeKind::CEILING:
            children.push_back(Ground("Ground", -EDGE, EDGE, 0.0f));
            // Half the thickness is added so that the underside lies at the clear height: size 1.5
            // puts the box between y = 1.5 and 2.5.
            children.push_back(Box("Ceiling", 8, 0.0f, size + 0.5f, CEILING_LENGTH, 1.0f, "stone"));
            return 0.0f;
    }
    return 0.0f;
}

}  // namespace

// Sizes are scanned upwards for all three; the flag tells ProbeLimit which end is easy, as a
// ceiling gets harder when lower. A wider gap range must still leave ground under the finish at x
// = 5, since GroundRight starts at x = size.
const std::vector<ProbeRange>& ProbeRanges() {
    static const std::vector<ProbeRange> ranges = {
        {ProbeKind::GAP, "gap", 0.1f, 3.0f, true},
        {ProbeKind::STEP, "step", 0.05f, 2.0f, true},
        {ProbeKind::CEILING, "ceiling", 1.0f, 3.0f, false},
    };
    return ranges;
}

std::string ProbeLevel(ProbeKind kind, float size) {
    json children = json::array();
    children.push_back({{"include", "@prefabs/hero.json"}, {"name", "Hero"}, {"position", {-5.0, 0, 0}}});
    const float finishGround = Feature(kind, size, children);
    // The trigger is 2 units tall, so a centre 1 above the finish's ground stands it on that
    // ground: after a step of 0.5 it spans y = 0.5 to 2.5.
    children.push_back({{"name", "Finish"},
                        {"layer", 2},
                        {"position", {5.0, finishGround + 1.0f, 0}},
                        {"components",
                         {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {0.6, 2.0, 3.0}}}}},
                          {{"type", "FinishObject"}}}}});
    children.push_back({{"name", "Celebration"},
                        {"position", {5.0, finishGround + 2.0f, 0}},
                        {"components", {{{"type", "ParticleSystem"}, {"fields", {{"playOnAwake", false}}}}}}});
    // The block spans y = 2.2 to 3.0 around x = -6.6, and ProbeInput's swipe runs down that x from
    // 3.3 to 1.9, so moving the block means moving the swipe. StartCheck sits below it and must
    // name this object's layer, 10.
    children.push_back(
        {{"name", "Starter"},
         {"layer", 10},
         {"position", {-6.6, 2.6, 0}},
         {"components",
          {{{"type", "MeshFilter"}, {"fields", {{"mesh", {{"box", {1.2, 0.8, 2.0}}}}}}},
           {{"type", "MeshRenderer"}, {"fields", {{"material", "wood"}}}},
           {{"type", "MeshCollider"}},
           {{"type", "Rigidbody"}, {"fields", {{"mass", 1.0}, {"isKinematic", true}}}},
           {{"type", "MeshSplitterComponent"}},
           {{"type", "SlicedObject"},
            {"fields", {{"meshSplitter", "#Level/Starter"}, {"rigidbody", "#Level/Starter"}, {"IsWhole", true}}}}}}});
    children.push_back({{"name", "StartCheck"},
                        {"layer", 2},
                        {"position", {-6.6, 0.4, 0}},
                        {"components",
                         {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {1.6, 0.8, 2.0}}}}},
                          {{"type", "Trigger"}, {"fields", {{"checkLayer", {10}}}}}}}});
    const json level = {{"name", "Level"},
                        {"components",
                         {{{"type", "Level"},
                           {"fields",
                            {{"availableNumberOfCuts", 1},
                             {"backgroundType", 0},
                             {"levelCompletionType", 0},
                             {"finishParticleEffects", "#Level/Celebration"},
                             {"character", "#Level/Hero"},
                             {"finishObject", "#Level/Finish"},
                             {"checkTriggers", {"#Level/StartCheck"}}}}}}},
                        {"children", children}};
    return json{{"objects", {level}}}.dump(1);
}

std::string ProbeInput() {
    return R"({"t": 0.3, "type": "swipe", "space": "world", "from": [-6.6, 3.3], "to": [-6.6, 1.9], "duration": 0.2})"
           "\n";
}

// Walks from the easiest size and keeps the last pass before the first failure. If of the ceilings
// 1.0, 1.05 and 1.1 just 1.0 fails, the index runs 2, 1, 0 and the limit is 1.05. Needs one entry
// in `passed` per size, which Measure fills in after the batch.
float ProbeLimit::Limit() const {
    float limit = -1.0f;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const size_t k = range.largerIsHarder ? i : sizes.size() - 1 - i;  // easiest first
        if (!passed[k]) break;
        limit = sizes[k];
    }
    return limit;
}

float ProbeLimit::FirstFailure() const {
    for (size_t i = 0; i < sizes.size(); ++i) {
        const size_t k = range.largerIsHarder ? i : sizes.size() - 1 - i;
        if (!passed[k]) return sizes[k];
    }
    return -1.0f;
}

std::vector<float> ProbeLimit::PassesBeyondTheLimit() const {
    std::vector<float> out;
    const float first = FirstFailure();
    // A negative first failure means nothing failed, so the loop is skipped. Gaps that pass at
    // 1.0, fail at 1.05 and pass at 1.1 give just 1.1.
    for (size_t i = 0; i < sizes.size() && first >= 0; ++i) {
        const bool beyond = range.largerIsHarder ? sizes[i] > first : sizes[i] < first;
        if (beyond && passed[i]) out.push_back(sizes[i]);
    }
    return out;
}

namespace {

bool Measure(const ToolOptions& tool, float step, const std::string& keep, std::vector<ProbeLimit>& limits,
             std::string& error) {
    // Declared at function level so that it outlives PlayAll, as the tasks refer to their level
    // files by path.
    engine::TemporaryFolder folder;
    if (keep.empty() && !folder.Make("cutpath-hero-limits", error)) return false;
    std::error_code ec;
    // create_directories also returns false when the folder already exists, so the error code
    // decides and an existing folder is accepted.
    if (!keep.empty() && !fs::create_directories(keep, ec) && ec) {
        error = keep + ": cannot make the folder: " + ec.message();
        return false;
    }
    const std::string dir = keep.empty() ? folder.Path() : keep;
    std::vector<PlayTask> tasks;
    for (const ProbeRange& r : ProbeRanges()) {
        ProbeLimit limit{r, {}, {}};
        // The small addend rescues a quotient that float rounding left just under a whole number,
        // which would lose the last size. Gaps from 0.1 to 3.0 by 0.05 give 58, hence 59 sizes. A
        // step that does not divide the range ends short of `to`.
        const int n = static_cast<int>(std::floor((r.to - r.from) / step + 1e-4f));
        for (int i = 0; i <= n; ++i) {
            // Computed from the index rather than by repeated adding, so rounding errors do not
            // pile up from size to size.
            const float size = std::round((r.from + step * static_cast<float>(i)) * 1000.0f) / 1000.0f;
            limit.sizes.push_back(size);
            char name[64];
            std::snprintf(name, sizeof name, "%s-%.2f.json", r.name, size);
            const std::string file = (fs::path(dir) / name).string();
            if (!engine::WriteWholeFile(file, ProbeLevel(r.kind, size), error)) return false;
            PlayTask t{PlaySetup{}, false, 0, 1};
            // The tool's run options are copied first and their level then replaced, which is why
            // RunHeroLimits refuses --level.
            t.setup.run = tool.run;
            t.setup.run.level = file;
            t.setup.inputText = ProbeInput();
            t.setup.timeLimit = PROBE_LIMIT;
            tasks.push_back(std::move(t));
        }
        limits.push_back(std::move(limit));
    }
    std::vector<PlayOutcome> outcomes;
    if (!PlayAll(tasks, tool.Jobs(), outcomes, error)) return false;
    // One index runs through all outcomes in the order the tasks were queued. A lost probe and one
    // undecided at the time limit both count as not passed.
    size_t next = 0;
    for (ProbeLimit& l : limits) {
        for (size_t i = 0; i < l.sizes.size(); ++i) l.passed.push_back(outcomes[next++].result == PlayResult::WON);
    }
    return true;
}

const char* Sentence(ProbeKind kind) {
    switch (kind) {
        case ProbeKind::GAP: return "widest gap he hops (same height on both sides)";
        case ProbeKind::STEP: return "highest step he gets up (from level ground)";
        case ProbeKind::CEILING: return "lowest ceiling he walks under (clear height)";
    }
    return "";
}

std::string Units(float v) {
    if (v < 0) return "none";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

}  // namespace

int RunHeroLimits(const std::vector<std::string>& args) {
    float step = 0.05f;
    std::string keep;
    auto extra = [&step, &keep](const std::vector<std::string>& a, size_t& i, std::string& err) {
        if (a[i] == "--write") return PathOptionValue(a, i, keep, err) ? 1 : -1;
        if (a[i] != "--step") return 0;
        std::string v;
        double d = 0;
        if (!OptionValue(a, i, v, err)) return -1;
        // The lower bound keeps Measure's divisor away from zero and the batch bounded: at 0.01
        // the gap alone takes 291 levels.
        if (!ParseDouble(v, d) || d < 0.01 || d > 1.0) {
            err = "--step takes units from 0.01 to 1, not \"" + v + "\"";
            return -1;
        }
        step = static_cast<float>(d);
        return 1;
    };
    ToolOptions tool;
    std::string error;
    if (!ParseToolOptions(args, tool, error, extra) || !tool.run.level.empty()) {
        std::cerr << "cutpath hero-limits: " << (error.empty() ? "--level is not an option of hero-limits" : error)
                  << '\n';
        return 2;
    }
    std::vector<ProbeLimit> limits;
    bool ok = false;
    {
        QuietLog quiet;
        ok = Measure(tool, step, keep, limits, error);
    }
    if (!ok) {
        std::cerr << "cutpath hero-limits: " << error << '\n';
        return 1;
    }
    if (tool.json) {
        // Rounds in double because a float widened as it stands would show its error, 0.15 as
        // 0.15000000596046448. Negative, meaning no such size, becomes null.
        const auto units = [](float v) { return v < 0 ? json(nullptr) : json(std::round(v * 1000.0) / 1000.0); };
        json out = {{"scan_step", units(step)}};
        for (const ProbeLimit& l : limits) {
            json sizes = json::array();
            for (float s : l.sizes) sizes.push_back(units(s));
            out[l.range.name] = {{"limit", units(l.Limit())},
                                 {"first_failure", units(l.FirstFailure())},
                                 {"sizes", sizes},
                                 {"passed", l.passed}};
        }
        std::cout << out.dump(2) << '\n';
        return 0;
    }
    for (const ProbeLimit& l : limits) {
        std::printf("%-48s %s units (%s stops him", Sentence(l.range.kind), Units(l.Limit()).c_str(),
                    Units(l.FirstFailure()).c_str());
        const std::vector<float> odd = l.PassesBeyondTheLimit();
        for (size_t i = 0; i < odd.size(); ++i)
            std::printf("%s%s", i ? ", " : "; yet passes at ", Units(odd[i]).c_str());
        std::printf(")\n");
    }
    std::printf("measured in steps of %.2f units with probe levels of the shipped hero\n", step);
    return 0;
}

}  // namespace cutpath
