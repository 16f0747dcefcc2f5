// Feeds arbitrary bytes to the bundle reader: a download or a damaged file must fail the read with a
// message, never crash, hang or read out of bounds.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSeeds.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/BundleReader.h"
#include "engine/assets/BundleWriter.h"

// Two well-formed bundles to mutate from: plain assets, and a manifest with a dependency.
std::vector<std::string> FuzzSeeds() {
    const std::vector<std::vector<Engine::BundleWriter::Entry>> bundles = {
        {{"levels/level_1.json", R"({"id":"level_1","width":3,"height":2})"}, {"texts/en.txt", "hello"}},
        {{"AssetBundleManifest.json", R"({"bundles":{"a":{"dependencies":["b"]},"b":{"dependencies":[]}}})"}},
    };
    std::vector<std::string> seeds;
    const auto file =
        std::filesystem::temp_directory_path() / ("fuzz-bundle-seed-" + std::to_string(::getpid()) + ".zip");
    for (const auto& entries : bundles) {
        std::string error;
        if (!Engine::BundleWriter::Write(file, entries, error)) continue;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        seeds.push_back(bytes.str());
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Engine::BundleContents contents;
    std::string error;
    if (!Engine::BundleReader::Read(bytes, 0, contents, error)) {
        if (error.empty()) std::abort();  // a failure must say why
        return 0;
    }
    // Walk what a successful read hands out.
    for (const auto& asset : contents.assets) {
        if (!Engine::BundleReader::IsSafeEntryName(asset->path())) std::abort();
        if (auto* manifest = dynamic_cast<const Engine::AssetBundleManifest*>(asset.get()))
            for (const auto& name : manifest->GetAllAssetBundles())
                for (const auto& dep : manifest->GetAllDependencies(name))
                    if (!manifest->Contains(dep)) std::abort();
    }
    // Checked against its own checksum, the same bytes must read again.
    if (!Engine::BundleReader::Read(bytes, Engine::BundleReader::Crc32(bytes), contents, error)) std::abort();
    return 0;
}
