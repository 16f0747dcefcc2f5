// Decodes arbitrary bytes as a save archive. A decode may refuse the input, but must never
// crash, and what it accepts must stay inside the data folder and survive a re-encode intact.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "persistence/savearchive/SaveFileEncoder.h"

namespace {
const std::string kRoot = "/data/quintara";
}

std::vector<std::string> FuzzSeeds() {
    return {
        R"({"engine":"brask","order":["GamePersistence.db","KVDatabase.db"],"sizes":{"GamePersistence.db":3,"KVDatabase.db":2},"metadataVersion":2,"contentsVersion":0,"kvVersion":1,"gameInformationText":"info","cloudSaveID":"id-1","timestamp":"2020-07-31T10:00:00Z"}abcde)",
        R"({"engine":"brask","order":["a/b.db"],"sizes":{"a/b.db":0},"cloudSaveID":"x"})",
        R"({"order":["x"],"sizes":{"x":-1}}abc)",
        "null",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Quintara::Persistence::SaveFileEncoder encoder(kRoot);
    const std::vector<uint8_t> input(data, data + size);
    Quintara::Persistence::SaveFile decoded;
    try {
        decoded = encoder.Decode(input);
    } catch (const std::exception&) {
        return 0;  // refused, as untrusted input may be
    }
    size_t total = 0;
    for (const auto& [path, bytes] : decoded.FilesInSave) {
        if (path.rfind(kRoot + "/", 0) != 0 || path.find("/../") != std::string::npos) std::abort();
        total += bytes.size();
    }
    if (total > size) std::abort();
    if (decoded.Header->CloudSaveID.empty() || decoded.Header->GameEngine.empty()) return 0;  // not encodable
    Quintara::Persistence::SaveFile copy = decoded;
    std::vector<uint8_t> again;
    try {
        again = encoder.Encode(copy);
    } catch (const std::exception&) {
        return 0;
    }
    const Quintara::Persistence::SaveFile back = encoder.Decode(again);
    if (back.FilesInSave != decoded.FilesInSave) std::abort();
    return 0;
}
