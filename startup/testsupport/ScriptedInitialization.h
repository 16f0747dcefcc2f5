/*
 * Wraps the start-up steps of GameInitialization so that a test can see their order and make one
 * of them fail. The overrides that return a task hand Step a name and a call to the base
 * implementation; Step logs through Note, then either throws or awaits the base. The one
 * synchronous step does the same inline. A test sets failAt before the named step begins and reads
 * steps, loading and progress afterwards.
 */
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/async/ConditionalAwaiter.h"
#include "framework/async/Task.h"
#include "startup/boot/GameInitialization.h"

namespace StartupTest {

// Records each step as it begins (with the progress then) and fails the one named by failAt.
class ScriptedInitialization : public Quintara::Initialization::GameInitialization {
public:
    using Base = Quintara::Initialization::GameInitialization;

    // The empty default equals no step name, so every step goes on to its base implementation.
    explicit ScriptedInitialization(std::string failingStep = {}) : failAt(std::move(failingStep)) {}

    std::string failAt;
    // Note appends to all three vectors together, so index i describes the same step in each.
    std::vector<std::string> steps;
    std::vector<float> loading;
    std::vector<float> progress;

protected:
    KVKit::Task<void> RunFixtures() override {
        // The qualified Base:: call bypasses virtual dispatch; a plain RunFixtures() would enter
        // this override again without end.
        return Step("0.1", [this] { return Base::RunFixtures(); });
    }
    KVKit::Task<void> Migration() override {
        return Step("0.2", [this] { return Base::Migration(); });
    }
    KVKit::Task<void> DLCDownload() override {
        return Step("0.3", [this] { return Base::DLCDownload(); });
    }
    KVKit::Task<void> InitializeCampaignProgressions() override {
        return Step("0.4", [this] { return Base::InitializeCampaignProgressions(); });
    }
    KVKit::Task<void> AsynchronousServicesInitialization() override {
        return Step("0.5", [this] { return Base::AsynchronousServicesInitialization(); });
    }
    KVKit::Task<void> PostInitializationMigration() override {
        return Step("0.6", [this] { return Base::PostInitializationMigration(); });
    }
    void InitializeFirstTimePlayerSettings() override {
        Note("0.7");
        // This step returns no task, so the exception leaves the call directly and the base
        // settings are not initialised.
        if (failAt == "0.7") throw std::runtime_error("first-play setup failed");
        Base::InitializeFirstTimePlayerSettings();
    }
    KVKit::Task<void> DownloadPriorityPackages() override {
        return Step("0.8", [this] { return Base::DownloadPriorityPackages(); });
    }
    KVKit::Task<void> SyncCloudSave() override {
        return Step("sync", [this] { return Base::SyncCloudSave(); });
    }
    KVKit::Task<void> StartExternalServices() override {
        return Step("external", [this] { return Base::StartExternalServices(); });
    }

private:
    void Note(const std::string& name) {
        steps.push_back(name);
        loading.push_back(LoadingProgress());
        progress.push_back(GetProgress());
    }
    // The failure is thrown after a frame, the way a real step fails part-way.
    KVKit::Task<void> Step(std::string name, std::function<KVKit::Task<void>()> base) {
        // Noted before the failure check, so the failing step is the last one it adds. Both
        // parameters are taken by value because the coroutine frame must keep them after the
        // caller's temporaries are gone.
        Note(name);
        if (failAt == name) {
            co_await KVKit::AsyncTools::ConditionalAwaiter([] { return true; }, 0);
            throw std::runtime_error("step " + name + " failed");
        }
        co_await base();
    }
};

}  // namespace StartupTest
