#pragma once

#include "archive/archivegrid.h"
#include "archive/documentform.h"
#include "archive/documents.h"

#include "services/edition.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace bilu {

// What the registration and archiving dialogs share: the document's fields with the words
// of a direction, the lists filled for the edition, and the row they work on. The opener
// sets RowId (empty for a new document) and shows the dialog modally; the row is loaded
// when the dialog is first shown (or by setData), and a successful save closes it.
class DocumentDialog : public RowDialog
{
    Q_OBJECT

public:
    // The file picked with the attachment button; the next save stores it.
    QString AttachmentPath;

    const Edition &edition() const { return m_edition; }
    DocumentDirection direction() const { return m_direction; }

    DocumentFields *fields = nullptr;

protected:
    DocumentDialog(DocumentDirection direction, const Edition &edition, const QString &caption, QWidget *parent);

    // Places the dialog's own part (the archive group) between the fields and the buttons,
    // then fills the lists (those of `more` after the fields' own). A failing list shows
    // message 26; the later ones stay empty.
    void finishLayout(QWidget *middle, const QList<DocumentCombo> &more);
    // The row as setData read it, for the dialog's own columns.
    virtual void showStored(const StoredDocument &stored);
    DocumentStore store() const;

    void load() override;

    // Picks the attachment: its full path is kept, its name shown.
    void Button1Click();

private:
    const DocumentDirection m_direction;
    const Edition m_edition;
};

// The registration dialog of either direction and edition (TfrmSWDJ, TfrmFWDJ and their
// _bd twins): registers a new document or changes one, with one attached file, and writes
// the stored file back to disk when its name is clicked.
class DocumentRegistrationDialog : public DocumentDialog
{
    Q_OBJECT

public:
    DocumentRegistrationDialog(DocumentDirection direction, const Edition &edition, QWidget *parent = nullptr);

    // 保存(&S): checks, writes the row and its attachment in one transaction, keeps the
    // typed list values and closes; a refusal or failure keeps the dialog and its input.
    void btnSaveClick();
    // A click into the attachment name: saves the stored attachment to a chosen file.
    void edtFJMCClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The archiving dialog of either direction and edition (TfrmSWDJ_GD, TfrmFWDJ_GD and their
// _bd twins): the registration read-only and the archive place, which its save writes.
class DocumentArchiveDialog : public DocumentDialog
{
    Q_OBJECT

public:
    DocumentArchiveDialog(DocumentDirection direction, const Edition &edition, QWidget *parent = nullptr);

    // 保存(&S): writes the archive place and time and keeps the typed archive list values.
    void btnSaveClick();

    QGroupBox *archiveGroup = nullptr; // 归档信息
    QComboBox *cmbGDBGQX = nullptr;
    QComboBox *cmbGDNF = nullptr;
    QLineEdit *edtGDWJJH = nullptr;
    QLineEdit *edtGDHH = nullptr;

protected:
    void showStored(const StoredDocument &stored) override;

private:
    QList<DocumentCombo> archiveLists() const;
};

} // namespace bilu
