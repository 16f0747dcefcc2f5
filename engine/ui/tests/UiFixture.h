#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiSystem.h"

namespace UiTest {

// Writes "<object>:<event>" for every pointer event it receives.
class Recorder : public Engine::Behaviour,
                 public Engine::IPointerDownHandler,
                 public Engine::IPointerUpHandler,
                 public Engine::IPointerClickHandler,
                 public Engine::IPointerEnterHandler,
                 public Engine::IPointerExitHandler {
public:
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void OnPointerDown(Engine::PointerEventData&) override { Add("down"); }
    void OnPointerUp(Engine::PointerEventData&) override { Add("up"); }
    void OnPointerClick(Engine::PointerEventData&) override { Add("click"); }
    void OnPointerEnter(Engine::PointerEventData&) override { Add("enter"); }
    void OnPointerExit(Engine::PointerEventData&) override { Add("exit"); }

protected:
    void Add(const char* event) { log_.push_back(gameObject()->name + ":" + event); }

private:
    std::vector<std::string>& log_;
};

// A recorder that can also be dragged; it keeps the deltas it was given.
class DragRecorder : public Recorder,
                     public Engine::IBeginDragHandler,
                     public Engine::IDragHandler,
                     public Engine::IEndDragHandler {
public:
    using Recorder::Recorder;
    void OnBeginDrag(Engine::PointerEventData&) override { Add("begin-drag"); }
    void OnDrag(Engine::PointerEventData& e) override {
        Add("drag");
        moved += e.delta;
    }
    void OnEndDrag(Engine::PointerEventData&) override { Add("end-drag"); }
    Engine::Vector2 moved;
};

// A 540x960 screen (half the reference resolution) with one canvas, no pixels.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        ui.Attach(runtime);
        root = Engine::GameObject::Create("Canvas");
        canvas = root->AddComponent<Engine::Canvas>();
    }

    // A box with its bottom-left corner at (x, y) of its parent, in canvas units, shown by an image.
    Engine::GameObject* Box(const std::string& name, Engine::GameObject* parent, float x, float y, float w, float h) {
        auto* o = Engine::GameObject::Create(name, parent);
        o->rectTransform.anchorMin = o->rectTransform.anchorMax = o->rectTransform.pivot = {0, 0};
        o->rectTransform.anchoredPosition = {x, y};
        o->rectTransform.sizeDelta = {w, h};
        o->AddComponent<Engine::Image>();
        return o;
    }

    void Frame() { runtime.Step(1.0 / 60.0); }
    Engine::InputSystem& Input() { return ui.Input(); }

    Engine::Runtime runtime;
    Engine::NullRenderer renderer{540, 960};
    Engine::UiSystem ui{renderer};
    Engine::GameObject* root = nullptr;
    Engine::Canvas* canvas = nullptr;
    std::vector<std::string> log;
};

}  // namespace UiTest
