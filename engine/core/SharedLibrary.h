#pragma once
#include <string>

namespace Engine {

// A shared library opened at run time and the functions looked up in it by name: for the
// libraries the game loads when it first needs them rather than when the process starts. A
// library whose functions are all found stays open for the rest of the process; one with a
// function missing is closed again.
class SharedLibrary {
public:
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Looks `name` up into `function`; after the first miss nothing more is looked up.
    template <class Function>
    void Find(Function& function, const char* name) {
        function = reinterpret_cast<Function>(Symbol(name));
    }
    // Empty while the library and every function asked for were found; else what is missing.
    // Closes the library once something is missing.
    const std::string& Error();

private:
    void* Symbol(const char* name);

    std::string soname_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace Engine
