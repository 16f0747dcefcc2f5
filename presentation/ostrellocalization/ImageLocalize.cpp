/*
 * Loads the picture named by the key's localized text and puts it on the object's image. Localize
 * starts the load as a routine, or, while the object is inactive, sets a flag that OnEnable uses
 * to look the text up again. LoadTexture checks the path before it touches the file system.
 */
#include "presentation/ostrellocalization/ImageLocalize.h"

#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "presentation/ostrellocalization/Localization.h"

namespace OstrelLocalization::UI {

namespace {

// A resource path stays inside the resources folder: relative, without "." or ".." segments,
// backslashes or empty segments.
bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    // Running up to and including the length catches a trailing slash: "a/" yields "a" and then an
    // empty segment, which is refused.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

void ImageLocalize::Start() { Localize(Localization::Get(key)); }

void ImageLocalize::OnEnable() {
    if (!localizeOnEnable_) return;
    // Cleared before the call, because Localize may set it again.
    localizeOnEnable_ = false;
    Localize(Localization::Get(key));
}

void ImageLocalize::OnDestroy() {
    BaseLocalize::OnDestroy();
    // The routine works on this object's members, so it must not resume after destruction.
    if (loadTextureRoutine) StopRoutine(loadTextureRoutine);
    loadTextureRoutine = {};
}

void ImageLocalize::Localize(const std::optional<std::string>& value) {
    if (key.empty()) return;
    if (!Image) Image = gameObject()->GetComponent<Engine::Image>();
    if (!Image || !value || value->empty()) return;
    if (!IsActiveAndEnabled()) {
        localizeOnEnable_ = true;
        return;
    }
    loadTextureRoutine = StartRoutine(LoadTexture(*value));
}

// The path is taken by value because the routine outlives the caller's string.
Engine::Routine ImageLocalize::LoadTexture(std::string path) {
    // The load completes in a later frame, as a resource request would.
    co_await Engine::NextFrame();
    if (!IsSafeResourcePath(path)) {
        Engine::Debug::LogError("Refused picture resource path: " + path);
        co_return;
    }
    const std::filesystem::path picture = Engine::Resources::Root() / (path + ".png");
    std::error_code error;
    // The error_code overload reports failure as false instead of throwing.
    if (std::filesystem::is_regular_file(picture, error)) {
        std::string reason;
        auto sprite = Engine::Sprite::LoadPng(picture, &reason);
        if (!sprite) {
            Engine::Debug::LogError("Could not read picture " + picture.string() + ": " + reason);
            co_return;
        }
        if (Image) Image->sprite = std::move(sprite);
    } else if (Engine::Resources::Exists(path)) {
        // A resource that is not a picture.
        if (Image) Image->sprite = nullptr;
    }
}

}  // namespace OstrelLocalization::UI
