#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/testsupport/Frames.h"

namespace AnimTest {

// A fresh frame loop on the manual clock for every test.
struct RuntimeFixture : ::testing::Test {
    std::unique_ptr<Engine::Runtime> runtime = std::make_unique<Engine::Runtime>();

    // `frames` frames of `dt` seconds each.
    void Step(double dt, int frames = 1) { Engine::Testing::StepFrames(*runtime, frames, dt); }
};

}  // namespace AnimTest
