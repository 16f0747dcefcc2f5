/*
 * Runs a paged tutorial popup from its awakening to its close. On awake it takes the opener's
 * arguments from the scene loader, builds the dots, shows the first page and then subscribes the
 * buttons. Each page turn goes through ShowPage, which keeps the index, the dots, the visible page
 * and the buttons' state in step.
 */
#include "screens/tutorial/TutorialPageGraphics.h"

#include "engine/ui/LayoutRebuilder.h"
#include "screens/tutorial/PageSelection.h"
#include "screens/tutorial/PagedPopupOpener.h"
#include "screens/tutorial/TutorialPageSceneArguments.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Tutorial {

namespace {

// A new image shaped and coloured as the template, under `parent`.
Engine::Image* CopyImage(const Engine::Image& source, Engine::GameObject& parent) {
    // Only the object's name, its rect and the image settings below are carried over; other
    // components or children of the template are not.
    auto* object = Engine::GameObject::Create(source.gameObject()->name, &parent);
    object->rectTransform = source.gameObject()->rectTransform;
    auto* image = object->AddComponent<Engine::Image>();
    image->color = source.color;
    image->type = source.type;
    image->preserveAspect = source.preserveAspect;
    image->raycastTarget = source.raycastTarget;
    image->sprite = source.sprite;
    return image;
}

void SetInteractable(const Engine::Ref<Engine::Button>& button, bool value) {
    if (auto* b = button.Get()) b->interactable = value;
}

}  // namespace

void TutorialPageGraphics::OnAwake() {
    // Without a loader the arguments stay empty, and the popup works as usual with no close
    // callback.
    if (auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>())
        arguments_ = loader->GetSceneArguments<TutorialPageSceneArguments>(assetBundleName, sceneName);
    if (arguments_ && arguments_->OnClose) {
        // The callback captures its own shared pointer, so the arguments stay alive for it without
        // relying on this component.
        auto arguments = arguments_;
        OnPopupClosed.push_back([arguments] {
            if (arguments->OnClose) arguments->OnClose();
        });
    }
    selectedPageIndex = 0;
    // The dots must exist before ShowPage, which gives the first one its filled sprite.
    BuildDots();
    ShowPage(0);
    Engine::Ref<TutorialPageGraphics> self(this);
    leftClick_ = OnClick(buttonLeft, [self] {
        if (self) self->ShowPreviousPage();
    });
    rightClick_ = OnClick(buttonRight, [self] {
        if (self) self->ShowNextPage();
    });
    backgroundClick_ = OnClick(backgroundTouchButton, [self] {
        if (self) self->ShowNextPage();
    });
    leaveClick_ = OnClick(buttonLeave, [self] {
        if (self) self->ClosePopup();
    });
}

void TutorialPageGraphics::BuildDots() {
    dotInstances.clear();
    auto* container = dotsContainer.Get();
    if (!container) return;
    // Goes from the last child down, so removing one doesn't shift those still to be visited.
    for (int i = container->childCount() - 1; i >= 0; --i) Engine::Destroy(container->GetChild(i));
    if (const auto* dot = dotTemplate.Get()) {
        for (size_t i = 0; i < pages.size(); ++i) {
            Engine::Image* copy = CopyImage(*dot, *container);
            // The template is kept hidden, so each copy is switched on explicitly.
            copy->gameObject()->SetActive(true);
            copy->sprite = dotEmpty;
            dotInstances.emplace_back(copy);
        }
    }
    StartRoutine(RebuildDotsLayoutNextFrame());
}

Engine::Routine TutorialPageGraphics::RebuildDotsLayoutNextFrame() {
    co_await Engine::NextFrame();
    // The container is looked up again after the wait, since it may have gone in the meantime.
    if (auto* container = dotsContainer.Get()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
}

void TutorialPageGraphics::ShowPage(int step) {
    const int count = static_cast<int>(pages.size());
    selectedPageIndex = StepPage(selectedPageIndex, step, count);
    for (int i = 0; i < static_cast<int>(dotInstances.size()); ++i)
        if (auto* dot = dotInstances[i].Get()) dot->sprite = i == selectedPageIndex ? dotFill : dotEmpty;
    for (int i = 0; i < count; ++i)
        if (auto* page = pages[i].Get()) page->SetActive(i == selectedPageIndex);
    // With four pages the last index is 3. With none, index 0 counts as both first and last (0 >=
    // -1), so all three buttons go dull.
    if (!isLoopable) {
        const bool first = selectedPageIndex == 0;
        const bool last = selectedPageIndex >= count - 1;
        SetInteractable(buttonLeft, !first);
        SetInteractable(buttonRight, !last);
        SetInteractable(backgroundTouchButton, !last);
    }
}

}  // namespace Quintara::Tutorial
