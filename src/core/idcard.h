#pragma once

#include <QString>

class QWidget;

namespace bilu {

// Checks a resident identity number: the 18-character form (GB 11643, check character by
// ISO 7064 MOD 11-2) or the older 15-digit one. On the first failing check it shows its
// message in the plain message dialog and returns false. Positions count GBK bytes, so a
// full-width digit takes two. The birth date must be a real date not after today (from
// the program clock); no upper age bound applies.
bool CheckIDCardNo(const QString &idNo, QWidget *parent = nullptr);

} // namespace bilu
