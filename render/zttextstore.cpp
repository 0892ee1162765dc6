#include "render/zttextstore.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {
// Room for what was not expected (link targets, a composition) comes in chunks of at
// least this size.
constexpr size_t CMinChunk = 256;
} // namespace

void TZTTextStore::Reset(size_t AExpected) {
    FChunks.clear();
    FUsed = 0;
    FSize = 0;
    FExpected = AExpected;
    FBytes = 0;
}

char* TZTTextStore::Room(size_t ASize) {
    if (FChunks.empty() || FSize - FUsed < ASize) {
        // The expected bytes come in one chunk of their size, what was not expected
        // in chunks big enough for more of it.
        FSize = FExpected >= ASize ? FExpected : std::max(ASize, CMinChunk);
        FExpected = 0;
        FChunks.push_back(std::make_unique_for_overwrite<char[]>(FSize));
        FBytes += FSize;
        FUsed = 0;
    }
    char* at = FChunks.back().get() + FUsed;
    FUsed += ASize;
    return at;
}

std::string_view TZTTextStore::Add(std::string_view AText) {
    if (AText.empty()) return {};
    char* at = Room(AText.size());
    std::memcpy(at, AText.data(), AText.size());
    return {at, AText.size()};
}

std::string_view TZTTextStore::Append(std::string_view AHead, std::string_view ATail) {
    if (ATail.empty()) return AHead;
    if (AHead.empty()) return Add(ATail);
    const bool last =
        !FChunks.empty() && AHead.data() + AHead.size() == FChunks.back().get() + FUsed;
    if (last && FSize - FUsed >= ATail.size()) {
        std::memcpy(FChunks.back().get() + FUsed, ATail.data(), ATail.size());
        FUsed += ATail.size();
        return {AHead.data(), AHead.size() + ATail.size()};
    }
    char* at = Room(AHead.size() + ATail.size());
    std::memcpy(at, AHead.data(), AHead.size());
    std::memcpy(at + AHead.size(), ATail.data(), ATail.size());
    return {at, AHead.size() + ATail.size()};
}

void TZTTextStore::Adopt(TZTTextStore&& AOther) {
    if (AOther.FChunks.empty()) return;
    if (FChunks.empty()) {
        *this = std::move(AOther);
        AOther.Reset(0);
        return;
    }
    FChunks.insert(FChunks.end() - 1, std::make_move_iterator(AOther.FChunks.begin()),
                   std::make_move_iterator(AOther.FChunks.end()));
    FBytes += AOther.FBytes;
    AOther.Reset(0);
}
