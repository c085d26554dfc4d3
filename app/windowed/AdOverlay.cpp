/*
 * Draws the screen of a local ad over the finished game picture, reading everything from the
 * scene's ad service on each call. It keeps no state, so the overlay disappears on the first frame
 * after the service stops showing.
 */
#include "app/windowed/AdOverlay.h"

#include "framework/ads/LocalAdService.h"
#include "platform/render/gl/UiPainter.h"
#include "platform/scene/Scene.h"

namespace cutpath {

namespace {
constexpr engine::Color VEIL{0.04f, 0.04f, 0.07f, 0.9f};
constexpr engine::Color CARD{0.96f, 0.96f, 0.98f, 1.0f};
constexpr engine::Color TITLE{0.12f, 0.12f, 0.18f, 1.0f};
constexpr engine::Color NOTE{0.35f, 0.35f, 0.42f, 1.0f};
}  // namespace

void DrawAdOverlay(engine::Scene& scene, engine::gl::UiPainter& painter) {
    const auto* ads = scene.FindObjectOfType<Tallowmere::Scripts::Ads::LocalAdService>();
    if (!ads || !ads->IsShowing()) return;
    const float w = static_cast<float>(painter.ScreenWidth()), h = static_cast<float>(painter.ScreenHeight());
    painter.FillRect({0.0f, 0.0f}, {w, h}, VEIL);
    const engine::Vector2 centre{w * 0.5f, h * 0.5f};
    const float cardW = w * 0.8f, cardH = h * 0.24f;
    // Card and text sizes are fractions of the screen: at 1000 pixels high the card is 240 high,
    // the title sits 48 from the centre and its text is 42 pixels. Width does not affect the text,
    // so a very narrow screen can let it run past the card.
    painter.FillRect({centre.x - cardW * 0.5f, centre.y - cardH * 0.5f},
                     {centre.x + cardW * 0.5f, centre.y + cardH * 0.5f}, CARD);
    const float unit = h * 0.03f;  // text size in pixels per em, from the screen's height
    painter.TextAt("ADVERTISEMENT", {centre.x, centre.y + cardH * 0.2f}, unit * 1.4f, TITLE);
    painter.TextAt(ads->IsShowingRewarded() ? "Rewarded video" : "Interstitial", {centre.x, centre.y - cardH * 0.05f},
                   unit, NOTE);
    painter.TextAt("This local ad closes by itself", {centre.x, centre.y - cardH * 0.28f}, unit * 0.75f, NOTE);
}

}  // namespace cutpath
