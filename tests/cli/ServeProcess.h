#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace verbarium::fixtures {

// verbarium-cli started as its own process with pipes to its standard input and output (its
// standard error goes to a file), for the long-running commands: write request lines, read
// answer lines.
class ServeProcess {
  public:
    explicit ServeProcess(const std::vector<std::string>& args) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            throw std::runtime_error("pipe failed");
        mErrPath = "/tmp/verbarium-serve-" + std::to_string(getpid()) + "-" +
                   std::to_string(++counter()) + ".err";
        mPid = fork();
        if (mPid == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            const int err = open(mErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err >= 0)
                dup2(err, STDERR_FILENO);
            close(in[0]);
            close(in[1]);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            static std::string program = VERBARIUM_CLI_PATH;
            argv.push_back(program.data());
            std::vector<std::string> copies = args;
            for (std::string& a : copies)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        mIn = in[1];
        mOut = out[0];
        // A server that went away must fail the test, not end it with a signal.
        signal(SIGPIPE, SIG_IGN);
    }
    ~ServeProcess() {
        CloseInput();
        CloseOutput();
        if (mPid > 0 && !mStatus) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        std::remove(mErrPath.c_str());
    }
    ServeProcess(const ServeProcess&) = delete;
    ServeProcess& operator=(const ServeProcess&) = delete;

    // Writes text as it is (add the line end); false when the server's input is closed.
    bool Write(const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(mIn, text.data() + done, text.size() - done);
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    // The next answer line (without its line end); nullopt at the end of the output or after
    // timeout.
    std::optional<std::string> ReadLine(
        std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (const auto end = mBuffer.find('\n'); end != std::string::npos) {
                std::string line = mBuffer.substr(0, end);
                mBuffer.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd p{mOut, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char chunk[65536];
            const ssize_t n = ::read(mOut, chunk, sizeof chunk);
            if (n <= 0)
                return std::nullopt;
            mBuffer.append(chunk, static_cast<std::size_t>(n));
        }
    }
    std::optional<std::string> Ask(const std::string& line) {
        if (!Write(line + "\n"))
            return std::nullopt;
        return ReadLine();
    }
    void CloseInput() {
        if (mIn >= 0)
            close(mIn);
        mIn = -1;
    }
    void CloseOutput() {
        if (mOut >= 0)
            close(mOut);
        mOut = -1;
    }
    // The exit status (-1 for a signal), waiting at most timeout; nullopt while it still runs.
    std::optional<int> Wait(std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!mStatus) {
            int status = 0;
            const pid_t done = waitpid(mPid, &status, WNOHANG);
            if (done == mPid) {
                mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            if (std::chrono::steady_clock::now() > until)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return mStatus;
    }
    // The resident set of the process, in KiB, from /proc (0 where there is none).
    long ResidentKiB() const {
        std::ifstream status("/proc/" + std::to_string(mPid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("VmRSS:", 0) == 0)
                return std::stol(line.substr(6));
        }
        return 0;
    }
    std::string Errors() const {
        std::ifstream err(mErrPath);
        return std::string(std::istreambuf_iterator<char>(err), {});
    }

  private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    pid_t mPid = -1;
    int mIn = -1;
    int mOut = -1;
    std::string mBuffer;
    std::string mErrPath;
    std::optional<int> mStatus;
};

}  // namespace verbarium::fixtures
