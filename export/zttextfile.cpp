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
#include <utility>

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

namespace {

// The cleaning of ZTNormalizeLineEnds in place; text without a carriage return or
// byte-order mark is left as it is.
void NormalizeInPlace(std::string& AText) {
    const size_t bom = AText.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const size_t firstCR = AText.find('\r', bom);
    if (bom == 0 && firstCR == std::string::npos) return;
    size_t w = 0;
    for (size_t i = bom; i < AText.size(); ++i) {
        if (AText[i] != '\r') {
            AText[w++] = AText[i];
            continue;
        }
        AText[w++] = '\n';
        if (i + 1 < AText.size() && AText[i + 1] == '\n') ++i;
    }
    AText.resize(w);
}

} // namespace

std::string ZTNormalizeLineEnds(std::string_view AText) {
    std::string out(AText);
    NormalizeInPlace(out);
    return out;
}

// The file is read in one go into a buffer of its size (growing only for a file
// that grows meanwhile) and cleaned in place: no second copy of a large document.
std::string ZTLoadTextFile(const std::string& AFileName) {
    std::string text = ZTLoadFileBytes(AFileName);
    NormalizeInPlace(text);
    return text;
}

std::string ZTLoadFileBytes(const std::string& AFileName) {
    TFileHandle fd(::open(AFileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) Fail(errno, "cannot open", AFileName);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) Fail(errno, "cannot read", AFileName);
    if (S_ISDIR(st.st_mode)) Fail(EISDIR, "cannot read", AFileName);
    std::string bytes(std::max<size_t>(size_t(st.st_size), 1) + 1, '\0');
    size_t used = 0;
    for (;;) {
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd.Get(), bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(errno, "cannot read", AFileName);
        if (n == 0) break;
        used += size_t(n);
    }
    bytes.resize(used);
    return bytes;
}

TZTTextFileWriter::TZTTextFileWriter(const std::string& AFileName)
    : FFileName(AFileName), FTemp(AFileName + ".XXXXXX") {
    // The temporary file sits beside the target so the rename stays on one file system.
    FFd = ::mkstemp(FTemp.data());
    if (FFd < 0) Fail(errno, "cannot create", AFileName);
    struct stat st {};
    // An existing file keeps its permissions; a new one gets the usual 0666 & ~umask.
    mode_t mode = 0;
    if (::stat(AFileName.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode = 0666 & ~CurrentUmask();
    }
    if (::fchmod(FFd, mode) != 0) {
        const int error = errno;
        Discard();
        Fail(error, "cannot write", AFileName);
    }
}

TZTTextFileWriter::~TZTTextFileWriter() {
    Discard();
}

void TZTTextFileWriter::Discard() {
    if (FFd < 0) return;
    ::close(FFd);
    ::unlink(FTemp.c_str());
    FFd = -1;
}

void TZTTextFileWriter::Write(std::string_view AText) {
    WriteAll(FFd, AText, FFileName);
}

void TZTTextFileWriter::Rewrite(size_t AOffset, std::string_view AText) {
    while (!AText.empty()) {
        const ssize_t n = ::pwrite(FFd, AText.data(), AText.size(), off_t(AOffset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(errno, "cannot write", FFileName);
        AText.remove_prefix(size_t(n));
        AOffset += size_t(n);
    }
}

void TZTTextFileWriter::Commit() {
    TFileHandle fd(std::exchange(FFd, -1));
    try {
        if (::fsync(fd.Get()) != 0) Fail(errno, "cannot write", FFileName);
        if (::close(fd.Release()) != 0) Fail(errno, "cannot write", FFileName);
        if (::rename(FTemp.c_str(), FFileName.c_str()) != 0) Fail(errno, "cannot write", FFileName);
    } catch (...) {
        ::unlink(FTemp.c_str());
        throw;
    }
    SyncFolderOf(FFileName);
}

void ZTSaveTextFile(const std::string& AFileName, std::string_view AText) {
    TZTTextFileWriter file(AFileName);
    file.Write(AText);
    file.Commit();
}
