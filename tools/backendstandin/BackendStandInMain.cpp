// quintara-backend-standin: the loopback stand-in of the game-services backend and the hosted
// backend, for running the game against on this machine. Runs until interrupted.
//
//   quintara-backend-standin --cert CERT.pem --key KEY.pem [--port N] [--content DIR]
//                            [--game-project ID] [--cross-app-project ID]
//
// Every regular file of DIR whose name is a valid content name is served as the content of that
// name. The first line on stdout is "listening on https://127.0.0.1:PORT".
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/backendstandin/BackendStandIn.h"

namespace {

int Usage(const std::string& problem) {
    std::cerr << "quintara-backend-standin: " << problem << "\n"
              << "usage: quintara-backend-standin --cert CERT.pem --key KEY.pem [--port N] [--content DIR]"
                 " [--game-project ID] [--cross-app-project ID]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Tools::BackendStandInOptions options;
    std::filesystem::path contentFolder;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (i + 1 >= argc) return Usage("the option " + std::string(flag) + " needs a value");
        const std::string value = argv[++i];
        if (flag == "--cert") {
            options.certificate = value;
        } else if (flag == "--key") {
            options.privateKey = value;
        } else if (flag == "--content") {
            contentFolder = value;
        } else if (flag == "--game-project") {
            options.gameProjectId = value;
        } else if (flag == "--cross-app-project") {
            options.crossAppProjectId = value;
        } else if (flag == "--port") {
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), options.port);
            if (ec != std::errc() || end != value.data() + value.size() || options.port < 0 || options.port > 65535)
                return Usage("the port is a number from 0 to 65535");
        } else {
            return Usage("unknown option " + std::string(flag));
        }
    }
    if (options.certificate.empty() || options.privateKey.empty()) return Usage("--cert and --key are needed");

    // Blocked before the server's threads start, so that only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        Tools::BackendStandIn standIn(options);
        if (!contentFolder.empty()) {
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(contentFolder, ec)) {
                const std::string name = entry.path().filename().string();
                if (!entry.is_regular_file() || !Tools::BackendStandIn::IsValidContentName(name)) continue;
                std::string error;
                if (!standIn.AddContent(name, entry.path(), error))
                    std::cerr << "skipped " << name << ": " << error << "\n";
            }
            if (ec) std::cerr << "cannot list " << contentFolder << ": " << ec.message() << "\n";
        }
        std::cout << "listening on " << standIn.BaseUrl() << std::endl;
        int received = 0;
        sigwait(&stopSignals, &received);
    } catch (const std::exception& e) {
        std::cerr << "quintara-backend-standin: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
