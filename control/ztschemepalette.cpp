/*
 * Builds the widget palette for a colour scheme from the current style's standard palette; only
 * the dark scheme changes it, setting every colour role it names in the active, inactive and
 * disabled groups from a few base colours.
 */
#include "control/ztschemepalette.h"

#include <QApplication>
#include <QStyle>

QPalette ZTSchemePalette(TZTColorScheme AScheme) {
    QPalette P = QApplication::style()->standardPalette();
    if (AScheme != mcsDark) return P;
    const QColor Window(0x2b, 0x2d, 0x30), Base(0x1e, 0x1f, 0x22), Text(0xe6, 0xe6, 0xe6);
    const QColor Disabled(0x7a, 0x7d, 0x82), Highlight(0x3d, 0x6f, 0xb4);
    for (QPalette::ColorGroup G : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // The disabled group gets the dimmer text colour for window, editing and button text, and
        // a highlight derived from the window colour instead of the accent colour.
        const bool Off = G == QPalette::Disabled;
        P.setColor(G, QPalette::Window, Window);
        // Button, light, midlight, mid and dark are shades of the window colour made with lighter
        // and darker, so bevels and frames keep in step with it.
        P.setColor(G, QPalette::Button, Window.lighter(115));
        P.setColor(G, QPalette::Base, Base);
        P.setColor(G, QPalette::AlternateBase, Window);
        P.setColor(G, QPalette::ToolTipBase, Base);
        P.setColor(G, QPalette::ToolTipText, Text);
        P.setColor(G, QPalette::PlaceholderText, Disabled);
        for (QPalette::ColorRole R : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            P.setColor(G, R, Off ? Disabled : Text);
        P.setColor(G, QPalette::BrightText, Qt::white);
        P.setColor(G, QPalette::Light, Window.lighter(160));
        P.setColor(G, QPalette::Midlight, Window.lighter(130));
        P.setColor(G, QPalette::Mid, Window.darker(120));
        P.setColor(G, QPalette::Dark, Window.darker(160));
        P.setColor(G, QPalette::Shadow, Qt::black);
        P.setColor(G, QPalette::Highlight, Off ? Window.lighter(130) : Highlight);
        P.setColor(G, QPalette::HighlightedText, Qt::white);
        P.setColor(G, QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
        P.setColor(G, QPalette::LinkVisited, QColor(0xc5, 0x8a, 0xf9));
    }
    return P;
}
