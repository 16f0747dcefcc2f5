#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace Quintara::ServiceLocator {

// The game's service locator: every game service is stored under the interface type it is
// looked up by. Registering again under a type replaces the earlier service; looking up a
// type with nothing registered yields null and never creates anything. Main thread only.
class GameServices {
public:
    GameServices() = delete;

    template <class T>
    static void RegisterService(std::shared_ptr<T> service) {
        ServiceMap()[std::type_index(typeid(T))] = std::move(service);
    }

    template <class T>
    static std::shared_ptr<T> GetService() {
        auto& map = ServiceMap();
        auto it = map.find(std::type_index(typeid(T)));
        if (it == map.end()) {
            return nullptr;
        }
        // Stored under T by RegisterService<T>, so the cast is exact.
        return std::static_pointer_cast<T>(it->second);
    }

    // Forgets every service without disposing any; the owner disposes them first.
    static void Clear();

private:
    static std::unordered_map<std::type_index, std::shared_ptr<void>>& ServiceMap();
};

}  // namespace Quintara::ServiceLocator
