#pragma once
// TransitionPass: the drawing side of a ScreenTransition. While the transition is
// armed it copies every finished frame into a texture of the frame's size (made when
// first needed, freed once a transition has played out or the arming ends without
// one); while it runs it draws that picture over the new frame, cut away by a
// widening round opening with a soft edge. Needs the GL context current from Init()
// on, destruction included.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/gl/GlProgram.h"

namespace engine {
class ScreenTransition;
}

namespace engine::gl {

class TransitionPass {
public:
    TransitionPass() = default;
    ~TransitionPass();
    TransitionPass(const TransitionPass&) = delete;
    TransitionPass& operator=(const TransitionPass&) = delete;

    bool Init(std::string& error);
    // Copies a few pixels of the window and draws one pixel of the program, so that a driver
    // that compiles on first use (a GPU's blit, the program on any) does so now, not in a long
    // frame when a screen first arms the transition or a level first opens out of the old picture. The
    // stand-in copy has sides that are powers of two where the `width` x `height` window's are,
    // and not where not (the driver compiles anew for each such kind of picture).
    // The pixel drawn is cleared by the next frame.
    void WarmUp(int width, int height);
    // Over the frame of `width` x `height` just drawn into the default framebuffer: the
    // kept picture when `transition` runs, then a copy of the frame when it is armed.
    // `transition` may be null (no transition in the scene).
    void Finish(const ScreenTransition* transition, int width, int height);
    // Whether a picture is kept now (for tests).
    bool HoldsPicture() const { return held_; }

private:
    // The texture (and its framebuffer) for a frame of `width` x `height`, made anew when the size changes.
    void MakeRoom(int width, int height);
    void Keep(int width, int height);
    // Keep's copy on a software GL: the window's rows read into memory and uploaded, band by band.
    void CopyThroughMemory(int width, int height);
    void DrawKept(float progress, float aspect);
    void Release();

    GlProgram program_;
    uint32_t vao_ = 0;
    uint32_t fbo_ = 0, texture_ = 0;
    int textureWidth_ = 0, textureHeight_ = 0;
    bool held_ = false;                // the texture holds a frame
    bool copyThroughMemory_ = false;   // Keep reads the window back rather than blitting it
    std::vector<unsigned char> band_;  // rows of the window on their way into the texture
    int uProgress_ = -1, uAspect_ = -1;
};

}  // namespace engine::gl
