/*
 * Finds Hunspell dictionaries in folders built from the environment, checks language names before
 * turning them into paths, and wraps a loaded dictionary in a speller that converts words between
 * UTF-8 and the dictionary's encoding under a mutex. ZTSpellerFor keeps one shared future per .aff
 * path in a process-wide map guarded by a lock, so a given file is loaded once on a background
 * thread and every caller gets the same result. A post routine registered with the Qt application
 * waits for outstanding loads at shutdown. Without Hunspell the language list is empty and every
 * load yields nullptr.
 */
#include "control/zthunspell.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include <QCoreApplication>

#include "model/ztchars.h"

#if ZT_HAVE_HUNSPELL
#include <hunspell.hxx>
#include <iconv.h>
#endif

namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one both come back as "", so callers treat them alike.
std::string Env(const char* AName) {
    const char* v = std::getenv(AName);
    return v ? std::string(v) : std::string();
}

void AddList(std::vector<std::string>& AOut, const std::string& AList, const char* ASub) {
    size_t at = 0;
    // Empty entries are skipped, so "a::b" with ASub "/hunspell" gives "a/hunspell" and
    // "b/hunspell"; the "<=" lets the segment after the last colon be read, and an empty list adds
    // nothing.
    while (at <= AList.size()) {
        size_t end = AList.find(':', at);
        if (end == std::string::npos) end = AList.size();
        if (end > at) AOut.push_back(AList.substr(at, end - at) + ASub);
        at = end + 1;
    }
}

// A language name is a file name stem such as "de_DE" or "de_DE_frami"; anything
// else (paths, "..") is refused.
bool PlainLanguage(const std::string& ALanguage) {
    // A slash is not among the allowed characters, so no name can reach outside a folder; the
    // leading-dot test also refuses hidden names.
    return !ALanguage.empty() && ALanguage.size() <= 64 && ALanguage[0] != '.' &&
           std::all_of(ALanguage.begin(), ALanguage.end(), [](char C) {
               return ZTIsAsciiLetter(C) || ZTIsAsciiDigit(C) || C == '_' || C == '-' || C == '@';
           });
}

// The .aff file of a language, empty when no folder holds both files.
std::string AffixFile(const std::string& ALanguage) {
    if (!PlainLanguage(ALanguage)) return {};
    // Filesystem errors count as "not there" instead of throwing.
    std::error_code ec;
    // Folders are tried in ZTSpellFolders order and the first one holding both files wins.
    for (const std::string& folder : ZTSpellFolders()) {
        const fs::path base = fs::path(folder) / ALanguage;
        if (fs::is_regular_file(base.string() + ".aff", ec) &&
            fs::is_regular_file(base.string() + ".dic", ec))
            return base.string() + ".aff";
    }
    return {};
}

#if ZT_HAVE_HUNSPELL

// Converts between UTF-8 and a dictionary's encoding; false for text the target
// encoding cannot hold.
class TConverter {
public:
    // iconv_open yields iconv_t(-1) on an unknown encoding; Valid tests for it and the destructor
    // closes only a real descriptor.
    TConverter(const char* ATo, const char* AFrom) : FCd(iconv_open(ATo, AFrom)) {}
    ~TConverter() {
        if (Valid()) iconv_close(FCd);
    }
    TConverter(const TConverter&) = delete;
    TConverter& operator=(const TConverter&) = delete;
    bool Valid() const { return FCd != iconv_t(-1); }

    bool Convert(std::string_view AIn, std::string& AOut) const {
        // Resets the shift state, since one converter serves every call.
        iconv(FCd, nullptr, nullptr, nullptr, nullptr);
        // Four bytes out per byte in, plus four; if that still runs short, iconv fails and the
        // word is refused.
        AOut.assign(AIn.size() * 4 + 4, '\0');
        char* in = const_cast<char*>(AIn.data());
        size_t inLeft = AIn.size();
        char* out = AOut.data();
        size_t outLeft = AOut.size();
        // Any failure (unconvertible or invalid input, full buffer) returns false and leaves AOut
        // padded with zeros.
        if (iconv(FCd, &in, &inLeft, &out, &outLeft) == size_t(-1)) return false;
        AOut.resize(AOut.size() - outLeft);
        return true;
    }

private:
    iconv_t FCd;
};

class THunspellSpeller : public TZTSpeller {
public:
    // Initialisers run in declaration order, so FHunspell exists before its encoding is read into
    // FEncoding, FUtf8 and both converters.
    THunspellSpeller(const std::string& AAff, const std::string& ADic)
        : FHunspell(AAff.c_str(), ADic.c_str()), FEncoding(FHunspell.get_dic_encoding()),
          FUtf8(FEncoding == "UTF-8" || FEncoding == "utf-8"), FToDic(FEncoding.c_str(), "UTF-8"),
          FFromDic("UTF-8", FEncoding.c_str()) {}

    // A UTF-8 dictionary needs no converter; any other needs both directions.
    bool Usable() const { return FUtf8 || (FToDic.Valid() && FFromDic.Valid()); }

    // A word the dictionary's encoding cannot hold counts as misspelt.
    bool Check(std::string_view AWord) override {
        std::lock_guard<std::mutex> guard(FLock);
        std::string word;
        return ToDic(AWord, word) && FHunspell.spell(word);
    }

    std::vector<std::string> Suggest(std::string_view AWord) override {
        std::lock_guard<std::mutex> guard(FLock);
        std::string word;
        if (!ToDic(AWord, word)) return {};
        std::vector<std::string> list = FHunspell.suggest(word);
        // Suggestions that cannot be converted back to UTF-8 are dropped.
        if (FUtf8) return list;
        std::vector<std::string> out;
        std::string utf8;
        for (const std::string& s : list)
            if (FFromDic.Convert(s, utf8)) out.push_back(utf8);
        return out;
    }

private:
    bool ToDic(std::string_view AWord, std::string& AOut) const {
        if (!FUtf8) return FToDic.Convert(AWord, AOut);
        AOut.assign(AWord);
        return true;
    }

    // Editors share a dictionary, each checking on a thread of its own.
    std::mutex FLock;
    Hunspell FHunspell;
    std::string FEncoding;
    bool FUtf8;
    TConverter FToDic;
    TConverter FFromDic;
};

#endif

} // namespace

std::vector<std::string> ZTSpellFolders() {
    std::vector<std::string> folders;
    AddList(folders, Env("DICPATH"), "");
    std::string dataHome = Env("XDG_DATA_HOME");
    // With XDG_DATA_HOME unset, $HOME/.local/share stands in; with neither set, no user folder is
    // searched.
    if (dataHome.empty() && !Env("HOME").empty()) dataHome = Env("HOME") + "/.local/share";
    if (!dataHome.empty()) folders.push_back(dataHome + "/hunspell");
    std::string dataDirs = Env("XDG_DATA_DIRS");
    if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
    AddList(folders, dataDirs, "/hunspell");
    folders.push_back("/usr/share/myspell");
    folders.push_back("/usr/share/myspell/dicts");
    return folders;
}

std::vector<std::string> ZTSpellLanguages() {
#if ZT_HAVE_HUNSPELL
    // The set merges names found in several folders and keeps them sorted.
    std::set<std::string> found;
    std::error_code ec;
    for (const std::string& folder : ZTSpellFolders())
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path& p = it->path();
            if (p.extension() != ".aff" || !PlainLanguage(p.stem().string())) continue;
            if (fs::is_regular_file(fs::path(p).replace_extension(".dic"), ec))
                found.insert(p.stem().string());
        }
    return {found.begin(), found.end()};
#else
    return {};
#endif
}

std::string ZTDefaultSpellLanguage() {
    const std::vector<std::string> languages = ZTSpellLanguages();
    // "de_DE" wins outright; otherwise the first German name in sorted order, e.g. "de_AT" from
    // ["de_AT", "de_CH"].
    if (std::find(languages.begin(), languages.end(), "de_DE") != languages.end()) return "de_DE";
    for (const std::string& l : languages)
        if (l.starts_with("de_") || l == "de") return l;
    return {};
}

namespace {

// Loads the dictionary of an .aff file and the .dic beside it; touches no environment,
// so that it may run on another thread while the host changes variables.
std::shared_ptr<TZTSpeller> LoadAffixFile(const std::string& AAff) {
#if ZT_HAVE_HUNSPELL
    // AffixFile returns "" for an unknown or refused language.
    if (AAff.empty()) return nullptr;
    // Swaps the four-character ".aff" suffix for ".dic".
    const std::string dic = AAff.substr(0, AAff.size() - 4) + ".dic";
    auto speller = std::make_shared<THunspellSpeller>(AAff, dic);
    // A dictionary whose encoding iconv cannot convert is dropped.
    return speller->Usable() ? speller : nullptr;
#else
    (void)AAff;
    return nullptr;
#endif
}

} // namespace

// Loads on the caller's thread every time, without the shared cache.
std::shared_ptr<TZTSpeller> ZTLoadHunspell(const std::string& ALanguage) {
    return LoadAffixFile(AffixFile(ALanguage));
}

namespace {

using TLoad = std::shared_future<std::shared_ptr<TZTSpeller>>;

std::mutex& LoadLock() {
    static std::mutex lock;
    return lock;
}

std::map<std::string, TLoad>& Loads() {
    static std::map<std::string, TLoad> loads;
    return loads;
}

// A load still running when the application ends is waited for while the process is
// whole: a loader thread left to the destruction of static objects crashes in it.
void WaitForLoads() {
    // Holding the lock keeps new loads from being added while the existing ones are waited for.
    std::lock_guard<std::mutex> guard(LoadLock());
    for (auto& [key, load] : Loads()) load.wait();
}

} // namespace

std::shared_future<std::shared_ptr<TZTSpeller>> ZTSpellerFor(const std::string& ALanguage) {
    // Keyed by the file, so that a dictionary found in another folder loads afresh.
    const std::string key = AffixFile(ALanguage);
    std::lock_guard<std::mutex> guard(LoadLock());
    // operator[] inserts an empty future for a new key, which the valid() test below fills; the
    // same entry then serves every later caller.
    TLoad& load = Loads()[key];
    if (!load.valid()) {
        static bool waits = false;
        // Registration waits until an application exists, so a call made before one is created
        // leaves it to a later call.
        if (!waits && QCoreApplication::instance()) {
            qAddPostRoutine(WaitForLoads);
            waits = true;
        }
        // A failed load is cached as nullptr too and is not retried for that key.
        load = std::async(std::launch::async, [key] { return LoadAffixFile(key); }).share();
    }
    return load;
}
