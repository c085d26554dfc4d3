#pragma once
// Screen: size of the game's drawing surface in pixels (origin bottom-left).
// Set by the runner (the --screen option) or the window; read by the camera and the UI canvas.

namespace engine {

class Screen {
public:
    static int Width() { return width_; }
    static int Height() { return height_; }
    static void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

private:
    static inline int width_ = 1080;  // portrait phone by default
    static inline int height_ = 1920;
};

}  // namespace engine
