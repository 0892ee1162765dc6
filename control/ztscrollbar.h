#pragma once
// The editor's scroll bar. Every repaint of the editor repaints the bar lying on it,
// and styles draw a bar with gradients over its whole height, which costs about as
// much as a screen of text. This bar keeps its last picture and draws it again for as
// long as nothing it shows changed: the slider's place, size, state, palette, style.
// While the mouse is over it or holds it, the bar is drawn live (hover and pressed
// parts are not part of what the picture is kept for), and so is a bar that cannot
// scroll.
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

class TZTScrollBar : public QScrollBar {
public:
    explicit TZTScrollBar(Qt::Orientation AOrientation, QWidget* AParent = nullptr);

    // How often the bar was drawn by its style: the kept picture saves the rest.
    int StyleDraws() const { return FStyleDraws; }

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    // What the picture shows.
    struct TLook {
        QRect Rect;
        QRect Slider;
        bool AtMinimum = false;
        bool AtMaximum = false;
        QStyle::State State;
        Qt::LayoutDirection Direction = Qt::LeftToRight;
        Qt::Orientation Orientation = Qt::Vertical;
        bool UpsideDown = false;
        qint64 Palette = 0;
        const QStyle* Style = nullptr;
        qreal Ratio = 0;

        friend bool operator==(const TLook&, const TLook&) = default;
    };
    TLook LookOf(const QStyleOptionSlider& AOption, qreal ARatio) const;

    QPixmap FPicture;
    TLook FLook;
    bool FPressed = false;
    int FStyleDraws = 0;
};
