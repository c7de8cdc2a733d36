/*
 * Small helpers shared by the party screens: styled captions, the row-count box, flat buttons and
 * a deferred close.
 */
#include "parties/partyui.h"

#include "widgets/digitsonly.h"

#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>

namespace bilu {

QLabel *FieldLabel(const QString &text, QWidget *parent, bool important)
{
    auto *label = new QLabel(text, parent);
    if (important)
        label->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
    return label;
}

QLineEdit *NewRowCountEdit(QWidget *parent)
{
    // The box starts at "10"; a picker's search turns a box the user emptied into "20".
    auto *edit = new QLineEdit(QStringLiteral("10"), parent);
    edit->setObjectName(QStringLiteral("edttk"));
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(60);
    AcceptDigitsOnly(edit);
    return edit;
}

QPushButton *NewFlatButton(const QString &text, const char *name, QWidget *parent, const QString &hint)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setFlat(true);
    // Without the auto-default role, giving the button focus does not make it the one Enter
    // presses.
    b->setAutoDefault(false);
    return b;
}

void CloseWhenIdle(QWidget *window)
{
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
}

} // namespace bilu
