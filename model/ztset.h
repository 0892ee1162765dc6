/*
 * Stores a set of enumeration values as the bits of one integer, bit n standing for value n.
 * Union, difference, intersection and comparison are then single bitwise operations, and sets are
 * passed by value. Iteration visits the members in ascending order by taking off the lowest set
 * bit at each step.
 */
#pragma once
// A small set over an enumeration in the manner of a Pascal set: + union,
// - difference, * intersection. TBits holds one bit per value (uint64_t for
// enumerations with more than 32 values).
#include <cstdint>
#include <initializer_list>

template <typename E, typename TBits = uint32_t> class TZTSet {
public:
    constexpr TZTSet() = default;
    constexpr TZTSet(std::initializer_list<E> AValues) {
        for (E v : AValues) FBits |= Bit(v);
    }
    static constexpr TZTSet FromBits(TBits ABits) {
        TZTSet s;
        s.FBits = ABits;
        return s;
    }

    constexpr TBits Bits() const { return FBits; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr bool Has(E AValue) const { return (FBits & Bit(AValue)) != 0; }
    constexpr void Include(E AValue) { FBits |= Bit(AValue); }
    constexpr void Exclude(E AValue) { FBits &= ~Bit(AValue); }
    // True when no member of AOther lies outside this set; the empty set is contained in every
    // set.
    constexpr bool Contains(TZTSet AOther) const { return (AOther.FBits & ~FBits) == 0; }

    friend constexpr TZTSet operator+(TZTSet A, TZTSet B) { return FromBits(A.FBits | B.FBits); }
    friend constexpr TZTSet operator-(TZTSet A, TZTSet B) { return FromBits(A.FBits & ~B.FBits); }
    friend constexpr TZTSet operator*(TZTSet A, TZTSet B) { return FromBits(A.FBits & B.FBits); }
    friend constexpr bool operator==(TZTSet A, TZTSet B) { return A.FBits == B.FBits; }

    class iterator {
    public:
        constexpr explicit iterator(TBits ABits) : FRest(ABits) {}
        // The lowest remaining bit gives the value: for bits 0b1010 this yields 1, then 3.
        // Dereference only while the iterator differs from end(), since FRest is then nonzero.
        constexpr E operator*() const { return E(__builtin_ctzll(FRest)); }
        constexpr iterator& operator++() {
            // Clears the lowest set bit: 0b1010 & 0b1001 gives 0b1000.
            FRest &= FRest - 1;
            return *this;
        }
        // Iterators compare by their remaining bits, so a loop ends once every bit is cleared and
        // FRest equals end()'s 0.
        constexpr bool operator!=(const iterator& AOther) const { return FRest != AOther.FRest; }

    private:
        TBits FRest;
    };
    constexpr iterator begin() const { return iterator(FBits); }
    constexpr iterator end() const { return iterator(0); }

private:
    // AValue must be below the bit width of TBits, since a larger shift is undefined.
    static constexpr TBits Bit(E AValue) { return TBits(1) << unsigned(AValue); }
    TBits FBits = 0;
};
