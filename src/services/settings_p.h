#pragma once

// Shared by the settings loaders and the synchronisation.

#include "services/session.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>

namespace bilu::settings {

// A dysz row into a layout: every server key but blmc (trimmed), the margins (a value
// that does not parse reads as 0, which the defaults replace) and the item and signature
// lists.
void readLayoutRow(const QSqlRecord &row, PrintLayout &layout);

// A stamp column as "yyyy-MM-dd hh:mm:ss"; NULL reads as the zero date.
QString stampText(const QSqlRecord &row, const QString &column);

} // namespace bilu::settings
