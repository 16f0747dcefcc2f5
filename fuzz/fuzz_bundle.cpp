// Feeds arbitrary bytes to the bundle reader: a download or a damaged file must fail the read with a
// message, never crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/BundleReader.h"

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
