#pragma once
#include <optional>
#include <string>
#include <vector>

#include "presentation/ostrellocalization/LocalizationUtils.h"

namespace Engine {
class TextAsset;
}

namespace OstrelLocalization {

// Reads texts from CSV bytes: a header row of languages (column 0 ignored), then one row per
// key. Quoted fields may hold delimiters, doubled quotes and line breaks; the two characters
// backslash and n stand for a line break.
class CSVFileReader {
public:
    static constexpr const char* LINE_BREAK = "\n";
    static constexpr const char* ESCAPED_LINE_BREAK = "\\n";
    static constexpr const char* QUOTE = "\"";
    static constexpr const char* DOUBLE_QUOTE = "\"\"";

    explicit CSVFileReader(std::string bytes, char fieldSeparator = ',', char textQuote = '"');
    explicit CSVFileReader(const Engine::TextAsset& textFile, char fieldSeparator = ',', char textQuote = '"');

    // The next line up to a carriage return or line feed; with skipEmptyLines, control bytes
    // (line breaks included) before it are passed over. Nothing at the end of the buffer.
    std::optional<std::string> ReadLine(bool skipEmptyLines);
    // The fields of the next row; nothing at the end of the buffer or for an unterminated quote.
    std::optional<std::vector<std::string>> ReadLineCSV();
    // Language → key → text. A key repeated within a language throws std::invalid_argument.
    UI::LanguageMap ReadAllCSV();

private:
    const std::string buffer;
    char fieldDelimiter;
    char textDelimiter;
    int offset = 0;
};

}  // namespace OstrelLocalization
