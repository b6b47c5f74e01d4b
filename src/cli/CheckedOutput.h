#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace verbarium::cli {

// The program's standard output as a stream whose every write is checked: a full disk, a closed
// pipe or a failing device is remembered with its errno (the first one), instead of vanishing in
// a buffer that nobody looks at again. Once a write has failed, the rest of the output is dropped
// and the stream is bad.
class CheckedOutput : public std::ostream {
  public:
    explicit CheckedOutput(int fd);
    CheckedOutput(const CheckedOutput&) = delete;
    CheckedOutput& operator=(const CheckedOutput&) = delete;

    // Writes what is buffered and closes the descriptor, whose close may be the first to learn of
    // a failure (on a network file system). Returns the errno of the first failure, 0 when every
    // byte was written. A descriptor that was never open is no failure when nothing was written.
    int Finish();
    int Error() const { return mBuffer.error; }

  private:
    class Buffer : public std::streambuf {
      public:
        explicit Buffer(int fd);
        int fd;
        int error = 0;
        bool wrote = false;
        bool flush();

      protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* data, std::streamsize size) override;
        int sync() override;

      private:
        bool writeAll(const char* data, std::size_t size);
        std::string mPending;
    };
    Buffer mBuffer;
};

}  // namespace verbarium::cli
