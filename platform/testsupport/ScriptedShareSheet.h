#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/share/IShareSheet.h"

namespace Platform::Testing {

// A share sheet that records what it was handed and answers as scripted: at once with `answer`,
// or, with `holdAnswer`, when the test calls Answer. It says it exists unless `available` is false.
class ScriptedShareSheet : public IShareSheet {
public:
    struct Shown {
        std::string text;
        std::vector<std::string> filePaths;
    };
    std::vector<Shown> shown;
    Result answer = Result::Shared;
    bool holdAnswer = false;
    bool available = true;

    bool IsAvailable() const override { return available; }
    void Share(const std::string& text, const std::vector<std::string>& filePaths,
               std::function<void(Result)> onResult) override {
        shown.push_back({text, filePaths});
        if (holdAnswer)
            pending_ = std::move(onResult);
        else if (onResult)
            onResult(answer);
    }
    void Answer(Result result) {
        auto pending = std::move(pending_);
        pending_ = nullptr;
        if (pending) pending(result);
    }

private:
    std::function<void(Result)> pending_;
};

}  // namespace Platform::Testing
