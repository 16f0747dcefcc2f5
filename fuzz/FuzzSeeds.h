#pragma once
#include <string>
#include <vector>

// Starting inputs for the standalone driver, which has no corpus folder of its own. A target
// may leave it out; the driver then starts from an empty input.
std::vector<std::string> FuzzSeeds() __attribute__((weak));
