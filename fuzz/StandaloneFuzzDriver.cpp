// main() for the fuzz targets when libFuzzer is not available: replays the files named on the
// command line, or mutates the target's seeds at random for FUZZ_SECONDS seconds (default 10)
// and prints how many inputs ran.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "FuzzSeeds.h"

// Supplied by the fuzz target, under the name and signature libFuzzer itself calls.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void RunOne(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

// pool must not be empty, since case 4 takes a remainder by its size. input is a copy, so the pool
// entry stays as it was.
std::string Mutate(std::string input, std::mt19937& random, const std::vector<std::string>& pool) {
    const int steps = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < steps; ++i) {
        // at may equal the size, which lets an insert append; cases 0 and 2 rule that value out
        // because they need a byte there.
        const size_t at = input.empty() ? 0 : random() % (input.size() + 1);
        switch (random() % 6) {
            case 0:
                if (!input.empty() && at < input.size())
                    input[at] = static_cast<char>(input[at] ^ (1 << (random() % 8)));
                break;
            case 1:
                input.insert(at, 1, static_cast<char>(random()));
                break;
            case 2:
                if (at < input.size()) input.erase(at, 1 + random() % 8);
                break;
            case 3:
                input.resize(at);
                break;
            case 4: {
                const std::string& other = pool[random() % pool.size()];
                if (!other.empty()) {
                    size_t from = random() % other.size();
                    input.insert(at, other.substr(from, 1 + random() % 16));
                }
                break;
            }
            case 5: {
                static const char* tokens[] = {"{",  "}",          "[",    "]",  "\"", ":",     ",",
                                               "-1", "2147483647", "null", "..", "/",  "\\u00", "1e999"};
                input.insert(at, tokens[random() % (sizeof tokens / sizeof *tokens)]);
                break;
            }
        }
    }
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            std::ifstream in(argv[i], std::ios::binary);
            RunOne(std::string(std::istreambuf_iterator<char>(in), {}));
        }
        std::printf("ran %d inputs\n", argc - 1);
        return 0;
    }
    const char* secondsText = std::getenv("FUZZ_SECONDS");
    // atoi gives 0 for text that is no number; then only the seeds run.
    const int seconds = secondsText ? std::atoi(secondsText) : 10;
    // FuzzSeeds is a weak symbol, so its address is null when the target defines none.
    std::vector<std::string> pool = FuzzSeeds ? FuzzSeeds() : std::vector<std::string>{};
    if (pool.empty()) pool.push_back(std::string());
    // The fixed seed repeats the same sequence of random numbers; how far a run gets depends on
    // time.
    std::mt19937 random(12345);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    uint64_t runs = 0;
    for (const auto& seed : pool) RunOne(seed), ++runs;
    while (std::chrono::steady_clock::now() < end) {
        std::string input = Mutate(pool[random() % pool.size()], random, pool);
        RunOne(input);
        ++runs;
        // Every 64th input joins the pool while it holds fewer than 4096 entries, so later
        // mutations build on earlier ones. The input is moved only after its run.
        if (runs % 64 == 0 && pool.size() < 4096) pool.push_back(std::move(input));
    }
    std::printf("executed %llu inputs in %d s\n", static_cast<unsigned long long>(runs), seconds);
    return 0;
}
