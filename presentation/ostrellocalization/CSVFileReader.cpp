/*
 * Parses CSV bytes into a map of languages, each with its own keys and texts. ReadAllCSV takes the
 * header and then row after row from ReadLineCSV, which splits fields and pulls further physical
 * lines from ReadLine when a quoted field spans them. All three advance the same offset and
 * nothing resets it, so a reader goes through its buffer once.
 */
#include "presentation/ostrellocalization/CSVFileReader.h"

#include <stdexcept>

#include "engine/assets/TextAsset.h"

namespace OstrelLocalization {

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

}  // namespace

CSVFileReader::CSVFileReader(std::string bytes, char fieldSeparator, char textQuote)
    : buffer(std::move(bytes)), fieldDelimiter(fieldSeparator), textDelimiter(textQuote) {}

CSVFileReader::CSVFileReader(const Engine::TextAsset& textFile, char fieldSeparator, char textQuote)
    : CSVFileReader(textFile.bytes(), fieldSeparator, textQuote) {}

std::optional<std::string> CSVFileReader::ReadLine(bool skipEmptyLines) {
    const auto size = static_cast<int>(buffer.size());
    // Skips tabs and other control bytes as well as line breaks, but not spaces. The unsigned cast
    // keeps UTF-8 bytes above 127 from counting as negative and being skipped.
    if (skipEmptyLines)
        while (offset < size && static_cast<unsigned char>(buffer[offset]) <= 31) ++offset;
    if (offset >= size) return std::nullopt;
    const std::size_t end = buffer.find_first_of("\r\n", static_cast<std::size_t>(offset));
    const int stop = end == std::string::npos ? size : static_cast<int>(end);
    std::string line = buffer.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(stop - offset));
    // One byte past the terminator: the LF of a CR LF pair is left as an empty line.
    offset = stop + 1;
    return line;
}

std::optional<std::vector<std::string>> CSVFileReader::ReadLineCSV() {
    if (offset >= static_cast<int>(buffer.size())) return std::nullopt;
    auto read = ReadLine(true);
    if (!read) return std::nullopt;
    std::string line = std::move(*read);
    // Done before splitting, so an escaped break becomes a real one inside a field without ending
    // the row.
    ReplaceAll(line, ESCAPED_LINE_BREAK, LINE_BREAK);

    std::vector<std::string> fields;
    std::size_t fieldStart = 0;
    bool insideQuotes = false;
    // Kept outside the loop so that scanning continues where it stopped when another line is
    // appended.
    std::size_t i = 0;
    while (true) {
        for (; i < line.size(); ++i) {
            const char c = line[i];
            if (c == fieldDelimiter && !insideQuotes) {
                fields.push_back(line.substr(fieldStart, i - fieldStart));
                fieldStart = i + 1;
            } else if (c == textDelimiter) {
                if (!insideQuotes) {
                    insideQuotes = true;
                    fieldStart = i + 1;
                } else if (i + 1 < line.size() && line[i + 1] == textDelimiter) {
                    ++i;  // an escaped quote: both stay in the field for now
                } else {
                    // The row k,"a ""b""",c reaches this point at the last quote of its middle
                    // field: the raw text a ""b"" is cut out and its doubled quotes collapse,
                    // giving a "b".
                    std::string field = line.substr(fieldStart, i - fieldStart);
                    ReplaceAll(field, DOUBLE_QUOTE, QUOTE);
                    fields.push_back(std::move(field));
                    insideQuotes = false;
                    if (i + 1 == line.size()) return fields;
                    // Steps over the delimiter after the closing quote, which would otherwise add
                    // an extra empty field.
                    if (line[i + 1] == fieldDelimiter) ++i;
                    fieldStart = i + 1;
                }
            }
        }
        if (insideQuotes) {
            // A quoted field runs on over the next physical line.
            auto next = ReadLine(false);
            if (!next) return std::nullopt;
            ReplaceAll(*next, ESCAPED_LINE_BREAK, LINE_BREAK);
            line += LINE_BREAK;
            line += *next;
            continue;
        }
        // Text after the last delimiter is the final field. If nothing follows it, no empty field
        // is added, so "a," gives one field.
        if (fieldStart < line.size()) fields.push_back(line.substr(fieldStart));
        return fields;
    }
}

UI::LanguageMap CSVFileReader::ReadAllCSV() {
    UI::LanguageMap result;
    const auto header = ReadLineCSV();
    if (!header) return result;
    // Drops the heading of the key column, which makes languages[column - 1] the language of a
    // row's column.
    std::vector<std::string> languages(header->begin() + (header->empty() ? 0 : 1), header->end());
    for (const auto& language : languages) result.Add(language, UI::TextMap());
    while (auto row = ReadLineCSV()) {
        if (row->empty()) break;
        // A row with a key but no texts adds nothing.
        if (row->size() == 1) continue;
        const std::string& key = (*row)[0];
        // Columns beyond the header are ignored, and a short row leaves its key out of the
        // remaining languages.
        for (std::size_t column = 1; column < row->size() && column <= languages.size(); ++column) {
            if (!result.Find(languages[column - 1])->Add(key, (*row)[column]))
                throw std::invalid_argument("Key " + key + " appears twice in language " + languages[column - 1]);
        }
    }
    return result;
}

}  // namespace OstrelLocalization
