#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace Quintara::Economy::RemoteNumber {

// A number of a remote record, which may come as a JSON number or as quoted text; text is read in
// the invariant culture (a point as decimal separator) and must be a number as a whole. Nothing
// for anything else and for a value that is not finite.
std::optional<double> Read(const nlohmann::json& value);

}  // namespace Quintara::Economy::RemoteNumber

namespace Quintara::Economy::RemoteFlag {

// A flag of a remote record: a JSON bool, or the text the built-in records write it as ("true",
// "True", "false", "False"). Nothing for anything else.
std::optional<bool> Read(const nlohmann::json& value);

}  // namespace Quintara::Economy::RemoteFlag

namespace Quintara::Economy::RemoteRecord {

// A field of a remote record: false or 0 when it is absent; std::invalid_argument naming the
// field when it is present but no flag, or no whole number within 32 bits.
bool Flag(const nlohmann::json& record, const char* field);
std::int32_t Whole(const nlohmann::json& record, const char* field);

}  // namespace Quintara::Economy::RemoteRecord
