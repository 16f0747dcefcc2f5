#pragma once
// A program run as a child process of a test: the real game binary, or the test program itself
// started again to play one test's part in a process of its own (one that is killed, say).
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/testsupport/HostileFiles.h"

extern "C" char** environ;

namespace BootHarness {

// The test's environment with the given variables ("NAME=value") first; the test's own variables
// of those names, and those whose "NAME=value" starts with one of `dropped`, left out.
inline std::vector<std::string> ChildEnvironment(const std::vector<std::string>& set,
                                                 const std::vector<std::string_view>& dropped = {}) {
    std::vector<std::string> env = set;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view var(*e);
        bool keep = true;
        for (const auto& s : set) keep = keep && !var.starts_with(s.substr(0, s.find('=')) + "=");
        for (const auto& prefix : dropped) keep = keep && !var.starts_with(prefix);
        if (keep) env.emplace_back(var);
    }
    return env;
}

// The program at argv[0] run with that environment, its stdout and stderr going to one file; killed
// when it is let go of.
class ChildProcess {
public:
    // asNobody: run as "nobody" when the tests run as root, to whom no folder is read-only.
    ChildProcess(std::vector<std::string> argv, std::vector<std::string> env, const std::filesystem::path& output,
                 bool asNobody = false)
        : output_(output) {
        // Everything the child needs is made before fork: after it only system calls run.
        std::vector<char*> argvp, envp;
        for (auto& a : argv) argvp.push_back(a.data());
        for (auto& e : env) envp.push_back(e.data());
        argvp.push_back(nullptr);
        envp.push_back(nullptr);
        const std::string out = output.string();
        const bool dropToNobody = asNobody && ::geteuid() == 0;
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0) ::_exit(126);
            if (dropToNobody && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(126);
            ::execve(argvp[0], argvp.data(), envp.data());
            ::_exit(127);
        }
    }
    ~ChildProcess() { Kill(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The wait status once the process ended within the limit, else nothing (and it is killed).
    std::optional<int> WaitStatus(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (pid_ > 0) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            if (std::chrono::steady_clock::now() > deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Kill();
        return std::nullopt;
    }
    // The wait status once the process ended, however long it takes; nothing when it never started.
    std::optional<int> WaitStatus() {
        int status = 0;
        if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_) return std::nullopt;
        pid_ = -1;
        return status;
    }
    // The exit code when the process ended within the limit (-1 when a signal ended it), else
    // nothing (and it is killed).
    std::optional<int> Wait(std::chrono::milliseconds limit) {
        const auto status = WaitStatus(limit);
        if (!status) return std::nullopt;
        return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    }
    // Ends it as a kill -9 would.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    std::string Output() const { return Engine::Testing::FileText(output_); }

private:
    std::filesystem::path output_;
    pid_t pid_ = -1;
};

// The command line of the test program that runs only the current test: started as a child with
// a variable of its own in its environment, the test plays the child's part.
inline std::vector<std::string> CurrentTestAgain() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    return {std::filesystem::read_symlink("/proc/self/exe").string(),
            std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()};
}

// The real game binary with the given arguments, with HOME the given folder and the data folder
// variables unset, so that only the command line chooses the folder; the off-screen SDL drivers
// come from the test's environment.
class GameProcess : public ChildProcess {
public:
    // asAnotherUser: run as "nobody" when the tests run as root.
    GameProcess(const std::vector<std::string>& args, const std::filesystem::path& home,
                const std::filesystem::path& output, bool asAnotherUser = false)
        : ChildProcess(GameCommand(args),
                       ChildEnvironment({"HOME=" + home.string()}, {"QUINTARA_DATA_DIR=", "XDG_DATA_HOME="}), output,
                       asAnotherUser) {}

private:
    static std::vector<std::string> GameCommand(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {QUINTARA_GAME_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }
};

}  // namespace BootHarness
