#pragma once

#include "shell/login.h"

#include <QSqlRecord>
#include <QString>

namespace bilu {

struct UploadSummary
{
    int uploaded = 0; // committed on the server and marked locally
    int failed = 0;   // reported; left unmarked, so they are tried again at the next login
};

// Copies the logged-in user's inquiry records written in the standalone edition and not
// yet uploaded (local BLXX, SCBJ 0) into the server's BLXX, each under a new number "L" +
// department + the server's date + a four-digit daily serial. Each record goes in one
// server transaction (row and content together) and is marked uploaded only after that
// transaction committed. A record that fails is reported with message 26 and the next
// one follows; nothing here stops the login.
UploadSummary UploadOfflineRecords(const ProgressText &progress = {});

// Uploads one local record; returns its new server number. Raises Error (DbError for the
// databases) when the record could not be stored; the server is then left unchanged.
QString UploadOneRecord(const QSqlRecord &local);

} // namespace bilu
