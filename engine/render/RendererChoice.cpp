/*
 * Splits the choice of renderer into a probe, which reads the environment, SDL and the device
 * nodes, and a decision that depends on the probe's result alone. SDL's video must be running
 * before ProbeRenderer is called: until then there is no current driver, videoDriver stays empty
 * and the rule for drivers without a GPU cannot match.
 */
#include "engine/render/RendererChoice.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace Engine {
namespace {

bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool Truthy(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return false;
    const std::string_view v(value);
    return v == "1" || v == "true" || v == "yes";
}

bool SoftwareRasterizer(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return false;
    const std::string_view v(value);
    return v == "llvmpipe" || v == "softpipe" || v == "swr" || v == "lavapipe";
}

bool OpenableGpuDevice() {
    std::error_code error;
    // With the error code, a missing /dev/dri gives an empty loop instead of an exception, and the
    // check below still runs.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        // rfind from position 0 can match only at the start, so this is a prefix test:
        // "renderD128" passes, "card0" does not.
        if (name.rfind("renderD", 0) == 0 && ::access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
    }
    return ::access("/dev/nvidiactl", R_OK | W_OK) == 0;
}

}  // namespace

// The first matching rule wins, so the order matters: headless outranks the environment, and the
// environment outranks the missing GPU.
RendererDecision ChooseRenderer(const RendererProbe& probe) {
    if (probe.headless) return {RendererKind::Software, false, "off screen"};
    if (probe.environmentChooses) return {RendererKind::Accelerated, true, "the environment chooses SDL's renderer"};
    if (probe.videoDriver == "offscreen" || probe.videoDriver == "dummy")
        return {RendererKind::Software, false, "the video driver \"" + probe.videoDriver + "\" has no GPU"};
    if (probe.softwareGlAsked) return {RendererKind::Software, false, "OpenGL is asked to rasterize in software"};
    if (!probe.gpuDevice)
        return {RendererKind::Software, false, "no GPU device: OpenGL would be a software rasterizer"};
    return {RendererKind::Accelerated, true, "a GPU device is there"};
}

RendererProbe ProbeRenderer(bool headless) {
    RendererProbe probe;
    probe.headless = headless;
    probe.environmentChooses = EnvironmentSet("SDL_RENDER_DRIVER") || EnvironmentSet("SDL_FRAMEBUFFER_ACCELERATION");
    if (const char* driver = SDL_GetCurrentVideoDriver()) probe.videoDriver = driver;
    probe.softwareGlAsked = Truthy("LIBGL_ALWAYS_SOFTWARE") || SoftwareRasterizer("GALLIUM_DRIVER");
    probe.gpuDevice = OpenableGpuDevice();
    return probe;
}

}  // namespace Engine
