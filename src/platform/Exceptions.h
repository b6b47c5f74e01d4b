#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace verbarium {

// The framework's base runtime error: a message for a user to read, an error number, and the stack
// of frame names (innermost first) where the platform can supply them.
class RuntimeException : public std::exception {
  public:
    RuntimeException() = default;
    explicit RuntimeException(std::string message, int errorNumber = 0)
        : mMessage(std::move(message)), mErrorNumber(errorNumber) {}
    ~RuntimeException() override = default;

    // The message as the exception presents it; subclasses may route it elsewhere.
    virtual std::string Message() const { return mMessage; }
    virtual void SetMessage(std::string message) { mMessage = std::move(message); }
    // The message held by this object itself, whatever Message() presents.
    const std::string& OwnMessage() const { return mMessage; }
    void SetOwnMessage(std::string message) { mMessage = std::move(message); }

    int ErrorNumber() const { return mErrorNumber; }
    void SetErrorNumber(int number) { mErrorNumber = number; }
    std::vector<std::string> Stack;
    // The file that was being read when the error arose, when a reader knows it (filled on the way
    // out, so that a report can say where; the message itself is left as raised).
    std::string Where;
    // The path of the file this error concerns, empty when none is known: the one accessor for
    // reports, whichever member (Where here, File in the wrapping exceptions) the raiser filled.
    virtual std::string FilePath() const { return Where; }

    // The class name, for reports ("TypeMismatchException").
    virtual const char* TypeName() const { return "RuntimeException"; }
    // A copy of the most derived object, so a wrapper can keep the original.
    virtual std::shared_ptr<RuntimeException> Clone() const {
        return std::make_shared<RuntimeException>(*this);
    }
    const char* what() const noexcept override;

  private:
    std::string mMessage;
    int mErrorNumber = 0;
    mutable std::string mWhat;
};

#define VERBARIUM_RUNTIME_EXCEPTION(Name)                          \
    class Name : public RuntimeException {                         \
      public:                                                      \
        using RuntimeException::RuntimeException;                  \
        const char* TypeName() const override { return #Name; }    \
        std::shared_ptr<RuntimeException> Clone() const override { \
            return std::make_shared<Name>(*this);                  \
        }                                                          \
    };

VERBARIUM_RUNTIME_EXCEPTION(NilObjectException)
VERBARIUM_RUNTIME_EXCEPTION(OutOfBoundsException)
VERBARIUM_RUNTIME_EXCEPTION(TypeMismatchException)
VERBARIUM_RUNTIME_EXCEPTION(KeyNotFoundException)
VERBARIUM_RUNTIME_EXCEPTION(IllegalCastException)
VERBARIUM_RUNTIME_EXCEPTION(IOException)
VERBARIUM_RUNTIME_EXCEPTION(UnsupportedFormatException)
VERBARIUM_RUNTIME_EXCEPTION(XmlException)

#undef VERBARIUM_RUNTIME_EXCEPTION

}  // namespace verbarium
