#pragma once
// DocumentReader: turns one parsed scene document into staged objects (private to
// platform/scene): objects with their name, layer, activity and pose, components
// and their fields, includes with their overrides, children. References met in
// fields are queued, not resolved: see ResolveReferences.

#include <string>
#include <vector>

#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneBuild.h"

namespace engine {

class Component;

class DocumentReader final : public FieldReadContext {
public:
    // Builds into `build` as `document` says; both outlive the reader.
    DocumentReader(SceneBuild& build, const DocumentSpec& document) : build_(build), spec_(document) {}

    // Reads the whole document from its top value (a reader reporting into this one).
    bool Read(const FieldReader& top);
    // The document's root objects, in file order.
    const std::vector<GameObject*>& Roots() const { return roots_; }
    // The references its fields hold, in reading order.
    const std::vector<DeferredReference>& Deferred() const { return deferred_; }

    // ---- FieldReadContext ----
    void Fail(const FieldReader& at, const std::string& reason) override;
    void DeferReference(const FieldReader& at, const std::string& text, ReferenceBinder bind) override;
    void DeferCheck(const FieldReader& at, std::function<std::string()> check) override;

private:
    bool CheckSections(const FieldReader& top);
    bool ReadObject(const FieldReader& node, Transform* parent, GameObject*& out);
    bool ReadInclude(const FieldReader& include, Transform* parent, GameObject*& out);
    bool ReadHeader(const FieldReader& node, GameObject* go);
    bool ReadComponent(const FieldReader& node, GameObject* go);
    bool ReadFields(const FieldReader& fields, Component* c);
    bool ApplyOverrides(const FieldReader& set, GameObject* root);
    FaultPlace PlaceOf(const FieldReader& at) const { return {spec_.display, at.Path()}; }

    SceneBuild& build_;
    const DocumentSpec& spec_;
    std::vector<GameObject*> roots_;
    std::vector<DeferredReference> deferred_;
};

}  // namespace engine
