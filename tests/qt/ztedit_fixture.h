#pragma once
// An editor on the offscreen platform, focused, with helpers for hand-built events.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>

#include "control/ztedit.h"

class TZTEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        Edit = std::make_unique<TZTEdit>();
        Edit->resize(600, 400);
        Edit->show();
        Edit->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Edit.get()));
        Edit->setFocus();
        QApplication::processEvents();
    }

    void Load(const std::string& AMarkdown) {
        Edit->SetMarkdown(AMarkdown);
        Edit->EnsureLayout();
    }
    std::string Md() { return Edit->Markdown(); }
    void Key(Qt::Key AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
        QTest::keyClick(Edit.get(), AKey, AModifiers);
    }
    // A key press as a keyboard layout delivers it, with its own text.
    void KeyWithText(Qt::Key AKey, Qt::KeyboardModifiers AModifiers, const QString& AText) {
        QKeyEvent Press(QEvent::KeyPress, AKey, AModifiers, AText);
        QApplication::sendEvent(Edit.get(), &Press);
    }
    void Type(const char* AText) { QTest::keyClicks(Edit.get(), QString::fromUtf8(AText)); }

    // The widget point in the middle of the line at a document position.
    QPoint PointOf(const TZTPos& APos) {
        Edit->EnsureLayout();
        int32_t X = 0, Y = 0, H = 0;
        EXPECT_TRUE(Edit->Layout().PosToPoint(APos, X, Y, H));
        return QPoint(X, Y - Edit->ScrollY() + H / 2) + Edit->contentsRect().topLeft();
    }
    void Mouse(QEvent::Type AType, QPoint APoint, uint64_t ATime,
               Qt::KeyboardModifiers AModifiers = Qt::NoModifier,
               Qt::MouseButton AButton = Qt::LeftButton) {
        const Qt::MouseButtons Held =
            AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(AButton);
        QMouseEvent Event(AType, APoint, Edit->mapToGlobal(APoint),
                          AType == QEvent::MouseMove ? Qt::NoButton : AButton, Held, AModifiers,
                          QPointingDevice::primaryPointingDevice());
        Event.setTimestamp(ATime);
        QApplication::sendEvent(Edit.get(), &Event);
    }
    // A click of ACount presses 100 ms apart, as the user makes a double or triple click.
    void Clicks(QPoint APoint, int ACount, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
        FTime += 5000;
        for (int I = 0; I < ACount; ++I) {
            Mouse(I == 0 ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick, APoint, FTime,
                  AModifiers);
            Mouse(QEvent::MouseButtonRelease, APoint, FTime + 20, AModifiers);
            FTime += 100;
        }
    }
    // Far enough from the previous press that a press is a single click.
    uint64_t Now() { return FTime += 1000; }

    std::unique_ptr<TZTEdit> Edit;

private:
    uint64_t FTime = 1000;
};
