#pragma once
#include <memory>
#include <string>

#include "framework/app/ICloudStorageCustomParams.h"

namespace KVKit {

// Collaborators the game hands to the framework's start-up. Their interfaces are declared by the
// folders that own them (persistence, presentation, screens), in this namespace; the record only
// holds them.
class IFixturesProvider;
class IGameSaveManager;
class IPlayerAudioConfigProvider;
class IUserConsentSolver;
class IPrivacyPolicyCustomUrl;
class ISaveArchiveEvents;

// What the game passes to the framework's start-up. Every member may be absent.
struct KVArguments {
    // Path of the scene opened once the framework is ready; empty opens the second scene of the build.
    std::string GameFirstScene;
    std::shared_ptr<IFixturesProvider> GameFixturesProvider;
    std::shared_ptr<IGameSaveManager> GameSaveManager;
    std::shared_ptr<IPlayerAudioConfigProvider> PlayerAudioConfigProvider;
    std::shared_ptr<IUserConsentSolver> UserConsentSolver;
    std::shared_ptr<IPrivacyPolicyCustomUrl> PrivacyPolicyCustomUrl;
    std::shared_ptr<ICloudStorageCustomParams> CloudStorageCustomParams;
    std::shared_ptr<ISaveArchiveEvents> SaveArchiveEvents;
};

}  // namespace KVKit
