#pragma once

#include <cstddef>
#include <map>
#include <ostream>
#include <string>

namespace verbarium::cli {

// Echoes the diagnostics log's entries to a stream, as "verbarium-cli: log: ENTRY", so that nothing
// the log records goes unseen; but a reason that recurs file after file (a hundred thousand empty
// catalogues) is shown for the first few files only, and then as one line counting the rest.
class LogEcho {
  public:
    explicit LogEcho(std::ostream& err, std::size_t shownPerReason = 5);
    // Echoes the summary lines of what was held back.
    ~LogEcho();
    LogEcho(const LogEcho&) = delete;
    LogEcho& operator=(const LogEcho&) = delete;

  private:
    void echo(const std::string& entry);

    std::ostream& mErr;
    std::size_t mShownPerReason;
    int mListener;
    // Per reason (the entry without the file it names): how often it came.
    std::map<std::string, std::size_t> mCounts;
};

}  // namespace verbarium::cli
