#pragma once

// The three ways text reaches a field on Linux: typed keys, a paste (Ctrl+V) and an input
// method's commit.

#include "support/typing.h"

#include <QLineEdit>
#include <QTest>

namespace bilu::test {

enum class Arrival { Typed, Pasted, InputMethod };

inline void enterText(QLineEdit *field, const QString &text, Arrival how = Arrival::Typed)
{
    field->setFocus();
    switch (how) {
    case Arrival::Typed:
        typeText(field, text);
        break;
    case Arrival::Pasted:
        pasteText(field, text);
        break;
    case Arrival::InputMethod:
        commitText(field, text);
        break;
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
