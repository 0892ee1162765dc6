#pragma once
// A small set over an enumeration with fewer than 32 values, in the manner of a
// Pascal set: + union, - difference, * intersection.
#include <cstdint>
#include <initializer_list>

template <typename E> class TZTSet {
public:
    constexpr TZTSet() = default;
    constexpr TZTSet(std::initializer_list<E> AValues) {
        for (E v : AValues) FBits |= Bit(v);
    }
    static constexpr TZTSet FromBits(uint32_t ABits) {
        TZTSet s;
        s.FBits = ABits;
        return s;
    }

    constexpr uint32_t Bits() const { return FBits; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr bool Has(E AValue) const { return (FBits & Bit(AValue)) != 0; }
    constexpr void Include(E AValue) { FBits |= Bit(AValue); }
    constexpr void Exclude(E AValue) { FBits &= ~Bit(AValue); }
    constexpr bool Contains(TZTSet AOther) const { return (AOther.FBits & ~FBits) == 0; }

    friend constexpr TZTSet operator+(TZTSet A, TZTSet B) { return FromBits(A.FBits | B.FBits); }
    friend constexpr TZTSet operator-(TZTSet A, TZTSet B) { return FromBits(A.FBits & ~B.FBits); }
    friend constexpr TZTSet operator*(TZTSet A, TZTSet B) { return FromBits(A.FBits & B.FBits); }
    friend constexpr bool operator==(TZTSet A, TZTSet B) { return A.FBits == B.FBits; }

    class iterator {
    public:
        constexpr explicit iterator(uint32_t ABits) : FRest(ABits) {}
        constexpr E operator*() const { return E(__builtin_ctz(FRest)); }
        constexpr iterator& operator++() {
            FRest &= FRest - 1;
            return *this;
        }
        constexpr bool operator!=(const iterator& AOther) const { return FRest != AOther.FRest; }

    private:
        uint32_t FRest;
    };
    constexpr iterator begin() const { return iterator(FBits); }
    constexpr iterator end() const { return iterator(0); }

private:
    static constexpr uint32_t Bit(E AValue) { return uint32_t(1) << unsigned(AValue); }
    uint32_t FBits = 0;
};
