#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/devtools/IQATool.h"

namespace Quintara::QATools {

// The host of the developer tools: one window of the debug overlay with a tab per tool, in the
// order of its list, the first shown. Developer builds only: Install refuses a release build
// configuration, and KVApp asks for the debug tools only when the configuration has them.
class QAPanelsTool {
public:
    // The overlay window's title.
    static constexpr const char* WINDOW_TITLE = "QA Tools";

    // Creates the tools and puts the host in the overlay; nothing in a release build (false).
    static bool Install();
    static void Uninstall();
    static bool IsInstalled();
    static QAPanelsTool* Instance();

    explicit QAPanelsTool(std::vector<std::unique_ptr<IQATool>> toolTemplates);
    ~QAPanelsTool();

    const std::vector<std::unique_ptr<IQATool>>& Tools() const { return tools_; }
    template <class T>
    T* Find() const {
        for (const auto& tool : tools_)
            if (auto* found = dynamic_cast<T*>(tool.get())) return found;
        return nullptr;
    }
    int ShownTool() const { return shown_; }
    void ShowTool(int index);
    // Hides the whole container.
    void HideQAToolsContainer() { hidden_ = true; }
    bool IsHidden() const { return hidden_; }

    void Draw();

    // Where a named control was drawn in the last frame, in renderer pixels (x0, y0, x1, y1): the
    // tools record their controls by name so that a test can tap them.
    static void Track(const std::string& control);
    std::optional<std::array<float, 4>> ControlRect(const std::string& control) const;

private:
    std::vector<std::unique_ptr<IQATool>> tools_;
    int shown_ = 0;
    int requested_ = -1;
    bool hidden_ = false;
    int panelToken_ = 0;
    std::map<std::string, std::array<float, 4>> controls_;
};

}  // namespace Quintara::QATools
