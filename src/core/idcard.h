#pragma once

#include <QString>

namespace bilu {

// Checks a resident identity number: the 18-character form (GB 11643, check character by
// ISO 7064 MOD 11-2) or the older 15-digit one. Returns the message of the first failing
// check, empty when the number passes. Positions count GBK bytes, so a
// full-width digit takes two. The birth date must be a real date not after today (from
// the program clock); no upper age bound applies.
QString IDCardProblem(const QString &idNo);

} // namespace bilu
