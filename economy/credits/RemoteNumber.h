#pragma once
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace Quintara::Economy::RemoteNumber {

// A number of a remote record, which may come as a JSON number or as quoted text; text is read in
// the invariant culture (a point as decimal separator) and must be a number as a whole. Nothing
// for anything else and for a value that is not finite.
std::optional<double> Read(const nlohmann::json& value);

}  // namespace Quintara::Economy::RemoteNumber
