#pragma once

#include <QKeyEvent>
#include <QTest>
#include <QWidget>

namespace bilu::test {

// Types text into a widget one character at a time as key presses and releases carrying
// the character (QTest's own typing knows only Latin-1 keys).
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        const Qt::Key key = c.unicode() < 0x80 && c.isLetterOrNumber()
                                ? Qt::Key(c.toUpper().unicode())
                                : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

} // namespace bilu::test
