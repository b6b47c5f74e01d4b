#pragma once

#include <memory>
#include <string>

#include "platform/Exceptions.h"

namespace verbarium {

class FileItem;

// Wraps another exception so that it can travel on with the file it concerns. While it wraps one,
// its Message is the wrapped exception's: reading and writing the message go to OrigExc.
class ReRaisedException : public RuntimeException {
  public:
    // Takes exc's error number and its own message (not that of whatever exc wraps), keeps a copy
    // of exc in OrigExc, and takes exc's File when exc is a ReRaisedException. Null sets nothing.
    explicit ReRaisedException(const RuntimeException* exc = nullptr);

    std::shared_ptr<RuntimeException> OrigExc;
    // The file the error concerns, or null.
    std::shared_ptr<FileItem> File;

    std::string Message() const override;
    void SetMessage(std::string message) override;
    // File's path when there is one, else the wrapped exception's file, else what Where says.
    std::string FilePath() const override;

    // Raises exc itself again when it is a ReRaisedException that wraps another exception;
    // otherwise raises a new ReRaisedException wrapping exc.
    [[noreturn]] static void ReRaise(const RuntimeException& exc);
    // Throws a copy of this object as its most derived type.
    [[noreturn]] virtual void Raise() const { throw *this; }

    const char* TypeName() const override { return "ReRaisedException"; }
    std::shared_ptr<RuntimeException> Clone() const override;

  protected:
    // Copies share nothing with the original: the wrapped exception is cloned too.
    template <class T>
    static std::shared_ptr<RuntimeException> cloneOf(const T& self) {
        auto copy = std::make_shared<T>(self);
        if (copy->OrigExc)
            copy->OrigExc = copy->OrigExc->Clone();
        return copy;
    }
};

// An error the program cannot go on from. Records the entry "Internal Error: " + message (with the
// file) in the diagnostics log when constructed; its own message names the file's path instead.
class FatalException : public ReRaisedException {
  public:
    FatalException(std::string message, std::shared_ptr<FileItem> file);

    [[noreturn]] void Raise() const override { throw *this; }
    const char* TypeName() const override { return "FatalException"; }
    std::shared_ptr<RuntimeException> Clone() const override { return cloneOf(*this); }

  protected:
    struct NoLogging {};
    // For subclasses that record their own entry.
    explicit FatalException(NoLogging) {}
};

// A broken invariant. Records "Internal Error: " + message in the diagnostics log exactly once,
// when constructed; carries no file.
class InternalError : public FatalException {
  public:
    InternalError(std::string message, bool reported);

    bool HasBeenReported = false;

    [[noreturn]] void Raise() const override { throw *this; }
    const char* TypeName() const override { return "InternalError"; }
    std::shared_ptr<RuntimeException> Clone() const override { return cloneOf(*this); }
};

// An error that ends the current piece of work but not the program. Records nothing.
class SoftException : public ReRaisedException {
  public:
    using ReRaisedException::ReRaisedException;

    [[noreturn]] void Raise() const override { throw *this; }
    const char* TypeName() const override { return "SoftException"; }
    std::shared_ptr<RuntimeException> Clone() const override { return cloneOf(*this); }
};

// An error about a file's content, carrying that file. Records nothing.
class CustomException : public SoftException {
  public:
    CustomException(std::string message, std::shared_ptr<FileItem> file, bool needsStacktrace);

    bool NeedsStacktrace = false;
    // Where in the file's text the error is, 1-based, when known (a syntax error); 0 otherwise.
    std::size_t Line = 0;
    std::size_t Column = 0;
    // The file the error concerns, or null. It hides the inherited ReRaisedException::File, which
    // stays null.
    std::shared_ptr<FileItem> File;
    // This File's path when there is one, else as ReRaisedException says.
    std::string FilePath() const override;

    [[noreturn]] void Raise() const override { throw *this; }
    const char* TypeName() const override { return "CustomException"; }
    std::shared_ptr<RuntimeException> Clone() const override { return cloneOf(*this); }
};

}  // namespace verbarium
