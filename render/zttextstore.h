#pragma once
// The text of a container's fragments, kept by the container: pieces are copied into
// a few chunks that never move, so that a fragment holds its text as a view, and the
// text of a whole paragraph costs about one allocation instead of one per fragment.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class TZTTextStore {
public:
    TZTTextStore() = default;
    // Views into the store would point into the copy's source.
    TZTTextStore(const TZTTextStore&) = delete;
    TZTTextStore& operator=(const TZTTextStore&) = delete;
    TZTTextStore(TZTTextStore&&) = default;
    TZTTextStore& operator=(TZTTextStore&&) = default;

    // Drops every piece; the next chunk is made for about AExpected bytes.
    void Reset(size_t AExpected);
    // A copy of AText, valid until Reset or the store goes.
    std::string_view Add(std::string_view AText);
    // AHead followed by ATail. When AHead is the piece added last it grows in place if
    // there is room, else both are copied into a new piece.
    std::string_view Append(std::string_view AHead, std::string_view ATail);
    // Keeps AOther's pieces alive here, so that views into them stay valid; what is
    // added later still goes into this store's own last chunk.
    void Adopt(TZTTextStore&& AOther);
    // Bytes held in chunks, dead pieces included.
    size_t Bytes() const { return FBytes; }

private:
    char* Room(size_t ASize);

    std::vector<std::unique_ptr<char[]>> FChunks;
    size_t FUsed = 0; // bytes of the last chunk in use
    size_t FSize = 0; // size of the last chunk
    size_t FExpected = 0;
    size_t FBytes = 0;
};
