/*
 * Keeps a tree of game objects in which a parent owns its children, and a scene its roots, through
 * unique_ptr, while the links back up are plain pointers. Edits to the tree or to the component
 * list stamp a fresh version on the object whose list changed. Changes of active state or parent
 * then go to the runtime with the active state from before the edit, so that state has to be read
 * first. Creating objects and attaching components throw std::logic_error when no runtime exists;
 * the other edits just skip the notification.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

RectTransform& Component::rectTransform() const { return gameObject_->rectTransform; }

namespace {

Runtime& RequireRuntime(const char* what) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error(std::string(what) + ": no frame loop exists");
    return *runtime;
}

}  // namespace

namespace {

// One count for all objects and both versions: a new object never shows a version an older one had.
std::uint64_t NextVersion() {
    // Counting up before returning makes 1 the first version handed out, so 0 never stands for a
    // real one.
    static std::uint64_t versions = 0;
    return ++versions;
}

}  // namespace

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
    ComponentsChanged();
    ChildrenChanged();
}

void GameObject::ComponentsChanged() { componentsVersion_ = NextVersion(); }

void GameObject::ChildrenChanged() { childrenVersion_ = NextVersion(); }

GameObject::~GameObject() {
    // Children go first, then components, so a behaviour's object still exists while it is freed.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string objectName, GameObject* parent) {
    Runtime& runtime = RequireRuntime("GameObject::Create");
    if (parent) {
        std::unique_ptr<GameObject> object(new GameObject(std::move(objectName)));
        GameObject* raw = object.get();
        raw->parent_ = parent;
        parent->children_.push_back(std::move(object));
        parent->ChildrenChanged();
        return raw;
    }
    return runtime.BuildTargetScene()->CreateRoot(std::move(objectName));
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    const bool was = activeInHierarchy();
    activeSelf_ = value;
    // The parent's children version covers more than membership: it also moves when a child's own
    // active flag flips.
    if (parent_) parent_->ChildrenChanged();
    if (Runtime* runtime = Runtime::Current()) runtime->OnActiveChanged(*this, was);
}

// Only the root's scene_ is consulted, so moving a subtree needs no update in its descendants.
Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_) return;
    // The walk starts at newParent itself, which also catches an object parented to itself. A
    // cycle would leave the loops that climb parent_ without an end.
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Debug::LogError("[GameObject] \"" + name + "\" cannot become a child of itself or of its descendant");
            return;
        }
    }
    const bool was = activeInHierarchy();
    // Read before parent_ changes, because a child that becomes a root stays in the scene it was
    // in.
    Scene* oldScene = scene();
    auto& oldList = parent_ ? parent_->children_ : oldScene->roots_;
    auto it = std::find_if(oldList.begin(), oldList.end(), [this](const auto& p) { return p.get() == this; });
    if (it == oldList.end()) return;
    // Holding the pointer here keeps this object alive while its old slot is erased.
    std::unique_ptr<GameObject> self = std::move(*it);
    oldList.erase(it);
    if (parent_) parent_->ChildrenChanged();
    if (newParent) {
        newParent->ChildrenChanged();
        parent_ = newParent;
        scene_ = nullptr;
        newParent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        scene_ = oldScene;
        oldScene->roots_.push_back(std::move(self));
    }
    if (Runtime* runtime = Runtime::Current()) runtime->OnActiveChanged(*this, was);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (const auto& child : children_)
        if (child->name == childName) return child.get();
    return nullptr;
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene()->GetRootGameObjects();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene()->roots_;
    const int current = GetSiblingIndex();
    if (current < 0) return;
    const int last = static_cast<int>(list.size()) - 1;
    // The target is the final position, counted after removal. In A, B, C, D, moving A to 2 leaves
    // B, C, D and inserts at 2, giving B, C, A, D.
    const int target = std::clamp(index, 0, last);
    if (target == current) return;
    std::unique_ptr<GameObject> self = std::move(list[static_cast<size_t>(current)]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + target, std::move(self));
    if (parent_) parent_->ChildrenChanged();
}

// The huge index is clamped to the last position.
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

void GameObject::Attach(std::unique_ptr<Component> component) {
    Runtime& runtime = RequireRuntime("GameObject::AddComponent");
    component->gameObject_ = this;
    // The reference stays valid after the move, since only ownership changes hands and the
    // component itself stays put.
    Component& added = *component;
    components_.push_back(std::move(component));
    ComponentsChanged();
    runtime.OnComponentAdded(added);
}

}  // namespace Engine
