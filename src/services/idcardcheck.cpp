/*
 * Shows the identity number's first problem as a plain message and reports whether the number
 * passed.
 */
#include "services/idcardcheck.h"

#include "core/idcard.h"
#include "services/messages.h"

namespace bilu {

bool CheckIDCardNo(const QString &idNo, QWidget *parent)
{
    const QString problem = IDCardProblem(idNo);
    if (problem.isEmpty())
        return true;
    showPlainMessage(problem, parent);
    return false;
}

} // namespace bilu
