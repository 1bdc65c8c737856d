#include "series/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

void WriteFile(const std::string& path, const std::string& text, mode_t mode) {
    std::ofstream(path, std::ios::binary) << text;
    chmod(path.c_str(), mode);
}

// The umask, read without changing it.
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    throw std::runtime_error("no Umask line");
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

constexpr char kData[] = "new data\r\n";

// One case of the table: what is at the path before, which path is given, and either
// the failure's reason or a check of what is there afterwards.
struct FileCase {
    const char* name;
    std::function<std::string(TempDir&)> setup;  // returns the path to write
    const char* failure;                         // the reason in the message, or nullptr
    std::function<void(TempDir&, const std::string& path)> check;
    bool needs_root = false;    // mknod
    bool not_for_root = false;  // permissions do not stop root
};

std::vector<FileCase> FileCases() {
    return {
        {"new file", [](TempDir& d) { return d.File("new.csv"); }, nullptr,
         [](TempDir& d, const std::string& path) {
             EXPECT_EQ(TempDir::Read(path), kData);
             EXPECT_EQ(ModeOf(path) & 07777, 0666 & ~CurrentUmask());
             EXPECT_EQ(d.State().size(), 1u);
         }},
        {"existing file 640 of another owner",
         [](TempDir& d) {
             WriteFile(d.File("old.csv"), "old", 0640);
             if (geteuid() == 0) {
                 EXPECT_EQ(chown(d.File("old.csv").c_str(), 1234, 4321), 0);
             }
             return d.File("old.csv");
         },
         nullptr,
         [](TempDir& d, const std::string& path) {
             EXPECT_EQ(TempDir::Read(path), kData);
             struct stat info {};
             ASSERT_EQ(stat(path.c_str(), &info), 0);
             EXPECT_EQ(info.st_mode, S_IFREG | 0640);
             if (geteuid() == 0) {
                 EXPECT_EQ(info.st_uid, 1234u);
                 EXPECT_EQ(info.st_gid, 4321u);
             }
             EXPECT_EQ(d.State().size(), 1u);
         }},
        {"symlink to a file",
         [](TempDir& d) {
             WriteFile(d.File("target.csv"), "old", 0600);
             fs::create_symlink("target.csv", d.File("link.csv"));
             return d.File("link.csv");
         },
         nullptr,
         [](TempDir& d, const std::string&) {
             EXPECT_TRUE(fs::is_symlink(d.File("link.csv")));
             EXPECT_EQ(fs::read_symlink(d.File("link.csv")), "target.csv");
             EXPECT_EQ(TempDir::Read(d.File("target.csv")), kData);
             EXPECT_EQ(ModeOf(d.File("target.csv")), S_IFREG | 0600);
             EXPECT_EQ(d.State().size(), 2u);
         }},
        {"dangling symlink",
         [](TempDir& d) {
             fs::create_symlink("later.csv", d.File("link.csv"));
             return d.File("link.csv");
         },
         nullptr,
         [](TempDir& d, const std::string&) {
             EXPECT_TRUE(fs::is_symlink(d.File("link.csv")));
             EXPECT_EQ(TempDir::Read(d.File("later.csv")), kData);
             EXPECT_EQ(d.State().size(), 2u);
         }},
        {"FIFO with a reader",
         [](TempDir& d) {
             EXPECT_EQ(mkfifo(d.File("fifo").c_str(), 0600), 0);
             return d.File("fifo");
         },
         nullptr,
         [](TempDir& d, const std::string& path) {
             EXPECT_TRUE(S_ISFIFO(ModeOf(path)));
             EXPECT_EQ(d.State().size(), 1u);
         }},
        {"character device made with mknod",
         [](TempDir& d) {
             if (mknod(d.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                 return std::string();
             return d.File("null");
         },
         nullptr,
         [](TempDir& d, const std::string& path) {
             EXPECT_TRUE(S_ISCHR(ModeOf(path)));
             EXPECT_EQ(d.State().size(), 1u);
         },
         true},
        {"directory",
         [](TempDir& d) {
             fs::create_directory(d.File("sub"));
             return d.File("sub");
         },
         "Is a directory", nullptr},
        {"new name ending in a slash", [](TempDir& d) { return d.File("new/"); }, "Is a directory",
         nullptr},
        {"read-only folder",
         [](TempDir& d) {
             fs::create_directory(d.File("ro"));
             chmod(d.File("ro").c_str(), 0555);
             return d.File("ro/x.csv");
         },
         "Permission denied", nullptr, false, true},
        {"path under a file",
         [](TempDir& d) {
             WriteFile(d.File("plain"), "old", 0644);
             return d.File("plain/x.csv");
         },
         "Not a directory", nullptr},
        {"missing folder", [](TempDir& d) { return d.File("missing/x.csv"); },
         "No such file or directory", nullptr},
        {"empty path", [](TempDir&) { return std::string(); }, "No such file or directory",
         nullptr},
        {"/dev/full", [](TempDir&) { return std::string("/dev/full"); }, "No space left on device",
         nullptr},
    };
}

TEST(OutputFileTest, EachKindOfPathIsReplacedOrWrittenOrRefused) {
    for (const bool allow_unnamed : {true, false}) {
        for (const FileCase& c : FileCases()) {
            SCOPED_TRACE(std::string(c.name) +
                         (allow_unnamed ? " (unnamed temporary)" : " (named temporary)"));
            if (c.needs_root && geteuid() != 0) {
                std::cout << "skipped '" << c.name << "': needs root\n";
                continue;
            }
            if (c.not_for_root && geteuid() == 0) {
                std::cout << "skipped '" << c.name << "': root may write anywhere\n";
                continue;
            }
            TempDir dir{"zx_output_file_test"};
            const std::string path = c.setup(dir);
            if (c.needs_root && path.empty()) {
                std::cout << "skipped '" << c.name << "': mknod not permitted here\n";
                continue;
            }
            const auto before = dir.State();

            struct stat info {};
            const bool fifo = stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
            std::string read_back;
            std::thread reader;
            if (fifo) reader = std::thread([&] { read_back = TempDir::Read(path); });
            std::string error;
            bool ok = false;
            {
                OutputFile file;
                ok = file.Open(path, error, allow_unnamed) && file.Write(kData, error) &&
                     file.Finish(error) && CommitOutputFiles({&file}, error);
            }
            if (reader.joinable()) reader.join();
            if (c.failure != nullptr) {
                EXPECT_FALSE(ok);
                EXPECT_EQ(error, "cannot write '" + path + "': " + c.failure);
                EXPECT_EQ(dir.State(), before) << "the folder changed";
                continue;
            }
            ASSERT_TRUE(ok) << error;
            if (fifo) {
                EXPECT_EQ(read_back, kData);
            }
            c.check(dir, path);
            for (const auto& [name, what] : dir.State()) {
                EXPECT_EQ(name.find(".tmp."), std::string::npos) << name << " left behind";
            }
        }
    }
}

TEST(OutputFileTest, AFileNeverCommittedLeavesTheFolderAsItWas) {
    for (const bool allow_unnamed : {true, false}) {
        TempDir dir{"zx_output_file_test"};
        WriteFile(dir.File("old.csv"), "old", 0644);
        const auto before = dir.State();
        {
            std::string error;
            OutputFile old_file, new_file;
            ASSERT_TRUE(old_file.Open(dir.File("old.csv"), error, allow_unnamed)) << error;
            ASSERT_TRUE(new_file.Open(dir.File("new.csv"), error, allow_unnamed)) << error;
            ASSERT_TRUE(old_file.Write(kData, error) && new_file.Write(kData, error)) << error;
            EXPECT_EQ(old_file.has_temporary_name(), !allow_unnamed);
            EXPECT_EQ(dir.State().size(), allow_unnamed ? 1u : 3u);
        }
        EXPECT_EQ(dir.State(), before) << (allow_unnamed ? "unnamed" : "named");
    }
}

// A file large enough to be synced on the background thread while it is written: every
// byte arrives in order, and one dropped before its commit leaves the folder as it was
// (the thread is stopped before the descriptor goes), both with a sync under way.
TEST(OutputFileTest, LargeFilesAreCompleteWithTheSyncWhileWriting) {
    constexpr int kPieces = 80;  // MiB, more than two background syncs
    std::string piece(std::size_t{1} << 20, '\0');
    const auto fill = [&piece](int index) {
        for (std::size_t k = 0; k < piece.size(); ++k) {
            piece[k] = static_cast<char>('a' + (static_cast<std::size_t>(index) + k / 4096) % 26);
        }
    };
    TempDir dir{"zx_output_file_test"};
    WriteFile(dir.File("old.csv"), "old", 0640);
    std::string error;
    {
        OutputFile dropped;
        ASSERT_TRUE(dropped.Open(dir.File("old.csv"), error)) << error;
        for (int i = 0; i < kPieces; ++i) ASSERT_TRUE(dropped.Write(piece, error)) << error;
    }
    EXPECT_EQ(fs::file_size(dir.File("old.csv")), 3u);
    EXPECT_EQ(dir.State().size(), 1u);

    OutputFile file;
    ASSERT_TRUE(file.Open(dir.File("old.csv"), error)) << error;
    for (int i = 0; i < kPieces; ++i) {
        fill(i);
        ASSERT_TRUE(file.Write(piece, error)) << error;
    }
    ASSERT_TRUE(file.Finish(error)) << error;
    ASSERT_TRUE(CommitOutputFiles({&file}, error)) << error;

    EXPECT_EQ(ModeOf(dir.File("old.csv")) & 07777, 0640u);
    std::ifstream written(dir.File("old.csv"), std::ios::binary);
    std::string read_piece(piece.size(), '\0');
    for (int i = 0; i < kPieces; ++i) {
        fill(i);
        ASSERT_TRUE(
            written.read(read_piece.data(), static_cast<std::streamsize>(read_piece.size())))
            << "piece " << i;
        ASSERT_TRUE(read_piece == piece) << "piece " << i << " differs";
    }
    EXPECT_EQ(written.peek(), std::char_traits<char>::eof());
}

// The second rename fails (its path became a folder meanwhile): the first file is new,
// the second keeps what it was, and nothing else is left.
TEST(OutputFileTest, FailedSecondRenameRemovesNothingTheUserHad) {
    for (const bool allow_unnamed : {true, false}) {
        TempDir dir{"zx_output_file_test"};
        WriteFile(dir.File("t.csv"), "old csv", 0644);
        std::string error;
        OutputFile csv, png;
        ASSERT_TRUE(csv.Open(dir.File("t.csv"), error, allow_unnamed)) << error;
        ASSERT_TRUE(png.Open(dir.File("t.png"), error, allow_unnamed)) << error;
        ASSERT_TRUE(csv.Write("new csv", error) && png.Write("new png", error)) << error;
        ASSERT_TRUE(csv.Finish(error) && png.Finish(error)) << error;
        fs::create_directory(dir.File("t.png"));
        WriteFile(dir.File("t.png/keep"), "kept", 0644);

        EXPECT_FALSE(CommitOutputFiles({&csv, &png}, error));
        EXPECT_EQ(error, "cannot write '" + dir.File("t.png") + "': Is a directory ('" +
                             dir.File("t.csv") + "' written; the rest unchanged)");
        EXPECT_EQ(TempDir::Read(dir.File("t.csv")), "new csv");
        EXPECT_EQ(TempDir::Read(dir.File("t.png/keep")), "kept");
        EXPECT_EQ(dir.State().size(), 3u) << "t.csv, t.png, t.png/keep and nothing else";
    }
}

}  // namespace
}  // namespace zx
