/*
 * Builds the printed form of a fault piece by piece, with "." standing in for an empty file path.
 */
#include "tools/contentbuild/ContentFault.h"

namespace Quintara::ContentBuild {

std::string ContentFault::ToString() const {
    std::string text = File.empty() ? std::string(".") : File;
    if (Line > 0) text.append(":").append(std::to_string(Line));
    text.append(": ");
    if (!Level.empty()) text.append("level '").append(Level).append("': ");
    return text.append(Problem);
}

}  // namespace Quintara::ContentBuild
