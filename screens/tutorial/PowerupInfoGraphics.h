#pragma once
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "persistence/dao/PowerupType.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace Quintara::Tutorial {

// One popup per powerup that explains it over a few pages, with the dots its scene sets; paging
// wraps both ways. Opening it records that the powerup's tutorial has been seen.
class PowerupInfoGraphics : public Popups::PopupBaseGraphics {
public:
    // Marks the powerup's tutorial seen, then opens its popup (a value of no powerup opens nothing).
    static void OpenPopup(Nonogram::PowerupType powerupType);

    std::vector<Engine::Ref<Engine::Image>> dots;
    std::shared_ptr<Engine::Sprite> dotEmpty;
    std::shared_ptr<Engine::Sprite> dotFill;
    std::vector<Engine::Ref<Engine::GameObject>> pages;
    int pageIndex = 0;

    void Next() { ShowPage(1); }
    void Previous() { ShowPage(-1); }

protected:
    void OnAwake() override;

private:
    void ShowPage(int step);
};

}  // namespace Quintara::Tutorial
