#include "tools/backendstandin/TestCertificate.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace Tools {

bool MakeTestCertificate(const std::filesystem::path& folder, TestCertificate& out, std::string& error) {
    std::error_code ec;
    // The error code keeps this from throwing; if the folder cannot be made, openssl fails to
    // write there and the exit check reports it.
    std::filesystem::create_directories(folder, ec);
    out.certificate = folder / "cert.pem";
    out.privateKey = folder / "key.pem";
    // Run without a shell, so no folder name is ever read as a command.
    std::vector<std::string> args = {"openssl",
                                     "req",
                                     "-x509",
                                     "-newkey",
                                     "ec",
                                     "-pkeyopt",
                                     "ec_paramgen_curve:prime256v1",
                                     "-nodes",
                                     "-days",
                                     "2",
                                     "-subj",
                                     "/CN=127.0.0.1",
                                     "-addext",
                                     "subjectAltName=IP:127.0.0.1",
                                     "-keyout",
                                     out.privateKey.string(),
                                     "-out",
                                     out.certificate.string()};
    // These pointers borrow the strings' own buffers, so args must stay unchanged until the spawn;
    // the null ends the list.
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, "openssl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        error = "cannot run openssl";
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait, so EINTR retries; this also reaps the child.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // Death by a signal counts as failure too, and WEXITSTATUS means something only after
    // WIFEXITED.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "openssl could not make the certificate";
        return false;
    }
    return true;
}

}  // namespace Tools
