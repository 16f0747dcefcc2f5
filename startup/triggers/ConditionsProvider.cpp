#include "startup/triggers/ConditionsProvider.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/JsonAsset.h"
#include "engine/core/Application.h"
#include "framework/async/Promise.h"
#include "startup/triggers/ClassicStarsCondition.h"
#include "startup/triggers/MadeIAPCondition.h"
#include "startup/triggers/TrackedCondition.h"

namespace Quintara::GameTriggers {

namespace {

// A bundle name is one plain file name inside the bundle folder.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

ConditionType ReadConditionType(const nlohmann::json& value) {
    static const char* const kNames[] = {"Equals",          "LessThan",  "LessOrEquals", "GreaterThan",
                                         "GreaterOrEquals", "Different", "MultipleOf"};
    if (value.is_number_integer()) {
        const int number = value.get<int>();
        if (number >= 0 && number <= 6) return static_cast<ConditionType>(number);
    } else if (value.is_string()) {
        const auto text = value.get<std::string>();
        for (int i = 0; i <= 6; ++i)
            if (text == kNames[i]) return static_cast<ConditionType>(i);
    }
    throw std::runtime_error("unknown Condition " + value.dump());
}

// A local bundle file is small: it is read at once, and its records arrive in a later frame, so
// the load takes the same number of frames every time.
std::shared_ptr<Engine::AssetBundle> LoadBundle(const std::filesystem::path& file) {
    std::string error;
    auto bundle = Engine::AssetBundle::LoadFromFile(file, 0, &error);
    if (!bundle) throw std::runtime_error("Bundle " + file.string() + " failed: " + error);
    return bundle;
}

// The bundle's records, once its request completes. Only the request's callback holds the
// promise: a coroutine awaiting it must not hold it (or the request) itself, or an unfinished
// load dropped at shutdown would keep the coroutine and the promise alive through each other.
KVKit::Promise<std::vector<std::shared_ptr<Engine::Asset>>> LoadRecords(
    const std::shared_ptr<Engine::AssetBundle>& bundle) {
    KVKit::Promise<std::vector<std::shared_ptr<Engine::Asset>>> records;
    bundle->LoadAllAssetsAsync<Engine::JsonAsset>()->OnCompleted(
        [records](Engine::AssetBundleRequest& request) mutable { records.Resolve(request.allAssets()); });
    return records;
}

}  // namespace

ConditionsProvider::ConditionsProvider(std::filesystem::path bundleFolder, Sources sources)
    : bundleFolder_(bundleFolder.empty() ? Engine::Application::PackagedDataPath() / "bundles"
                                         : std::move(bundleFolder)),
      sources_(std::move(sources)) {}

std::shared_ptr<TriggerCondition> ConditionsProvider::ReadCondition(const Engine::JsonAsset& record) const {
    std::shared_ptr<TriggerCondition> condition;
    const std::string& type = record.recordType();
    if (type == "TrackedCondition") {
        condition = std::make_shared<TrackedCondition>();
    } else if (type == "ClassicStarsCondition") {
        condition = std::make_shared<ClassicStarsCondition>(sources_.classicStars);
    } else if (type == "MadeIAPCondition") {
        condition = std::make_shared<MadeIAPCondition>(sources_.madeIAP);
    } else {
        return nullptr;
    }
    try {
        const auto json = nlohmann::json::parse(record.text());
        condition->Id = json.at("Id").get<std::string>();
        if (condition->Id.empty()) throw std::runtime_error("empty Id");
        condition->Condition = ReadConditionType(json.at("Condition"));
        condition->currentProgress = json.value("currentProgress", 0);
        condition->targetProgress = json.value("targetProgress", 0);
        condition->targetProgressRemoteConfigPath = json.value("targetProgressRemoteConfigPath", std::string());
        condition->targetProgressRemoteConfigId = json.value("targetProgressRemoteConfigId", std::string());
        condition->targetProgressUsesRemoteConfig = json.value("targetProgressUsesRemoteConfig", false);
    } catch (const std::exception& e) {
        throw std::runtime_error("Condition " + record.path() + " is not well formed: " + e.what());
    }
    return condition;
}

KVKit::Task<std::vector<std::shared_ptr<TriggerCondition>>> ConditionsProvider::LoadConditionsFromBundle(
    const std::string& assetBundleName) {
    const std::string name = assetBundleName;  // the caller's text may not outlive the wait
    if (!IsPlainName(name)) throw std::invalid_argument("Bundle name " + name + " is not allowed");
    std::shared_ptr<Engine::AssetBundle> bundle;
    if (auto it = bundles_.find(name); it != bundles_.end()) {
        bundle = it->second;
    } else {
        bundle = LoadBundle(bundleFolder_ / name);
        bundles_[name] = bundle;
    }

    auto records = co_await LoadRecords(bundle);
    std::vector<std::shared_ptr<TriggerCondition>> conditions;
    for (const auto& asset : records) {
        if (auto condition = ReadCondition(static_cast<const Engine::JsonAsset&>(*asset)))
            conditions.push_back(std::move(condition));
    }
    co_return conditions;
}

void ConditionsProvider::UnloadBundle(const std::string& assetBundleName) {
    auto it = bundles_.find(assetBundleName);
    if (it == bundles_.end()) return;
    it->second->Unload(true);
    bundles_.erase(it);
}

}  // namespace Quintara::GameTriggers
