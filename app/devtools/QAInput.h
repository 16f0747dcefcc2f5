#pragma once
#include <array>
#include <optional>
#include <string>

namespace Quintara::QATools {

// The text of one input field of a tool.
struct QAInput {
    std::array<char, 32> buffer{};

    std::string Text() const { return buffer.data(); }
    void Set(const std::string& text);
    // The text as a whole number; nothing for anything else (blank, letters, a fraction, overflow).
    std::optional<long long> WholeNumber() const;
    // Draws the field, labelled; the control is tracked under `control`.
    void Draw(const char* label, const std::string& control);
};

}  // namespace Quintara::QATools
