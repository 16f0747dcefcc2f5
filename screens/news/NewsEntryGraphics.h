#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "persistence/dao/NewsEntryDao.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Quintara::News {

class NewsEntry;

// One announcement on the news screen: its picture, texts and either its coin button or its
// "seen" button until it is claimed, then a check mark. The claimed row is written before any
// coin is paid, so a claim that cannot be stored pays nothing and a claimed entry never pays again.
class NewsEntryGraphics : public Engine::Behaviour {
public:
    static constexpr const char* TEMPLATE_NAME = "NewsEntry";
    static constexpr float CLAIMED_IMAGE_SCALE = 0.85f;

    // Scene-supplied.
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::GameObject> alertBadge;
    Engine::Ref<Engine::Text> titleLabel;
    Engine::Ref<Engine::Text> contentsLabel;
    Engine::Ref<Engine::Text> coinButtonLabel;
    Engine::Ref<Engine::Button> seenButton;
    Engine::Ref<Engine::Button> coinButton;
    Engine::Ref<Engine::GameObject> buttonsGroup;
    Engine::Ref<Engine::GameObject> checkMarkGroup;

    void LoadEntryConfig(std::shared_ptr<const NewsEntry> entry);
    void ClaimCoinReward();
    void MarkEntryAsSeen();

    const NewsEntry* Entry() const { return entry_.get(); }
    bool IsClaimed() const { return row_.Claimed; }

private:
    void Show();
    // Writes the row as claimed; false (nothing changed) when it could not be stored.
    bool WriteClaimed();

    std::shared_ptr<const NewsEntry> entry_;
    Persistence::NewsEntryDao row_;
};

}  // namespace Quintara::News
