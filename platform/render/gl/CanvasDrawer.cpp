/*
 * Draws the scene's canvases through a UiPainter and, separately, readies the textures and font
 * sizes they use. DrawCanvases walks each canvas's object tree, passing the world matrix and the
 * accumulated opacity down so that each object adds only its own share. PrepareOneForCanvases
 * walks the same trees but stops at the first resource it had to prepare, so the work can be
 * spread over several calls.
 */
#include "platform/render/gl/CanvasDrawer.h"

#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/GlMath.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/render/gl/UiPainter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine::gl {

namespace {

// An 8-bit channel would move by less than half a step: 255 / 512 is about 0.498.
constexpr float INVISIBLE = 1.0f / 512.0f;  // opacity below which nothing shows

// The product of the alphas of the enabled groups on this object alone.
float OwnGroupAlpha(const GameObject& go) {
    float alpha = 1.0f;
    for (const auto& c : go.Components()) {
        const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
        // A disabled group counts as fully opaque; two enabled groups of 0.5 on one object give
        // 0.25.
        if (group && group->IsEnabled()) alpha *= group->Alpha();
    }
    return alpha;
}

Color Faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

void DrawElement(const GameObject& go, const Matrix4x4& world, float alpha, UiPainter& painter) {
    const RectTransform* rect = go.GetComponent<RectTransform>();
    // Only this object is skipped: Walk still visits its children.
    if (!rect) return;
    if (const Image* image = go.GetComponent<Image>(); image && image->IsEnabled()) {
        const std::string& path = image->GetSprite().path;
        const uint32_t texture = painter.Textures().Get(path);
        const SliceBorder& s = image->Slice();
        // Slicing needs the size of a real texture, so an image without a path falls back to the
        // plain quad.
        if (s.IsSet() && !path.empty()) {
            const float border[4] = {s.left, s.bottom, s.right, s.top};
            painter.SlicedQuad(world, rect->LocalRect(), Faded(image->GetColor(), alpha), texture,
                               painter.Textures().SizeOf(path), border, image->SliceScale());
        } else {
            painter.Quad(rect->WorldCorners(), Faded(image->GetColor(), alpha), texture);
        }
    }
    // Drawn after the image, so text lies on top when one object has both.
    if (const Text* text = go.GetComponent<Text>(); text && text->IsEnabled() && !text->GetText().empty()) {
        painter.Text(text->GetText(), world, rect->LocalRect(), text->FontSize(), Faded(text->GetColor(), alpha));
    }
}

// Draws an object before its children and siblings in child order, so later ones cover earlier
// ones. An inactive object ends the walk for its whole subtree.
void Walk(const GameObject& go, const Matrix4x4& parentWorld, float parentAlpha, bool isRoot, UiPainter& painter) {
    if (!go.ActiveSelf()) return;
    if (!isRoot) {
        // A disabled nested canvas hides everything below it, not just itself. The root is exempt
        // because DrawOrder supplied it.
        if (const Canvas* nested = go.GetComponent<Canvas>(); nested && !nested->IsEnabled()) return;
    }
    const float alpha = parentAlpha * OwnGroupAlpha(go);
    if (alpha < INVISIBLE) return;  // groups multiply: nothing below can show either
    const Matrix4x4 world = parentWorld * LocalMatrix(*go.GetTransform());
    DrawElement(go, world, alpha, painter);
    for (const Transform* child : go.GetTransform()->Children()) {
        Walk(*child->GetGameObject(), world, alpha, false, painter);
    }
}

// Prepares the first missing resource below `go`; true when it prepared one.
bool PrepareBelow(const GameObject& go, float scale, TextureCache& textures, FontAtlas& font) {
    if (!go.ActiveSelf()) return false;
    // Neither the enabled flag nor group opacity is checked here, so an element that is still
    // faded out has its texture ready before it shows.
    if (const Image* image = go.GetComponent<Image>(); image && image->GetSprite().IsSet()) {
        const std::string& path = image->GetSprite().path;
        if (!textures.Has(path)) {
            // Called for its effect on the cache; the returned texture is not needed yet.
            textures.Get(path);
            return true;
        }
    }
    // Font size 20 on a canvas scaled by 1.5 is prepared at 30. A true result means work was done,
    // which ends this call.
    if (const Text* text = go.GetComponent<Text>(); text && font.Prepare(text->FontSize() * scale)) return true;
    for (const Transform* child : go.GetTransform()->Children()) {
        if (PrepareBelow(*child->GetGameObject(), scale, textures, font)) return true;
    }
    return false;
}

}  // namespace

// A caller can repeat this until it returns false, which means nothing was left to prepare or the
// scene has no canvas system.
bool PrepareOneForCanvases(Scene& scene, TextureCache& textures, FontAtlas& font) {
    CanvasSystem* canvases = scene.FindExtension<CanvasSystem>();
    if (!canvases) return false;
    for (Canvas* canvas : canvases->DrawOrder()) {
        // The size text is drawn at: the canvas's scale, the elements' own scales left out
        // (a screen waiting to pop in is scaled to nothing).
        if (PrepareBelow(*canvas->GetGameObject(), canvas->ScaleFactor(), textures, font)) return true;
    }
    return false;
}

void DrawCanvases(Scene& scene, UiPainter& painter) {
    CanvasSystem* canvases = scene.FindExtension<CanvasSystem>();
    if (!canvases) return;
    for (Canvas* canvas : canvases->DrawOrder()) {
        const GameObject* root = canvas->GetGameObject();
        const Transform* parent = root->GetTransform()->Parent();
        // The walk starts at the canvas itself, so the placement and opacity of the objects above
        // it have to be collected here.
        const Matrix4x4 above = parent ? WorldMatrix(*parent) : Matrix4x4::Identity();
        const float alphaAbove = parent ? EffectiveAlpha(parent->GetGameObject()) : 1.0f;
        Walk(*root, above, alphaAbove, true, painter);
    }
}

}  // namespace engine::gl
