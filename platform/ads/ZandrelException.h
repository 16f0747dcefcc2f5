#pragma once
#include <exception>

namespace Platform::Zandrel {

// The error an ad-mediation adapter hands to its failure events. It carries nothing: the
// controllers only need to know that a load or a show failed.
class ZandrelException : public std::exception {
public:
    ZandrelException() = default;
    const char* what() const noexcept override { return "ZandrelException"; }
};

}  // namespace Platform::Zandrel
