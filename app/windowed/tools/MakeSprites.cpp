// cutpath_make_sprites: draws the game's sprites (the restart button, a tintable
// button and panel, the nine-slice card, badge and ribbon of the screens, the cuts
// counter's blade, the vibration and sound toggles' two pictures each, the tutorial
// hand, the cut line's bar and markers, the cut's flash, the cloud panorama of the
// sky) as PNG files into a folder, by default assets/sprites.
//
//   cutpath_make_sprites [OUT_DIR]
//
// Every picture is drawn from signed distances of simple shapes with one pixel of
// antialiasing, so the same program always draws the same pictures. The PNGs are
// kept in git; run this again only to change them.

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/core/WholeFile.h"

namespace {

constexpr float PI = 3.14159265f;

struct Rgba {
    float r, g, b, a;
};

// A picture of straight (not premultiplied) RGBA floats, drawn on with "over".
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h), Rgba{0, 0, 0, 0}) {}
    int W() const { return w_; }
    int H() const { return h_; }

    // Paints `color` wherever `distance(x, y)` (pixels, negative inside) says, with soft edges.
    void Fill(const std::function<float(float, float)>& distance, Rgba color) {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cover > 0.0f) Over(x, y, {color.r, color.g, color.b, color.a * cover});
            }
        }
    }
    void Over(int x, int y, Rgba s) {
        Rgba& d = px_[static_cast<size_t>(y * w_ + x)];
        const float a = s.a + d.a * (1.0f - s.a);
        if (a <= 0.0f) return;
        d.r = (s.r * s.a + d.r * d.a * (1.0f - s.a)) / a;
        d.g = (s.g * s.a + d.g * d.a * (1.0f - s.a)) / a;
        d.b = (s.b * s.a + d.b * d.a * (1.0f - s.a)) / a;
        d.a = a;
    }
    void Set(int x, int y, Rgba c) { px_[static_cast<size_t>(y * w_ + x)] = c; }

    bool Save(const std::string& path) const {
        std::vector<unsigned char> bytes(px_.size() * 4);
        for (size_t i = 0; i < px_.size(); ++i) {
            const Rgba& p = px_[i];
            bytes[i * 4 + 0] = static_cast<unsigned char>(std::lround(std::clamp(p.r, 0.0f, 1.0f) * 255.0f));
            bytes[i * 4 + 1] = static_cast<unsigned char>(std::lround(std::clamp(p.g, 0.0f, 1.0f) * 255.0f));
            bytes[i * 4 + 2] = static_cast<unsigned char>(std::lround(std::clamp(p.b, 0.0f, 1.0f) * 255.0f));
            bytes[i * 4 + 3] = static_cast<unsigned char>(std::lround(std::clamp(p.a, 0.0f, 1.0f) * 255.0f));
        }
        std::string png, error;
        auto append = [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
        };
        if (!stbi_write_png_to_func(append, &png, w_, h_, 4, bytes.data(), w_ * 4)) return false;
        if (engine::WriteWholeFile(path, png, error)) return true;
        std::cerr << error << '\n';
        return false;
    }

private:
    int w_, h_;
    std::vector<Rgba> px_;  // rows top first, as PNG stores them
};

// ---- signed distances (pixels; negative inside) ------------------------------------

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float RoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A thick segment from (ax, ay) to (bx, by) with round ends.
float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - r;
}

// A ring of radius r and half-thickness t, only between angles a0 and a1 (radians, y down).
float Arc(float x, float y, float cx, float cy, float r, float t, float a0, float a1) {
    float a = std::atan2(y - cy, x - cx);
    while (a < a0) a += 2 * PI;
    if (a <= a1) return std::fabs(std::hypot(x - cx, y - cy) - r) - t;
    const float ex0 = cx + r * std::cos(a0), ey0 = cy + r * std::sin(a0);
    const float ex1 = cx + r * std::cos(a1), ey1 = cy + r * std::sin(a1);
    return std::min(std::hypot(x - ex0, y - ey0), std::hypot(x - ex1, y - ey1)) - t;
}

// A triangle (any winding).
float Triangle(float x, float y, float x0, float y0, float x1, float y1, float x2, float y2) {
    const float e[3][4] = {{x0, y0, x1, y1}, {x1, y1, x2, y2}, {x2, y2, x0, y0}};
    float d = 1e9f;
    int insideSigns = 0;
    for (const auto& s : e) {
        const float dx = s[2] - s[0], dy = s[3] - s[1], px = x - s[0], py = y - s[1];
        const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        d = std::min(d, std::hypot(px - dx * t, py - dy * t));
        insideSigns += (dx * py - dy * px) > 0 ? 1 : -1;
    }
    return std::abs(insideSigns) == 3 ? -d : d;
}

// ---- pictures ------------------------------------------------------------------------

constexpr Rgba WHITE{1, 1, 1, 1};
constexpr Rgba SHADOW{0, 0, 0, 0.25f};

// A round button with a darker rim and a soft drop shadow.
void RoundButton(Canvas& c, Rgba face, Rgba rim) {
    const float s = static_cast<float>(c.W()), m = s / 2;
    c.Fill([&](float x, float y) { return Circle(x, y, m, m + s * 0.03f, s * 0.45f); }, SHADOW);
    c.Fill([&](float x, float y) { return Circle(x, y, m, m, s * 0.45f); }, rim);
    c.Fill([&](float x, float y) { return Circle(x, y, m, m - s * 0.02f, s * 0.41f); }, face);
}

void RestartArrow(Canvas& c, float cx, float cy, float r) {
    const float t = r * 0.16f;
    c.Fill([&](float x, float y) { return Arc(x, y, cx, cy, r, t, -PI * 0.35f, PI * 1.25f); }, WHITE);
    const float a = -PI * 0.35f, ex = cx + r * std::cos(a), ey = cy + r * std::sin(a);
    c.Fill(
        [&](float x, float y) {
            return Triangle(x, y, ex - r * 0.42f, ey - r * 0.1f, ex + r * 0.38f, ey - r * 0.18f, ex + r * 0.02f,
                            ey + r * 0.5f);
        },
        WHITE);
}

void RestartButton(const std::string& dir, std::vector<std::string>& failed) {
    Canvas c(256, 256);
    RoundButton(c, {0.25f, 0.55f, 0.95f, 1}, {0.12f, 0.32f, 0.70f, 1});
    RestartArrow(c, 128, 124, 58);
    if (!c.Save(dir + "/restart.png")) failed.push_back("restart.png");
}

// A wide rounded button (the completion and losing screens').
void WideButton(Canvas& c, Rgba face, Rgba rim) {
    const float w = static_cast<float>(c.W()), h = static_cast<float>(c.H());
    c.Fill([&](float x, float y) { return RoundRect(x, y, w / 2, h / 2 + h * 0.04f, w * 0.47f, h * 0.4f, h * 0.3f); },
           SHADOW);
    c.Fill([&](float x, float y) { return RoundRect(x, y, w / 2, h / 2, w * 0.47f, h * 0.4f, h * 0.3f); }, rim);
    c.Fill([&](float x, float y) { return RoundRect(x, y, w / 2, h / 2 - h * 0.03f, w * 0.44f, h * 0.33f, h * 0.26f); },
           face);
}

// A wide button in white and light grey, for an Image's colour to tint (the screens' buttons).
void TintableButton(const std::string& dir, std::vector<std::string>& failed) {
    Canvas c(512, 192);
    WideButton(c, {1, 1, 1, 1}, {0.72f, 0.72f, 0.72f, 1});
    if (!c.Save(dir + "/button.png")) failed.push_back("button.png");
}

void Phone(Canvas& c, Rgba body) {
    c.Fill([](float x, float y) { return RoundRect(x, y, 128, 128, 48, 80, 16); }, body);
    c.Fill([](float x, float y) { return RoundRect(x, y, 128, 122, 36, 62, 6); }, {0.85f, 0.92f, 1.0f, 1});
    c.Fill([](float x, float y) { return Circle(x, y, 128, 196, 6); }, {0.85f, 0.92f, 1.0f, 1});
}

// The two pictures of a settings toggle, <name>_on.png and <name>_off.png, on a white disc:
// the icon in dark with its marks for on, greyed and struck through in red for off.
void TogglePictures(const std::string& dir, const std::string& name, const std::function<void(Canvas&, Rgba)>& icon,
                    const std::function<void(Canvas&, Rgba)>& marks, std::vector<std::string>& failed) {
    const Rgba dark{0.16f, 0.18f, 0.26f, 1};
    Canvas on(256, 256);
    on.Fill([](float x, float y) { return Circle(x, y, 128, 128, 120); }, {1, 1, 1, 0.9f});
    icon(on, dark);
    marks(on, dark);
    if (!on.Save(dir + "/" + name + "_on.png")) failed.push_back(name + "_on.png");

    Canvas off(256, 256);
    off.Fill([](float x, float y) { return Circle(x, y, 128, 128, 120); }, {1, 1, 1, 0.9f});
    icon(off, {0.55f, 0.57f, 0.62f, 1});
    off.Fill([](float x, float y) { return Capsule(x, y, 58, 58, 198, 198, 12); }, {1, 1, 1, 1});
    off.Fill([](float x, float y) { return Capsule(x, y, 62, 62, 194, 194, 8); }, {0.90f, 0.20f, 0.20f, 1});
    if (!off.Save(dir + "/" + name + "_off.png")) failed.push_back(name + "_off.png");
}

// A loudspeaker, its cone opening to the right, centred a little left of the middle.
void Speaker(Canvas& c, Rgba body) {
    c.Fill([](float x, float y) { return RoundRect(x, y, 90, 128, 18, 26, 5); }, body);
    // The cone: a convex quad as the largest of its edges' signed line distances (exact inside and
    // along the edges, which is all one pixel of antialiasing needs).
    c.Fill(
        [](float x, float y) {
            const float q[4][2] = {{100, 102}, {146, 62}, {146, 194}, {100, 154}};
            float d = -1e9f;
            for (int i = 0; i < 4; ++i) {
                const float* a = q[i];
                const float* b = q[(i + 1) % 4];
                const float ex = b[0] - a[0], ey = b[1] - a[1], len = std::hypot(ex, ey);
                d = std::max(d, (ey * (x - a[0]) - ex * (y - a[1])) / len);
            }
            return d;
        },
        body);
}

// The vibration toggle: a phone between buzz arcs; the sound toggle: a speaker and its waves.
void TogglesPictures(const std::string& dir, std::vector<std::string>& failed) {
    TogglePictures(
        dir, "vibration", Phone,
        [](Canvas& c, Rgba ink) {
            for (int side : {-1, 1}) {
                for (int k = 0; k < 2; ++k) {
                    const float r = 70.0f + 22.0f * static_cast<float>(k);
                    const float a0 = side > 0 ? -0.45f : PI - 0.45f;
                    c.Fill([&](float x, float y) { return Arc(x, y, 128, 128, r, 5, a0, a0 + 0.9f); }, ink);
                }
            }
        },
        failed);
    TogglePictures(
        dir, "sound", Speaker,
        [](Canvas& c, Rgba ink) {
            for (int k = 0; k < 2; ++k) {
                const float r = 28.0f + 24.0f * static_cast<float>(k);
                c.Fill([&](float x, float y) { return Arc(x, y, 150, 128, r, 6, -0.75f, 0.75f); }, ink);
            }
        },
        failed);
}

// A pointing hand, finger up; its fingertip is the picture's top centre.
void Hand(const std::string& dir, std::vector<std::string>& failed) {
    Canvas c(256, 256);
    const Rgba outline{0.25f, 0.16f, 0.12f, 1}, skin{1.0f, 0.86f, 0.72f, 1}, shade{0.93f, 0.74f, 0.60f, 1};
    // The index finger stands up beside the thumb; the other three fingers are folded
    // into the palm and show as knuckles along its top.
    auto shape = [](float x, float y, float grow) {
        float d = Capsule(x, y, 104, 26, 104, 150, 20 + grow);                        // index finger
        d = std::min(d, RoundRect(x, y, 142, 182, 54 + grow, 48 + grow, 28 + grow));  // palm
        for (int k = 0; k < 3; ++k) {
            d = std::min(d, Circle(x, y, 140.0f + 24.0f * static_cast<float>(k), 146.0f + 4.0f * static_cast<float>(k),
                                   17 + grow));
        }
        d = std::min(d, Capsule(x, y, 84, 186, 62, 146, 16 + grow));          // thumb
        d = std::min(d, RoundRect(x, y, 146, 240, 38 + grow, 16 + grow, 8));  // wrist
        return d;
    };
    c.Fill([&](float x, float y) { return shape(x, y, 7); }, outline);
    c.Fill([&](float x, float y) { return shape(x, y, 0); }, skin);
    for (int k = 0; k < 2; ++k) {
        const float fx = 152.0f + 24.0f * static_cast<float>(k);
        c.Fill([&](float x, float y) { return Capsule(x, y, fx, 146, fx, 166, 3); }, shade);  // gaps between knuckles
    }
    c.Fill([](float x, float y) { return RoundRect(x, y, 104, 30, 10, 7, 5); }, {1.0f, 0.94f, 0.90f, 1});  // nail
    if (!c.Save(dir + "/hand.png")) failed.push_back("hand.png");
}

void CutLinePictures(const std::string& dir, std::vector<std::string>& failed) {
    Canvas bar(32, 8);  // stretched along the swipe to the line's width: a pixel of softness at the edges
    bar.Fill([](float, float y) { return std::fabs(y - 4.0f) - 3.5f; }, WHITE);
    if (!bar.Save(dir + "/line.png")) failed.push_back("line.png");

    Canvas marker(128, 128);
    marker.Fill([](float x, float y) { return Circle(x, y, 64, 64, 58); }, {1, 1, 1, 0.35f});
    marker.Fill([](float x, float y) { return Circle(x, y, 64, 64, 40); }, WHITE);
    if (!marker.Save(dir + "/marker.png")) failed.push_back("marker.png");

    Canvas circle(128, 128);
    circle.Fill([](float x, float y) { return Circle(x, y, 64, 64, 62); }, WHITE);
    if (!circle.Save(dir + "/circle.png")) failed.push_back("circle.png");

    Canvas panel(128, 128);  // rounded card for panels
    panel.Fill([](float x, float y) { return RoundRect(x, y, 64, 64, 62, 62, 28); }, WHITE);
    if (!panel.Save(dir + "/panel.png")) failed.push_back("panel.png");
}

// Nine-slice pictures, white for an Image's colour to tint; the slice borders the scene
// gives them are noted with each.
void SlicedPictures(const std::string& dir, std::vector<std::string>& failed) {
    // card.png, border 48: a rounded card with a soft shadow and a darker lip along its
    // bottom, so a tinted card reads as a thick tile.
    Canvas card(128, 128);
    card.Fill([](float x, float y) { return RoundRect(x, y, 64, 68, 58, 56, 30); }, {0, 0, 0, 0.22f});
    card.Fill([](float x, float y) { return RoundRect(x, y, 64, 64, 58, 56, 30); }, {0.78f, 0.78f, 0.8f, 1});
    card.Fill([](float x, float y) { return RoundRect(x, y, 64, 60, 58, 52, 28); }, WHITE);
    if (!card.Save(dir + "/card.png")) failed.push_back("card.png");

    // badge.png, border 31: a pill with a faint light rim (the heads-up labels' backing).
    Canvas badge(128, 64);
    badge.Fill([](float x, float y) { return RoundRect(x, y, 64, 32, 62, 30, 30); }, {1, 1, 1, 0.55f});
    badge.Fill([](float x, float y) { return RoundRect(x, y, 64, 32, 59, 27, 27); }, WHITE);
    if (!badge.Save(dir + "/badge.png")) failed.push_back("badge.png");

    // ribbon.png, border [112, 0, 112, 0]: a banner whose ends fold back behind it into
    // notched tails (the tails darker), for the screens' titles.
    Canvas ribbon(512, 160);
    const Rgba tail{0.72f, 0.72f, 0.74f, 1}, fold{0.5f, 0.5f, 0.54f, 1};
    auto tailShape = [](float x, float y, float x0, float x1, float notchX) {
        const float box = RoundRect(x, y, (x0 + x1) / 2, 96, std::fabs(x1 - x0) / 2, 40, 4);
        const float notch = -Triangle(x, y, notchX, 96, x0, 52, x0, 140);
        return std::max(box, notch);
    };
    ribbon.Fill([&](float x, float y) { return tailShape(x, y, 4, 100, 40); }, tail);
    ribbon.Fill([&](float x, float y) { return tailShape(x, y, 508, 412, 472); }, tail);
    ribbon.Fill([](float x, float y) { return Triangle(x, y, 70, 136, 100, 136, 100, 150); }, fold);
    ribbon.Fill([](float x, float y) { return Triangle(x, y, 442, 136, 412, 136, 412, 150); }, fold);
    ribbon.Fill([](float x, float y) { return RoundRect(x, y, 256, 76, 186, 60, 10); }, {0, 0, 0, 0.2f});
    ribbon.Fill([](float x, float y) { return RoundRect(x, y, 256, 70, 186, 60, 10); }, WHITE);
    ribbon.Fill([](float x, float y) { return RoundRect(x, y, 256, 124, 186, 6, 3); }, {0.85f, 0.85f, 0.87f, 1});
    if (!ribbon.Save(dir + "/ribbon.png")) failed.push_back("ribbon.png");
}

// blade.png: the cuts counter's icon, a cleaver with a wooden handle.
void Blade(const std::string& dir, std::vector<std::string>& failed) {
    Canvas c(128, 128);
    const Rgba steel{0.86f, 0.9f, 0.95f, 1}, edge{1, 1, 1, 1}, dark{0.12f, 0.14f, 0.2f, 1}, wood{0.62f, 0.38f, 0.2f, 1};
    auto blade = [](float x, float y, float grow) { return RoundRect(x, y, 52, 50, 40 + grow, 30 + grow, 8 + grow); };
    auto handle = [](float x, float y, float grow) { return Capsule(x, y, 94, 66, 118, 92, 9 + grow); };
    c.Fill([&](float x, float y) { return std::min(blade(x, y, 5), handle(x, y, 5)); }, dark);
    c.Fill([&](float x, float y) { return handle(x, y, 0); }, wood);
    c.Fill([&](float x, float y) { return blade(x, y, 0); }, steel);
    c.Fill([](float x, float y) { return RoundRect(x, y, 52, 76, 38, 4, 3); }, edge);  // the sharpened edge
    c.Fill([](float x, float y) { return Circle(x, y, 76, 34, 6); }, dark);            // the hanging hole
    if (!c.Save(dir + "/blade.png")) failed.push_back("blade.png");
}

// flash.png: a soft white streak, brightest along its middle line and fading to its ends
// (stretched along a cut for its flash).
void Flash(const std::string& dir, std::vector<std::string>& failed) {
    Canvas c(128, 32);
    for (int y = 0; y < c.H(); ++y) {
        for (int x = 0; x < c.W(); ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(c.W()) * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(c.H()) * 2 - 1;
            const float across = std::exp(-v * v * 9.0f), along = std::clamp((1.0f - std::fabs(u)) * 4.0f, 0.0f, 1.0f);
            c.Set(x, y, {1, 1, 1, std::clamp(across * along, 0.0f, 1.0f)});
        }
    }
    if (!c.Save(dir + "/flash.png")) failed.push_back("flash.png");
}

// ---- clouds ----------------------------------------------------------------------------

float Hash(int x, int y, int z) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(z) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

float ValueNoise(float x, float y, float z) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y)),
              iz = static_cast<int>(std::floor(z));
    const float fx = x - std::floor(x), fy = y - std::floor(y), fz = z - std::floor(z);
    auto s = [](float t) { return t * t * (3 - 2 * t); };
    const float u = s(fx), v = s(fy), w = s(fz);
    float r = 0;
    for (int k = 0; k < 8; ++k) {
        const int dx = k & 1, dy = (k >> 1) & 1, dz = (k >> 2) & 1;
        r += Hash(ix + dx, iy + dy, iz + dz) * (dx ? u : 1 - u) * (dy ? v : 1 - v) * (dz ? w : 1 - w);
    }
    return r;
}

// An equirectangular panorama (u: azimuth, v: elevation) of soft clouds, seamless in u:
// the noise is read on a cylinder, so the picture's left and right edges meet.
void Clouds(const std::string& dir, std::vector<std::string>& failed) {
    Canvas c(1024, 512);
    for (int y = 0; y < c.H(); ++y) {
        const float elevation =
            (0.5f - (static_cast<float>(y) + 0.5f) / static_cast<float>(c.H())) * PI;  // top row: zenith
        const float band =
            std::clamp(1.0f - std::fabs(elevation - 0.32f) / 0.42f, 0.0f, 1.0f);  // clouds above the horizon
        for (int x = 0; x < c.W(); ++x) {
            const float azimuth = (static_cast<float>(x) + 0.5f) / static_cast<float>(c.W()) * 2 * PI;
            const float cx = std::cos(azimuth) * 3.0f, cz = std::sin(azimuth) * 3.0f, cy = elevation * 6.0f;
            float n = 0, amp = 0.5f, freq = 1.0f;
            for (int o = 0; o < 5; ++o) {
                n += amp * ValueNoise(cx * freq + 17.0f * static_cast<float>(o), cy * freq, cz * freq);
                amp *= 0.5f;
                freq *= 2.0f;
            }
            const float density = std::clamp((n - 0.5f) * 3.2f, 0.0f, 1.0f) * band;
            const float shade = 0.86f + 0.14f * std::clamp((n - 0.45f) * 2.0f, 0.0f, 1.0f);
            c.Set(x, y, {shade, shade, std::min(1.0f, shade + 0.03f), density * 0.9f});
        }
    }
    if (!c.Save(dir + "/sky_clouds.png")) failed.push_back("sky_clouds.png");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : CUTPATH_SPRITES_DIR;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "cutpath_make_sprites: cannot make " << dir << ": " << ec.message() << '\n';
        return 1;
    }
    std::vector<std::string> failed;
    RestartButton(dir, failed);
    TintableButton(dir, failed);
    TogglesPictures(dir, failed);
    Hand(dir, failed);
    CutLinePictures(dir, failed);
    SlicedPictures(dir, failed);
    Blade(dir, failed);
    Flash(dir, failed);
    Clouds(dir, failed);
    for (const std::string& f : failed) std::cerr << "cutpath_make_sprites: cannot write " << dir << "/" << f << '\n';
    if (failed.empty()) std::cout << "sprites written to " << dir << '\n';
    return failed.empty() ? 0 : 1;
}
