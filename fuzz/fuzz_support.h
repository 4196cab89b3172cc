#pragma once
// What the fuzz harnesses share: a scratch copy of the game's data per fuzzing process, in
// which a harness replaces the one file it fuzzes, and the catch of the errors that bad input
// is allowed to end in. Anything else (a crash, a sanitizer report, another exception, a
// round trip that changes a value) is a finding.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/errors.h"

namespace cf::fuzz {

// A folder holding a copy of data/, removed when the process ends.
class ScratchData {
  public:
    ScratchData()
        : dir_(std::filesystem::temp_directory_path() /
               ("chipfall-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::copy(CHIPFALL_SOURCE_DATA_DIR, dir_,
                              std::filesystem::copy_options::recursive);
    }
    ~ScratchData() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;

    const std::string dir() const { return dir_.string(); }
    // Replaces `name` (relative to the folder) with the input; returns its path.
    std::string Write(const std::string& name, const uint8_t* data, size_t size) const {
        const std::filesystem::path p = dir_ / name;
        std::ofstream(p, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return p.string();
    }

  private:
    std::filesystem::path dir_;
};

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A property that must hold for every input; a failure aborts so the fuzzer keeps the input.
inline void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

// Runs `f`; the errors with which bad input may end are fine, everything else escapes.
template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const DataError&) {
    } catch (const GameError&) {
    }
}

}  // namespace cf::fuzz
