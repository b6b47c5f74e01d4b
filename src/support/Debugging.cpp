#include "support/Debugging.h"

#include <mutex>

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/Exceptions.h"
#include "platform/FileItem.h"
#include "platform/Text.h"
#include "support/Exceptions.h"
#include "support/Helpers.h"

extern char** environ;

namespace verbarium::Debugging {

namespace {

struct State {
    std::vector<std::string> allMessages;
    std::int64_t errorsCount = 0;
    bool logToFile = false;
    // Set once this run has written to the log file: only the first line a run appends to an
    // existing file gets the separator.
    bool logFileOpen = false;
    std::string lastMsg;
    std::shared_ptr<FileItem> logFile;
    std::vector<std::pair<int, Listener>> listeners;
    int nextListenerId = 1;
};

State& state() {
    static State s;
    return s;
}

// The log is written from the window's thread and from the thread that imports and searches; a
// listener may log again.
std::recursive_mutex& stateLock() {
    static std::recursive_mutex m;
    return m;
}

const char* const kSeparator = "---------------------------------";

// True when text begins with prefix, letter case ignored.
bool beginsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && Text::Equals(text.substr(0, prefix.size()), prefix);
}

// Finds needle in haystack from `from` on, ASCII letter case ignored (the needles are ASCII).
std::size_t findIgnoringCase(const std::string& haystack, std::string_view needle,
                             std::size_t from = 0) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    for (std::size_t i = from; i + needle.size() <= haystack.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size() && lower(haystack[i + k]) == lower(needle[k]))
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::string::npos;
}

std::string replaceIgnoringCase(const std::string& text, std::string_view what,
                                std::string_view with, bool all) {
    std::string out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = findIgnoringCase(text, what, from);
        if (at == std::string::npos)
            break;
        out.append(text, from, at - from);
        out.append(with);
        from = at + what.size();
        if (!all)
            break;
    }
    out.append(text, from, std::string::npos);
    return out;
}

// "Class.Method%result%o<A>o<B>" -> "Class.Method (A,B)".
std::string rewriteFrame(const std::string& frame) {
    std::string text = frame;
    const std::size_t first = frame.find('%');
    if (first != std::string::npos) {
        const std::size_t second = frame.find('%', first + 1);
        // With a single "%" the whole frame follows its first part, as the rule has always read.
        text = frame.substr(0, first) +
               (second == std::string::npos ? frame : frame.substr(second + 1));
    }
    text = replaceIgnoringCase(text, "o<", " (", false);
    text = replaceIgnoringCase(text, ">o<", ",", true);
    return replaceIgnoringCase(text, ">", ")", true);
}

// The output of `xdg-user-dir DESKTOP`, or empty when the command is missing or prints no folder.
std::string xdgDesktop() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    char arg0[] = "xdg-user-dir";
    char arg1[] = "DESKTOP";
    char* argv[] = {arg0, arg1, nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, arg0, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            out.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fds[0]);
    if (rc != 0)
        return {};
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    if (out.empty() || out.front() != '/' || out.find('\n') != std::string::npos)
        return {};
    return out;
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[4096];
    if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return found->pw_dir;
    }
    throw IOException("Can't find the Desktop folder: no home folder is known (HOME is not set)");
}

// Appends bytes to the file, creating it when absent.
void appendToFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    auto fail = [&](int err) {
        throw IOException("Can't write file: " + path + " (" + std::strerror(err) + ")", err);
    };
    if (fd < 0)
        fail(errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            fail(err);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0)
        fail(errno);
}

}  // namespace

void LogError(const std::string& message, const std::shared_ptr<FileItem>& file, bool withStack,
              const RuntimeException* exception) {
    const std::lock_guard lock(stateLock());
    state().errorsCount += 1;
    LogMessage("[E]", message, file, withStack, exception);
}

void LogMessage(const std::string& kind, const std::string& message,
                const std::shared_ptr<FileItem>& file, bool withStack,
                const RuntimeException* exception) {
    std::string text = message;
    if (file) {
        const int code = file->LastErrorCode();
        const std::string path = Helpers::POSIXPath(file);
        text = text.empty() ? "File: " + path : text + " [" + path + "]";
        if (code != 0)
            text += " (File Error " + std::to_string(code) + ")";
    }
    if (withStack) {
        std::vector<std::string> frames;
        if (exception != nullptr)
            frames = exception->Stack;
        TrimStackTrace(frames, 5);
        text += " -- ";
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (i > 0)
                text += "; ";
            text += frames[i];
        }
    }
    if (text.empty())
        return;
    const std::lock_guard lock(stateLock());
    State& s = state();
    if (Text::Equals(text, s.lastMsg))
        return;
    s.lastMsg = text;
    s.allMessages.push_back(text);

    // A listener may add or remove listeners; call those registered now that are still registered.
    std::vector<int> ids;
    for (const auto& entry : s.listeners)
        ids.push_back(entry.first);
    for (int id : ids) {
        for (const auto& entry : s.listeners) {
            if (entry.first == id) {
                Listener call = entry.second;
                call(text);
                break;
            }
        }
    }

    if (s.logToFile)
        WriteToLogFile(Text::Trim(kind + " " + text));
}

void WriteToLogFile(const std::string& line) {
    const std::lock_guard lock(stateLock());
    State& s = state();
    const std::string path = Helpers::POSIXPath(LogFile());
    struct stat st {};
    if (!s.logFileOpen && ::stat(path.c_str(), &st) == 0)
        appendToFile(path, std::string(kSeparator) + "\n");
    const std::string stamp = Helpers::Now().SQLDateTimePrecise();
    appendToFile(path, stamp + Helpers::TAB() + Text::TrimRight(line) + "\n");
    s.logFileOpen = true;
}

std::shared_ptr<FileItem> LogFile() {
    const std::lock_guard lock(stateLock());
    State& s = state();
    if (!s.logFile) {
        std::string desktop = xdgDesktop();
        if (desktop.empty())
            desktop = homeFolder() + "/Desktop";
        s.logFile = Helpers::GetFolderItemFromPOSIXPath(desktop)->Child("Verbarium.log");
    }
    return s.logFile;
}

void removeUnwantedFunctions(std::vector<std::string>& frames) {
    static const std::vector<std::string> names = {"Exceptions.", "Debugging.", "Raise"};
    while (!frames.empty()) {
        const std::string& first = frames.front();
        bool unwanted = false;
        for (const std::string& name : names) {
            if (beginsWith(first, name)) {
                unwanted = name != "Raise" || Text::Contains(first, "Exception");
                break;
            }
        }
        if (!unwanted)
            break;
        frames.erase(frames.begin());
    }
}

void TrimStackTrace(std::vector<std::string>& frames, int maxCount) {
    removeUnwantedFunctions(frames);
    std::string previous;
    for (std::size_t i = 0; i < frames.size();) {
        const std::string raw = Text::Trim(frames[i]);
        if (beginsWith(raw, "_") || beginsWith(raw, "-") || Text::Equals(raw, previous)) {
            frames.erase(frames.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        frames[i] = rewriteFrame(raw);
        previous = frames[i];
        ++i;
    }
    if (!frames.empty() && beginsWith(frames.back(), "%"))
        frames.pop_back();
    const std::size_t limit = maxCount > 0 ? static_cast<std::size_t>(maxCount) : 0;
    if (frames.size() > limit)
        frames.resize(limit);
}

void Assert(bool condition, const std::string& message) {
    if (condition)
        return;
    throw InternalError("Assertion failed: " + message, false);
}

std::vector<std::string> AllMessages() {
    const std::lock_guard lock(stateLock());
    return state().allMessages;
}

std::int64_t ErrorsCount() {
    const std::lock_guard lock(stateLock());
    return state().errorsCount;
}

bool& LogToFile() {
    return state().logToFile;
}

int AddListener(Listener listener) {
    const std::lock_guard lock(stateLock());
    State& s = state();
    const int id = s.nextListenerId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void RemoveListener(int id) {
    const std::lock_guard lock(stateLock());
    auto& listeners = state().listeners;
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (it->first == id) {
            listeners.erase(it);
            return;
        }
    }
}

void ResetForTesting() {
    const std::lock_guard lock(stateLock());
    State& s = state();
    s.allMessages.clear();
    s.errorsCount = 0;
    s.logToFile = false;
    s.logFileOpen = false;
    s.lastMsg.clear();
    s.logFile.reset();
}

}  // namespace verbarium::Debugging
