#pragma once
// Scene files: JSON trees of objects, loaded into a Scene all or nothing.
//
//   { "objects": [ {
//       "name": "Level", "layer": 0, "active": true,
//       "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//       "components": [ { "type": "Level", "enabled": true,
//                         "fields": { "availableNumberOfCuts": 2, "character": "#Level/Player" } } ],
//       "children": [ { "include": "@prefabs/player.json", "name": "Player", "position": [-3, 0, 0],
//                       "set": { "Character": { "moveSpeed": 2 }, "Probe:SphereCollider": { "radius": 0.2 } } } ]
//   } ] }
//
// References are paths inside the same file ("#Root/Child/Grandchild", first
// sibling of that name) or "@dir/file.json", the root object of another file
// under the asset folder, loaded once as a template (an asset: never awake,
// copied by Instantiate). "include" builds a fresh copy of another file's root
// here; the keys beside it override the copy's name, layer, activity and local
// pose, and "set" overrides fields of its components ("Type" on the copy's
// root, "Child/Path:Type" below it). Top-level keys other than "objects" are
// sections handled by engine modules that registered them (e.g. "physics").
// Comments (// and /* */) are allowed.
//
// Errors name the file, the JSON path and the reason, in one line. Nothing of
// a file that fails is added to the scene. A file that loads can be run: the
// rules its components declare on their fields (references the scene must set,
// ranges of values, see Fields.h) hold on every component it built, and the
// limits below keep a hostile file from exhausting the machine.
//
// Inside (private to platform/scene): SceneBuild stages one load, DocumentReader
// turns a document into objects, ResolveReferences binds the references, and
// JsonDocument holds the JSON library; SceneWriter.h writes the format back out.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/FieldReader.h"
#include "platform/scene/Scene.h"

namespace engine {

class SceneBuild;
struct BuiltDocument;
struct DocumentSpec;

// Reads one top-level section of a scene file. Reports faults through the reader
// (`section.Fail(...)`, or Fail on a member, which prefixes its path) and returns false
// to fail the load; runs after every object of the file was built, before any goes live.
using SceneSectionHandler = std::function<bool(const FieldReader& section, Scene& scene)>;

// Loads scene files into a Scene. Not copyable; keeps the templates it loaded.
class SceneLoader {
public:
    // Limits that no real level reaches; a file beyond one fails like any other fault.
    static constexpr size_t MAX_FILE_BYTES = 4 << 20;       // one file (only regular files are read)
    static constexpr size_t MAX_OBJECTS = 10000;            // objects one load makes, includes and templates counted
    static constexpr size_t MAX_COMPONENTS = 20000;         // components one load makes
    static constexpr size_t MAX_COMPONENTS_ON_OBJECT = 64;  // components on one object
    static constexpr size_t MAX_DEPTH = 64;                 // objects inside one another, across includes

    // Files named by "@..." are looked up under `assetRoot`.
    SceneLoader(Scene& scene, std::filesystem::path assetRoot);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Loads the file's objects as live objects of the scene. On failure adds nothing and
    // sets `error` to "FILE: /json/path: reason".
    bool LoadFile(const std::filesystem::path& file, std::string& error);
    // Same for text already in memory; `displayName` stands for the file in messages.
    bool LoadText(const std::string& text, const std::string& displayName, std::string& error);
    // The root of the template file "@relative" (loading it on first use), or nullptr with `error`.
    GameObject* LoadTemplate(const std::string& relative, std::string& error);
    // The root of a template file given by its path (outside or inside the asset folder),
    // loaded as an asset; its own "@" references resolve in the asset folder.
    GameObject* LoadTemplateFile(const std::filesystem::path& file, std::string& error);
    // The same for a template's text already in memory; `displayName` stands for the file in messages.
    GameObject* LoadTemplateText(const std::string& text, const std::string& displayName, std::string& error);
    // Roots added by the last successful load, in file order.
    const std::vector<GameObject*>& LoadedRoots() const { return loadedRoots_; }
    // Templates loaded so far: "@dir/file.json" → root (an asset owned by the scene).
    const std::map<std::string, GameObject*>& Templates() const { return templates_; }

    const std::filesystem::path& AssetRoot() const { return assetRoot_; }

    // Registers a handler for a top-level section name; once per name, at start-up.
    static void RegisterSection(const std::string& name, SceneSectionHandler handler);
    static bool HasSection(const std::string& name);

    // Maps "@dir/file.json" to a file under the asset folder; refuses absolute paths and "..".
    bool ResolveAssetPath(const std::string& ref, std::filesystem::path& out, std::string& reason) const;

private:
    bool LoadScene(const DocumentSpec& document, std::string& error);
    GameObject* LoadTemplateDocument(const DocumentSpec& document, std::string& error);
    bool ReadSections(SceneBuild& build, const std::string& display, const BuiltDocument& doc);
    // Hands a finished build to the scene: its templates, its assets, its live objects.
    void Commit(SceneBuild& build);

    Scene& scene_;
    std::filesystem::path assetRoot_;
    std::map<std::string, GameObject*> templates_;  // "@" path → template root, owned by the scene
    std::vector<GameObject*> loadedRoots_;
};

}  // namespace engine
