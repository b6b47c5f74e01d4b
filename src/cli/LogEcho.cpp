#include "cli/LogEcho.h"

#include "platform/Text.h"
#include "support/Debugging.h"

namespace verbarium::cli {

namespace {

// An entry names its file as "REASON [PATH]", maybe followed by " (File Error N)"; the reason is
// what is left without the file.
std::string reasonOf(const std::string& entry) {
    const std::size_t open = entry.rfind(" [");
    if (open == std::string::npos)
        return entry;
    const std::size_t close = entry.find(']', open);
    if (close == std::string::npos)
        return entry;
    return entry.substr(0, open) + entry.substr(close + 1);
}

}  // namespace

LogEcho::LogEcho(std::ostream& err, std::size_t shownPerReason)
    : mErr(err), mShownPerReason(shownPerReason) {
    mListener = Debugging::AddListener([this](const std::string& entry) { echo(entry); });
}

LogEcho::~LogEcho() {
    Debugging::RemoveListener(mListener);
    for (const auto& [reason, count] : mCounts) {
        if (count <= mShownPerReason)
            continue;
        const std::size_t more = count - mShownPerReason;
        mErr << "verbarium-cli: log: " << more << " more file" << (more == 1 ? "" : "s")
             << " with the same reason: " << Text::EscapeControls(reason) << '\n';
    }
}

void LogEcho::echo(const std::string& entry) {
    const std::string reason = reasonOf(entry);
    // Entries that name no file are always shown: each says something of its own.
    if (reason != entry && ++mCounts[reason] > mShownPerReason)
        return;
    mErr << "verbarium-cli: log: " << Text::EscapeControls(entry) << '\n';
}

}  // namespace verbarium::cli
