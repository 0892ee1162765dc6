#pragma once
// A text kept only to be given back exactly later, such as the Markdown a document was
// read from, which is what the document is until its first change. A worker packs it
// with zlib's fastest level (about a quarter of the size for Markdown), so that an open
// large file is not held twice: once as the document, once as its text.
#include <cstddef>
#include <memory>
#include <string>

class TZTKeptText {
public:
    TZTKeptText() = default;
    ~TZTKeptText();
    TZTKeptText(const TZTKeptText&) = delete;
    TZTKeptText& operator=(const TZTKeptText&) = delete;

    // Keeps AText in place of what was kept and starts packing it in the background.
    void Keep(std::string AText);
    // Forgets the text at once; a packing under way stops by itself within a piece.
    void Clear();
    bool Empty() const { return FSize == 0; }
    // Bytes of the text kept, packed or not.
    size_t Size() const { return FSize; }
    // The text as it was given; nothing is kept afterwards.
    std::string Take();
    // Waits until the packing has ended (tests and benchmarks); true when the text is
    // held packed.
    bool WaitPacked();

private:
    struct TState;

    std::shared_ptr<TState> FState; // shared with the worker while it packs
    size_t FSize = 0;
};
