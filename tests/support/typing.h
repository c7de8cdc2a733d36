#pragma once

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QMimeData>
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

// Pastes text with Ctrl+V, as it comes from the clipboard (Linux line breaks are LF).
inline void pasteText(QWidget *widget, const QString &text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

// Drops data onto a widget (a text's drop lands in its viewport) at a point, as a drag from
// another program ends; the point is the widget's bottom right corner unless given.
inline void dropData(QWidget *widget, const QMimeData *data, QPoint at = {-1, -1})
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        widget = area->viewport();
    if (at == QPoint(-1, -1))
        at = widget->rect().bottomRight() - QPoint(1, 1);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
}

inline void dropText(QWidget *widget, const QString &text)
{
    QMimeData data;
    data.setText(text);
    dropData(widget, &data);
}

// Commits text as an input method does (pinyin and the like).
inline void commitText(QWidget *widget, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

} // namespace bilu::test
