// Output files and standard output (see output_file.h).
#include "series/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>
#include <ostream>
#include <system_error>
#include <thread>

#include "runtime/terminal_text.h"
#include "series/stop_request.h"

namespace zx {

namespace {

constexpr mode_t kNewFileMode = 0666;  // before the umask, as open() creates a file
constexpr mode_t kModeBits = 07777;    // permissions with set-user-ID, set-group-ID, sticky
constexpr int kMaxSymlinks = 40;       // as the kernel's limit on a path
constexpr int kNameAttempts = 100;     // random temporary names tried before giving up
constexpr std::size_t kStreamBufferBytes = 64 * 1024;
constexpr off_t kBackgroundSyncBytes = off_t{32} << 20;  // written between background syncs

std::string FileErrorText(const std::string& path, int error_number) {
    return "cannot write '" + TerminalText(path) + "': " + std::strerror(error_number);
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a path names once its symbolic links are followed (that file may not exist
// yet); false with errno set when the links loop.
bool FollowLinks(const std::string& path, std::string& target) {
    target = path;
    for (int k = 0; k < kMaxSymlinks; ++k) {
        struct stat info {};
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        std::string link(static_cast<std::size_t>(info.st_size) + 1, '\0');
        const ssize_t length = readlink(target.c_str(), link.data(), link.size());
        if (length < 0) return false;
        link.resize(static_cast<std::size_t>(length));
        target = link.front() == '/' ? link : DirectoryOf(target) + "/" + link;
    }
    errno = ELOOP;
    return false;
}

// Six random letters and digits for a temporary name.
std::string RandomSuffix() {
    constexpr std::string_view kChars =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::uint64_t counter = 0;
    std::uint64_t bits = 0;
    if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        // No entropy yet: the names need only differ, O_EXCL and link() refuse a clash.
        bits = (static_cast<std::uint64_t>(getpid()) << 32) ^ ++counter ^
               static_cast<std::uint64_t>(clock());
    }
    std::string suffix;
    for (int k = 0; k < 6; ++k, bits /= kChars.size()) suffix += kChars[bits % kChars.size()];
    return suffix;
}

bool ErrnoAllowsNamedTemporary(int error_number) {
    // O_TMPFILE unknown to the kernel (EISDIR on old kernels) or to the file system.
    return error_number == EOPNOTSUPP || error_number == EISDIR || error_number == EINVAL;
}

// Takes over the old file's owner, group and mode where the process may.
void KeepOwnerAndMode(int fd, const struct stat& old) {
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Not root: the group alone, where the user belongs to it.
        (void)fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    (void)fchmod(fd, old.st_mode & kModeBits);  // after fchown, which clears set-ID bits
}

}  // namespace

bool OutputFile::Open(const std::string& path, std::string& error, bool allow_unnamed) {
    Discard();
    path_ = path;
    if (path.empty()) {
        error = FileErrorText(path, ENOENT);
        return false;
    }
    if (!FollowLinks(path, target_path_)) {
        error = FileErrorText(path, errno);
        return false;
    }
    struct stat info {};
    const bool exists = stat(target_path_.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        error = FileErrorText(path, errno);
        return false;
    }
    if (exists && S_ISDIR(info.st_mode)) {
        error = FileErrorText(path, EISDIR);
        return false;
    }
    if (!exists && target_path_.back() == '/') {
        error = FileErrorText(path, EISDIR);
        return false;
    }
    if (exists && !S_ISREG(info.st_mode)) {
        // A FIFO or a device: written where it is. Opening a FIFO waits for a reader.
        replaces_ = false;
        do {
            fd_ = open(target_path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        } while (fd_ < 0 && errno == EINTR && !StopRequested());
        if (fd_ < 0) {
            error = FileErrorText(path, errno);
            return false;
        }
        return true;
    }

    replaces_ = true;
    const std::string directory = DirectoryOf(target_path_);
    if (allow_unnamed) {
        fd_ = open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode);
        if (fd_ < 0 && !ErrnoAllowsNamedTemporary(errno)) {
            error = FileErrorText(path, errno);
            return false;
        }
    }
    if (fd_ < 0) {
        for (int attempt = 0; attempt < kNameAttempts && fd_ < 0; ++attempt) {
            std::string name = target_path_ + ".tmp." + RandomSuffix();
            fd_ = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
            if (fd_ >= 0) {
                temporary_path_ = std::move(name);
            } else if (errno != EEXIST) {
                break;
            }
        }
        if (fd_ < 0) {
            error = FileErrorText(path, errno);
            return false;
        }
    }
    if (exists) KeepOwnerAndMode(fd_, info);
    return true;
}

// Syncs a file's data on a thread of its own while more of it is written. A temporary
// that replaces a file is synced before it is put in place; a year of rows is some
// 230 MB, and syncing it all at the end kept the user waiting a tenth of a second after
// the last row, on one core. The kernel reports a failed write-back to one sync call
// only, so the first failure is kept here and given to Finish().
class BackgroundSync {
  public:
    // Throws std::system_error when no thread can be started.
    explicit BackgroundSync(int fd) : fd_(fd) {
        thread_ = ThreadWithoutSignals([this] { Run(); });
    }
    BackgroundSync(const BackgroundSync&) = delete;
    BackgroundSync& operator=(const BackgroundSync&) = delete;
    ~BackgroundSync() { Stop(); }

    // More data was written: the thread syncs again as soon as it is free.
    void Request() {
        {
            const std::lock_guard lock(mutex_);
            requested_ = true;
        }
        wake_.notify_one();
    }

    // Waits for a sync under way and ends the thread; the errno of the first failed
    // sync, or 0.
    int Stop() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
        return error_number_;
    }

  private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return requested_ || stop_; });
            if (stop_) return;
            requested_ = false;
            lock.unlock();
            const int result = fdatasync(fd_);
            const int error_number = errno;
            lock.lock();
            if (result != 0 && error_number_ == 0) error_number_ = error_number;
        }
    }

    const int fd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;  // guarded by mutex_
    bool stop_ = false;       // guarded by mutex_
    int error_number_ = 0;    // guarded by mutex_ until the thread has ended
    std::thread thread_;
};

OutputFile::OutputFile() = default;

OutputFile::~OutputFile() {
    Discard();
}

bool OutputFile::Write(std::string_view data, std::string& error) {
    written_bytes_ += static_cast<off_t>(data.size());
    while (!data.empty()) {
        const ssize_t written = ::write(fd_, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR && !StopRequested()) continue;
            if (errno == EPIPE) RequestStop(SIGPIPE);
            error = FileErrorText(path_, errno);
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    if (replaces_ && written_bytes_ - sync_requested_ >= kBackgroundSyncBytes) {
        sync_requested_ = written_bytes_;
        try {
            if (!background_sync_) background_sync_ = std::make_unique<BackgroundSync>(fd_);
            background_sync_->Request();
        } catch (const std::system_error&) {
            // No thread: the sync in Finish() does all of it.
        }
    }
    return true;
}

bool OutputFile::Finish(std::string& error) {
    if (background_sync_) {
        const int error_number = background_sync_->Stop();
        background_sync_.reset();
        if (error_number != 0) {
            error = FileErrorText(path_, error_number);
            return false;
        }
    }
    if (replaces_ && fsync(fd_) != 0) {
        error = FileErrorText(path_, errno);
        return false;
    }
    if (!replaces_) {
        const int result = ::close(fd_);
        fd_ = -1;
        if (result != 0 && errno != EINTR) {
            error = FileErrorText(path_, errno);
            return false;
        }
    }
    return true;
}

// Gives the unnamed temporary a name beside the final one: linkat() cannot replace a
// name, so the rename that follows is the one step that does.
bool OutputFile::LinkTemporary(std::string& error) {
    if (!replaces_ || !temporary_path_.empty()) return true;
    const std::string fd_path = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = target_path_ + ".tmp." + RandomSuffix();
        int result = linkat(AT_FDCWD, fd_path.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
        if (result != 0 && errno == ENOENT) {  // no /proc: needs CAP_DAC_READ_SEARCH
            result = linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
        }
        if (result == 0) {
            temporary_path_ = std::move(name);
            return true;
        }
        if (errno != EEXIST) break;
    }
    error = FileErrorText(path_, errno);
    return false;
}

void OutputFile::Discard() {
    background_sync_.reset();  // before the descriptor goes
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_path_.empty()) unlink(temporary_path_.c_str());
    temporary_path_.clear();
    replaces_ = false;
}

bool CommitOutputFiles(const std::vector<OutputFile*>& files, std::string& error) {
    const auto discard_from = [&files](std::size_t first) {
        for (std::size_t k = first; k < files.size(); ++k) files[k]->Discard();
        return false;
    };
    for (OutputFile* file : files) {
        if (!file->LinkTemporary(error)) return discard_from(0);
    }
    std::string renamed;
    for (std::size_t k = 0; k < files.size(); ++k) {
        OutputFile& file = *files[k];
        if (!file.replaces_) continue;
        if (rename(file.temporary_path_.c_str(), file.target_path_.c_str()) != 0) {
            error = FileErrorText(file.path_, errno);
            if (!renamed.empty()) error += " (" + renamed + " written; the rest unchanged)";
            return discard_from(k);
        }
        file.temporary_path_.clear();
        if (!renamed.empty()) renamed += ", ";
        renamed += '\'';
        renamed += TerminalText(file.path_);
        renamed += '\'';
    }
    return true;
}

DescriptorStreamBuf::DescriptorStreamBuf(int fd) : fd_(fd), buffer_(kStreamBufferBytes) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool DescriptorStreamBuf::WriteAll(const char* data, std::size_t size) {
    if (error_number_ != 0) return false;
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0) {
            if (errno == EINTR && !StopRequested()) continue;
            error_number_ = errno;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool DescriptorStreamBuf::FlushBuffer() {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return WriteAll(buffer_.data(), size);
}

DescriptorStreamBuf::int_type DescriptorStreamBuf::overflow(int_type ch) {
    if (!FlushBuffer()) return traits_type::eof();
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
}

int DescriptorStreamBuf::sync() {
    return FlushBuffer() ? 0 : -1;
}

std::streamsize DescriptorStreamBuf::xsputn(const char* data, std::streamsize count) {
    const auto size = static_cast<std::size_t>(count);
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), data, size);
        pbump(static_cast<int>(count));
        return count;
    }
    if (!FlushBuffer() || !WriteAll(data, size)) return 0;
    return count;
}

bool DescriptorStreamBuf::Close() {
    const bool flushed = FlushBuffer();
    if (::close(fd_) != 0 && error_number_ == 0 && errno != EINTR) error_number_ = errno;
    return flushed && error_number_ == 0;
}

std::string StreamErrorText(const std::ostream& stream) {
    const auto* buffer = dynamic_cast<const DescriptorStreamBuf*>(stream.rdbuf());
    if (buffer != nullptr && buffer->error_number() != 0) {
        return std::strerror(buffer->error_number());
    }
    return "write error";
}

OutputSink::OutputSink(OutputFile* file, std::ostream* stream) : file_(file), stream_(stream) {
    buffer_.reserve(kFlushBytes + kFlushBytes / 8);
}

bool OutputSink::Flush(std::string& error) {
    if (file_ != nullptr) {
        if (!file_->Write(buffer_, error)) return false;
    } else {
        stream_->write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        stream_->flush();
        if (!*stream_) {
            const auto* descriptor = dynamic_cast<const DescriptorStreamBuf*>(stream_->rdbuf());
            if (descriptor != nullptr && descriptor->error_number() == EPIPE) {
                RequestStop(SIGPIPE);
            }
            error = "cannot write standard output: " + StreamErrorText(*stream_);
            return false;
        }
    }
    buffer_.clear();
    return true;
}

}  // namespace zx
