#pragma once
#include <memory>
#include <string>

#include "framework/app/ICloudStorageCustomParams.h"

// Collaborators the game hands to the framework's start-up. Their interfaces are declared by the
// folders that own them, in those folders' namespaces; the record only holds them.
namespace Quintara::Persistence {
class IFixturesProvider;
class IGameSaveManager;
class ISaveArchiveEvents;
}  // namespace Quintara::Persistence
namespace Quintara::Audio {
class IPlayerAudioConfigProvider;
}  // namespace Quintara::Audio

namespace KVKit {

class IUserConsentSolver;
class IPrivacyPolicyCustomUrl;

// What the game passes to the framework's start-up. Every member may be absent.
struct KVArguments {
    // Path of the scene opened once the framework is ready; empty opens the second scene of the build.
    std::string GameFirstScene;
    std::shared_ptr<Quintara::Persistence::IFixturesProvider> GameFixturesProvider;
    std::shared_ptr<Quintara::Persistence::IGameSaveManager> GameSaveManager;
    std::shared_ptr<Quintara::Audio::IPlayerAudioConfigProvider> PlayerAudioConfigProvider;
    std::shared_ptr<IUserConsentSolver> UserConsentSolver;
    std::shared_ptr<IPrivacyPolicyCustomUrl> PrivacyPolicyCustomUrl;
    std::shared_ptr<ICloudStorageCustomParams> CloudStorageCustomParams;
    std::shared_ptr<Quintara::Persistence::ISaveArchiveEvents> SaveArchiveEvents;
};

}  // namespace KVKit
