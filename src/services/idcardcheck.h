#pragma once

#include <QString>

class QWidget;

namespace bilu {

// The identity-number check of the forms: the first failing check's message (IDCardProblem)
// in the plain message dialog, and false; true when the number passes.
bool CheckIDCardNo(const QString &idNo, QWidget *parent = nullptr);

} // namespace bilu
