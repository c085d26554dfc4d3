/*
 * Walks object trees and emits them through a FieldWriter in the scene-file layout. WriteObjects
 * opens the document, and WriteObject recurses over the children and calls WriteComponent for the
 * added components. WriteSceneText runs that walk with a JSON writer whose callback,
 * ReferenceText, turns object ids into text the loader can look up again.
 */
#include "platform/scene/SceneWriter.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/JsonDocument.h"
#include "platform/scene/SceneFile.h"

namespace engine {

namespace {
// Writes each listed field of a component as a member named after it.
struct FieldWriting final : FieldVisitor {
    FieldWriter& out;
    explicit FieldWriting(FieldWriter& w) : out(w) {}
    // The field's type is hidden behind info.ops, so the key is written here and the value by the
    // type's own function.
    void Visit(const FieldInfo& info) override {
        out.Key(info.name);
        info.ops->write(info.field, out);
    }
};

void WriteComponent(Component& c, FieldWriter& out) {
    out.BeginObject();
    out.Key("type");
    out.String(c.TypeName());
    out.Key("enabled");
    out.Boolean(c.IsEnabled());
    out.Key("fields");
    out.BeginObject();
    FieldWriting fields(out);
    c.Fields(fields);
    out.EndObject();
    out.EndObject();
}

void WriteObject(const GameObject& go, FieldWriter& out) {
    const Transform* t = go.GetTransform();
    out.BeginObject();
    out.Key("name");
    out.String(go.Name());
    out.Key("layer");
    out.Integer(go.Layer());
    out.Key("active");
    out.Boolean(go.ActiveSelf());
    out.Key("position");
    FieldTraits<Vector3>::Write(t->LocalPosition(), out);
    out.Key("rotation");
    FieldTraits<Quaternion>::Write(t->LocalRotation(), out);
    out.Key("scale");
    FieldTraits<Vector3>::Write(t->LocalScale(), out);
    out.Key("components");
    out.BeginArray();
    for (const auto& c : go.AddedComponents()) WriteComponent(*c, out);
    out.EndArray();
    out.Key("children");
    out.BeginArray();
    // Child order is kept, since a path reference means the first sibling of that name.
    for (const Transform* child : t->Children()) WriteObject(*child->GetGameObject(), out);
    out.EndArray();
    out.EndObject();
}

// "#Root/Child" for an object of the written trees, "@dir/file.json" for a template root, else "".
std::string ReferenceText(ObjectId id, std::span<GameObject* const> roots, const SceneLoader* loader) {
    Object* target = Object::Resolve(id);
    const GameObject* go = dynamic_cast<GameObject*>(target);
    if (const auto* c = dynamic_cast<Component*>(target)) go = c->GetGameObject();
    // An id that resolves to nothing ends here too, as dynamic_cast passes null through.
    if (!go) return {};
    if (loader) {
        for (const auto& [key, root] : loader->Templates())
            if (root == go) return key;
    }
    std::string path = go->Name();
    for (const Transform* t = go->GetTransform()->Parent(); t; t = t->Parent())
        path = t->GetGameObject()->Name() + "/" + path;
    // The path is used if looking it up leads back to the same object. With two Door objects under
    // Level, the second also spells Level/Door, which finds the first, so the result is empty; an
    // object outside roots ends the same way.
    return FindByPath(roots, path) == go ? "#" + path : std::string();  // a same-named sibling comes first
}
}  // namespace

void WriteObjects(std::span<GameObject* const> roots, FieldWriter& out) {
    out.BeginObject();
    out.Key("objects");
    out.BeginArray();
    for (const GameObject* root : roots) WriteObject(*root, out);
    out.EndArray();
    out.EndObject();
}

std::string WriteSceneText(std::span<GameObject* const> roots, const SceneLoader* loader) {
    JsonFieldWriter out([roots, loader](ObjectId id) { return ReferenceText(id, roots, loader); });
    WriteObjects(roots, out);
    // replace swaps invalid UTF-8 for U+FFFD where the default handler would throw, and false
    // leaves non-ASCII characters unescaped.
    return out.Take().dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

}  // namespace engine
