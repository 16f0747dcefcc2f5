// quintara-bundlebuild <source-folder> <bundle-file>: packs every file under the folder into the
// bundle file (named after the bundle); exits with 1 and a message when that fails.
#include <iostream>
#include <string>

#include "tools/bundlebuild/BundleBuilder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quintara-bundlebuild <source-folder> <bundle-file>\n";
        return 2;
    }
    std::string error;
    if (!Quintara::BundleBuild::BundleBuilder::Build(argv[1], argv[2], error)) {
        std::cerr << "quintara-bundlebuild: " << error << '\n';
        return 1;
    }
    return 0;
}
