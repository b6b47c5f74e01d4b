#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Exceptions.h"

// Helpers of the reliability tests: a snapshot of a whole tree that sees every kind of change, and
// running a piece of work in a child process that is killed when it does not finish in time.
namespace verbarium::reliability {

// One item of a tree as lstat sees it: its kind and permissions, size, modification time, and for
// a regular file its bytes, for a symbolic link its target. Folders and links count too, so that a
// file made and removed again (which touches its folder) shows.
struct ItemState {
    unsigned mode = 0;
    long long size = 0;
    long long modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    std::string content;
    friend bool operator==(const ItemState&, const ItemState&) = default;
};
using TreeState = std::map<std::string, ItemState>;

struct ChildOutcome {
    // The child did not finish within the limit and was killed.
    bool hung = false;
    // The child ended without reporting (a crash or a signal); status says how.
    bool crashed = false;
    int status = 0;
    // What the work returned, or "TypeName: message" of the framework error it raised.
    std::string report;
};

namespace detail {

inline ItemState stateOf(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        throw std::runtime_error("lstat " + path.string() + ": " + std::strerror(errno));
    ItemState s;
    s.mode = st.st_mode;
    s.size = st.st_size;
    s.modifiedSeconds = st.st_mtim.tv_sec;
    s.modifiedNanoseconds = st.st_mtim.tv_nsec;
    if (S_ISREG(st.st_mode)) {
        std::ifstream in(path, std::ios::binary);
        s.content = in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<unreadable>";
    } else if (S_ISLNK(st.st_mode)) {
        s.content = std::filesystem::read_symlink(path).string();
    }
    return s;
}

}  // namespace detail

// Every item under root (root included), symbolic links not followed, keyed by relative path.
inline TreeState SnapshotTree(const std::filesystem::path& root) {
    TreeState tree;
    tree["."] = detail::stateOf(root);
    for (std::filesystem::recursive_directory_iterator
             it(root, std::filesystem::directory_options::skip_permission_denied),
         end;
         it != end; ++it) {
        tree[std::filesystem::relative(it->path(), root).string()] = detail::stateOf(it->path());
    }
    return tree;
}

// The relative paths whose state differs between two snapshots (added, removed or changed).
inline std::vector<std::string> Differences(const TreeState& before, const TreeState& after) {
    std::vector<std::string> out;
    for (const auto& [path, state] : before) {
        const auto found = after.find(path);
        if (found == after.end())
            out.push_back("removed " + path);
        else if (!(found->second == state))
            out.push_back("changed " + path);
    }
    for (const auto& [path, state] : after) {
        if (!before.count(path))
            out.push_back("added " + path);
    }
    return out;
}

// Runs work in a forked child and returns what it reported. The child is killed (and the outcome
// marked hung) when it has not finished after limitSeconds; it also arms alarm() so that it never
// outlives a parent that went wrong.
inline ChildOutcome RunInChild(const std::function<std::string()>& work, int limitSeconds) {
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(fds[0]);
        ::alarm(static_cast<unsigned>(limitSeconds) * 2 + 5);
        std::string report;
        try {
            report = work();
        } catch (const RuntimeException& e) {
            report = std::string(e.TypeName()) + ": " + e.Message();
        } catch (const std::exception& e) {
            report = std::string("std::exception: ") + e.what();
        }
        const char* p = report.data();
        std::size_t left = report.size();
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0)
                break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    ChildOutcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    bool open = true;
    while (open) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            outcome.hung = true;
            ::kill(child, SIGKILL);
            break;
        }
        pollfd pfd{fds[0], POLLIN, 0};
        const int ready = ::poll(&pfd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        char buf[4096];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n > 0)
            outcome.report.append(buf, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            open = false;
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.status = status;
    outcome.crashed = !outcome.hung && !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return outcome;
}

// Makes a FIFO at path (the folders on the way must exist).
inline void MakeFifo(const std::filesystem::path& path) {
    if (::mkfifo(path.c_str(), 0644) != 0)
        throw std::runtime_error("mkfifo " + path.string() + ": " + std::strerror(errno));
}

}  // namespace verbarium::reliability
