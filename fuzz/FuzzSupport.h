#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "platform/FileItem.h"

// What the fuzz targets share: the readers that take a file get the fuzzer's bytes through a real
// file in a folder of this process's own, in memory (/dev/shm) where the machine has it.
namespace verbarium::fuzz {

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A private folder for this process, removed when the process ends normally. It is made inside
// $VERBARIUM_FUZZ_SCRATCH when that is set (run.sh points it at a folder it removes afterwards, so
// that a crashed process leaves nothing behind), else in /dev/shm or the temporary folder.
class ScratchFolder {
  public:
    static ScratchFolder& Get() {
        static ScratchFolder folder;
        return folder;
    }

    // Writes bytes to name inside the folder, replacing what was there, and returns the item.
    std::shared_ptr<FileItem> Write(const std::string& name, std::string_view bytes) {
        const std::filesystem::path path = mPath / name;
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
                std::abort();
            }
        }
        return FileItem::FromPath(path.string());
    }

    const std::filesystem::path& Path() const { return mPath; }

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

  private:
    ScratchFolder() {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (const char* chosen = std::getenv("VERBARIUM_FUZZ_SCRATCH"); chosen && *chosen)
            base = chosen;
        else if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0)
            base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "verbarium-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("fuzz: mkdtemp");
            std::abort();
        }
        mPath = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }

    std::filesystem::path mPath;
};

}  // namespace verbarium::fuzz
