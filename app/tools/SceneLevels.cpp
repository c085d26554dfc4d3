/*
 * Opens the scene in a game session of its own and works out which asset file each level of its
 * level manager came from. The manager holds templates, not file names, so TemplateFiles loads the
 * level files through the same loader and matches them by address. The result keeps only strings
 * and indices, so it stays valid after the session closes.
 */
#include "app/tools/SceneLevels.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "app/GameSession.h"
#include "game/flow/LevelManager.h"

namespace cutpath {

namespace fs = std::filesystem;

namespace {

// Beside "dir/NN.json": "dir/NN<suffix>".
std::string Beside(const std::string& file, const std::string& suffix) {
    // "levels/01.json" with ".wrong.jsonl" gives "levels/01.wrong.jsonl"; a level without a file
    // has no scripts either.
    if (file.empty()) return "";
    fs::path p(file);
    return (p.parent_path() / (p.stem().string() + suffix)).string();
}

// Every level file under the asset folder (outside scenes/), by the template it loads as.
std::map<const engine::GameObject*, std::string> TemplateFiles(engine::SceneLoader& loader) {
    std::map<const engine::GameObject*, std::string> files;
    std::vector<std::string> names;
    std::error_code ec;
    const fs::path root = loader.AssetRoot();
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path rel = it->path().lexically_relative(root);
        if (it->is_regular_file(ec) && rel.extension() == ".json" && *rel.begin() != "scenes") {
            names.push_back(rel.generic_string());
        }
    }
    // Directory order is unspecified. Sorting makes the result repeatable: emplace keeps the first
    // entry, so if two names gave one template, the lower name would win.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string ignored;  // a file that does not load holds none of the scene's templates
        if (const engine::GameObject* t = loader.LoadTemplate("@" + name, ignored)) files.emplace(t, name);
    }
    return files;
}

}  // namespace

std::string SceneLevel::SolutionFile() const { return Beside(file, ".solution.jsonl"); }

std::string SceneLevel::WrongCutFile() const { return Beside(file, ".wrong.jsonl"); }

bool ListSceneLevels(const RunOptions& run, SceneLevelLists& out, std::string& error) {
    RunOptions options = run;
    options.level.clear();
    options.input.clear();
    options.temporaryData = true;
    GameSession session;
    if (!session.Open(options, error) || !session.LoadScene(error)) return false;
    const LevelManager* manager = session.GetScene().FindObjectOfType<LevelManager>();
    if (!manager) {
        error = "the scene has no LevelManager";
        return false;
    }
    const std::map<const engine::GameObject*, std::string> files = TemplateFiles(*session.Loader());
    std::vector<const Level*> order, pool;
    for (const auto& ref : manager->Levels()) order.push_back(ref.Get());
    for (const auto& ref : manager->LevelsWithoutTutorials()) pool.push_back(ref.Get());
    for (const Level* level : pool) {
        // With a full list A, B, C and a pool B, D the order becomes A, B, C, D, out.full is 0, 1,
        // 2 and out.pool is 1, 3; A and C are then tutorials.
        if (std::find(order.begin(), order.end(), level) == order.end()) order.push_back(level);
    }
    out = SceneLevelLists();
    auto indexOf = [&order](const Level* level) {
        // Finds the first match, so a level listed twice gives the same index both times.
        return static_cast<size_t>(std::find(order.begin(), order.end(), level) - order.begin());
    };
    for (const auto& ref : manager->Levels()) out.full.push_back(indexOf(ref.Get()));
    for (const Level* level : pool) out.pool.push_back(indexOf(level));
    for (size_t i = 0; i < order.size(); ++i) {
        SceneLevel entry;
        // An empty reference, or a template that no file holds, still gets an entry, with a
        // numbered name and no file.
        const auto it = order[i] ? files.find(order[i]->GetGameObject()) : files.end();
        if (it != files.end()) {
            entry.name = it->second;
            entry.file = (fs::path(session.AssetDir()) / it->second).string();
        } else {
            entry.name = "entry " + std::to_string(i + 1);
        }
        entry.tutorial = std::find(pool.begin(), pool.end(), order[i]) == pool.end();
        out.levels.push_back(std::move(entry));
    }
    session.Close();
    return true;
}

}  // namespace cutpath
