/*
 * Keeps save archives as files in one folder and an in-memory list of those it knows. Initialize
 * fills the list from disk, Save adds to it, and Load accepts only what is on it, so Initialize
 * must run before archives of an earlier session can be loaded. The archive object gathers and
 * restores the content, the encoder turns it into bytes, and this class does the file work between
 * them.
 */
#include "persistence/savearchive/KVLocalSave.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "framework/errors/ArgumentException.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/log/LogManagement.h"
#include "framework/util/Extensions.h"
#include "persistence/files/ByteFiles.h"

namespace Quintara::Persistence {

KVLocalSave::KVLocalSave(std::shared_ptr<ISaveArchive> saveArchive, std::shared_ptr<ISaveFileEncoder> fileEncoder,
                         std::string saveFilesPath)
    : saveArchive_(std::move(saveArchive)),
      fileEncoder_(std::move(fileEncoder)),
      saveFilesPath_(std::move(saveFilesPath)) {
    if (!saveArchive_) throw KVKit::ArgumentNullException("saveArchive");
    if (saveFilesPath_.empty()) throw KVKit::ArgumentNullException("saveFilesPath");
    if (!fileEncoder_) throw KVKit::ArgumentNullException("fileEncoder");
}

// Skips an entry equal to a listed one, so saving again or a second Initialize adds no duplicates.
void KVLocalSave::Register(const SaveFileInfo& info) {
    if (std::find(infos_.begin(), infos_.end(), info) == infos_.end()) infos_.push_back(info);
}

void KVLocalSave::Initialize() {
    std::error_code ec;
    if (!std::filesystem::is_directory(saveFilesPath_, ec)) return;
    for (const auto& entry : std::filesystem::directory_iterator(saveFilesPath_, ec)) {
        // Only the folder's top level is searched, and the extension must match exactly, including
        // its dot.
        if (!entry.is_regular_file(ec) || entry.path().extension() != SAVE_FILE_EXTENSION) continue;
        const std::string path = entry.path().string();
        try {
            std::vector<uint8_t> bytes;
            std::string problem;
            if (!ByteFiles::Read(path, bytes, problem)) throw std::runtime_error(problem);
            SaveFile save = fileEncoder_->Decode(bytes);
            Register(SaveFileInfo(save.Header->GameInformationText, path));
        } catch (const std::exception& e) {
            KVKit::LogManagement::LogWarning("KVLocalSave",
                                             "Skipped unreadable save archive " + path + ": " + e.what());
        }
    }
}

SaveFileInfo KVLocalSave::Save() {
    SaveFile save = saveArchive_->CreateSave();
    // Encoding comes before this method touches the folder, so a failure here leaves an earlier
    // archive in place.
    const std::vector<uint8_t> bytes = fileEncoder_->Encode(save);
    const std::string name = KVKit::Extensions::RemoveInvalidFileNameCharacters(save.Header->CloudSaveID);
    // An empty name would give the file ".kvsavearchive", for which extension() is empty, so
    // Initialize would not list it.
    if (name.empty() || name == "." || name == "..") throw std::runtime_error("The save id gives no file name");
    std::filesystem::create_directories(saveFilesPath_);
    const std::string path = (std::filesystem::path(saveFilesPath_) / (name + SAVE_FILE_EXTENSION)).string();
    std::string problem;
    if (!ByteFiles::ReplaceAtomically(path, bytes, problem)) throw std::runtime_error(problem);
    SaveFileInfo info(save.Header->GameInformationText, path);
    Register(info);
    // Returns the listed entry, which is the older one when Register found an equal entry.
    return *std::find(infos_.begin(), infos_.end(), info);
}

void KVLocalSave::Load(const SaveFileInfo& fileInfo) {
    if (std::find(infos_.begin(), infos_.end(), fileInfo) == infos_.end())
        throw KVKit::ArgumentException("FileInfo corresponding file do not exist.");
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!ByteFiles::Read(fileInfo.ArchivePath(), bytes, problem)) throw std::runtime_error(problem);
    // Decoding finishes before RestoreSave starts, so an archive that fails to decode changes no
    // save file.
    saveArchive_->RestoreSave(fileEncoder_->Decode(bytes));
}

}  // namespace Quintara::Persistence
