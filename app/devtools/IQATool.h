#pragma once
#include <string>

namespace Quintara::QATools {

// One developer tool of the tabbed host: drawn with Dear ImGui while its tab is on. A tool binds
// its controls when it is made and acts only on a tap.
class IQATool {
public:
    virtual ~IQATool() = default;
    // The tab's label.
    virtual std::string Name() const = 0;
    virtual void Draw() = 0;
    // Its tab was switched on or off (loops that run while the tool is shown follow these).
    virtual void OnShown() {}
    virtual void OnHidden() {}
};

}  // namespace Quintara::QATools
