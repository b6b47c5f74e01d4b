#pragma once

#include <unistd.h>

namespace verbarium {

// An open file descriptor (or -1), closed when it goes.
struct FileDescriptor {
    explicit FileDescriptor(int descriptor = -1) : fd(descriptor) {}
    ~FileDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int fd;
};

}  // namespace verbarium
