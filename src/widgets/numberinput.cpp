/*
 * Limits a line edit to digits (and, for Decimal, one point) in two ways. An event filter drops
 * the key presses that IsNumberKey refuses, and a regular-expression validator checks text that
 * arrives any other way. The filter is parented to the edit, so both are deleted with it.
 */
#include "widgets/numberinput.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace bilu {
namespace {

class NumberKeyFilter final : public QObject
{
public:
    NumberKeyFilter(QLineEdit *edit, NumberKeys keys) : QObject(edit), m_edit(edit), m_keys(keys) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning true swallows the key press before the edit sees it; other objects and other
        // event types pass on unchanged.
        if (watched == m_edit && event->type() == QEvent::KeyPress
            && !IsNumberKey(static_cast<QKeyEvent *>(event), m_keys, m_edit->text()))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit *m_edit;
    NumberKeys m_keys;
};

} // namespace

bool IsNumberKey(const QKeyEvent *event, NumberKeys keys, const QString &currentText)
{
    const QString text = event->text();
    if (text.isEmpty())
        return true;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return true;
    // A point already in the text blocks a second one. With "1.5" in the box, a typed "." is
    // refused even when the selection covers the existing point.
    bool point = currentText.contains(u'.');
    for (const QChar c : text) {
        if ((c >= u'0' && c <= u'9') || c == QChar(0x7F))
            continue;
        if (keys == NumberKeys::Decimal && c == u'.' && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

void SetNumberInput(QLineEdit *edit, NumberKeys keys)
{
    edit->installEventFilter(new NumberKeyFilter(edit, keys));
    // For Decimal, "1.", ".5" and "" all match, but "1.2.3" does not.
    const QString pattern = keys == NumberKeys::Decimal ? QStringLiteral("[0-9]*\\.?[0-9]*") : QStringLiteral("[0-9]*");
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

} // namespace bilu
