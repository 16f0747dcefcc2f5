#pragma once
#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"

namespace AssetsTest {

struct ZipEntry {
    std::string name;
    std::string bytes;
};

// Writes a zip archive of the given entries (deflated) to `file`. Names are written as given,
// unsafe ones included, so tests can build hostile bundles.
inline void WriteZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries) {
    int err = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!archive) throw std::runtime_error("cannot create test zip");
    for (const auto& entry : entries) {
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        zip_int64_t index = source ? zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add test zip entry " + entry.name);
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write test zip");
    }
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string ZipBytes(const std::vector<ZipEntry>& entries) {
    Engine::Testing::TempDir dir;
    WriteZip(dir / "bundle.zip", entries);
    return ReadFile(dir / "bundle.zip");
}

inline std::uint32_t Crc(const std::string& bytes) {
    return static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

// The signature, header and end chunk of a PNG of the given size (no pixel data: the reader checks
// only the header).
inline std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    auto be32 = [](std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    std::string ihdr = "IHDR" + be32(width) + be32(height) + std::string{8, 6, 0, 0, 0};
    std::string png = "\x89PNG\r\n\x1a\n";
    png += be32(13) + ihdr + be32(Crc(ihdr));
    png += be32(0) + "IEND" + be32(Crc("IEND"));
    return png;
}

}  // namespace AssetsTest
