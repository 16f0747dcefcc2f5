/*
 * Checks the choice between the accelerated and the software renderer against a table of machine
 * descriptions, built by hand rather than read from the machine. Each row hands its probe to
 * ChooseRenderer and compares the decision with the expected one. In these rows framebuffer
 * acceleration is expected exactly when the kind is accelerated.
 */
#include "engine/render/RendererChoice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::ChooseRenderer;
using Engine::RendererKind;
using Engine::RendererProbe;

struct ChoiceCase {
    std::string name;
    RendererProbe probe;
    RendererKind kind;
    bool framebufferAcceleration;
};

// Sets only the driver name and the GPU flag; the other fields keep their defaults until a test
// changes them.
RendererProbe Desktop(const std::string& driver, bool gpu) {
    RendererProbe probe;
    probe.videoDriver = driver;
    probe.gpuDevice = gpu;
    return probe;
}

TEST(RendererChoiceTest, SoftwareRasterizedOpenGlGetsTheSoftwareRendererWithoutFramebufferAcceleration) {
    // These probes set flags against what driver and GPU alone would give: headless on x11 with a
    // GPU must still end in software, and environmentChooses without a GPU in accelerated.
    RendererProbe headless = Desktop("x11", true);
    headless.headless = true;
    RendererProbe chosen = Desktop("x11", false);
    chosen.environmentChooses = true;
    RendererProbe forcedSoftware = Desktop("wayland", true);
    forcedSoftware.softwareGlAsked = true;
    RendererProbe headlessAndEnvironment = Desktop("offscreen", false);
    headlessAndEnvironment.headless = true;
    headlessAndEnvironment.environmentChooses = true;

    const ChoiceCase cases[] = {
        {"an X display with a GPU", Desktop("x11", true), RendererKind::Accelerated, true},
        {"a Wayland display with a GPU", Desktop("wayland", true), RendererKind::Accelerated, true},
        {"an X display without a GPU (a virtual frame buffer)", Desktop("x11", false), RendererKind::Software, false},
        {"a Wayland display without a GPU", Desktop("wayland", false), RendererKind::Software, false},
        {"the offscreen driver, even beside a GPU", Desktop("offscreen", true), RendererKind::Software, false},
        {"the dummy driver", Desktop("dummy", true), RendererKind::Software, false},
        {"software OpenGL asked for beside a GPU", forcedSoftware, RendererKind::Software, false},
        {"off screen, whatever the machine has", headless, RendererKind::Software, false},
        {"off screen wins over the environment", headlessAndEnvironment, RendererKind::Software, false},
        // The person starting the game set SDL's own variables: SDL follows them.
        {"the environment chooses, even without a GPU", chosen, RendererKind::Accelerated, true},
    };
    for (const ChoiceCase& c : cases) {
        const auto decision = ChooseRenderer(c.probe);
        EXPECT_EQ(decision.kind, c.kind) << c.name;
        EXPECT_EQ(decision.framebufferAcceleration, c.framebufferAcceleration) << c.name;
        // Only the presence of a reason is checked, so its wording can change without breaking
        // this test.
        EXPECT_FALSE(decision.reason.empty()) << c.name;
    }
}

}  // namespace
