#pragma once
// The common base of the editor's floating panels: a frameless top-level window that
// never takes the keyboard focus. The editor keeps the focus and offers keys, typed
// characters and wheel turns to the open panel, which answers whether it took them.
#include <QFont>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "assist/ztpopup.h"

class QTimer;
class TZTCanvas;
class TZTEmojiSet;

class TZTPopupBase;
// A picked emoji, reported by the picker and the suggestion list.
using TZTEmojiPickEvent = std::function<void(TZTPopupBase& ASender, const std::string& AEmoji)>;

class TZTPopupBase : public QWidget {
    Q_OBJECT

public:
    // AOwner owns the panel; the panel is a window of its own all the same.
    explicit TZTPopupBase(QWidget* AOwner);

    // Shows the panel for AControl next to ARect (AControl's client coordinates: the
    // caret or selection rectangle), kept on AControl's screen.
    void OpenAt(QWidget* AControl, const QRect& ARect, const QFont& AFont);
    // Hides the panel and fires OnClosed; nothing when it is closed.
    void Close();
    bool IsOpen() const { return isVisible(); }

    // The colours to draw with and the zoom in percent that scales fixed sizes.
    void SetColors(const TZTPopupColors& AValue);
    void SetZoom(int32_t AValue) { FZoom = AValue; }
    // The pictures emoji are drawn with; without a set they are text in the panel font.
    void SetEmojiSet(TZTEmojiSet* AValue) { FEmoji = AValue; }

    // AKey is a Qt key (Qt::Key_Escape, ...); true when the panel took it.
    virtual bool HandleKey(int AKey, Qt::KeyboardModifiers AModifiers) = 0;
    virtual bool HandleChar(const std::string&) { return false; }
    virtual bool HandleWheel(int) { return false; }

    std::function<void(TZTPopupBase&)> OnClosed;
    // Fired first thing in every mouse press on the panel.
    std::function<void(TZTPopupBase&)> OnPopupMouseDown;

protected:
    virtual void CalcSize(int32_t& AWidth, int32_t& AHeight) = 0;
    virtual void DoShow() {}
    virtual void Paint(TZTCanvas& ACanvas) = 0;
    virtual void MouseDown(Qt::MouseButton, QPoint) {}
    virtual void MouseMove(QPoint) {}
    // The window the panel belongs to: its size caps panels that fill it.
    QWidget* Form() const { return FForm; }
    // A size in pixels at 100 % scaled by the zoom.
    int32_t Scaled(int32_t APixels) const { return APixels * FZoom / 100; }
    const TZTPopupColors& Colors() const { return FColors; }
    // Line height ("Hg") and widths in the panel font.
    int32_t TextHeight() const;
    int32_t TextWidth(std::string_view AText) const;
    // Resizes an open panel, keeping its top-left corner.
    void SetPanelHeight(int32_t AHeight);
    TZTEmojiSet* EmojiSet() const { return FEmoji; }
    // Draws an emoji APixels high centred in the box (X, Y, AWidth x AHeight).
    void DrawEmoji(TZTCanvas& ACanvas, const std::string& AEmoji, int32_t APixels,
                   const QRect& ABox);
    // Whether the panel can draw an emoji as one picture.
    bool CanDrawEmoji(const std::string& AEmoji) const;

    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;

private:
    QWidget* FForm = nullptr;
    TZTEmojiSet* FEmoji = nullptr;
    // Repaints animated emoji frame by frame.
    QTimer* FFrameTimer = nullptr;
    TZTPopupColors FColors;
    int32_t FZoom = 100;
};
