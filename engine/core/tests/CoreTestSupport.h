/*
 * Gives tests two ways to watch the engine: a capture of the log lines written during a scope, and
 * a behaviour whose callbacks become text in a journal that the test owns. Several recorders can
 * share one journal, where their tags tell them apart and the position of an entry gives the order
 * of the calls.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace CoreTest {

// Collects engine log lines (and silences the stderr echo) while it lives.
class LogCapture {
public:
    LogCapture() {
        Engine::Debug::SetEcho(false);
        // The listener holds a pointer to this object, so the destructor has to remove it by its
        // token before the lines are gone.
        token_ = Engine::Debug::AddListener([this](Engine::LogType type, const std::string& text) {
            lines.emplace_back(type, text);
        });
    }
    ~LogCapture() {
        Engine::Debug::RemoveListener(token_);
        Engine::Debug::SetEcho(true);
    }
    // Matches any captured line of exactly this type that holds the part as a substring.
    bool Contains(Engine::LogType type, const std::string& part) const {
        for (const auto& [t, text] : lines)
            if (t == type && text.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::pair<Engine::LogType, std::string>> lines;

private:
    int token_ = 0;
};

// A behaviour that writes "<tag>:<Callback>" into a shared journal for every callback.
class Recorder : public Engine::Behaviour {
public:
    // The journal is borrowed, so it must outlive the behaviour, including the OnDisable and
    // OnDestroy entries written during teardown.
    Recorder(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }

    void Note(const std::string& what) { journal_->push_back(tag_ + ":" + what); }

private:
    std::vector<std::string>* journal_;
    std::string tag_;
};

// A behaviour with nothing of its own: a host for routines.
class Host : public Engine::Behaviour {};

}  // namespace CoreTest
