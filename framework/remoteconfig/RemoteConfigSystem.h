#pragma once
#include <map>
#include <string>
#include <vector>

namespace KVKit {

// The built-in default values of the remote configuration: every JSON text asset in the resources
// folder "KVRemoteConfig" (files in name order), each one object from key to default. Loaded once
// per process and kept.
class RemoteConfigSystem {
public:
    using DefaultValues = std::map<std::string, std::string>;

    // The cached defaults; the first call loads them. An asset that is not a JSON object is
    // skipped with an error naming it; a key defined twice keeps its first value, with an error.
    static const DefaultValues& GetDefaultValues();
    // The assets that failed to load in the last load (their file names with the reason).
    static const std::vector<std::string>& LoadErrors();
    // Forgets the cache (tests, or after the resources folder changed).
    static void ResetCache();

    // The default text of one member value: objects as {"k":v, "k2":v2}, arrays as [ a, b ],
    // every scalar (numbers and booleans included) as quoted text with \ " \n \r \t \b \f escaped.
    static std::string ToDefaultText(const std::string& jsonValueText);
};

}  // namespace KVKit
