#pragma once
// The wavy line under a word: a zigzag of 1 pixel lines, two pixels high, drawn with
// the painter's pen. Drawing it as a path costs a path, its conversion and a stroke
// per word; words have few distinct widths, so each width's wave is drawn once into a
// picture and the picture is copied from then on (where the painter maps pixels one to
// one; otherwise the path is drawn).
#include <QColor>
#include <QImage>
#include <cstdint>
#include <unordered_map>

class QPainter;

class TZTWaveDrawer {
public:
    // The wave from X1 up to X2 (the end point drawn), its top at Y.
    void Draw(QPainter& APainter, int AX1, int AX2, int AY);

    static constexpr int CStep = 2;   // half a period
    static constexpr int CHeight = 2; // from the top to the bottom row

private:
    // Waves wider than this are drawn as paths.
    static constexpr int CMaxPictureWidth = 1024;
    // Widths kept before the pictures start over.
    static constexpr size_t CMaxPictures = 256;

    QColor FColor;
    std::unordered_map<int, QImage> FPictures; // by width, in FColor
};

// The wave as a path, drawn with the painter's pen.
void ZTDrawWavePath(QPainter& APainter, int AX1, int AX2, int AY);
