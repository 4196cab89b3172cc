#include "platform/file_prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "platform/log.h"
#include "support/param_names.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "chipfall-prefs-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        path_ = ::mkdtemp(name.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(const char* name) const { return path_ / name; }

  private:
    fs::path path_;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteRaw(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::set<std::string> FileNames(const fs::path& dir) {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

TEST(FilePrefStore, EveryTypeRoundTrips) {
    TempFolder dir;
    const fs::path file = dir / "prefs.json";
    {
        FilePrefStore s(file);
        s.SetInt("zero", 0);
        s.SetInt("max", INT_MAX);
        s.SetInt("min", INT_MIN);
        s.SetFloat("tenth", 0.1f);
        s.SetFloat("negative", -12345.678f);
        s.SetFloat("tiny", 1e-38f);
        s.SetFloat("inf", HUGE_VALF);
        s.SetFloat("-inf", -HUGE_VALF);
        s.SetFloat("nan", std::nanf(""));
        s.SetString("empty", "");
        s.SetString("chinese", "你获得5颗星星！");
        s.SetString("quotes and lines", "a\"b\\c\n\td");
        s.SetString("Profile_inventory", "live:3;seed:120");
        s.Save();
    }
    FilePrefStore r(file);
    EXPECT_TRUE(r.Load().empty());
    EXPECT_EQ(r.values().size(), 13u);
    EXPECT_EQ(r.GetInt("zero", -1), 0);
    EXPECT_EQ(r.GetInt("max"), INT_MAX);
    EXPECT_EQ(r.GetInt("min"), INT_MIN);
    EXPECT_EQ(r.GetFloat("tenth"), 0.1f);
    EXPECT_EQ(r.GetFloat("negative"), -12345.678f);
    EXPECT_EQ(r.GetFloat("tiny"), 1e-38f);
    EXPECT_EQ(r.GetFloat("inf"), HUGE_VALF);
    EXPECT_EQ(r.GetFloat("-inf"), -HUGE_VALF);
    EXPECT_TRUE(std::isnan(r.GetFloat("nan")));
    EXPECT_TRUE(r.HasKey("empty"));
    EXPECT_EQ(r.GetString("empty", "x"), "");
    EXPECT_EQ(r.GetString("chinese"), "你获得5颗星星！");
    EXPECT_EQ(r.GetString("quotes and lines"), "a\"b\\c\n\td");
    // Types survive: an int is not read back as a float or a string.
    EXPECT_EQ(r.GetFloat("zero", 7.f), 7.f);
    EXPECT_EQ(r.GetString("max", "x"), "x");
}

TEST(FilePrefStore, MissingFileIsAnEmptyStoreAndMissingFoldersAreMade) {
    TempFolder dir;
    const fs::path file = dir.path() / "a" / "b" / "prefs.json";
    FilePrefStore s(file);
    EXPECT_TRUE(s.Load().empty());
    EXPECT_TRUE(s.values().empty());
    s.SetInt("Mute", 1);
    s.Save();
    FilePrefStore r(file);
    EXPECT_TRUE(r.Load().empty());
    EXPECT_EQ(r.GetInt("Mute"), 1);
    EXPECT_EQ(FileNames(file.parent_path()), std::set<std::string>{"prefs.json"});
}

TEST(FilePrefStore, SavingKeepsThePreviousContentAsBackup) {
    TempFolder dir;
    const fs::path file = dir / "prefs.json";
    FilePrefStore s(file);
    s.SetInt("v", 1);
    s.Save();
    const std::string first = ReadAll(file);
    s.SetInt("v", 2);
    s.Save();
    EXPECT_EQ(ReadAll(BackupPath(file)), first);
    FilePrefStore r(file);
    r.Load();
    EXPECT_EQ(r.GetInt("v"), 2);
}

// Each case: what a damaged file holds. The store was saved twice (v = 1, then v = 2), so the
// backup holds v = 1; after the damage the last good copy must be used.
struct DamageCase {
    const char* what;
    std::string bytes;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.what;
}

class FilePrefStoreDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(FilePrefStoreDamage, IsReportedKeptAsideAndTheLastGoodCopyIsUsed) {
    TempFolder dir;
    const fs::path file = dir / "prefs.json";
    {
        FilePrefStore s(file);
        s.SetInt("v", 1);
        s.SetString("name", "first");
        s.Save();
        s.SetInt("v", 2);
        s.Save();
    }
    const std::string bytes = GetParam().bytes;
    WriteRaw(file, bytes);

    Log log;
    FilePrefStore r(file);
    auto messages = r.Load(&log);
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].find(file.string()), std::string::npos) << messages[0];
    EXPECT_TRUE(log.Contains(file.string(), LogLevel::Error));
    EXPECT_TRUE(log.Contains("last good copy", LogLevel::Error));
    EXPECT_EQ(r.GetInt("v"), 1);
    EXPECT_EQ(r.GetString("name"), "first");
    // Nothing is thrown away: the damaged bytes are still there under a new name.
    const fs::path aside = dir / "prefs.json.damaged-1";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadAll(aside), bytes);

    // The next save writes a good file and does not put the damaged one over the backup.
    r.SetInt("v", 3);
    r.Save();
    FilePrefStore again(file);
    EXPECT_TRUE(again.Load().empty());
    EXPECT_EQ(again.GetInt("v"), 3);
    FilePrefStore backup(BackupPath(file));
    backup.Load();
    EXPECT_EQ(backup.GetInt("v"), 1);
}

std::string GoodFileWith(const std::string& valuesJson, int version = 1) {
    return R"({"format": "chipfall-prefs", "version": )" + std::to_string(version) +
           R"(, "values": )" + valuesJson + "}";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilePrefStoreDamage,
    ::testing::Values(
        DamageCase{"empty", ""}, DamageCase{"truncated", GoodFileWith("{}").substr(0, 30)},
        DamageCase{"not json", "\x01\x02garbage"}, DamageCase{"other json", "[1, 2, 3]"},
        DamageCase{"other format", R"({"format": "x", "version": 1, "values": {}})"},
        DamageCase{"newer version", GoodFileWith("{}", 2)},
        DamageCase{"untyped value", GoodFileWith(R"({"v": 3})")},
        DamageCase{"badly typed", GoodFileWith(R"({"v": {"type": "int", "value": "3"}})")},
        DamageCase{"int out of range",
                   GoodFileWith(R"({"v": {"type": "int", "value": 4294967296}})")},
        DamageCase{"unknown type", GoodFileWith(R"({"v": {"type": "date", "value": 1}})")}),
    test::ParamName());

TEST(FilePrefStore, BothCopiesDamagedStartsEmptyAndKeepsBoth) {
    TempFolder dir;
    const fs::path file = dir / "prefs.json";
    WriteRaw(file, "{bad");
    WriteRaw(BackupPath(file), "{worse");
    FilePrefStore r(file);
    auto messages = r.Load();
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_TRUE(r.values().empty());
    EXPECT_EQ(ReadAll(dir / "prefs.json.damaged-1"), "{bad");
    EXPECT_EQ(ReadAll(dir / "prefs.json.bak.damaged-1"), "{worse");
    // A second damage gets a name of its own.
    WriteRaw(file, "{bad again");
    FilePrefStore(file).Load();
    EXPECT_EQ(ReadAll(dir / "prefs.json.damaged-2"), "{bad again");
}

TEST(FilePrefStore, MissingFileWithABackupUsesTheBackup) {
    TempFolder dir;
    const fs::path file = dir / "prefs.json";
    {
        FilePrefStore s(file);
        s.SetInt("v", 1);
        s.Save();
        s.SetInt("v", 2);
        s.Save();
    }
    fs::remove(file);
    Log log;
    FilePrefStore r(file);
    auto messages = r.Load(&log);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("missing"), std::string::npos);
    EXPECT_EQ(r.GetInt("v"), 1);
}

TEST(FilePrefStore, SaveIntoAFolderThatCannotExistThrowsAndKeepsTheOldFile) {
    TempFolder dir;
    WriteRaw(dir / "plain", "a file, not a folder");
    FilePrefStore s(dir.path() / "plain" / "prefs.json");
    s.SetInt("v", 1);
    EXPECT_THROW(s.Save(), std::system_error);
    EXPECT_EQ(ReadAll(dir / "plain"), "a file, not a folder");
}

// A writer stopped at every moment of one save (after each byte of the new content reached
// the disk, and at each step after that) leaves the old or the new version under both names.
// Every key carries the same version number, so a file mixing two saves, or cut short, shows.
// (profile_crash_test.cpp kills real writers at random moments.)
TEST(FilePrefStoreCrash, AWriterStoppedAtAnyPointLeavesTheOldOrTheNewVersion) {
    using Point = WriteFaults::Point;
    TempFolder dir;
    const fs::path file = dir / "prefs.json";
    constexpr int kKeys = 12;
    auto writeVersion = [&](FilePrefStore& s, int v) {
        for (int k = 0; k < kKeys; ++k)
            s.SetInt("key" + std::to_string(k), v);
        s.SetString("text", std::string(100, static_cast<char>('a' + v % 26)));
        s.SetFloat("float", static_cast<float>(v) + 0.5f);
        s.Save();
    };
    {
        FilePrefStore s(file);
        writeVersion(s, 0);
        // A second save leaves a backup, so both files can be checked from the first stop on.
        writeVersion(s, 0);
    }
    std::vector<WriteFaults> stops;
    for (size_t n = 0; n <= fs::file_size(file); ++n)
        stops.push_back({Point::StopAfterByte, n});
    for (Point p : {Point::StopBeforeBackup, Point::StopBeforeRename, Point::StopBeforeSync})
        stops.push_back({p, 0});

    int version = 0;
    for (const WriteFaults& stop : stops) {
        const std::string at = "stop " + std::to_string(static_cast<int>(stop.point)) +
                               " at byte " + std::to_string(stop.byte);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            try {
                FilePrefStore s(file);
                s.Load();
                s.InjectFaults(stop);
                writeVersion(s, s.GetInt("key0") + 1);
            } catch (...) {
            }
            ::_exit(1);  // the save ended without meeting its stop
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << at;

        for (const fs::path& p : {file, BackupPath(file)}) {
            FilePrefStore r(p);
            auto messages = r.Load();
            ASSERT_TRUE(messages.empty()) << at << ": " << messages[0];
            const int v = r.GetInt("key0", -1);
            for (int k = 1; k < kKeys; ++k)
                ASSERT_EQ(r.GetInt("key" + std::to_string(k), -1), v) << at;
            ASSERT_EQ(r.GetString("text"), std::string(100, static_cast<char>('a' + v % 26))) << at;
            ASSERT_EQ(r.GetFloat("float"), static_cast<float>(v) + 0.5f) << at;
            if (p == file) {
                ASSERT_TRUE(v == version || v == version + 1) << at << ": version " << v;
                version = v;
            }
        }
    }
    // Only the stop after the rename found the new version in place.
    EXPECT_EQ(version, 1);
    // The stopped writers' temporary files were cleared away by the loads.
    EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"prefs.json", "prefs.json.bak"}));
}

// A disk that refuses a write, a flush or the rename leaves the old content and no
// temporary file, and says so; a folder that refuses hard links gets a copied backup.
TEST(FilePrefStoreCrash, AFailingDiskLeavesTheOldContent) {
    using Point = WriteFaults::Point;
    TempFolder dir;
    const fs::path file = dir / "prefs.json";
    FilePrefStore s(file);
    s.SetInt("v", 1);
    s.Save();
    const std::string before = ReadAll(file);
    for (Point p : {Point::FailWrite, Point::FailFsync, Point::FailRename}) {
        s.SetInt("v", 2);
        s.InjectFaults({p, 5});
        EXPECT_THROW(s.Save(), std::system_error) << static_cast<int>(p);
        EXPECT_EQ(ReadAll(file), before) << static_cast<int>(p);
        for (const std::string& name : FileNames(dir.path()))
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << static_cast<int>(p) << ": " << name;
    }
    s.InjectFaults({Point::FailLink, 0});
    s.Save();
    EXPECT_EQ(ReadAll(BackupPath(file)), before);
    FilePrefStore r(file);
    EXPECT_TRUE(r.Load().empty());
    EXPECT_EQ(r.GetInt("v"), 2);
}

}  // namespace
}  // namespace cf
