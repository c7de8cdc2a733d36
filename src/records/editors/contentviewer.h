#pragma once

#include "records/editors/kinddescription.h"

#include "widgets/skinwindow.h"

#include <QPointer>
#include <QSqlRecord>
#include <QStringList>

class QPlainTextEdit;

namespace bilu {

// The sentence of an interviewee's particulars: the name, then each particular that the
// row holds ("，曾用名…", "，男", "，1980年05月03日出生", ...). A birth date that is not a
// date is left out.
QString ParticularsSentence(const QSqlRecord &row);
// What the inquiry record's content viewer shows before the conversation: the name, the
// interviewee and the record's category, the particulars.
QStringList InquiryViewHeading(const QSqlRecord &row);
// What a viewer shows for a row of a kind: for SFJM 1 only the short mask line; else the
// kind's heading, then the conversation, or the mask line for any other non-zero SFJM.
QStringList ContentViewLines(const KindDescription &kind, const QSqlRecord &row);

// A small read-only window that shows one record, chosen in a record list, without its
// editor: the content viewer of every kind (frmBLXX_NRCK, frmBLXX_NRCK_CSBL, ... and
// their "_bd" twins, named by the kind's description). It reads the row of the kind's
// selected id when it is made and publishes the row's SFJM in the kind's ViewEnciphered.
// One per kind and edition is open (EditorRegistry::openViewer); closing frees it.
class RecordContentView : public TSkinFormmin
{
    Q_OBJECT

public:
    RecordContentView(const KindDescription &kind, EditionKind edition, QWidget *parent = nullptr);

    QPlainTextEdit *myMemo() const { return m_memo; }

protected:
    // A view made without the record: the shared-content viewer.
    RecordContentView(int fontPixels, QWidget *parent);

private:
    void setUp(int fontPixels);
    void LoadRecordView(const KindDescription &kind, EditionKind edition);

    QPlainTextEdit *m_memo = nullptr;
};

// What the sharing list hands the shared-content viewer: the record number and the
// conversation's lines of a record another officer shared.
struct SharedView
{
    QString ShareViewBLBH;
    QStringList ShareViewLines;
};
SharedView &ShareView();

// The conversation of a shared record, as handed over (its cipher text when enciphered).
class SharedContentView : public RecordContentView
{
    Q_OBJECT
public:
    explicit SharedContentView(QWidget *parent = nullptr);
    // The open viewer (frmBLXX_NRCK_W), made when none is.
    static SharedContentView *openShared();
};

} // namespace bilu
