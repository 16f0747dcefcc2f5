/*
 * Replaces the services and views around the play code with doubles that answer from plain fields
 * and record what they are asked. PlayTest registers the service doubles and a real database
 * before each test, while the view, lockers, effects and screen are created by whoever needs them.
 * The lockers and effects write into a call log owned by the test, so handing both the same one
 * shows the order of calls across them. The doubles' fields are public, so a test changes an
 * answer or reads a record directly.
 */
#pragma once
// Doubles and fixtures for the play tests: a database in a temporary folder, remote records,
// a scene loader that records what it opens, a recording board view and a small level screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/TempDir.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "persistence/dao/GameTables.h"
#include "persistence/sql/DatabaseUtils.h"
#include "persistence/sql/SQLDatabase.h"
#include "presentation/audio/IAudioGameService.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/board/testsupport/PuzzleTestSupport.h"
#include "puzzle/play/INonogramInteractor.h"
#include "puzzle/powerups/PowerupSceneEffects.h"
#include "puzzle/screen/BoardGraphics.h"
#include "puzzle/screen/CluesGraphics.h"
#include "puzzle/screen/INonogramScreen.h"
#include "startup/scenes/IBackKeyLocker.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/scenes/ITouchLocker.h"

namespace PlayTesting {

using namespace PuzzleTesting;
using Quintara::Persistence::DatabaseUtils;
using Quintara::Persistence::SQLDatabase;

// Answers from a map of JSON texts that a test may edit before the code under test reads it.
class FakeRemoteConfig : public KVKit::IRemoteConfig {
public:
    // The records differ in shape: the power-ups have StarsToUnlock and Price, and AmountPerPixel
    // is a quoted text while the other amounts are numbers. A replacement should keep the shape of
    // the record it replaces.
    std::map<std::string, std::string> values{
        {"DefeatConditionRemoteConfig",
         R"({"IsEnabled":true,"DefaultMaxHealth":3,"ExcludePackages":{"First_Steps":true},"SCCost":100})"},
        {"ScatterRevealRemoteConfig", R"({"StarsToUnlock":5,"Price":100})"},
        {"RandomLineRemoteConfig", R"({"StarsToUnlock":10,"Price":150})"},
        {"ChooseLineRemoteConfig", R"({"StarsToUnlock":15,"Price":200})"},
        {"ErrorScanRemoteConfig", R"({"StarsToUnlock":20,"Price":250})"},
        {"SoftCurrencyRemoteConfig", R"({"EndGameSource":{"MinimumAmount":5,"AmountPerPixel":"0.1"}})"},
    };
    std::string GetValue(const std::string& key) override {
        auto it = values.find(key);
        // An unknown key gives an empty text, so erasing an entry from the map imitates a record
        // that is not configured.
        return it == values.end() ? std::string() : it->second;
    }
    // Empty for every key, including those that GetValue answers.
    std::string GetRemoteValue(const std::string&) override { return {}; }
};

// Keeps the books of a scene loader without building a scene: load requests, the names that count
// as open, and the arguments per scene.
class FakeSceneLoader : public Quintara::SceneManagement::ISceneLoader {
public:
    // One load request. The load mode is not kept, and the shared pointer keeps the arguments
    // alive after UnloadSceneArguments.
    struct Load {
        std::string bundle, scene;
        std::shared_ptr<Quintara::SceneManagement::SceneArguments> args;
    };
    const std::string& CurrentSingleScene() const override { return current; }
    void SetArgumentsForScene(const std::string& bundle, const std::string& scene,
                              std::shared_ptr<Quintara::SceneManagement::SceneArguments> args) override {
        // Bundle and scene together form the key, as in
        // "popup-defeat-condition/PopupDefeatCondition".
        arguments[bundle + "/" + scene] = std::move(args);
    }
    void LoadScene(const std::string& bundle, const std::string& scene, Engine::LoadSceneMode,
                   std::shared_ptr<Quintara::SceneManagement::SceneArguments> args) override {
        loads.push_back({bundle, scene, args});
        // A scene loaded twice is listed twice, and one UnloadScene removes both entries.
        opened.push_back(scene);
        // A load without arguments leaves those set earlier through SetArgumentsForScene in place.
        if (args) arguments[bundle + "/" + scene] = args;
    }
    KVKit::Task<void> LoadSceneWithLoading(const std::string&, const std::string&,
                                           std::shared_ptr<Quintara::SceneManagement::SceneArguments>) override {
        // Finishes at once and records nothing, so such a load appears neither in loads nor in
        // opened.
        co_return;
    }
    // Only the open names change; the scene's arguments and the history in loads stay.
    void UnloadScene(const std::string&, const std::string& scene) override { std::erase(opened, scene); }
    std::shared_ptr<Quintara::SceneManagement::SceneArguments> GetSceneArguments(
        const std::string& bundle, const std::string& scene) const override {
        auto it = arguments.find(bundle + "/" + scene);
        return it == arguments.end() ? nullptr : it->second;
    }
    void UnloadSceneArguments(const std::string& bundle, const std::string& scene) override {
        arguments.erase(bundle + "/" + scene);
    }
    // A scene counts as loaded from its load request until it is unloaded, unless loadsNothing.
    bool IsSceneLoaded(const std::string& scene) const override {
        return !loadsNothing && std::find(opened.begin(), opened.end(), scene) != opened.end();
    }
    void Dispose() override {}
    using ISceneLoader::GetSceneArguments;

    // No method here changes it, not even LoadScene; a test sets it when the code under test asks
    // for the current scene.
    std::string current;
    std::map<std::string, std::shared_ptr<Quintara::SceneManagement::SceneArguments>> arguments;
    std::vector<Load> loads;
    std::vector<std::string> opened;
    bool loadsNothing = false;
};

// Records the sounds played; the rest of the audio service does nothing.
class RecordingAudio : public Quintara::Audio::IAudioGameService {
public:
    bool BGMEnabled() override { return true; }
    void SetBGMEnabled(bool) override {}
    bool SFXEnabled() override { return true; }
    void SetSFXEnabled(bool) override {}
    // The caller gets a null handle, so code under test must manage without one.
    std::shared_ptr<Quintara::Audio::KVAudioHandle> PlayAudio(const std::string& soundName, bool additively) override {
        played.push_back({soundName, additively});
        return nullptr;
    }
    void StopAudio(const std::shared_ptr<Quintara::Audio::KVAudioHandle>&) override {}
    void PauseAudio(const std::shared_ptr<Quintara::Audio::KVAudioHandle>&) override {}
    void PlayMusic(const std::string&) override {}
    std::shared_ptr<Engine::AudioMixerGroup> GetMixerGroup(const std::string&) override { return nullptr; }
    void Mute() override {}
    void Unmute() override {}
    void Dispose() override {}

    // The sound's name, and whether it was to be played additively, in call order.
    std::vector<std::pair<std::string, bool>> played;
};

// Records every call as one line of text, in call order. An engine object, as a scene's view is,
// so the screen's weak handles can follow it.
class RecordingBoardView : public Engine::Object, public BoardGraphics, public CluesGraphics {
public:
    // Writes clue highlights into the owner's log with the letter of its line type: HighlightUp(2)
    // on the column holder gives "HighlightUp C2".
    struct Holder : NonogramClueHolderGraphics {
        Holder(RecordingBoardView& view, const char* holderName) : owner(view), name(holderName) {}
        void HighlightDown(int i) override { owner.Note(std::string("HighlightDown ") + name + std::to_string(i)); }
        void HighlightUp(int i) override { owner.Note(std::string("HighlightUp ") + name + std::to_string(i)); }
        void FullHighlightUp(int i) override { owner.Note(std::string("FullHighlightUp ") + name + std::to_string(i)); }
        void Unhighlight(int i) override { owner.Note(std::string("Unhighlight ") + name + std::to_string(i)); }
        RecordingBoardView& owner;
        const char* name;
    };

    // The size matters only when Init does not run or finds no board; otherwise the board's own
    // size replaces it.
    explicit RecordingBoardView(int columns = 0, int rows = 0) : width(columns), height(rows) {}

    Engine::Routine Init(INonogramScreen& screen, INonogramInteractor& boardInteractor) override {
        Note("Init");
        // Kept as a plain pointer, so the interactor must live as long as tests make moves through
        // it.
        interactor = &boardInteractor;
        if (NonogramBoard* board = screen.GetBoard()) {
            width = board->Width();
            height = board->Height();
        }
        // Spreads the set-up over five frames, so a screen that waits for Init spends real frames
        // waiting and a test can look at the state in between.
        for (int frame = 0; frame < 5; ++frame) co_await Engine::NextFrame();
    }
    void PushChange(int x, int y, NonogramCellState state) override {
        Note("Push " + std::to_string(x) + "," + std::to_string(y) + "=" + LetterOf(state));
    }
    void ResolveChanges() override { Note("ResolveChanges"); }
    // The two cases give different lines, so a test can tell a skipped animation from a played
    // one.
    void ResolveCellChanges(bool skip) override { Note(skip ? "ResolveCells skip" : "ResolveCells"); }
    void ResolveClueChanges() override { Note("ResolveClues"); }
    void LockGrid() override {
        // Follows the last call and does not count: two locks and one unlock leave the grid
        // unlocked. The log shows the full sequence.
        locked = true;
        Note("LockGrid");
    }
    void UnlockGrid() override {
        locked = false;
        Note("UnlockGrid");
    }
    void BlockedByAssistAnimation(int x, int y) override {
        Note("Blocked " + std::to_string(x) + "," + std::to_string(y));
    }
    // Kept apart from the call log and without the highlight type. Unhighlighting is not recorded,
    // so this list only grows.
    void HighlightCell(int x, int y, HighlightType) override { highlighted.push_back({x, y}); }
    void UnhighlightCell(int, int) override {}
    int GetLineAmount(LineType type) const override { return type == LineType::Column ? width : height; }
    // The view is its own clue view, so board and clue calls share one log and their order can be
    // compared.
    CluesGraphics& Clues() override { return *this; }

    // One holder serves all columns and one all rows; the index passed here is dropped because
    // each holder call brings its own.
    NonogramClueHolderGraphics& GetClueHolder(LineType type, int) override { return type == LineType::Column ? column : row; }
    void HighlightClue(LineType type, int i) override {
        Note(std::string("HighlightClue ") + Name(type) + std::to_string(i));
    }
    void UnhighlightClue(LineType, int) override {}
    void DisplayClueAsWrong(const ClueMarkedChange& c) override {
        Note(std::string("Wrong ") + Name(c.LineType) + std::to_string(c.Index));
    }
    void DisplayAllCluesAsNotWrong() override { Note("AllNotWrong"); }
    void BackUpCurrentColors() override { Note("BackUp"); }
    void RestoreBackedUpColors() override { Note("Restore"); }

    static const char* Name(LineType type) { return type == LineType::Column ? "C" : "R"; }
    void Note(std::string line) { calls.push_back(std::move(line)); }
    // Compares whole lines, so "ResolveCells" does not count "ResolveCells skip".
    int Count(const std::string& line) const { return static_cast<int>(std::count(calls.begin(), calls.end(), line)); }

    int width, height;
    INonogramInteractor* interactor = nullptr;
    bool locked = false;
    std::vector<std::string> calls;
    std::vector<std::pair<int, int>> highlighted;
    // Each holder keeps a reference to this view, so a copy of the view would go on logging into
    // the first one.
    Holder column{*this, "C"};
    Holder row{*this, "R"};
};

// A test's play services: a dispatcher, a database in its own folder, remote records, a scene
// loader and the audio service, all registered in GameServices.
class PlayTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        // Each test gets a fresh database file with all the game's tables, so no rows carry over
        // from one test to the next.
        database = std::make_shared<SQLDatabase>("GamePersistence", (dir / "GamePersistence.db").string(),
                                                 Quintara::Persistence::GameTables::All());
        // The locator holds its own shared pointer, so the database stays alive until TearDown
        // clears the locator.
        DatabaseUtils::SetDatabaseLocator([db = database] { return db; });
        GameServices::RegisterService<Quintara::Persistence::IDatabase>(database);
        GameServices::RegisterService<KVKit::IRemoteConfig>(remoteConfig);
        GameServices::RegisterService<Quintara::SceneManagement::ISceneLoader>(sceneLoader);
        GameServices::RegisterService<Quintara::Audio::IAudioGameService>(audio);
        // The defeat popup's scene exists (empty: the tests answer through its arguments) unless
        // a test registers the real one.
        Engine::SceneManager::RegisterScene("popup-defeat-condition", "PopupDefeatCondition", [](Engine::Scene&) {});
    }
    void TearDown() override {
        // The locator goes first, so no later lookup reaches a database about to be disposed. The
        // database is disposed last and is still open while the base fixture tears down.
        DatabaseUtils::SetDatabaseLocator(nullptr);
        PuzzleTest::TearDown();
        database->Dispose();
    }

    // Declared before the database, so it is destroyed after it and the folder outlives the object
    // that uses the file.
    Engine::Testing::TempDir dir;
    std::shared_ptr<SQLDatabase> database;
    std::shared_ptr<FakeRemoteConfig> remoteConfig = std::make_shared<FakeRemoteConfig>();
    std::shared_ptr<FakeSceneLoader> sceneLoader = std::make_shared<FakeSceneLoader>();
    std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
};

// Counts locks into a shared call log.
class RecordingLockers : public Quintara::SceneManagement::IBackKeyLocker,
                         public Quintara::SceneManagement::ITouchLocker {
public:
    // Keeps a reference, so the log must outlive this object. Nothing is really locked; a test
    // checks the balance by comparing the push and pop entries.
    explicit RecordingLockers(std::vector<std::string>& callLog) : log(callLog) {}
    void PushLock() override { log.push_back("PushBackKeyLock"); }
    void PopLock() override { log.push_back("PopBackKeyLock"); }
    void LockTouch() override { log.push_back("LockTouch"); }
    void ReleaseTouch() override { log.push_back("ReleaseTouch"); }
    // One override serves both interfaces.
    void Dispose() override {}
    std::vector<std::string>& log;
};

// The splash ends one frame after its trigger; the coins arrive at once; the pointer goes down
// when a test says so, for one frame. An engine object, as the scene's effects are.
class FakeEffects : public Engine::Object, public PowerupSceneEffects {
public:
    explicit FakeEffects(std::vector<std::string>& callLog) : log(callLog) {}
    void SetSplashTrigger(const std::string& trigger) override { log.push_back("Splash " + trigger); }
    bool IsSplashDisabled() const override { return true; }
    void SetTouchHandActive(bool active) override { log.push_back(active ? "HandOn" : "HandOff"); }
    // The flag is not cleared here, so the test lowers it again after the frame in which the press
    // should be seen.
    bool PrimaryPointerDownThisFrame() const override { return pointerDown; }
    void PlayCurrencyConsumingAnimation(int amount, std::function<void()> onComplete) override {
        log.push_back("Coins " + std::to_string(amount));
        // Called before this method returns, so whatever it logs follows the "Coins" line
        // directly. The callback must not be empty, as calling an empty std::function throws.
        onComplete();
    }
    std::vector<std::string>& log;
    bool pointerDown = false;
};

// A level screen for the rules that need one: hosts routines on the manual clock.
class FakeScreen : public Engine::Behaviour, public INonogramScreen {
public:
    // Null until a test sets the field; the screen does not own the board.
    NonogramBoard* GetBoard() const override { return board; }
    NonogramGameMode GameMode() const override { return mode; }
    std::string PackageId() const override { return packageId; }
    bool PowerupIsRunning() const override { return powerupRunning; }
    // This and the next two calls are only counted: no board is redrawn, no level reloaded and no
    // scene left.
    void ResolveBoardChanges() override { ++resolves; }
    void ReloadCurrentLevel() override { ++reloads; }
    void GoToLevelSelectScene() override { ++leaves; }
    void SetEnableAutoGraphicalUpdate(bool enable) override { autoUpdate = enable; }
    void SetPauseButtonInteractable(bool interactable) override { pauseInteractable = interactable; }
    // Routines run on this component, so it has to sit on a game object of a running scene for
    // them to advance.
    Engine::Behaviour* RoutineHost() override { return this; }

    NonogramBoard* board = nullptr;
    NonogramGameMode mode = NonogramGameMode::Default;
    std::string packageId = "Pack_1";
    bool powerupRunning = false;
    bool autoUpdate = true;
    bool pauseInteractable = true;
    int resolves = 0;
    int reloads = 0;
    int leaves = 0;
};

}  // namespace PlayTesting
