/*
 * Collects output in a 64 KiB buffer and writes it to a file descriptor, keeping the errno of the
 * first failure. The stream's overflow, xsputn and sync all end in writeAll, which refuses further
 * data once error is set. Finish must be called last, as it writes what is pending and closes the
 * descriptor.
 */
#include "cli/CheckedOutput.h"

#include <unistd.h>

#include <cerrno>

namespace verbarium::cli {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

CheckedOutput::Buffer::Buffer(int fileDescriptor) : fd(fileDescriptor) {
    mPending.reserve(kBufferSize);
}

bool CheckedOutput::Buffer::writeAll(const char* data, std::size_t size) {
    if (error != 0)
        return false;
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        if (n == 0) {
            error = EIO;
            return false;
        }
        wrote = true;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool CheckedOutput::Buffer::flush() {
    const bool ok = writeAll(mPending.data(), mPending.size());
    mPending.clear();
    return ok;
}

CheckedOutput::Buffer::int_type CheckedOutput::Buffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return flush() ? traits_type::not_eof(c) : traits_type::eof();
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize CheckedOutput::Buffer::xsputn(const char* data, std::streamsize size) {
    if (error != 0)
        return 0;
    const auto n = static_cast<std::size_t>(size);
    // Pending bytes go out before a block too large to buffer, which keeps the order. With 65,000
    // bytes pending, 1,000 more exceed 65,536, so the buffer is flushed and the 1,000 are then
    // stored.
    if (mPending.size() + n > kBufferSize && !flush())
        return 0;
    if (n >= kBufferSize)
        return writeAll(data, n) ? size : 0;
    mPending.append(data, n);
    return size;
}

int CheckedOutput::Buffer::sync() {
    return flush() ? 0 : -1;
}

CheckedOutput::CheckedOutput(int fd) : std::ostream(nullptr), mBuffer(fd) {
    // The base is built before mBuffer exists, so it starts with a null buffer, which marks the
    // stream bad; rdbuf sets the real one and clears that state.
    rdbuf(&mBuffer);
}

int CheckedOutput::Finish() {
    flush();
    if (mBuffer.fd >= 0) {
        const int fd = mBuffer.fd;
        mBuffer.fd = -1;
        if (::close(fd) != 0 && mBuffer.error == 0 && errno != EINTR &&
            !(errno == EBADF && !mBuffer.wrote)) {
            mBuffer.error = errno;
        }
    }
    return mBuffer.error;
}

}  // namespace verbarium::cli
