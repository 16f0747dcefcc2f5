#pragma once
#include <exception>
#include <string>
#include <typeinfo>

namespace KVKit {

// Readable text of any error, for logs: the error's own ToString() when it has one,
// otherwise its unqualified type name and message.
class ExceptionText {
public:
    static std::string Describe(const std::exception_ptr& error);
    static std::string Describe(const std::exception& error);
    // The error's message alone (what()), or "unknown error" for a throw of anything else.
    static std::string Message(const std::exception_ptr& error);
    // The unqualified, demangled name of a type ("KVException", "NonogramBoard").
    static std::string ShortTypeName(const std::type_info& type);
};

}  // namespace KVKit
