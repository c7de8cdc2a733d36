#pragma once

#include <QDateEdit>
#include <QVariant>

namespace bilu {

// A date picker ("yyyy-MM-dd", with a calendar) that can also hold no date, as a date
// column can: an empty stored date is shown empty and saved empty again. Choosing or
// typing a date fills it.
class NullableDateEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit NullableDateEdit(QWidget *parent = nullptr);

    // A stored value: a date (or date and time, or their text) shows its date; null,
    // empty text or anything that is not a date shows empty.
    void setValue(const QVariant &stored);
    // The date shown, or a null QVariant when empty.
    QVariant value() const;
    bool isEmpty() const;
    void setEmpty();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace bilu
