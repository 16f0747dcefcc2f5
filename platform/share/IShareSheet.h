#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Platform {

// The phone's native share sheet: a message and files handed to the apps the player picks.
class IShareSheet {
public:
    // How a share ended: the player shared (the platform confirmed it), backed out, or the
    // platform has no share sheet.
    enum class Result { Shared, Cancelled, NotAvailable };

    virtual ~IShareSheet() = default;
    // Whether this platform has a share sheet at all: where it has none, nothing offers to share.
    virtual bool IsAvailable() const = 0;
    // Shows the sheet with the text and the files (full paths, no MIME type given); onResult is
    // called once, on the main thread, when the sheet is gone.
    virtual void Share(const std::string& text, const std::vector<std::string>& filePaths,
                       std::function<void(Result)> onResult) = 0;
};

}  // namespace Platform
