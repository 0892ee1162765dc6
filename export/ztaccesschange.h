#pragma once
// Changes of the accessible text, and the changes since assistive technology was
// last told, merged into one stretch so that a report needs neither a copy of the
// whole text as it was nor a comparison of the whole text.
#include <cstdint>
#include <string>
#include <string_view>

// A change rewrote UTF-16 units [From, From + Removed.size()) of the text into
// [From, From + NewLength); the text before and after that stayed.
struct TZTAccessChange {
    int32_t From = 0;
    std::u16string Removed;
    int32_t NewLength = 0;
};

// The text as last reported had Removed() where the text now has
// [From(), From() + InsertedLength()); everything else is as reported.
class TZTPendingChange {
public:
    bool Any() const { return FAny; }
    int32_t From() const { return FFrom; }
    int32_t InsertedLength() const { return FInserted; }
    const std::u16string& Removed() const { return FRemoved; }

    // AChange was made; ANow is the text after it.
    void Add(const TZTAccessChange& AChange, std::u16string_view ANow);
    // Reported: the text now is the text as reported.
    void Clear();
    // The text as last reported, from the text now.
    std::u16string Reported(std::u16string_view ANow) const;

private:
    bool FAny = false;
    int32_t FFrom = 0;
    int32_t FInserted = 0;
    std::u16string FRemoved;
};
