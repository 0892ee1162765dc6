#include "export/zttextfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(int AError, const std::string& AWhat, const std::string& APath) {
    throw std::system_error(AError, std::generic_category(), AWhat + " \"" + APath + "\"");
}

// Closes the descriptor on every path out.
class TFileHandle {
public:
    explicit TFileHandle(int AFd) : FFd(AFd) {}
    ~TFileHandle() {
        if (FFd >= 0) ::close(FFd);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    int Get() const { return FFd; }
    int Release() {
        const int fd = FFd;
        FFd = -1;
        return fd;
    }

private:
    int FFd;
};

void WriteAll(int AFd, std::string_view AText, const std::string& APath) {
    while (!AText.empty()) {
        const ssize_t n = ::write(AFd, AText.data(), AText.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(errno, "cannot write", APath);
        AText.remove_prefix(size_t(n));
    }
}

// The process's file creation mask. Reading it with umask() sets it for a moment, which
// races with files other threads create (journals are written on a worker thread), so
// the kernel's report comes first.
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 6, "Umask:") == 0)
            return mode_t(std::stoul(line.substr(6), nullptr, 8));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The rename itself survives a power cut only once the folder is on disk too. Some
// file systems cannot sync a folder; the file is written all the same.
void SyncFolderOf(const std::string& AFileName) {
    const size_t slash = AFileName.rfind('/');
    const std::string folder = slash == std::string::npos
                                   ? std::string(".")
                                   : AFileName.substr(0, std::max<size_t>(slash, 1));
    TFileHandle fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) ::fsync(fd.Get());
}

} // namespace

std::string ZTNormalizeLineEnds(std::string_view AText) {
    if (AText.substr(0, 3) == "\xEF\xBB\xBF") AText.remove_prefix(3);
    std::string out;
    out.reserve(AText.size());
    for (size_t i = 0; i < AText.size(); ++i) {
        if (AText[i] != '\r') {
            out += AText[i];
            continue;
        }
        out += '\n';
        if (i + 1 < AText.size() && AText[i + 1] == '\n') ++i;
    }
    return out;
}

std::string ZTLoadTextFile(const std::string& AFileName) {
    TFileHandle fd(::open(AFileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) Fail(errno, "cannot open", AFileName);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) Fail(errno, "cannot read", AFileName);
    if (S_ISDIR(st.st_mode)) Fail(EISDIR, "cannot read", AFileName);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(errno, "cannot read", AFileName);
        if (n == 0) break;
        bytes.append(buffer, size_t(n));
    }
    return ZTNormalizeLineEnds(bytes);
}

void ZTSaveTextFile(const std::string& AFileName, std::string_view AText) {
    // The temporary file sits beside the target so the rename stays on one file system.
    std::string temp = AFileName + ".XXXXXX";
    TFileHandle fd(::mkstemp(temp.data()));
    if (fd.Get() < 0) Fail(errno, "cannot create", AFileName);
    try {
        struct stat st {};
        // An existing file keeps its permissions; a new one gets the usual 0666 & ~umask.
        mode_t mode = 0;
        if (::stat(AFileName.c_str(), &st) == 0) {
            mode = st.st_mode & 07777;
        } else {
            mode = 0666 & ~CurrentUmask();
        }
        if (::fchmod(fd.Get(), mode) != 0) Fail(errno, "cannot write", AFileName);
        WriteAll(fd.Get(), AText, AFileName);
        if (::fsync(fd.Get()) != 0) Fail(errno, "cannot write", AFileName);
        if (::close(fd.Release()) != 0) Fail(errno, "cannot write", AFileName);
        if (::rename(temp.c_str(), AFileName.c_str()) != 0) Fail(errno, "cannot write", AFileName);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    SyncFolderOf(AFileName);
}
