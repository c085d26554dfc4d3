#pragma once
// CanvasDrawer: draws the scene's UI canvases through a UiPainter.
//
// Root canvases in CanvasSystem::DrawOrder(); within one, depth first over the
// tree, a parent before its children, siblings in order (UiRaycaster.h's order,
// so what is drawn on top is what catches the pointer). Inactive objects and
// disabled nested canvases are skipped with their subtrees. On each object with a
// RectTransform: its Image (the sprite, or plain colour without one, tinted by
// the colour) and then its Text (centred in the rectangle), both with their
// alpha times the EffectiveAlpha of the canvas groups above them. The element's
// whole transform chain applies, so rotated bars and scaled (popping-in)
// screens are drawn as they are laid out. A subtree whose opacity is 0 is skipped.

namespace engine {
class Scene;
}

namespace engine::gl {

class FontAtlas;
class TextureCache;

class UiPainter;

// Draws every canvas of `scene`; the painter must be between Begin() and End().
void DrawCanvases(Scene& scene, UiPainter& painter);

// Loads one picture or bakes one text size that an element of the scene's canvases will
// need, shown or not yet (a screen still hidden, a label about to change size), so that
// nothing is loaded in the frame that first shows it. False when nothing was left to do.
bool PrepareOneForCanvases(Scene& scene, TextureCache& textures, FontAtlas& font);

}  // namespace engine::gl
