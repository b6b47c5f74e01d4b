#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace verbarium {
class FileItem;
class RuntimeException;
}  // namespace verbarium

// The diagnostics log: turns error reports into text entries, keeps every entry in memory for the
// whole run and, when the file switch is on, appends them with a timestamp to "Verbarium.log" on
// the user's Desktop. Nothing here shows anything to the user.
//
// Threads: any thread may log. One lock guards the entries, the counts, the listeners and the
// file, so entries are whole and in one order; listeners are called on the logging thread with the
// lock held (a listener must not wait for another thread that logs). AllMessages hands out a copy.
// The file switch is set by the main thread before other threads log.
namespace verbarium::Debugging {

// Counts one error, then records it as LogMessage does with the kind "[E]".
void LogError(const std::string& message, const std::shared_ptr<FileItem>& file, bool withStack,
              const RuntimeException* exception);

// Builds the entry: message + " [" + path + "]" when a file is given ("File: " + path when the
// message is empty), then " (File Error N)" when the file's last error code N is not 0; with
// withStack, " -- " and the cleaned frames of exception's stack joined by "; ". An empty entry, or
// one equal to the entry accepted just before (letter case ignored), is dropped. An accepted entry
// is appended to AllMessages, passed to every listener and, when LogToFile is on, written to the
// log file as kind + " " + entry. A failure to write the file raises IOException after the entry
// has been kept in memory.
void LogMessage(const std::string& kind, const std::string& message,
                const std::shared_ptr<FileItem>& file, bool withStack,
                const RuntimeException* exception);

// Appends timestamp + TAB + line (trailing white space removed) and a line end to the log file,
// creating it when absent. The first line a run appends to a file that already exists is preceded
// by a separator line of 33 hyphens. Raises IOException when the file cannot be written.
void WriteToLogFile(const std::string& line);

// The log file's location, "Verbarium.log" in the user's Desktop folder (the output of
// `xdg-user-dir DESKTOP` when that command exists and prints a folder, else $HOME/Desktop). Worked
// out once; neither creates nor opens the file. Raises IOException when no home folder is known.
std::shared_ptr<FileItem> LogFile();

// Cleans a stack trace in place: drops the leading frames of the logging and raising machinery,
// frames starting with "_" or "-" and repeats, rewrites "Class.Method%result%o<A>o<B>" as
// "Class.Method (A,B)", drops a last frame starting with "%", and keeps at most maxCount frames.
void TrimStackTrace(std::vector<std::string>& frames, int maxCount);
// Removes the leading frames that begin with "Exceptions." or "Debugging.", or begin with "Raise"
// and contain "Exception" (letter case ignored). Frames after the first other one are kept.
void removeUnwantedFunctions(std::vector<std::string>& frames);

// Does nothing when condition holds; otherwise raises InternalError("Assertion failed: " +
// message), which records "Internal Error: Assertion failed: " + message first.
void Assert(bool condition, const std::string& message);

// Every accepted entry of the run, in order. Never trimmed.
std::vector<std::string> AllMessages();
// The number of LogError calls of the run, including those whose entry was dropped.
std::int64_t ErrorsCount();
// The file switch, off at start: assign through the reference (`Debugging::LogToFile() = true`).
bool& LogToFile();

// Observers of accepted entries, called with the entry text (as kept in AllMessages) right after it
// has been kept, before it is written to the file. AddListener returns an id for RemoveListener; a
// listener may remove itself while being called.
using Listener = std::function<void(const std::string& entry)>;
int AddListener(Listener listener);
void RemoveListener(int id);

// For tests only: forgets the entries, the error count, the last entry, the cached log-file
// location and the log file's open state, and switches file logging off, as at the start of a run.
// Listeners stay registered.
void ResetForTesting();

}  // namespace verbarium::Debugging
