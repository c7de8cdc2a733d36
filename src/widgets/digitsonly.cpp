/*
 * Gives the edit a validator, owned by the edit, that accepts only ASCII digits 0–9 or empty text.
 */
#include "widgets/digitsonly.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace bilu {

void AcceptDigitsOnly(QLineEdit *edit)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
}

} // namespace bilu
