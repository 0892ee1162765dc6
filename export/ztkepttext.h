#pragma once
// A text kept only to be given back exactly later, such as the Markdown a document was
// read from, which is what the document is until its first change. A worker packs it
// with zlib's fastest level (about a quarter of the size for Markdown), so that an open
// large file is not held twice: once as the document, once as its text.
#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

class TZTKeptText {
public:
    TZTKeptText() = default;
    ~TZTKeptText();
    TZTKeptText(const TZTKeptText&) = delete;
    TZTKeptText& operator=(const TZTKeptText&) = delete;

    // Keeps AText in place of what was kept and starts packing it in the background.
    void Keep(std::string AText);
    // Forgets the text; a packing under way stops within a piece.
    void Clear();
    bool Empty() const { return FSize == 0; }
    // Bytes of the text kept, packed or not.
    size_t Size() const { return FSize; }
    // The text as it was given; nothing is kept afterwards.
    std::string Take();
    // Waits until the text is packed (tests and benchmarks); true when it is held packed.
    bool WaitPacked();

private:
    void Pack();
    void StopWorker();

    std::string FText;   // the text while it is not packed
    std::string FPacked; // its zlib stream once packed
    size_t FSize = 0;
    std::atomic<bool> FStop{false};
    std::thread FWorker;
};
