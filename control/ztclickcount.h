#pragma once
// Counts single, double and triple clicks. Qt reports double clicks only; a press
// within the double-click interval and near the previous one raises the count,
// and a fourth press starts again at one.
#include <cstdint>

#include <QPoint>

class TZTClickCounter {
public:
    // The count of a press at APoint at ATimeMs (the event's timestamp).
    int Press(QPoint APoint, uint64_t ATimeMs, int AIntervalMs, int ADistance) {
        const bool Near = (APoint - FLastPoint).manhattanLength() <= ADistance;
        const bool Soon =
            FCount > 0 && ATimeMs >= FLastTime && ATimeMs - FLastTime <= uint64_t(AIntervalMs);
        FCount = (Near && Soon && FCount < 3) ? FCount + 1 : 1;
        FLastPoint = APoint;
        FLastTime = ATimeMs;
        return FCount;
    }

private:
    int FCount = 0;
    QPoint FLastPoint;
    uint64_t FLastTime = 0;
};
