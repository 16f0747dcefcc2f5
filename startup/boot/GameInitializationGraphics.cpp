/*
 * Runs the start-up while its screen is showing and ends by opening another scene. Awake launches
 * StartUp, which builds the sequence, loads the texts, may ask about the download, starts the
 * UpdateProgress routine and awaits Run; GoToNextScene then chooses between the damaged-files
 * screen, the first tutorial level and the classic map. StartUp and GoToNextScene are static and
 * hold a Ref to the screen, because they can outlive it, so they test that Ref again after their
 * awaits. UpdateProgress runs beside them and shares just gameInitialization, which it polls
 * instead of being told about changes.
 */
#include "startup/boot/GameInitializationGraphics.h"

#include <cmath>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/app/BuildConfig.h"
#include "framework/async/ConditionalAwaiter.h"
#include "framework/errors/ExceptionText.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "startup/boot/AskDLCDownloadConfig.h"
#include "startup/boot/GameInitialization.h"
#include "startup/boot/PopupDownloadDLC.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/constants/TutorialConstants.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Initialization {
namespace {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using KVKit::Task;

// The damaged-files screen in place of the first scene, naming the bundle that could not be read.
void OpenDamagedFiles(const std::string& bundle) {
    Engine::Debug::LogError("[GameInitializationGraphics] First scene: the damaged-files screen (" +
                            AssetBundleNames::DamagedFiles + "/" + SceneNames::DamagedFiles +
                            "), because the bundle \"" + bundle + "\" cannot be read");
    // The loader is one of the services the sequence sets up, so it may be absent when
    // construction failed; the engine then opens the screen itself.
    auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>();
    if (loader)
        loader->LoadScene(AssetBundleNames::DamagedFiles, SceneNames::DamagedFiles, Engine::LoadSceneMode::Single);
    else
        Engine::SceneManager::LoadSceneAsync(AssetBundleNames::DamagedFiles, SceneNames::DamagedFiles,
                                             Engine::LoadSceneMode::Single);
}

}  // namespace

// Nobody awaits the returned task, so StartUp has to catch and log what the sequence throws.
// Handing over a Ref instead of a bare pointer lets the task notice that the object has been
// destroyed.
void GameInitializationGraphics::Awake() { StartUp(Engine::Ref<GameInitializationGraphics>(this)); }

void GameInitializationGraphics::Start() { StartRoutine(ShowVersion()); }

// The event is static and outlives the screen, so the handler has to be taken off here when
// GoToNextScene has not done so already.
void GameInitializationGraphics::OnDestroy() { UnsubscribeTaskDescription(); }

Engine::Routine GameInitializationGraphics::ShowVersion() {
    if (versionText) {
        int versionCode = 0;
        try {
            versionCode = KVKit::BuildConfig::Get().versionCode;
        } catch (const std::exception&) {
            // No build configuration: the code reads 0.
        }
        // With application version 1.4.0 and version code 57 the label reads "Version: 1.4.0 -
        // 57".
        versionText->text = "Version: " + Engine::Application::Version() + " - " + std::to_string(versionCode);
    }
    if (userIDText) userIDText->gameObject()->SetActive(false);
    // This await makes the function a coroutine, which its Routine return type needs; there is
    // nothing left to do after it.
    co_await Engine::NextFrame();
}

// The slider gets the exact value and the label the whole number: a sequence at 1/3 arrives as
// 33.33 and reads "Loading 33%" without texts, while 62.5 reads 62 and 63.5 reads 64. The slider
// moves even when the screen has no label.
void GameInitializationGraphics::SetProgressVisuals(float progress) {
    if (progressSlider) progressSlider->SetValue(progress);
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const long n = static_cast<long>(std::nearbyint(progress));
    if (!progressText) return;
    // Two cases lead to the English fallback: no LocalizedText installed, and an installed one
    // that returns nothing for the key.
    const auto localized = LocalizedText ? LocalizedText(progressLocaleKey, {std::to_string(n)}) : std::nullopt;
    progressText->text = localized ? *localized : "Loading " + std::to_string(n) + "%";
}

void GameInitializationGraphics::OnTaskDescriptionChange(const std::string& taskDesc) {
    if (currentTask) currentTask->text = taskDesc;
}

void GameInitializationGraphics::UnsubscribeTaskDescription() {
    // Token 0 means not subscribed. Resetting it makes a second call harmless, which happens when
    // GoToNextScene has run and OnDestroy follows.
    if (taskDescriptionToken_) GameInitialization::OnTaskDescriptionChange.Unsubscribe(taskDescriptionToken_);
    taskDescriptionToken_ = 0;
}

Task<void> GameInitializationGraphics::StartUp(Engine::Ref<GameInitializationGraphics> screen) {
    // Every failure here is caught: the screen moves on to the first scene in any case. The
    // sequence is held by this task as well, so it outlives a screen destroyed meanwhile.
    std::shared_ptr<GameInitialization> sequence;
    // C++ does not allow co_await inside a catch handler, so the failure is carried out of the try
    // and the awaits that follow stand outside it.
    std::exception_ptr failure;
    try {
        // Building the sequence also builds the game services. If that throws, sequence and
        // gameInitialization both stay null, and the code after the try has to cope with that.
        sequence = CreateSequence ? CreateSequence() : std::make_shared<GameInitialization>();
        screen->gameInitialization = sequence;
        screen->taskDescriptionToken_ =
            GameInitialization::OnTaskDescriptionChange.Subscribe([screen](const std::string& text) {
                // The handler holds a Ref, so a text raised after the screen is gone is dropped.
                if (screen) screen->OnTaskDescriptionChange(text);
            });
        // The texts are loaded before UpdateProgress starts, so its first label can already be a
        // localized one.
        co_await sequence->RunLocalization();
        // Start-up stands still here until the player confirms. A throw from AskDownload goes to
        // the catch below: Run is then not reached and IsFirstTime is still false when the scene
        // is chosen.
        if (AskDLCDownloadConfig::Load().IsEnabled) co_await AskDownload();
        // The awaits above may have outlasted the screen. Without it there is nothing to draw on,
        // but the sequence still runs.
        if (screen) screen->StartRoutine(screen->UpdateProgress());
        co_await sequence->Run();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        Engine::Debug::LogWarning("[GameInitializationGraphics] Start-up ended early: " +
                                  KVKit::ExceptionText::Message(failure));
    // A destroyed screen has already been replaced, so no further scene is opened over its
    // successor.
    if (!screen) co_return;
    co_await GoToNextScene(screen);
}

Task<void> GameInitializationGraphics::AskDownload() {
    auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>();
    // The throw comes before any waiting: with no loader the prompt could not open and nothing
    // would set ShouldContinue.
    if (!loader) throw std::runtime_error("No scene loader for the download prompt");
    // A prompt that cannot open could never be confirmed, and the start-up would wait for ever.
    if (!Engine::SceneManager::HasScene(AssetBundleNames::PopupWantCloudSync, SceneNames::PopupDownloadDLC)) {
        Engine::Debug::LogWarning("[GameInitializationGraphics] The download prompt is not available; not asking");
        co_return;
    }
    loader->LoadScene(AssetBundleNames::PopupWantCloudSync, SceneNames::PopupDownloadDLC,
                      Engine::LoadSceneMode::Additive);
    // PopupDownloadDLC::Continue sets the flag this condition polls. It is static and stays true,
    // so a confirmation given earlier in the app's run lets the wait through.
    co_await KVKit::AsyncTools::ConditionalAwaiter([] { return PopupDownloadDLC::ShouldContinue; }, 100);
}

// Polls the sequence every 0.2 seconds (200 / 1000.0f; an integer divisor would give 0). The loop
// ends when InitializationComplete turns true. After a failed Run it stays false and the bar keeps
// the last progress: 90 when the cloud sync fails with no migration, from (0.8 + 1) / 2.
Engine::Routine GameInitializationGraphics::UpdateProgress() {
    SetProgressVisuals(0.0f);
    co_await Engine::WaitForSecondsRealtime(refreshRate / 1000.0f);
    while (gameInitialization && !gameInitialization->InitializationComplete()) {
        SetProgressVisuals(gameInitialization->GetProgress() * 100.0f);
        co_await Engine::WaitForSecondsRealtime(refreshRate / 1000.0f);
    }
    // Completion can fall between two polls, so the last value drawn by the loop may be lower;
    // this brings the bar to its end.
    SetProgressVisuals(100.0f);
    co_await Engine::WaitForSecondsRealtime(refreshRate / 1000.0f);
}

// Chooses in a fixed order: a damaged bundle first, then the first play, then the map. Damage
// comes before the first play because the tutorial level depends on the same shipped content.
Task<void> GameInitializationGraphics::GoToNextScene(Engine::Ref<GameInitializationGraphics> screen) {
    screen->UnsubscribeTaskDescription();
    // Copies: both are used after the first level's await, which may outlive the screen.
    const auto sequence = screen->gameInitialization;
    const auto content = GameInitialization::ContentSteps();
    if (const auto damaged = content ? content->DamagedBundle() : std::string(); !damaged.empty()) {
        screen->movedToFirstScene_ = true;
        // The onboarding row is taken back because the player never got to see the first level;
        // otherwise the next start would open the map.
        if (sequence) sequence->ForgetFirstPlay();
        OpenDamagedFiles(damaged);
        co_return;
    }
    // The sequence is null when its construction threw; that counts as a returning player.
    const bool firstTime = sequence && sequence->IsFirstTime();
    std::string bundle, scene;
    if (firstTime) {
        // The tutorial package's first level, in the puzzle scene, opened by its package so that the
        // scene gets its arguments.
        if (content) {
            // Set before the await, because the screen may be destroyed while the level's scene
            // opens and must not be written to afterwards.
            screen->movedToFirstScene_ = true;
            Engine::Debug::Log("[GameInitializationGraphics] First scene: the first level of " +
                               Constants::TutorialConstants::TutorialPackageId + " (" + AssetBundleNames::Nonogram +
                               "/" + SceneNames::Nonogram +
                               "), because this start-up created the first-play onboarding row");
            if (co_await content->OpenFirstLevel()) co_return;
            // Its package cannot be read: the first play begins again at the next start.
            if (sequence) sequence->ForgetFirstPlay();
            if (!screen) co_return;
            // Asked a second time because loading the level may have found damage that was unknown
            // above. If no bundle is named, the tutorial package is reported.
            const auto damaged = content->DamagedBundle();
            OpenDamagedFiles(damaged.empty() ? Constants::TutorialConstants::TutorialPackageId : damaged);
            co_return;
        }
        // With no content steps installed, the puzzle scene is opened by its name alone, without a
        // level handed to it.
        bundle = AssetBundleNames::Nonogram;
        scene = SceneNames::Nonogram;
        Engine::Debug::Log("[GameInitializationGraphics] First scene: the first level of " +
                           Constants::TutorialConstants::TutorialPackageId + " (" + bundle + "/" + scene +
                           "), because this start-up created the first-play onboarding row");
    } else {
        bundle = AssetBundleNames::MapClassic;
        scene = SceneNames::MapClassic;
        Engine::Debug::Log("[GameInitializationGraphics] First scene: the classic map (" + bundle + "/" + scene +
                           "), because this start-up did not create the first-play onboarding row");
    }
    screen->movedToFirstScene_ = true;

    auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) {
        // Without a scene loader the screen would stay for ever; the engine opens the scene instead.
        Engine::Debug::LogError("[GameInitializationGraphics] No scene loader registered; opening " + bundle + "/" +
                                scene + " directly");
        Engine::SceneManager::LoadSceneAsync(bundle, scene, Engine::LoadSceneMode::Single);
        co_return;
    }
    // The first play awaits the load with its loading display; the map load is just started, and
    // this task ends without waiting for it.
    if (firstTime)
        co_await loader->LoadSceneWithLoading(bundle, scene);
    else
        loader->LoadScene(bundle, scene, Engine::LoadSceneMode::Single);
}

Task<void> GameInitializationGraphics::TryToAskGDPRConsent() {
    // The preference is stored inverted: a missing value reads true, so answered() is false until
    // something stores false under the key.
    static const auto answered = [] { return !Persistence::KVPlayerPrefs::Get<bool>(GDPRFirstTimeKey, true); };
    std::exception_ptr failure;
    try {
        if (answered()) co_return;
        auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>();
        if (!loader) throw std::runtime_error("No scene loader for the consent popup");
        // A popup that cannot open could never be answered, and the wait would never end.
        if (!Engine::SceneManager::HasScene(AssetBundleNames::PopupPrivacyPolicyGDPR,
                                            SceneNames::PopupPrivacyPolicyGDPR))
            throw std::runtime_error("The consent popup is not available");
        loader->LoadScene(AssetBundleNames::PopupPrivacyPolicyGDPR, SceneNames::PopupPrivacyPolicyGDPR,
                          Engine::LoadSceneMode::Additive);
        // Polls the stored preference, so the popup needs no link back to this task; storing its
        // answer is enough to end the wait.
        KVKit::AsyncTools::ConditionalAwaiter wait(answered, 100);
        co_await wait;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        Engine::Debug::LogWarning("[GameInitializationGraphics] Not asking for consent: " +
                                  KVKit::ExceptionText::Message(failure));
}

Engine::Routine GameInitializationGraphics::ForceCrashlyticsError() { co_await Engine::WaitForSeconds(10.0f); }

}  // namespace Quintara::Initialization
