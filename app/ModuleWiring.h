#pragma once
#include <memory>

#include "framework/app/KVAppModuleFactories.h"
#include "framework/util/IKVJsonStore.h"

namespace Quintara {

// Hands the framework and the game's start-up the real modules and services of the folders above
// them: the framework's module factories, the shop's modules, the game services' creators, the
// localization loader and the popup scenes. Called once by the boot, before the framework starts.
class ModuleWiring {
public:
    static void Install();

    // The save archive over the arguments' save manager and fixtures, the framework's database
    // travelling with the game's files; each of its events gets the arguments' SaveArchiveEvents
    // handler when that is present and non-empty, the framework's default otherwise.
    static std::shared_ptr<KVKit::IKVAppComponent> CreateSaveArchive(
        const KVKit::KVArguments& arguments, const KVKit::KVAppModuleFactories::SaveArchiveHandlers& handlers);

    // The object serializer's key-value store, as the clocks module keeps its state.
    static std::shared_ptr<KVKit::IKVJsonStore> SerializerStore();

    static constexpr const char* kLocalizationBundle = "default-localization";
    static constexpr const char* kLocalizationEntry = "General";
    // Loads the packaged texts and reports the game language; throws when the bundle or its
    // entry is missing.
    static void LoadLocalization();
    // Starts reading the texts' bundle on a worker, for LoadLocalization to take.
    static void ReadLocalizationAhead();
};

}  // namespace Quintara
