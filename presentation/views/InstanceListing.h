#pragma once
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefabs.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"
#include "presentation/views/IListingItem.h"

namespace Quintara::UI {

// Makes one object per item from a template and keeps them, in creation order, under a parent:
// a plain record a screen component embeds. The template is a registered object template
// (Engine::Prefabs) whose root carries a T; every copy is placed under Parent with the layout
// the template was built with (its anchors, position, size and scale), read from the first copy.
template <class T>
requires std::is_base_of_v<Engine::Component, T>
class InstanceListing {
public:
    virtual ~InstanceListing() = default;

    std::string Template;
    Engine::Ref<Engine::GameObject> Parent;
    bool AutoDestroyAllBeforeAdd = true;
    std::vector<Engine::Ref<T>> Listing;
    // Told of every listed object about to be destroyed by DestroyAll.
    std::function<void(T&)> OnPreDestroy;

    // `amount` copies without items (the old ones destroyed first when AutoDestroyAllBeforeAdd).
    virtual const std::vector<Engine::Ref<T>>& Generate(int amount) {
        if (AutoDestroyAllBeforeAdd) DestroyAll();
        for (int i = 0; i < amount; ++i) CreateListedInstance();
        return Listing;
    }

    // Destroys every listed object that still exists (at the end of the frame) and empties the list.
    virtual void DestroyAll() {
        for (auto& entry : Listing) {
            T* item = entry.Get();
            if (!item || item->IsDestroyRequested()) continue;
            if (OnPreDestroy) OnPreDestroy(*item);
            Engine::Destroy(item->gameObject());
        }
        Listing.clear();
    }

protected:
    // One copy, listed and placed; null (and nothing listed) when the template makes no T.
    T* CreateListedInstance() {
        T* copy = InstantiateFromTemplate(Template);
        if (!copy) return nullptr;
        Engine::GameObject* object = copy->gameObject();
        if (!templateTransform) templateTransform = object->rectTransform;
        Listing.emplace_back(copy);
        if (auto* parent = Parent.Get(); parent && object->parent() != parent) object->SetParent(parent);
        object->rectTransform = *templateTransform;
        return copy;
    }

    // A plain build of the template under Parent.
    virtual T* InstantiateFromTemplate(const std::string& templateName) {
        return Engine::Instantiate<T>(templateName, Parent.Get());
    }

    std::optional<Engine::RectTransform> templateTransform;
};

// A listing whose objects each show one data item: T implements IListingItem<TData>.
template <class T, class TData>
requires std::is_base_of_v<IListingItem<TData>, T>
class InstanceListingOf : public InstanceListing<T> {
public:
    using InstanceListing<T>::Generate;

    // Where Generate() takes its items from; without it Generate() makes nothing.
    std::function<std::vector<TData>()> DataProvider;

    // The provider's items, or nothing at all (the listing untouched) without a provider.
    std::optional<std::vector<Engine::Ref<T>>> Generate() {
        if (!DataProvider) return std::nullopt;
        return Generate(DataProvider(), nullptr);
    }

    // One object per item the filter accepts (every item without a filter), in order, each
    // given its item.
    const std::vector<Engine::Ref<T>>& Generate(const std::vector<TData>& items,
                                                const std::function<bool(const TData&)>& filter) {
        if (this->AutoDestroyAllBeforeAdd) this->DestroyAll();
        for (const TData& item : items) {
            if (filter && !filter(item)) continue;
            if (T* copy = this->CreateListedInstance()) copy->Init(item);
        }
        return this->Listing;
    }
};

}  // namespace Quintara::UI
