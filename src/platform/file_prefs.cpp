/*
 * Keeps typed preference values in a JSON file, replaced in such a way that an interrupted save
 * leaves the old content or the new, not a mixture. A save encodes the values, writes them to a
 * temporary file beside the target, keeps the current file as the backup, renames the temporary
 * one into place and flushes the folder. A load decodes the main file and falls back to the backup
 * when that is missing or damaged. The two share a flag for an unreadable main file still in
 * place, which keeps the next save from making it the backup.
 */
#include "platform/file_prefs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <system_error>

#include "platform/errors.h"
#include "platform/json_reader.h"
#include "platform/log.h"

namespace cf {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLogCategory = "Prefs";

// The error number is a parameter so that a caller can save it before cleanup calls overwrite
// errno.
[[noreturn]] void FailErrno(int err, const std::string& what, const fs::path& p) {
    throw std::system_error(err, std::generic_category(), what + " " + p.string());
}

fs::path WithSuffix(const fs::path& p, const std::string& suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

fs::path FolderOf(const fs::path& p) {
    fs::path dir = p.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

// Owns one file descriptor and closes it on every way out, exceptions included. A negative value
// means none is held, so the result of a failed open can be wrapped first and tested afterwards.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the error a late write may surface at close.
    int Close() {
        int rc = ::close(fd_);
        // Forgotten even when close fails, so the destructor does not close the number again after
        // it may have been given to another file.
        fd_ = -1;
        return rc;
    }

  private:
    int fd_;
};

using Point = WriteFaults::Point;

// A stop point: the process ends here as a kill would end it.
void StopAt(const WriteFaults& f, Point p) {
    // _exit runs no destructors or catch blocks, so temporary files stay behind just as after a
    // kill.
    if (f.point == p) ::_exit(0);
}

void WriteAll(int fd, std::string_view bytes, const fs::path& p, const WriteFaults& f = {}) {
    if (f.point == Point::StopAfterByte || f.point == Point::FailWrite) {
        // The bytes before the fault, then the fault.
        const std::string_view head = bytes.substr(0, std::min(f.byte, bytes.size()));
        // The inner call gets no faults, so it writes plainly and does not recurse again. A fault
        // byte past the end is cut to the length: byte 10 of a 4-byte text writes all 4 and then
        // stops or fails.
        WriteAll(fd, head, p);
        if (f.point == Point::StopAfterByte) ::_exit(0);
        FailErrno(ENOSPC, "cannot write", p);
    }
    // write may take fewer bytes than asked, so the loop goes on with the rest; a call interrupted
    // by a signal is simply repeated.
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            FailErrno(errno, "cannot write", p);
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

// A rename changes the folder, not the file, so flushing the file alone would not make its new
// name survive a power loss.
void SyncFolder(const fs::path& dir) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) FailErrno(errno, "cannot open folder", dir);
    if (::fsync(fd.get()) != 0) FailErrno(errno, "cannot flush folder", dir);
}

// Writes `bytes` into a new uniquely named file beside `target` and flushes it to the disk.
// Returns the name of that file. The name carries our process id, so that a later start can
// tell the leftovers of a crashed writer from the file of a writer still at work.
fs::path WriteTemporary(const fs::path& target, std::string_view bytes,
                        const WriteFaults& faults = {}) {
    // The temporary file shares the target's folder and so its file system, which rename needs to
    // replace the target in one step. For "prefs.json" and process 1234 the pattern is
    // "prefs.json.tmp-1234-XXXXXX".
    std::string pattern =
        WithSuffix(target, ".tmp-" + std::to_string(::getpid()) + "-XXXXXX").string();
    // mkostemp writes the chosen letters over the six X's, so it needs a writable buffer ending in
    // a zero byte.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    Fd fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.get() < 0) FailErrno(errno, "cannot create", pattern);
    fs::path tmp(name.data());
    try {
        WriteAll(fd.get(), bytes, tmp, faults);
        if (faults.point == Point::FailFsync) FailErrno(EIO, "cannot flush", tmp);
        // The flush comes before the file gets its final name; otherwise a power loss could leave
        // the new name on content that never reached the disk.
        if (::fsync(fd.get()) != 0) FailErrno(errno, "cannot flush", tmp);
        if (fd.Close() != 0) FailErrno(errno, "cannot close", tmp);
    } catch (...) {
        ::unlink(tmp.c_str());
        throw;
    }
    return tmp;
}

// On failure the errno goes into `err` and `out` may hold the part read so far, so callers must
// check the result before using it.
bool ReadFile(const fs::path& p, std::string& out, int& err) {
    Fd fd(::open(p.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        err = errno;
        return false;
    }
    out.clear();
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return true;
}

// The content it held becomes the backup: a second name for the same file where the folder
// allows it, a flushed copy where it does not.
void KeepBackup(const fs::path& path, const WriteFaults& faults) {
    fs::path backup = BackupPath(path);
    // link refuses an existing name, so a leftover under this same process id is removed first.
    // The backup is made under this pending name, so the old backup stays until the new one is
    // complete.
    std::string pending = WithSuffix(backup, ".tmp-" + std::to_string(::getpid())).string();
    ::unlink(pending.c_str());
    fs::path made;
    // After the link both names lead to the same file. The later rename onto `path` moves only
    // that name to the new content, and the backup name keeps the old.
    if (faults.point != Point::FailLink && ::link(path.c_str(), pending.c_str()) == 0) {
        made = pending;
    } else {
        std::string old;
        int err = 0;
        if (!ReadFile(path, old, err)) FailErrno(err, "cannot read", path);
        made = WriteTemporary(backup, old);
    }
    if (::rename(made.c_str(), backup.c_str()) != 0) {
        // Saved before unlink, which may change errno.
        int err = errno;
        ::unlink(made.c_str());
        FailErrno(err, "cannot rename to", backup);
    }
}

// Leftovers of writers that died before their rename: files named "<file>.tmp-<pid>-..." or
// "<backup>.tmp-<pid>" whose process is gone.
void RemoveStaleTemporaries(const fs::path& path) {
    std::error_code ec;
    fs::path dir = FolderOf(path);
    const std::string stems[] = {path.filename().string() + ".tmp-",
                                 BackupPath(path).filename().string() + ".tmp-"};
    // The error_code forms do not throw on file system errors: a folder that is missing or cannot
    // be listed just ends the loop, and loading goes on.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        for (const std::string& stem : stems) {
            if (name.rfind(stem, 0) != 0) continue;
            std::string rest = name.substr(stem.size());
            size_t digits = 0;
            while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
                ++digits;
            // At most nine digits, so the number fits a pid_t and std::stol cannot overflow:
            // 999999999 is still below 2147483647.
            if (digits == 0 || digits > 9) continue;
            pid_t pid = static_cast<pid_t>(std::stol(rest.substr(0, digits)));
            // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH means it
            // is gone; a refusal for lack of permission means it still runs, so its file stays.
            if (::kill(pid, 0) != 0 && errno == ESRCH) fs::remove(it->path(), ec);
            break;
        }
    }
}

// Renames a file that could not be read out of the way, under the first free
// "<file>.damaged-N". Returns the new name, or an empty path when it could not be moved.
fs::path SetAside(const fs::path& p) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        fs::path aside = WithSuffix(p, ".damaged-" + std::to_string(n));
        // rename would silently replace an earlier damaged file, so taken names are skipped.
        // exists follows links and misses one whose target is gone, hence the second test.
        if (fs::exists(aside, ec) || fs::is_symlink(aside, ec)) continue;
        if (::rename(p.c_str(), aside.c_str()) == 0) return aside;
        return {};
    }
    return {};
}

enum class ReadOutcome { Missing, Read, Damaged };

// `values` is assigned only after the whole file decoded, so a damaged file leaves no partial set
// behind. `why` is set only for Damaged.
ReadOutcome ReadPrefsFile(const fs::path& p, std::map<std::string, PrefValue>& values,
                          std::string& why) {
    struct stat st {};
    // Only a file that is not there counts as missing. Other stat errors, such as a folder without
    // access, go on to the reader, so they are not mistaken for a first start.
    if (::stat(p.c_str(), &st) != 0 && errno == ENOENT) return ReadOutcome::Missing;
    // Drops the path the messages begin with: the caller names the file itself.
    auto reason = [&](const std::string& message) {
        // With the file "prefs.json", the message "prefs.json:3:5: bad" becomes "3:5: bad".
        const std::string prefix = p.string() + ":";
        std::string r = message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
        while (!r.empty() && r.front() == ' ')
            r.erase(r.begin());
        return r;
    };
    try {
        // The one reader: a FIFO or device in its place is refused rather than waited on, and a
        // duplicate key or a stray byte-order mark is damage, not a value.
        JsonDoc doc = JsonDoc::ReadFile(p.string());
        if (!doc.ok()) {
            why = reason(doc.problems().front());
            return ReadOutcome::Damaged;
        }
        values = DecodePrefValues(doc.root(), p.string());
        return ReadOutcome::Read;
    } catch (const DataError& e) {
        why = reason(e.what());
    }
    return ReadOutcome::Damaged;
}

FilePrefStore::LoadReport::Found Found(ReadOutcome outcome) {
    using F = FilePrefStore::LoadReport::Found;
    return outcome == ReadOutcome::Read      ? F::Good
           : outcome == ReadOutcome::Damaged ? F::Damaged
                                             : F::Nothing;
}

}  // namespace

fs::path BackupPath(const fs::path& path) {
    return WithSuffix(path, ".bak");
}

// The order matters: the new content is complete on disk before the current file is touched, and
// the backup is in place before the rename. A failure up to the rename throws with `path` still
// holding its old content.
void WriteFileAtomically(const fs::path& path, std::string_view bytes, bool keepPrevious,
                         const WriteFaults& faults) {
    fs::path dir = FolderOf(path);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) FailErrno(ec.value(), "cannot create folder", dir);

    fs::path tmp = WriteTemporary(path, bytes, faults);
    StopAt(faults, Point::StopBeforeBackup);
    try {
        struct stat st {};
        // The first save has nothing to keep, so the backup step is skipped when `path` does not
        // exist.
        if (keepPrevious && ::lstat(path.c_str(), &st) == 0) KeepBackup(path, faults);
        StopAt(faults, Point::StopBeforeRename);
        if (faults.point == Point::FailRename) FailErrno(EIO, "cannot rename to", path);
        if (::rename(tmp.c_str(), path.c_str()) != 0) FailErrno(errno, "cannot rename to", path);
    } catch (...) {
        ::unlink(tmp.c_str());
        throw;
    }
    StopAt(faults, Point::StopBeforeSync);
    // An error here comes after the rename: the call throws although `path` already has the new
    // content.
    SyncFolder(dir);
}

// Each value is stored with its type, so an int 3 and a float 3 stay apart when read back. Floats
// are widened to double, which is exact: 0.1f is written as 0.10000000149011612 and narrows back
// to the same float.
nlohmann::json EncodePrefValues(const std::map<std::string, PrefValue>& values) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        nlohmann::json v;
        if (auto* i = std::get_if<int>(&value)) {
            v = {{"type", "int"}, {"value", *i}};
        } else if (auto* f = std::get_if<float>(&value)) {
            // JSON has no numbers for these; written as text so the file stays readable.
            if (std::isnan(*f))
                v = {{"type", "float"}, {"value", "nan"}};
            else if (std::isinf(*f))
                v = {{"type", "float"}, {"value", *f > 0 ? "inf" : "-inf"}};
            else
                v = {{"type", "float"}, {"value", static_cast<double>(*f)}};
        } else {
            v = {{"type", "string"}, {"value", std::get<std::string>(value)}};
        }
        out[key] = std::move(v);
    }
    return {{"format", kPrefsFormat}, {"version", kPrefsFormatVersion}, {"values", out}};
}

// All or nothing: a single bad value throws a DataError and refuses the whole file, which lets
// Load turn to the backup.
std::map<std::string, PrefValue> DecodePrefValues(const nlohmann::json& doc,
                                                  const std::string& where) {
    // Only builds the error; the throw stays at the place of the check.
    auto fail = [&](const std::string& what) -> DataError {
        return DataError(where + ": " + what);
    };
    if (!doc.is_object()) throw fail("not a preferences file (expected an object)");
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() || *format != kPrefsFormat)
        throw fail(std::string("not a preferences file (\"format\" is not \"") + kPrefsFormat +
                   "\")");
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer())
        throw fail("\"version\" is missing or not a whole number");
    // A newer format is refused rather than read in part, since a later save would write back only
    // what this version understood.
    if (*version > kPrefsFormatVersion)
        throw fail("written by a newer version of the game (format version " + version->dump() +
                   ")");
    if (*version < 1) throw fail("unknown format version " + version->dump());
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) throw fail("\"values\" is not an object");

    std::map<std::string, PrefValue> out;
    for (auto it = values->begin(); it != values->end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        auto bad = [&](const std::string& what) { return fail("value '" + key + "': " + what); };
        // Both fields must be known to exist, because [] on a const JSON object does not allow a
        // missing key.
        if (!v.is_object() || !v.contains("type") || !v.contains("value"))
            throw bad("expected {\"type\": ..., \"value\": ...}");
        const auto& type = v["type"];
        const auto& value = v["value"];
        if (type == "int") {
            if (!value.is_number_integer()) throw bad("not a whole number");
            // Unsigned numbers are tested apart, because 18446744073709551615 read as int64_t
            // would turn into -1 and pass as in range. 2147483648, one above INT_MAX, is refused
            // too.
            if (value.is_number_unsigned()
                    ? value.get<uint64_t>() > INT_MAX
                    : (value.get<int64_t>() < INT_MIN || value.get<int64_t>() > INT_MAX))
                throw bad("out of the range of an int");
            out[key] = value.get<int>();
        } else if (type == "float") {
            // Whole numbers are accepted as well, so a 3 edited in by hand reads as 3.0. The three
            // texts are the ones EncodePrefValues writes.
            if (value.is_number()) {
                out[key] = static_cast<float>(value.get<double>());
            } else if (value == "nan") {
                out[key] = std::nanf("");
            } else if (value == "inf") {
                out[key] = HUGE_VALF;
            } else if (value == "-inf") {
                out[key] = -HUGE_VALF;
            } else {
                throw bad("not a number");
            }
        } else if (type == "string") {
            if (!value.is_string()) throw bad("not a string");
            out[key] = value.get<std::string>();
        } else {
            throw bad("unknown type " + type.dump());
        }
    }
    return out;
}

FilePrefStore::FilePrefStore(fs::path path) : path_(std::move(path)) {}

// Tries the main file, then the backup, and otherwise leaves the store empty. Each message goes to
// the log, if there is one, and into the result. Finding neither file gives no message, as on a
// first start. With `setAside` false, nothing on disk is moved or removed.
std::vector<std::string> FilePrefStore::Load(Log* log, bool setAside) {
    std::vector<std::string> messages;
    auto report = [&](LogLevel level, std::string text) {
        if (log) log->Write(level, kLogCategory, text);
        messages.push_back(std::move(text));
    };
    // A damaged file is moved out of the way so that the next save cannot bury it, and so
    // that whoever looks into the folder finds it.
    auto damaged = [&](const fs::path& p, const std::string& why) {
        fs::path aside = setAside ? SetAside(p) : fs::path();
        // Remembered only for the main file, since that is the one the next save would turn into
        // the backup.
        if (aside.empty() && p == path_) unreadableInPlace_ = true;
        (p == path_ ? lastLoad_.fileSetAside : lastLoad_.backupSetAside) = aside;
        report(LogLevel::Error, "preferences file " + p.string() + " cannot be read (" + why +
                                    "); " +
                                    (aside.empty() ? "it could not be moved and stays where it is"
                                                   : "kept it as " + aside.string()));
    };

    if (setAside) RemoveStaleTemporaries(path_);
    // State of an earlier load is cleared before any file is read, as the `damaged` helper writes
    // into both the flag and the report.
    values_.clear();
    unreadableInPlace_ = false;
    lastLoad_ = {};
    std::map<std::string, PrefValue> values;
    std::string why;
    ReadOutcome main = ReadPrefsFile(path_, values, why);
    lastLoad_.file = Found(main);
    if (main == ReadOutcome::Read) {
        values_ = std::move(values);
        return messages;
    }
    if (main == ReadOutcome::Damaged) damaged(path_, why);

    fs::path backup = BackupPath(path_);
    ReadOutcome old = ReadPrefsFile(backup, values, why);
    lastLoad_.backup = Found(old);
    if (old == ReadOutcome::Read) {
        values_ = std::move(values);
        // A missing main file is only a warning. A damaged one has already been reported above, so
        // this message leaves out the reason and keeps the error level.
        report(
            main == ReadOutcome::Missing ? LogLevel::Warning : LogLevel::Error,
            (main == ReadOutcome::Missing ? "preferences file " + path_.string() + " is missing; "
                                          : std::string()) +
                "using the last good copy " + backup.string());
    } else if (old == ReadOutcome::Damaged) {
        damaged(backup, why);
        report(LogLevel::Error, "no good copy of the preferences is left; starting empty");
    } else if (main == ReadOutcome::Damaged) {
        report(LogLevel::Error, "there is no earlier copy of " + path_.string() +
                                    "; starting with empty preferences");
    }
    return messages;
}

void FilePrefStore::Save() {
    // The replace handler puts a replacement character where a string is not valid UTF-8; the
    // default handler would throw and one such string would block every save.
    std::string text =
        EncodePrefValues(values_).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    // With an unreadable file still in place no backup is made, so the last good copy is not
    // overwritten by damaged content.
    WriteFileAtomically(path_, text, !unreadableInPlace_, faults_);
    // Reached only when the write succeeded: after a throw the flag stands, so a retry spares the
    // backup too, and the save is not counted.
    unreadableInPlace_ = false;
    ++saves_;
}

}  // namespace cf
