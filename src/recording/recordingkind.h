#pragma once

#include "platform/db/dialect.h"

#include <QList>
#include <QSize>
#include <QString>

namespace bilu {

// A record kind's column of the recording kind table: what its recording window
// "同步录音录像" reads of the editor, the words of its file names, its overlay, its table
// and its form size. A record kind's description points to its column; the window is
// one class for every kind and edition.
struct RecordingKind
{
    struct FormSize
    {
        QSize client;          // the window at creation
        int framePanelHeight;  // RzPanel1, below the caption band
    };

    QString key;                 // the record kind's table: "BLXX", "BLXX_CSBL", ...
    QString windowScreen;        // its screen name, "TfrmLYLX_CSBL"; the standalone window's adds "_bd"
    // The editor fields the window reads by their control names.
    QString recordNameField = QStringLiteral("edtBLMC"); // record name and file names
    QString overlayField;        // put before the running time in both cameras' pictures
    QString personField;         // the name in brackets in the file names; empty: none
    int overlayFontSize = 10;
    QString table;               // the recording table: one row per stopped recording
    // The file names' part after the record name (and the bracketed name).
    QString videoWord;
    QString snapshotWord;
    FormSize networkForm{{855, 520}, 493};
    FormSize standaloneForm{{855, 520}, 493};

    QString screenName(EditionKind edition) const
    {
        return edition == EditionKind::Network ? windowScreen : windowScreen + QStringLiteral("_bd");
    }
    // The window's instance name ("frmLYLX_CSBL_bd"), its object name.
    QString windowName(EditionKind edition) const { return screenName(edition).mid(1); }
    const FormSize &formSize(EditionKind edition) const
    {
        return edition == EditionKind::Network ? networkForm : standaloneForm;
    }
};

// The columns of the five record kinds.
const RecordingKind &InquiryRecording();    // 调查询问笔录
const RecordingKind &StatementRecording();  // 陈述申辩笔录
const RecordingKind &InspectionRecording(); // 现场检查记录
const RecordingKind &SurveyRecording();     // 勘验笔录
const RecordingKind &HearingRecording();    // 听证笔录
QList<const RecordingKind *> RecordingKinds();

} // namespace bilu
