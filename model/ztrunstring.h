#pragma once
// The strings a run holds. A 10 MB document has some 400 000 runs; two thirds of
// their texts are at most 15 bytes and almost none has a link or a value. So a
// run's text keeps up to 15 bytes in place and a longer one in a single pooled
// cell (TZTCompactString, 16 bytes), and its link and value are one pointer each,
// null while empty (TZTSparseString, 8 bytes); a std::string is 32.
//
// Both read like std::string_view and change like std::string for the operations
// the code base uses, with std::string's rules for positions (out of range throws,
// counts clamp). They keep a terminating zero, so c_str() works. Neither converts
// to std::string implicitly, so that no copy is made unseen: write std::string(s).
#include <algorithm>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// What both strings offer, written over the string's View() (its bytes), Data()
// (writable bytes), Splice() (the one change every edit is made of) and Regrow()
// (its text moved to room for at least that many bytes).
template <typename TString> class TZTStringOps {
public:
    using value_type = char;
    using size_type = size_t;
    using iterator = char*;
    using const_iterator = const char*;
    static constexpr size_t npos = std::string_view::npos;
    // Sizes and capacities are kept in 31 bits; a longer text is refused as
    // std::string refuses one past its max_size().
    static constexpr size_t max_size() noexcept { return (size_t(1) << 31) - 2; }

    operator std::string_view() const noexcept { return View(); }

    size_t size() const noexcept { return View().size(); }
    size_t length() const noexcept { return View().size(); }
    bool empty() const noexcept { return View().empty(); }
    const char* data() const noexcept { return View().data(); }
    char* data() noexcept { return Self().Data(); }
    const char* c_str() const noexcept { return View().data(); }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size(); }
    char* begin() noexcept { return data(); }
    char* end() noexcept { return data() + size(); }
    char operator[](size_t AIndex) const noexcept { return data()[AIndex]; }
    char& operator[](size_t AIndex) noexcept { return data()[AIndex]; }
    char front() const noexcept { return View().front(); }
    char back() const noexcept { return View().back(); }

    std::string substr(size_t APos = 0, size_t ACount = npos) const {
        return std::string(View().substr(APos, ACount));
    }
    size_t find(std::string_view AText, size_t APos = 0) const noexcept {
        return View().find(AText, APos);
    }
    size_t find(char AChar, size_t APos = 0) const noexcept { return View().find(AChar, APos); }
    size_t rfind(std::string_view AText, size_t APos = npos) const noexcept {
        return View().rfind(AText, APos);
    }
    size_t rfind(char AChar, size_t APos = npos) const noexcept {
        return View().rfind(AChar, APos);
    }
    size_t find_first_of(std::string_view AChars, size_t APos = 0) const noexcept {
        return View().find_first_of(AChars, APos);
    }
    size_t find_first_not_of(std::string_view AChars, size_t APos = 0) const noexcept {
        return View().find_first_not_of(AChars, APos);
    }
    size_t find_last_of(std::string_view AChars, size_t APos = npos) const noexcept {
        return View().find_last_of(AChars, APos);
    }
    size_t find_last_not_of(std::string_view AChars, size_t APos = npos) const noexcept {
        return View().find_last_not_of(AChars, APos);
    }
    size_t find_first_of(char AChar, size_t APos = 0) const noexcept {
        return View().find_first_of(AChar, APos);
    }
    size_t find_first_not_of(char AChar, size_t APos = 0) const noexcept {
        return View().find_first_not_of(AChar, APos);
    }
    size_t find_last_of(char AChar, size_t APos = npos) const noexcept {
        return View().find_last_of(AChar, APos);
    }
    size_t find_last_not_of(char AChar, size_t APos = npos) const noexcept {
        return View().find_last_not_of(AChar, APos);
    }
    bool starts_with(std::string_view AText) const noexcept { return View().starts_with(AText); }
    bool starts_with(char AChar) const noexcept { return View().starts_with(AChar); }
    bool ends_with(std::string_view AText) const noexcept { return View().ends_with(AText); }
    bool ends_with(char AChar) const noexcept { return View().ends_with(AChar); }
    int compare(std::string_view AText) const noexcept { return View().compare(AText); }

    void reserve(size_t ACapacity) {
        if (ACapacity > max_size()) throw std::length_error("run string too long");
        if (ACapacity > Self().capacity()) Self().Regrow(ACapacity);
    }

    TString& replace(size_t APos, size_t ACount, std::string_view AText) {
        CheckPos(APos);
        if (Overlaps(AText)) return replace(APos, ACount, std::string(AText));
        const size_t count = std::min(ACount, size() - APos);
        if (AText.empty() && !count) return Self();
        char* gap = Self().Splice(APos, count, AText.size());
        if (!AText.empty()) std::memcpy(gap, AText.data(), AText.size());
        return Self();
    }
    TString& assign(std::string_view AText) { return replace(0, npos, AText); }
    TString& append(std::string_view AText) { return replace(size(), 0, AText); }
    TString& append(const char* AText, size_t ACount) {
        return append(std::string_view(AText, ACount));
    }
    TString& append(size_t ACount, char AChar) { return insert(size(), ACount, AChar); }
    TString& operator+=(std::string_view AText) { return append(AText); }
    TString& operator+=(char AChar) { return append(1, AChar); }
    void push_back(char AChar) { append(1, AChar); }
    void pop_back() { Self().Splice(size() - 1, 1, 0); }
    TString& insert(size_t APos, std::string_view AText) { return replace(APos, 0, AText); }
    TString& insert(size_t APos, size_t ACount, char AChar) {
        CheckPos(APos);
        if (ACount) std::memset(Self().Splice(APos, 0, ACount), AChar, ACount);
        return Self();
    }
    TString& erase(size_t APos = 0, size_t ACount = npos) {
        return replace(APos, ACount, std::string_view());
    }
    void resize(size_t ACount, char AChar = '\0') {
        if (ACount < size())
            erase(ACount);
        else
            append(ACount - size(), AChar);
    }
    void clear() { erase(); }

    friend bool operator==(const TString& A, const TString& B) noexcept {
        return A.View() == B.View();
    }
    friend bool operator==(const TString& A, std::string_view B) noexcept { return A.View() == B; }
    friend std::strong_ordering operator<=>(const TString& A, const TString& B) noexcept {
        return A.View() <=> B.View();
    }
    friend std::strong_ordering operator<=>(const TString& A, std::string_view B) noexcept {
        return A.View() <=> B;
    }
    friend std::string operator+(const TString& A, std::string_view B) {
        std::string s;
        s.reserve(A.size() + B.size());
        return s.append(A.View()).append(B);
    }
    friend std::string operator+(std::string_view A, const TString& B) {
        std::string s;
        s.reserve(A.size() + B.size());
        return s.append(A).append(B.View());
    }

protected:
    // Positions past the end are refused as std::string refuses them.
    void CheckPos(size_t APos) const {
        if (APos > size()) throw std::out_of_range("position past the end of a run string");
    }

private:
    const TString& Self() const { return static_cast<const TString&>(*this); }
    TString& Self() { return static_cast<TString&>(*this); }
    std::string_view View() const noexcept { return Self().View(); }
    // Text taken from the string itself moves when the string grows.
    bool Overlaps(std::string_view AText) const noexcept {
        const std::string_view own = View();
        return !AText.empty() && std::less_equal<>()(own.data(), AText.data()) &&
               std::less<>()(AText.data(), own.data() + own.size() + 1);
    }
};

// Up to 15 bytes in place; longer text in one pooled cell that grows as
// std::string's buffer does. The last byte tells which: in place it holds
// 15 minus the length (so a 15-byte text ends in its own zero), otherwise the
// top byte of the capacity with its high bit set.
class TZTCompactString final : public TZTStringOps<TZTCompactString> {
public:
    TZTCompactString() noexcept { SetInline(0); }
    explicit TZTCompactString(std::string_view AText) {
        if (AText.size() <= InlineMax) {
            // An empty view may have no data at all.
            if (!AText.empty()) std::memcpy(FBytes, AText.data(), AText.size());
            SetInline(AText.size());
        } else {
            SetInline(0);
            assign(AText);
        }
    }
    TZTCompactString(const TZTCompactString& A) : TZTCompactString(A.View()) {}
    TZTCompactString(TZTCompactString&& A) noexcept {
        std::memcpy(FBytes, A.FBytes, sizeof FBytes);
        A.SetInline(0);
    }
    ~TZTCompactString() { Release(); }
    TZTCompactString& operator=(const TZTCompactString& A) { return assign(A.View()); }
    TZTCompactString& operator=(TZTCompactString&& A) noexcept {
        if (this != &A) {
            Release();
            std::memcpy(FBytes, A.FBytes, sizeof FBytes);
            A.SetInline(0);
        }
        return *this;
    }
    TZTCompactString& operator=(std::string_view AText) { return assign(AText); }

    std::string_view View() const noexcept {
        if (!OnHeap()) return {FBytes, InlineMax - size_t(uint8_t(FBytes[InlineMax]))};
        return {HeapData(), Field(SizeAt)};
    }
    char* Data() noexcept { return OnHeap() ? HeapData() : FBytes; }
    size_t capacity() const noexcept {
        return OnHeap() ? Field(CapacityAt) & ~HeapFlag : InlineMax;
    }
    char* Splice(size_t APos, size_t ARemove, size_t AInsert);

private:
    friend class TZTStringOps<TZTCompactString>;
    static constexpr size_t InlineMax = 15;
    static constexpr size_t SizeAt = 8;
    static constexpr size_t CapacityAt = 12;
    static constexpr uint32_t HeapFlag = 0x80000000u;
    static_assert(std::endian::native == std::endian::little,
                  "the flag byte is the capacity's top byte");

    bool OnHeap() const noexcept { return uint8_t(FBytes[InlineMax]) & 0x80; }
    char* HeapData() const noexcept {
        char* p;
        std::memcpy(&p, FBytes, sizeof p);
        return p;
    }
    uint32_t Field(size_t AAt) const noexcept {
        uint32_t v;
        std::memcpy(&v, FBytes + AAt, sizeof v);
        return v;
    }
    void SetField(size_t AAt, uint32_t AValue) noexcept {
        std::memcpy(FBytes + AAt, &AValue, sizeof AValue);
    }
    void SetInline(size_t ASize) noexcept {
        FBytes[InlineMax] = char(InlineMax - ASize);
        FBytes[ASize] = '\0';
    }
    void SetSize(size_t ASize) noexcept;
    // Moves the text to a cell of at least ACapacity bytes (plus the zero).
    void Regrow(size_t ACapacity);
    void Release() noexcept;

    alignas(8) char FBytes[16];
};

// Null while empty; otherwise one pooled cell holding length, capacity and text.
class TZTSparseString final : public TZTStringOps<TZTSparseString> {
public:
    TZTSparseString() noexcept = default;
    explicit TZTSparseString(std::string_view AText) { assign(AText); }
    TZTSparseString(const TZTSparseString& A) : TZTSparseString(A.View()) {}
    TZTSparseString(TZTSparseString&& A) noexcept : FCell(std::exchange(A.FCell, nullptr)) {}
    ~TZTSparseString() { Release(); }
    TZTSparseString& operator=(const TZTSparseString& A) { return assign(A.View()); }
    TZTSparseString& operator=(TZTSparseString&& A) noexcept {
        if (this != &A) {
            Release();
            FCell = std::exchange(A.FCell, nullptr);
        }
        return *this;
    }
    TZTSparseString& operator=(std::string_view AText) { return assign(AText); }

    std::string_view View() const noexcept {
        return FCell ? std::string_view(Text(FCell), FCell->Size) : std::string_view(FEmpty, 0);
    }
    char* Data() noexcept { return FCell ? Text(FCell) : FEmpty; }
    size_t capacity() const noexcept { return FCell ? FCell->Capacity : 0; }
    char* Splice(size_t APos, size_t ARemove, size_t AInsert);

private:
    friend class TZTStringOps<TZTSparseString>;
    // The text, Capacity bytes and the zero, follows the head.
    struct TCell {
        uint32_t Size;
        uint32_t Capacity;
    };
    static char* Text(TCell* ACell) noexcept { return reinterpret_cast<char*>(ACell + 1); }
    static inline char FEmpty[1] = {};

    void Regrow(size_t ACapacity);
    void Release() noexcept;

    TCell* FCell = nullptr;
};
