#pragma once

#include "records/editors/recordsnapshot.h"

#include "platform/db/dialect.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace bilu {

struct KindDescription;
class ConversationEdit;
class RecordContentView;
class RecordEditorWindow;
class AnswerPopup;

// The values an editor shares with the other screens, one set per record kind and
// edition, for the whole run (InquirySelectedId, InquiryOpenMode, ... and their "_bd"
// twins). The record lists set the selection before they open the editor; the editor
// publishes its record number and content state; previews and recording windows read
// the open editor through EditorRegistry::snapshot at each use.
struct EditorShared
{
    QString SelectedId;        // id of the row to open; empty: a new record
    QString SelectedBLBH;      // number of the record whose recordings a list shows
    QString OpenMode;          // "0" new, "1" edit, "2" ask again
    QString EditingBLBH;       // number of the row the editor writes to
    int ContentEnciphered = 0; // SFJM of the content: 0 plain; 1 enciphered here; other values as stored
    QString CipherText;        // the cipher text written while it is
    // Deciphered content not yet saved: the SFJM the record keeps with CipherText until the
    // officer saves, and the text as deciphered; 0 and empty otherwise.
    int UnsavedDecipherFlag = 0;
    QString DecipheredText;
    QString PersonRYBH;        // person register row bound to the person fields
    QString LastLinePrefix;    // the label the Enter rule inserted last: "问", "答" or empty
    int ReadingBaseRate = 0;   // reference rate of the reading-aloud speeds
    int ViewEnciphered = 0;    // SFJM of the record the content viewer showed last
    QPointer<RecordEditorWindow> window; // the open editor (frmBLXX, frmBLXX_bd, ...)
    QPointer<RecordContentView> viewer;  // the open content viewer (frmBLXX_NRCK, ...)
};

class EditorRegistry
{
public:
    static EditorShared &shared(const KindDescription &kind, EditionKind edition);

    // What a record list does before it opens the editor (新建 "0" with an empty id,
    // 修改 "1", 再次询问 "2").
    static void select(const KindDescription &kind, EditionKind edition, const QString &id, const QString &mode);

    // Opens the editor of a kind: made when none is open (it then decides once between a
    // new and the selected record), otherwise the open one is shown unchanged. The main
    // window's buttons call it without a selection.
    static RecordEditorWindow *open(const KindDescription &kind, EditionKind edition);
    // The editor of a kind, made (not shown) when none is open: what a screen opener that
    // shows it itself asks for.
    static RecordEditorWindow *instance(const KindDescription &kind, EditionKind edition);
    static RecordEditorWindow *open(const KindDescription &kind, EditionKind edition, const QString &id,
                                    const QString &mode);

    static RecordEditorWindow *window(const KindDescription &kind, EditionKind edition);

    // A list's double click: the row becomes the selection and the kind's content viewer
    // shows it, made when none is open; an open viewer is shown unchanged.
    static RecordContentView *openViewer(const KindDescription &kind, EditionKind edition, const QString &id);
    static bool isShowing(const KindDescription &kind, EditionKind edition);
    // The open editor's record as it stands now; none when no editor is open.
    static std::optional<RecordSnapshot> snapshot(const KindDescription &kind, EditionKind edition);

    // The answer popup of an edition (at most one) and the conversation it writes into
    // (that of the editor created last).
    static QPointer<AnswerPopup> &answerPopup(EditionKind edition);
    static QPointer<ConversationEdit> &answerTarget(EditionKind edition);
    static void closeAnswerPopup(EditionKind edition);

    // Forgets every value and closes nothing (a fresh run, for tests).
    static void reset();
};

} // namespace bilu
