/*
 * Holds the typed text in a fixed buffer that Dear ImGui edits in place, and parses it on request.
 */
#include "app/devtools/QAInput.h"

#include <imgui.h>

#include <charconv>
#include <cstring>

#include "app/devtools/QAPanelsTool.h"

namespace Quintara::QATools {

void QAInput::Set(const std::string& text) {
    buffer.fill('\0');
    // At most 31 characters are copied; the last byte stays zero to end the text.
    std::strncpy(buffer.data(), text.c_str(), buffer.size() - 1);
}

std::optional<long long> QAInput::WholeNumber() const {
    const std::string text = Text();
    long long value = 0;
    const auto* end = text.data() + text.size();
    // Parsing has to reach the end of the text: "12.5" stops at the point and is refused, as is a
    // leading space or plus sign.
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

void QAInput::Draw(const char* label, const std::string& control) {
    ImGui::InputText(label, buffer.data(), buffer.size());
    QAPanelsTool::Track(control);
}

}  // namespace Quintara::QATools
