#pragma once

#include "services/edition.h"

#include <QString>

namespace bilu {

// Whether a user may open an administration item (a menu item of CDXX, see
// AdministrationMenuItems): "admin" always; in the network edition any user granted the
// valid item in YHQX; in the standalone edition, which keeps no grants, nobody else. A
// database that cannot be read grants nothing.
bool HasMenuRight(const Edition &edition, const QString &userNo, const QString &itemCode);

} // namespace bilu
