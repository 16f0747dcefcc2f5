#pragma once
#include <string>

struct SDL_Window;

namespace Engine {

// What decides between SDL's accelerated renderer and its software one, as probed on this machine.
struct RendererProbe {
    bool headless = false;
    // SDL_RENDER_DRIVER or SDL_FRAMEBUFFER_ACCELERATION is set: the person starting the game chose.
    bool environmentChooses = false;
    std::string videoDriver;  // SDL's current video driver, e.g. "x11", "wayland", "offscreen"
    // LIBGL_ALWAYS_SOFTWARE, or GALLIUM_DRIVER naming a software rasterizer.
    bool softwareGlAsked = false;
    // A GPU device node this process may open (/dev/dri/renderD*, /dev/nvidiactl).
    bool gpuDevice = false;
};

enum class RendererKind { Accelerated, Software };

struct RendererDecision {
    RendererKind kind = RendererKind::Accelerated;
    // Whether SDL may back the software renderer's window surface with OpenGL; meaningful for
    // the software renderer only.
    bool framebufferAcceleration = false;
    std::string reason;  // for the log

    bool operator==(const RendererDecision& other) const {
        return kind == other.kind && framebufferAcceleration == other.framebufferAcceleration;
    }
};

// The choice from what was probed. Without a GPU, OpenGL is a software rasterizer: SDL's
// accelerated renderer would load a whole shader compiler to draw what its software renderer
// draws faster and in a tenth of the memory, so the software renderer is taken and its window
// surface is not backed by OpenGL either.
RendererDecision ChooseRenderer(const RendererProbe& probe);

// Probes this process and machine (the environment, SDL's video driver, the device nodes).
RendererProbe ProbeRenderer(bool headless);

}  // namespace Engine
