/*
 * Turns a thrown error into text for logs. An exception_ptr is rethrown and caught here to reach
 * its real type, then handed to the reference overload, which prefers the ToString of the
 * framework's own two types and otherwise joins ShortTypeName and what(). KVException's ToString
 * calls back into Describe for its inner error, so a chain of causes is followed to its end.
 */
#include "framework/errors/ExceptionText.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "framework/errors/CustomStackException.h"
#include "framework/errors/KVException.h"

namespace KVKit {

std::string ExceptionText::ShortTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, so the buffer is released with free; if it fails, the
    // raw name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    // Drop namespace qualifiers that lie outside template brackets: "A::B<C::D>" -> "B<C::D>".
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}

std::string ExceptionText::Describe(const std::exception& error) {
    if (auto* kv = dynamic_cast<const KVException*>(&error)) return kv->ToString();
    if (auto* custom = dynamic_cast<const CustomStackException*>(&error)) return custom->ToString();
    return ShortTypeName(typeid(error)) + ": " + error.what();
}

std::string ExceptionText::Message(const std::exception_ptr& error) {
    try {
        // Needs a non-null pointer: there is no null test here as in Describe.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

std::string ExceptionText::Describe(const std::exception_ptr& error) {
    if (!error) return "(no exception)";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Describe(e);
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace KVKit
