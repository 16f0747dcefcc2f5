#pragma once
#include <stdexcept>
#include <string>

namespace Quintara::Nonogram {

// A level asset that cannot be played; the message names the level.
class LevelConfigException : public std::runtime_error {
public:
    LevelConfigException(const std::string& levelName, const std::string& problem)
        : std::runtime_error("Level '" + levelName + "': " + problem), levelName_(levelName) {}

    const std::string& LevelName() const noexcept { return levelName_; }

private:
    std::string levelName_;
};

}  // namespace Quintara::Nonogram
