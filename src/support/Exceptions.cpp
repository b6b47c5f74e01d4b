/*
 * Carries an exception's message, file and concrete type along while it is caught, wrapped and
 * raised again. Wrapping clones the source into OrigExc; message access then goes to that clone,
 * while the file lookup asks the wrapper first. The fatal types log during construction, before
 * anyone can catch them.
 */
#include "support/Exceptions.h"

#include "platform/FileItem.h"
#include "support/Debugging.h"

namespace verbarium {

ReRaisedException::ReRaisedException(const RuntimeException* exc) {
    if (exc == nullptr)
        return;
    OrigExc = exc->Clone();
    SetErrorNumber(exc->ErrorNumber());
    SetOwnMessage(exc->OwnMessage());
    Where = exc->Where;
    // A CustomException keeps its file in a member that hides the one read here, so File stays
    // null; FilePath then reaches the path through OrigExc.
    if (const auto* reRaised = dynamic_cast<const ReRaisedException*>(exc))
        File = reRaised->File;
}

std::string ReRaisedException::FilePath() const {
    if (File)
        return File->NativePath();
    if (OrigExc) {
        if (std::string path = OrigExc->FilePath(); !path.empty())
            return path;
    }
    return Where;
}

std::string CustomException::FilePath() const {
    return File ? File->NativePath() : ReRaisedException::FilePath();
}

std::string ReRaisedException::Message() const {
    return OrigExc ? OrigExc->Message() : OwnMessage();
}

void ReRaisedException::SetMessage(std::string message) {
    if (OrigExc) {
        OrigExc->SetMessage(std::move(message));
    } else {
        SetOwnMessage(std::move(message));
    }
}

void ReRaisedException::ReRaise(const RuntimeException& exc) {
    if (const auto* reRaised = dynamic_cast<const ReRaisedException*>(&exc)) {
        // Raise does not return, so a wrapper is never nested in a second one here.
        if (reRaised->OrigExc)
            reRaised->Raise();
    }
    throw ReRaisedException(&exc);
}

std::shared_ptr<RuntimeException> ReRaisedException::Clone() const {
    return cloneOf(*this);
}

FatalException::FatalException(std::string message, std::shared_ptr<FileItem> file) {
    // Logged before the path joins the message, because the log adds the path itself: "x" with
    // /a/b is logged as "Internal Error: x [/a/b]" but kept as "x (File: /a/b)".
    Debugging::LogError("Internal Error: " + message, file, false, nullptr);
    if (file) {
        message += " (File: " + file->NativePath() + ")";
        File = std::move(file);
    }
    SetMessage(std::move(message));
}

InternalError::InternalError(std::string message, bool reported) : FatalException(NoLogging{}) {
    SetMessage(message);
    HasBeenReported = reported;
    Debugging::LogError("Internal Error: " + message, nullptr, false, nullptr);
}

CustomException::CustomException(std::string message, std::shared_ptr<FileItem> file,
                                 bool needsStacktrace) {
    SetMessage(std::move(message));
    File = std::move(file);
    NeedsStacktrace = needsStacktrace;
}

}  // namespace verbarium
