#pragma once
#include <string>
#include <vector>

namespace Quintara::Migration {

// The lines that say what a migration run carried over, kept for the run's summary.
class MigrationReport {
public:
    void Append(const std::string& line) { lines_.push_back(line); }
    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace Quintara::Migration
