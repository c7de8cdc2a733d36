/*
 * Builds the registration fields that both document dialogs share, and the helpers that fill, show
 * and remember their editable lists. FillDocumentLists takes items from the user's dictionary
 * items in the database or from sections of the edition's list file, as listsInDatabase chooses,
 * and RememberDocumentLists writes typed values back by the same choice. DocumentFields lays its
 * widgets out as label and field pairs on a six-column grid. setDocument and document() convert
 * between those widgets and a Document, trimming texts both ways.
 */
#include "archive/documentform.h"

#include "core/textutils.h"
#include "services/dictionary.h"
#include "services/dictionaryitems.h"
#include "services/listmemory.h"
#include "services/session.h"
#include "widgets/combohelpers.h"
#include "widgets/controllook.h"
#include "widgets/gbklimit.h"
#include "widgets/nullabledate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bilu {
namespace {

// The lists take at most 64 bytes of typed text, a Chinese character counting two.
constexpr int ListBytes = 64;

// Reads the edit text, not the selected item, so a value typed but never picked from the list is
// what gets stored.
QString listText(const QComboBox *combo)
{
    return TrimBlanks(combo->currentText());
}

} // namespace

void FillDocumentLists(const Edition &edition, const QList<DocumentCombo> &lists)
{
    for (const DocumentCombo &list : lists) {
        if (edition.listsInDatabase()) {
            // The items are those of UserDictionaryItems for the list's code and the current user;
            // FillComboFromItems decides what is selected.
            FillComboFromItems(list.combo,
                               UserDictionaryItems(edition.connection(), list.code, Session().CurrentUserNo));
            continue;
        }
        // Cleared first so a refill does not append; index -1 with empty edit text leaves nothing
        // chosen.
        list.combo->clear();
        // The file is addressed by the section name DictionaryName gives for the code, not by the
        // code itself.
        list.combo->addItems(IniListItems(edition.listFile(), DictionaryName(list.code)));
        list.combo->setCurrentIndex(-1);
        list.combo->setEditText(QString());
    }
}

QComboBox *NewDocumentCombo(const char *name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    // NoInsert keeps typed text out of the item list; typed values reach the list only through
    // RememberDocumentLists.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // The limit counts bytes: 32 Chinese characters or 64 Latin letters fill it.
    SetGbkMaxLength(combo, ListBytes);
    return combo;
}

void ShowStoredListValue(QComboBox *combo, const QString &stored)
{
    // Both sides are compared trimmed, so a stored value with padding still finds its item; with
    // duplicate items the first wins.
    const QString wanted = stored.trimmed();
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).trimmed() == wanted) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    // No match: the stored text is shown untrimmed as typed text, so a value no longer in the list
    // is still displayed.
    combo->setCurrentIndex(-1);
    combo->setEditText(stored);
}

bool RememberDocumentLists(const Edition &edition, const QList<DocumentCombo> &lists)
{
    bool written = true;
    for (const DocumentCombo &list : lists) {
        const TypedListValue value = TypedValueOf(list.combo, listText(list.combo));
        // RememberListValue runs before && written, so every list is remembered even after an
        // earlier one fails, and any single failure makes the result false.
        written = edition.listsInDatabase()
                      ? RememberListValue(ListMemory::DictionaryItem, list.code, value) && written
                      : RememberListValue(ListMemory::NewListItem, DictionaryName(list.code), value) && written;
    }
    return written;
}

DocumentFields::DocumentFields(DocumentDirection direction, QWidget *parent) : QWidget(parent)
{
    const DirectionWords &words = WordsOf(direction);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(6);

    const auto edit = [this](const char *name, int maxLength, const QString &text = QString()) {
        auto *e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        return e;
    };
    const auto list = [this](const char *name) { return NewDocumentCombo(name, this); };
    const auto date = [this](const char *name) {
        auto *d = new NullableDateEdit(this);
        d->setObjectName(QString::fromLatin1(name));
        return d;
    };
    // The label goes in the given column and the field in the next; span widens only the field, so
    // row 2 with span 5 from column 0 fills columns 1 to 5.
    const auto place = [this](const QString &label, QWidget *field, int row, int column, int span = 1,
                              bool important = false) {
        auto *caption = new QLabel(label, this);
        // Marks the required number label in dark red.
        if (important)
            caption->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
        m_grid->addWidget(caption, row, column, Qt::AlignRight);
        m_grid->addWidget(field, row, column + 1, 1, span);
    };

    dtSFWRQ = date("dtSFWRQ");
    cmbDW = list("cmbDW");
    edtSFWBH = edit("edtSFWBH", 100);
    edtWJZH = edit("edtWJZH", 100);
    dtWJRQ = date("dtWJRQ");
    edtWJTH = edit("edtWJTH", 255);
    cmbGWZL = list("cmbGWZL");
    // Page count and copies start at 1 for a new document.
    edtWJYS = edit("edtWJYS", 50, QStringLiteral("1"));
    edtWJFS = edit("edtWJFS", 50, QStringLiteral("1"));
    cmbWJMJ = list("cmbWJMJ");
    cmbJJCD = list("cmbJJCD");
    edtZTC = edit("edtZTC", 255);
    edtFJMC = edit("edtFJMC", 255);
    edtBZ = edit("edtBZ", 255);
    Button1 = new QPushButton(QStringLiteral(">"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("上传附件"));
    // Kept from becoming the dialog's default button, so Enter in a field does not open the file
    // picker.
    Button1->setAutoDefault(false);
    Button1->setFixedWidth(28);

    place(words.dateLabel, dtSFWRQ, 0, 0);
    place(words.unitLabel, cmbDW, 0, 2, 3);
    place(words.numberLabel, edtSFWBH, 1, 0, 1, true);
    place(QStringLiteral("文件字号："), edtWJZH, 1, 2);
    place(QStringLiteral("文件日期："), dtWJRQ, 1, 4);
    place(QStringLiteral("文件题号："), edtWJTH, 2, 0, 5);
    place(QStringLiteral("公文种类："), cmbGWZL, 3, 0);
    place(QStringLiteral("文件页数："), edtWJYS, 3, 2);
    place(QStringLiteral("文件份数："), edtWJFS, 3, 4);
    place(QStringLiteral("文件密级："), cmbWJMJ, 4, 0);
    place(QStringLiteral("紧急程度："), cmbJJCD, 4, 2);
    place(QStringLiteral("主  题  词："), edtZTC, 5, 0, 5);
    auto *attachment = new QHBoxLayout;
    attachment->setSpacing(0);
    attachment->addWidget(edtFJMC, 1);
    attachment->addWidget(Button1);
    // Placed by hand because this field is a layout of the name and the button, which place cannot
    // take.
    m_grid->addWidget(new QLabel(QStringLiteral("文件附件："), this), 6, 0, Qt::AlignRight);
    m_grid->addLayout(attachment, 6, 1, 1, 5);
    place(QStringLiteral("备        注："), edtBZ, 7, 0, 5);
    // Only the field columns stretch, so labels keep their width.
    for (int column : {1, 3, 5})
        m_grid->setColumnStretch(column, 1);
}

QList<DocumentCombo> DocumentFields::lists() const
{
    return {{cmbDW, QStringLiteral("FB CYDW-2020")},
            {cmbGWZL, QStringLiteral("FB GWZL-2020")},
            {cmbWJMJ, QStringLiteral("FB WJMJ-2020")},
            {cmbJJCD, QStringLiteral("FB JJCD-2020")}};
}

void DocumentFields::setDocument(const Document &d)
{
    // Dates are passed as stored; only the texts below are trimmed, so stored padding is never
    // shown.
    dtSFWRQ->setValue(d.SFWRQ);
    dtWJRQ->setValue(d.WJRQ);
    ShowStoredListValue(cmbDW, d.SFWDW);
    ShowStoredListValue(cmbGWZL, d.GWZL);
    ShowStoredListValue(cmbWJMJ, d.WJMJ);
    ShowStoredListValue(cmbJJCD, d.JJCD);
    edtSFWBH->setText(d.SFWBH.trimmed());
    edtWJZH->setText(d.WJZH.trimmed());
    edtWJTH->setText(d.WJTH.trimmed());
    edtWJYS->setText(d.WJYS.trimmed());
    edtWJFS->setText(d.WJFS.trimmed());
    edtZTC->setText(d.ZTC.trimmed());
    edtBZ->setText(d.BZ.trimmed());
    edtFJMC->setText(d.FJMC.trimmed());
}

Document DocumentFields::document() const
{
    Document d;
    // Dates are read as the widgets hold them; texts go through TrimBlanks.
    d.SFWRQ = dtSFWRQ->value();
    d.SFWDW = listText(cmbDW);
    d.SFWBH = TrimBlanks(edtSFWBH->text());
    d.WJZH = TrimBlanks(edtWJZH->text());
    d.WJTH = TrimBlanks(edtWJTH->text());
    d.WJRQ = dtWJRQ->value();
    d.GWZL = listText(cmbGWZL);
    d.WJYS = TrimBlanks(edtWJYS->text());
    d.WJFS = TrimBlanks(edtWJFS->text());
    d.WJMJ = listText(cmbWJMJ);
    d.JJCD = listText(cmbJJCD);
    d.ZTC = TrimBlanks(edtZTC->text());
    d.FJMC = TrimBlanks(edtFJMC->text());
    d.BZ = TrimBlanks(edtBZ->text());
    return d;
}

void DocumentFields::setReadOnly()
{
    // Button1 is not in this set; the archiving dialog disables it itself.
    for (QWidget *field : std::initializer_list<QWidget *>{dtSFWRQ, cmbDW, edtSFWBH, edtWJZH, dtWJRQ, edtWJTH, cmbGWZL,
                                                           edtWJYS, edtWJFS, cmbWJMJ, cmbJJCD, edtZTC, edtFJMC, edtBZ})
        DisableEditControl(field);
}

} // namespace bilu
