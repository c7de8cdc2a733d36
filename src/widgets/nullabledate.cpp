#include "widgets/nullabledate.h"

#include "core/clock.h"
#include "core/dateformats.h"
#include "platform/db/sql.h"

#include <QCalendarWidget>
#include <QEvent>

namespace bilu {
namespace {

// The empty state is the picker's lowest date, shown as a blank: no real date is that old.
const QDate Empty(1752, 9, 14);

} // namespace

NullableDateEdit::NullableDateEdit(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(DateFormat);
    setMinimumDate(Empty);
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    calendarWidget()->installEventFilter(this);
    setDate(currentDate());
}

void NullableDateEdit::setValue(const QVariant &stored)
{
    const QDate date = storedMoment(stored).date();
    setDate(date.isValid() && date > Empty ? date : Empty);
}

QVariant NullableDateEdit::value() const
{
    return isEmpty() ? QVariant() : QVariant(date());
}

bool NullableDateEdit::isEmpty() const
{
    return date() <= Empty;
}

void NullableDateEdit::setEmpty()
{
    setDate(Empty);
}

bool NullableDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    // The calendar of an empty picker opens on this month, not on the empty state's.
    if (watched == calendarWidget() && event->type() == QEvent::Show && isEmpty()) {
        const QDate today = currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return QDateEdit::eventFilter(watched, event);
}

} // namespace bilu
