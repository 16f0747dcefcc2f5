#include <gtest/gtest.h>

#include <string>

#include "engine/core/Ref.h"
#include "engine/testsupport/CoreTestSupport.h"

namespace {

using namespace Engine;

// A port a controller drives; the scene implements it with a behaviour.
class IPort {
public:
    virtual ~IPort() = default;
    virtual std::string Name() const = 0;
};

// The port is the second base, so a handle to it must point at the adjusted sub-object.
class PortView : public CoreTest::Host, public IPort {
public:
    explicit PortView(std::string name) : name_(std::move(name)) {}
    std::string Name() const override { return name_; }

private:
    std::string name_;
};

TEST(RefTest, AHandleToAnInterfaceEmptiesWhenItsObjectIsDestroyed) {
    Runtime runtime;
    GameObject* object = GameObject::Create("view");
    auto* view = object->AddComponent<PortView>("board");

    Ref<IPort> fromPointer = view;
    Ref<IPort> fromHandle = Ref<PortView>(view);  // a handle converts to one of a base or port
    ASSERT_TRUE(fromPointer);
    EXPECT_EQ(fromPointer.Get(), static_cast<IPort*>(view));
    EXPECT_EQ(fromPointer->Name(), "board");
    EXPECT_EQ(fromHandle, fromPointer);

    Destroy(view);
    EXPECT_TRUE(fromPointer) << "destruction waits for the end of the frame";
    runtime.Step(0.1);
    EXPECT_FALSE(fromPointer);
    EXPECT_FALSE(fromHandle);
    EXPECT_EQ(fromPointer, nullptr);
}

TEST(RefTest, AHandleToAnInterfaceEmptiesWithTheObjectThatOwnsIt) {
    Runtime runtime;
    GameObject* parent = GameObject::Create("scene root");
    GameObject* child = GameObject::Create("view", parent);
    Ref<IPort> port = child->AddComponent<PortView>("hud");
    Ref<IPort> unset;
    EXPECT_FALSE(unset);

    Destroy(parent);
    runtime.Step(0.1);
    EXPECT_FALSE(port);
    EXPECT_EQ(port.Get(), nullptr);
}

}  // namespace
