#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "presentation/ostrellocalization/BaseLocalize.h"

namespace OstrelLocalization::UI {

// Shows the picture of the current language on its object's image: the key's text is the
// resource path of a sprite (a PNG in the resources folder). Loads over frames; a path that
// names no resource leaves the picture as it is, one that names a non-picture clears it.
class ImageLocalize : public BaseLocalize {
public:
    void Localize(const std::optional<std::string>& value) override;

    Engine::Ref<Engine::Image> Image;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Engine::Routine LoadTexture(std::string path);

    Engine::RoutineHandle loadTextureRoutine;
    // A change arrived while the object was inactive (no routine can run then): shown on enable.
    bool localizeOnEnable_ = false;
};

}  // namespace OstrelLocalization::UI
