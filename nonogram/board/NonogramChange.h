#pragma once

namespace Quintara::Nonogram {

// Base of the change records the board view queues and the powerups hand to their views.
class NonogramChange {
public:
    virtual ~NonogramChange() = default;

protected:
    NonogramChange() = default;
    NonogramChange(const NonogramChange&) = default;
    NonogramChange& operator=(const NonogramChange&) = default;
};

}  // namespace Quintara::Nonogram
