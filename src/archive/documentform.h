#pragma once

#include "archive/documents.h"

#include "services/edition.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace bilu {

class NullableDateEdit;

// A drop-down list of the document screens and the list that fills it: a dictionary list
// of the network edition (zdbh), whose name is the section of the standalone list file.
struct DocumentCombo
{
    QComboBox *combo;
    QString code; // "FB CYDW-2020"
};

// Fills the lists in order: network from the officer's and the administrator's items of
// zdxx, the first item chosen; standalone from the sections of his list file, none chosen.
// Raises DbError at the first list that cannot be read; the later ones stay empty.
void FillDocumentLists(const Edition &edition, const QList<DocumentCombo> &lists);

// An editable list of the document screens, taking at most 64 bytes of typed text (a
// Chinese character counting two).
QComboBox *NewDocumentCombo(const char *name, QWidget *parent);

// Shows a stored value in a list as it is: the item with that text when there is one,
// otherwise the text itself (also an empty one).
void ShowStoredListValue(QComboBox *combo, const QString &stored);

// Keeps what was typed into the lists, so that they offer it next time: network as the
// officer's dictionary items, standalone as entries of his list file when they are new.
// False when the list file could not be written.
bool RememberDocumentLists(const Edition &edition, const QList<DocumentCombo> &lists);

// The registration fields of a document, with the words of a direction: the upper part of
// the registration and archiving dialogs.
class DocumentFields : public QWidget
{
    Q_OBJECT

public:
    DocumentFields(DocumentDirection direction, QWidget *parent = nullptr);

    // The four lists with their dictionary codes, in the order they are filled.
    QList<DocumentCombo> lists() const;

    // Shows a stored document, its values as they are.
    void setDocument(const Document &document);
    // The document as the fields hold it, texts trimmed.
    Document document() const;
    // Read-only look for the archiving dialog.
    void setReadOnly();

    NullableDateEdit *dtSFWRQ = nullptr;
    QComboBox *cmbDW = nullptr;
    QLineEdit *edtSFWBH = nullptr;
    QLineEdit *edtWJZH = nullptr;
    NullableDateEdit *dtWJRQ = nullptr;
    QLineEdit *edtWJTH = nullptr;
    QComboBox *cmbGWZL = nullptr;
    QLineEdit *edtWJYS = nullptr;
    QLineEdit *edtWJFS = nullptr;
    QComboBox *cmbWJMJ = nullptr;
    QComboBox *cmbJJCD = nullptr;
    QLineEdit *edtZTC = nullptr;
    QLineEdit *edtFJMC = nullptr;
    QPushButton *Button1 = nullptr; // ">": picks the attachment
    QLineEdit *edtBZ = nullptr;

private:
    QGridLayout *m_grid = nullptr;
};

} // namespace bilu
