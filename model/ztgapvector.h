#pragma once
// A sequence with a gap at the place of the last insertion or removal: editing
// inserts and removes blocks near the same place again and again, and each such
// step then costs nothing however long the document is. Moving the gap costs the
// distance it moves.
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

template <typename T> class TZTGapVector {
public:
    size_t size() const { return FData.size() - GapLength(); }
    bool empty() const { return size() == 0; }

    T& operator[](size_t AIndex) { return FData[Physical(AIndex)]; }
    const T& operator[](size_t AIndex) const { return FData[Physical(AIndex)]; }
    T& at(size_t AIndex) {
        if (AIndex >= size()) throw std::out_of_range("TZTGapVector index out of range");
        return (*this)[AIndex];
    }
    const T& at(size_t AIndex) const {
        if (AIndex >= size()) throw std::out_of_range("TZTGapVector index out of range");
        return (*this)[AIndex];
    }

    void insert(size_t AIndex, T AValue) {
        if (GapLength() == 0) Grow();
        MoveGap(AIndex);
        FData[FGapStart++] = std::move(AValue);
    }
    void push_back(T AValue) { insert(size(), std::move(AValue)); }
    // Takes the element out and closes the sequence over it.
    T extract(size_t AIndex) {
        MoveGap(AIndex);
        return std::move(FData[FGapEnd++]);
    }
    void erase(size_t AIndex) { T gone = extract(AIndex); }
    void clear() {
        FData.clear();
        FGapStart = FGapEnd = 0;
    }

private:
    size_t GapLength() const { return FGapEnd - FGapStart; }
    size_t Physical(size_t AIndex) const {
        return AIndex < FGapStart ? AIndex : AIndex + GapLength();
    }

    void MoveGap(size_t AIndex) {
        if (AIndex < FGapStart) {
            std::move_backward(FData.begin() + AIndex, FData.begin() + FGapStart,
                               FData.begin() + FGapEnd);
        } else if (AIndex > FGapStart) {
            std::move(FData.begin() + FGapEnd, FData.begin() + FGapEnd + (AIndex - FGapStart),
                      FData.begin() + FGapStart);
        }
        FGapEnd = AIndex + GapLength();
        FGapStart = AIndex;
    }

    // Doubles the room; the gap stays where it was.
    void Grow() {
        const size_t used = size();
        const size_t room = std::max<size_t>(16, FData.size());
        std::vector<T> data(used + room);
        std::move(FData.begin(), FData.begin() + FGapStart, data.begin());
        std::move(FData.begin() + FGapEnd, FData.end(), data.begin() + FGapStart + room);
        FData = std::move(data);
        FGapEnd = FGapStart + room;
    }

    std::vector<T> FData;
    size_t FGapStart = 0;
    size_t FGapEnd = 0;
};
