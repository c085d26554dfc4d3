#pragma once
// SceneBuild: the staging area of one load of the scene loader (private to
// platform/scene). Every object a load makes is owned here until the whole load
// has succeeded; SceneLoader then hands it to the scene at once, or drops it.
//
// A document is built in two steps: DocumentReader turns its JSON into objects
// and queues the references its fields hold; ResolveReferences binds them once
// the document is complete. Includes and templates build further documents
// through the same build.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/FieldReader.h"

namespace engine {

class Component;
class GameObject;
class JsonDocument;
class SceneLoader;
class Transform;

// What one document of a load is built from.
struct DocumentSpec {
    std::string display;                // stands for the file in messages ("prefabs/door.json")
    const std::string* text = nullptr;  // the content when already in memory (borrowed); else read from `file`
    std::filesystem::path file;         // where to read it from when `text` is null
    bool asAsset = false;               // build template assets (never awake), else live objects
    Transform* parent = nullptr;        // where the document's roots go; nullptr: at the top of the scene
    bool singleRoot = true;             // templates and included files hold exactly one root object
    bool sections = false;              // the main scene file: top-level sections beside "objects" are allowed
};

// A document built and its references bound.
struct BuiltDocument {
    std::vector<GameObject*> roots;      // in file order; owned by the build
    const JsonDocument* json = nullptr;  // the parsed file, for its sections; owned by the build
};

// Where a fault is reported: the file as displayed and the JSON path in it.
struct FaultPlace {
    std::string file;
    std::string path;  // JSON pointer; empty stands for "/"
};

// A reference a field queued while its document was read.
struct DeferredReference {
    std::string text;      // "#Root/Child" or "@dir/file.json"
    ReferenceBinder bind;  // sets the field
    std::string where;     // JSON path of the value that holds the text
};

class SceneBuild {
public:
    explicit SceneBuild(const SceneLoader& loader);
    ~SceneBuild();
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    // Reads, builds and resolves one document with everything it includes and refers to.
    // A file that cannot be read is a fault of the file itself, or, when `referredAt` is
    // given, of the place that names it.
    bool Build(const DocumentSpec& document, BuiltDocument& out, const FaultPlace* referredAt = nullptr);
    // Builds the file "@dir/file.json" for an include or a template: `document` gives how,
    // its display and file are filled in here. A path outside the asset folder or a
    // file already being built (a cycle) is a fault at `place`.
    bool BuildReferenced(const std::string& key, const FaultPlace& place, DocumentSpec document, BuiltDocument& out);
    // The root of the template "@dir/file.json": from the loader's cache, from this build,
    // or built now as an asset. Faults in naming it are reported at `place`.
    bool Template(const std::string& key, const FaultPlace& place, GameObject*& out);

    // A new staged object named `name` under `parent` (or at the top); nullptr after a fault
    // at `place` when the load would pass its limits on objects or nesting.
    GameObject* NewObject(const std::string& name, Transform* parent, bool asAsset, const FaultPlace& place);
    // Counts a component about to be made; false after a fault at `place` past the limit.
    bool CountComponent(const FaultPlace& place);

    // Where the field values of a built component came from, for faults found at the end:
    // its "fields" object (or where that would be), and each value a file wrote into it.
    void NoteFields(const Component* c, const FaultPlace& fields);
    void NoteFieldWritten(const Component* c, const std::string& name, const FaultPlace& value);
    // Queues a check for the end of the load (see FieldReadContext::DeferCheck).
    void DeferCheck(const FaultPlace& place, std::function<std::string()> check);
    // The checks of a whole load, once it is built and its sections read: every built
    // component keeps the rules of its fields, then the deferred checks pass.
    bool CheckLoad();

    // Records a fault as "FILE: /json/path: reason"; the first one is kept. Returns false.
    bool Fail(const FaultPlace& place, const std::string& reason);
    // The fault of a failed build.
    const std::string& Error() const { return error_; }

    // What a successful build hands to the scene.
    std::vector<std::unique_ptr<GameObject>> TakeLive() { return std::move(live_); }
    std::vector<std::unique_ptr<GameObject>> TakeAssets() { return std::move(assets_); }
    const std::map<std::string, GameObject*>& NewTemplates() const { return newTemplates_; }

private:
    // Where the fields of one component came from.
    struct FieldsOrigin {
        FaultPlace fields;
        std::vector<std::pair<std::string, FaultPlace>> written;  // in writing order; the last write counts
    };
    bool CheckRules(const Component& c);
    // `text` parsed and kept for the build; nullptr after a fault in `display`.
    const JsonDocument* Parsed(std::string_view text, const std::string& display);
    // The parsed text of the file `document` names, read and parsed once per build (an included
    // file is built as often as it is included); nullptr after a fault.
    const JsonDocument* ParsedFile(const DocumentSpec& document, const FaultPlace* referredAt);

    const SceneLoader& loader_;
    size_t components_ = 0;
    std::unordered_map<const Component*, FieldsOrigin> origins_;
    std::vector<std::pair<FaultPlace, std::function<std::string()>>> checks_;
    std::vector<std::unique_ptr<GameObject>> live_;      // objects of the loaded file and its includes
    std::vector<std::unique_ptr<GameObject>> assets_;    // templates (and what they include)
    std::map<std::string, GameObject*> newTemplates_;    // "@" key → root, first built by this build
    std::vector<std::unique_ptr<JsonDocument>> parsed_;  // every parsed file, alive while readers use them
    std::map<std::string, const JsonDocument*> files_;   // file path → its parse, in parsed_
    std::vector<std::string> building_;                  // "@" keys being built, for cycle detection
    std::string error_;
};

}  // namespace engine
