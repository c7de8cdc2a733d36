#pragma once

// The three ways text reaches a field on Linux: typed keys, a paste (Ctrl+V) and an input
// method's commit.

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

namespace bilu::test {

enum class Arrival { Typed, Pasted, InputMethod };

inline void enterText(QLineEdit *field, const QString &text, Arrival how = Arrival::Typed)
{
    field->setFocus();
    switch (how) {
    case Arrival::Typed:
        for (const QChar c : text) {
            const Qt::Key key = c.unicode() < 0x80 && c.isLetterOrNumber() ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Press, field, key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, field, key, QString(c), Qt::NoModifier);
        }
        break;
    case Arrival::Pasted:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Arrival::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field, &commit);
        break;
    }
    }
}

// Replaces a field's text as a user would: select all, then the new text.
inline void retype(QLineEdit *field, const QString &text, Arrival how = Arrival::Typed)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    enterText(field, text, how);
}

} // namespace bilu::test
