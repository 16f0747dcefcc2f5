// quintara-levelcheck [folder]: checks every level file under the folder (the game's
// assets/levels by default), prints one line per fault and exits with 1 when there is any.
#include <iostream>
#include <string>

#include "tools/levelcheck/LevelFolderCheck.h"

#ifndef QUINTARA_LEVELS_DIR
#define QUINTARA_LEVELS_DIR "assets/levels"
#endif

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
        std::cerr << "usage: quintara-levelcheck [folder]   (default " << QUINTARA_LEVELS_DIR << ")\n";
        return argc > 2 ? 2 : 0;
    }
    const std::string folder = argc == 2 ? argv[1] : QUINTARA_LEVELS_DIR;
    const auto report = Quintara::LevelCheck::LevelFolderCheck::Run(folder);
    for (const auto& fault : report.Faults) std::cout << fault.ToString() << '\n';
    std::cout << "quintara-levelcheck: " << report.LevelFiles << " level files checked, " << report.Faults.size()
              << (report.Faults.size() == 1 ? " fault" : " faults") << '\n';
    return report.Faults.empty() ? 0 : 1;
}
