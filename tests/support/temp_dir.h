#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in
// it when the test is over.

#include <unistd.h>

#include <filesystem>
#include <string>

namespace cf::test {

struct TempDir {
    std::filesystem::path path;

    explicit TempDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("chipfall-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ignored;  // a folder already gone is no failure of the test
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // A file in the folder, quoted for a shell command line.
    std::string operator/(const std::string& file) const {
        return "'" + (path / file).string() + "'";
    }
};

}  // namespace cf::test
