#pragma once
// The preference store on disk, and the crash-safe file writing it is built on.
//
// The file is JSON that says what it is and how each value is typed:
//
//   {"format": "chipfall-prefs", "version": 1,
//    "values": {"Mute": {"type": "int", "value": 1},
//               "Profile_name": {"type": "string", "value": "..."}}}
//
// Saving never leaves a half-written file: the new content goes to a temporary file in the same
// folder, is flushed to the disk and renamed over the old file; the content it replaced is kept
// as "<file>.bak". A file that cannot be read on load is reported, set aside under a new name
// (never deleted) and the last good copy is used instead.

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs.h"

namespace cf {

class Log;

// Fault points of an atomic write, for tests that walk every moment of one save instead of
// killing a writer at random ones. `Stop...` ends the process on the spot (`_exit`, no
// unwinding, no clean-up: what a SIGKILL there leaves); `Fail...` makes that call fail as a
// full or broken disk would.
struct WriteFaults {
    enum class Point {
        None,
        StopAfterByte,     // after `byte` bytes of the new content reached the temporary file
        StopBeforeBackup,  // the temporary file is written and flushed
        StopBeforeRename,  // the backup is in place, the new content not yet under the name
        StopBeforeSync,    // renamed, the folder not yet flushed
        FailWrite,         // the write after `byte` bytes reports ENOSPC
        FailFsync,         // flushing the temporary file reports EIO
        FailLink,          // the backup's hard link is refused (EPERM): the copy is used
        FailRename,        // the rename onto the name reports EIO
    };
    Point point = Point::None;
    size_t byte = 0;
};

// Replaces the content of `path` with `bytes` so that a crash at any moment leaves either the
// old or the new content under that name. The replaced content stays readable as
// BackupPath(path), unless `keepPrevious` is false (the file there is known to be bad and must
// not replace a good backup). Missing folders are created. Throws std::system_error when the
// write fails; the old content is then still in place.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         bool keepPrevious = true, const WriteFaults& faults = {});
std::filesystem::path BackupPath(const std::filesystem::path& path);

// The typed key-value document shared by every key-value file of the game.
constexpr const char* kPrefsFormat = "chipfall-prefs";
constexpr int kPrefsFormatVersion = 1;
nlohmann::json EncodePrefValues(const std::map<std::string, PrefValue>& values);
// Throws DataError, prefixed with `where`, when the document is not such a file.
std::map<std::string, PrefValue> DecodePrefValues(const nlohmann::json& doc,
                                                  const std::string& where);

class FilePrefStore final : public PrefStore {
  public:
    explicit FilePrefStore(std::filesystem::path path);

    // Reads the file into the store (replacing what it held). A missing file gives an empty
    // store. A file that cannot be read is set aside and the last good copy is used; every such
    // event is written to `log` (when given) and returned, one message each. An empty result
    // means the file was read as it stood. With `setAside` false the files are only read,
    // for tools that look without changing anything.
    std::vector<std::string> Load(Log* log = nullptr, bool setAside = true);

    // What the last Load found and did, for tools that tell a person about it in their own words.
    struct LoadReport {
        enum class Found { Nothing, Good, Damaged };
        Found file = Found::Nothing;
        Found backup = Found::Nothing;       // looked at only when the file was not good
        std::filesystem::path fileSetAside;  // where a damaged file went; empty: it stayed
        std::filesystem::path backupSetAside;
    };
    const LoadReport& lastLoad() const { return lastLoad_; }

    // Writes every value out atomically (see WriteFileAtomically).
    void Save() override;

    const std::filesystem::path& path() const { return path_; }
    int saves() const { return saves_; }
    // Every later Save meets this fault (tests only).
    void InjectFaults(WriteFaults faults) { faults_ = faults; }

  private:
    std::filesystem::path path_;
    WriteFaults faults_;
    int saves_ = 0;
    bool unreadableInPlace_ = false;  // a damaged file that could not be moved aside
    LoadReport lastLoad_;
};

}  // namespace cf
