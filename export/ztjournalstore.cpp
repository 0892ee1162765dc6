/*
 * Decides where recovery journals live and which of them may be offered for recovery.
 * ZTJournalFolder and ZTMakeJournalFolder place the folder. ZTJournalPath and ZTJournalStem turn a
 * document's file name into a name prefix, and ZTNewJournalName adds a part that is new for each
 * write. Each journal records its writer as boot id, pid and process start time (ZTJournalOwner).
 * ZTFindJournals reads every journal with the document's stem, keeps those for the same path whose
 * writer no longer runs, and returns them newest first.
 */
#include "export/ztjournalstore.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view CExtension = ".ztjournal";

// Cuts the name to AMax bytes first, then replaces every byte outside ASCII letters, digits, ".",
// "_" and "-" with "_": "my notes.md" gives "my_notes.md".
std::string Sanitized(std::string_view AName, size_t AMax) {
    std::string out;
    for (char c : AName.substr(0, AMax)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        out += plain ? c : '_';
    }
    return out;
}

// The 64-bit FNV-1a hash of the path; it tells apart documents with the same file name in
// different folders.
uint64_t Fnv1a(std::string_view AText) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : AText) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// The file's bytes as they are (a journal's checksum covers every byte); false when
// it cannot be read.
bool ReadBytes(const std::string& AFileName, std::string& ABytes) {
    std::ifstream in(AFileName, std::ios::binary);
    if (!in) return false;
    ABytes.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// The first line of a small file, empty when it cannot be read.
std::string FirstLine(const std::string& AFileName) {
    std::string text;
    if (!ReadBytes(AFileName, text)) return {};
    text.resize(std::min(text.find('\n'), text.size()));
    return text;
}

// Field 22 of /proc/<pid>/stat: when the process started, in clock ticks after boot.
// The command name before it may hold blanks and parentheses, so counting starts
// after the last ")".
std::string StartTicks(long APid) {
    const std::string stat = FirstLine("/proc/" + std::to_string(APid) + "/stat");
    const size_t paren = stat.rfind(')');
    if (paren == std::string::npos) return {};
    // Example: in "42 (my (x) app) S 1 ...", the last ")" ends the command name, and "S" is field
    // 3.
    size_t pos = paren + 1;
    for (int field = 3; field <= 22; ++field) {
        pos = stat.find_first_not_of(' ', pos);
        if (pos == std::string::npos) return {};
        const size_t end = std::min(stat.find(' ', pos), stat.size());
        if (field == 22) return stat.substr(pos, end - pos);
        pos = end;
    }
    return {};
}

const std::string& BootId() {
    static const std::string Id = FirstLine("/proc/sys/kernel/random/boot_id");
    return Id;
}

} // namespace

std::string ZTJournalFolder(std::string_view AApplication) {
    std::string app = Sanitized(AApplication, 64);
    // An empty name, or one that would step to the current or parent folder, falls back to
    // "ztedit".
    if (app.empty() || app == "." || app == "..") app = "ztedit";
    fs::path base;
    // XDG_STATE_HOME counts only when it is an absolute path; otherwise HOME/.local/state is used,
    // and without HOME the temporary folder.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        base = state;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "state";
    else
        base = fs::temp_directory_path();
    return (base / app / "recovery").string();
}

bool ZTMakeJournalFolder(const std::string& AFolder) {
    std::error_code error;
    fs::create_directories(AFolder, error);
    if (!fs::is_directory(AFolder, error)) return false;
    ::chmod(AFolder.c_str(), 0700);
    return true;
}

std::string ZTJournalPath(const std::string& AFileName) {
    if (AFileName.empty()) return {};
    std::error_code error;
    // Resolves symbolic links of the existing part of the path, so one file gets one journal name;
    // if that fails, the absolute path is only normalized lexically.
    fs::path path = fs::weakly_canonical(fs::absolute(AFileName, error), error);
    if (error) path = fs::absolute(AFileName, error).lexically_normal();
    return path.string();
}

std::string ZTJournalStem(const std::string& APath) {
    // An unnamed document has no path and gets this fixed stem, so all its journals share it.
    if (APath.empty()) return "unbenannt";
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(APath)));
    return Sanitized(fs::path(APath).filename().string(), 48) + "-" + hash;
}

std::string ZTNewJournalName(const std::string& AStem) {
    static std::atomic<uint32_t> Counter{0};
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Process id, nanosecond clock and a per-process counter keep two names apart, even for two
    // writes by one process in the same nanosecond.
    return AStem + "." + std::to_string(::getpid()) + "-" +
           std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + "-" +
           std::to_string(++Counter) + std::string(CExtension);
}

const std::string& ZTJournalOwner() {
    static const std::string Owner =
        BootId() + " " + std::to_string(::getpid()) + " " + StartTicks(::getpid());
    return Owner;
}

bool ZTJournalOwnerAlive(const std::string& AOwner) {
    const size_t first = AOwner.find(' ');
    const size_t second = AOwner.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos) return false;
    if (AOwner.compare(0, first, BootId()) != 0) return false;
    char* end = nullptr;
    const long pid = std::strtol(AOwner.c_str() + first + 1, &end, 10);
    if (pid <= 0 || end != AOwner.c_str() + second) return false;
    // kill with signal 0 only checks that the process exists; EPERM means it exists but belongs to
    // another user.
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM) return false;
    // Without /proc the start time is unknown on both sides: the pid alone decides.
    return StartTicks(pid) == AOwner.substr(second + 1);
}

bool ZTFileStamp(const std::string& AFileName, int64_t& ASize, int64_t& ATime) {
    struct stat st {};
    if (::stat(AFileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    ASize = int64_t(st.st_size);
    ATime = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

std::vector<TZTJournalFile> ZTFindJournals(const std::string& AFolder, const std::string& APath) {
    // The "." ends the stem, so only names of the form stem.pid-time-counter.ztjournal match.
    const std::string prefix = ZTJournalStem(APath) + ".";
    std::vector<TZTJournalFile> found;
    std::error_code error;
    for (fs::directory_iterator it(AFolder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0 || name.size() < CExtension.size() ||
            name.compare(name.size() - CExtension.size(), CExtension.size(), CExtension) != 0)
            continue;
        TZTJournalFile file;
        file.FileName = it->path().string();
        std::string bytes;
        // Unreadable or invalid journals are skipped without being reported.
        if (!ReadBytes(file.FileName, bytes) || !ZTParseJournal(bytes, file.Header, file.Markdown))
            continue;
        // Equal stems can still belong to other paths, since the hash can collide. A journal whose
        // writer still runs belongs to a live editor and is skipped.
        if (file.Header.Path != APath || ZTJournalOwnerAlive(file.Header.Owner)) continue;
        found.push_back(std::move(file));
    }
    // Newest journal first, by the time written in its header.
    std::sort(found.begin(), found.end(), [](const TZTJournalFile& A, const TZTJournalFile& B) {
        return A.Header.JournalTime > B.Header.JournalTime;
    });
    return found;
}
