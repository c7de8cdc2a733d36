/*
 * Builds the lending and return dialogs on one base that creates every lending field, fills three
 * lists from sections of the standalone edition's list file and lays them out. The base
 * constructor only makes the widgets; each subclass constructor then calls finishLayout once with
 * its own middle part and connects the save button. load fetches the lending named by RowId
 * through a LendingStore made on each call for the current session's officer and department, and
 * showStored puts it into the fields. A save checks the name, writes through the store, reports
 * message 24, remembers newly typed names and closes the dialog; a store Error shows message 26
 * and leaves it open.
 */
#include "archive/lendingdialogs.h"

#include "archive/archivepickers.h"
#include "archive/documentform.h"

#include "core/error.h"
#include "core/textutils.h"
#include "services/dictionaryitems.h"
#include "services/listmemory.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/combohelpers.h"
#include "widgets/controllook.h"
#include "widgets/nullabledate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bilu {
namespace {

// Sections of the list file: units for cmbDW, receivers for cmbJDR and cmbGHDJR, and document
// kinds for cmbZJLX.
const QString UnitSection = QStringLiteral("收发文单位");
const QString ReceiverSection = QStringLiteral("接待人员");
const QString DocumentKindSection = QStringLiteral("证件种类");

QStringList sectionItems(const QString &section)
{
    // Always the standalone edition's list file, whichever edition the dialog works on.
    return IniListItems(Edition::standalone().listFile(), section);
}

void fillFromSection(QComboBox *combo, const QString &section)
{
    combo->clear();
    combo->addItems(sectionItems(section));
    // Nothing is chosen after filling, and an editable list also loses any typed text, so a new
    // lending starts blank.
    combo->setCurrentIndex(-1);
    if (combo->isEditable())
        combo->setEditText(QString());
}

// A stored value in a pick-only list: its item, or the value itself as an item of its own,
// so that a save keeps it.
void showStoredPick(QComboBox *combo, const QString &stored)
{
    // For a list holding "男" and "女", a stored " 女 " selects index 1; a stored "X" is added as a
    // third item and selected; a blank value selects nothing.
    const QString wanted = stored.trimmed();
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).trimmed() == wanted) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    if (wanted.isEmpty()) {
        combo->setCurrentIndex(-1);
        return;
    }
    combo->addItem(wanted);
    combo->setCurrentIndex(combo->count() - 1);
}

// A typed name that is not an item goes into the section of the user's list file, so
// that every list offers it from then on.
bool rememberName(const QComboBox *combo, const QString &section)
{
    // Callers take false as a list file that could not be written and report it only after the
    // save.
    const QString text = TrimBlanks(combo->currentText());
    return RememberListValue(ListMemory::NewListItem, section, TypedValueOf(combo, text));
}

} // namespace

// ----- The shared part ---------------------------------------------------------------------

LendingDialogBase::LendingDialogBase(const Edition &edition, const QString &caption, QWidget *parent)
    : RowDialog(caption, parent), m_edition(edition)
{

    // Line edits default to a length limit of 255 characters; the short limits below bound the
    // number, name, ID number, phone, file number and reference.
    const auto edit = [this](const char *name, int maxLength = 255) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        return e;
    };
    const auto picker = [this](const char *name, const char *hint) {
        auto *b = new QPushButton(QStringLiteral(">"), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(hint));
        // Without autoDefault a ">" button does not become the dialog's default button, so Enter
        // does not open a picker.
        b->setAutoDefault(false);
        b->setFixedWidth(28);
        return b;
    };
    edtJYBH = edit("edtJYBH", 20);
    edtJYBH->setToolTip(QStringLiteral("自动生成,不用输入"));
    // The number is not typed: a new lending shows the number that store().add returns after
    // saving.
    edtJYBH->setEnabled(false);
    dtJYRQ = new NullableDateEdit(this);
    dtJYRQ->setObjectName(QStringLiteral("dtJYRQ"));
    edtXM = edit("edtXM", 64);
    Button2 = picker("Button2", "查询借阅人");
    cmbXB = new QComboBox(this);
    cmbXB->setObjectName(QStringLiteral("cmbXB"));
    cmbXB->addItems({QStringLiteral("男"), QStringLiteral("女")});
    cmbXB->setCurrentIndex(-1);
    cmbZJLX = new QComboBox(this);
    cmbZJLX->setObjectName(QStringLiteral("cmbZJLX"));
    edtZJHM = edit("edtZJHM", 64);
    edtLXDH = edit("edtLXDH", 64);
    edtLXDZ = edit("edtLXDZ");
    cmbDW = NewDocumentCombo("cmbDW", this);
    cmbJDR = NewDocumentCombo("cmbJDR", this);
    edtWJJH = edit("edtWJJH", 50);
    Button1 = picker("Button1", "查询档案");
    edtWJZH = edit("edtWJZH", 100);
    edtWJTM = edit("edtWJTM");
    edtBZ = edit("edtBZ");
    // The lists are filled after the buttons exist; the layout waits for finishLayout, which the
    // subclass calls once its own part is built.
    addSaveAndExit();

    fillFromSection(cmbZJLX, DocumentKindSection);
    fillFromSection(cmbDW, UnitSection);
    fillFromSection(cmbJDR, ReceiverSection);
}

void LendingDialogBase::finishLayout(QWidget *middle)
{
    // Four grid columns: labels in 0 and 2, fields in 1 and 3, and only the field columns stretch.
    auto *fields = new QGridLayout;
    const auto place = [&](const QString &label, QWidget *field, int row, int column, QWidget *button = nullptr) {
        fields->addWidget(new QLabel(label, this), row, column, Qt::AlignRight);
        if (!button) {
            fields->addWidget(field, row, column + 1);
            return;
        }
        // A field with a ">" button shares its cell with the button, the field taking the spare
        // width and the two joined without spacing.
        auto *pair = new QHBoxLayout;
        pair->setSpacing(0);
        pair->addWidget(field, 1);
        pair->addWidget(button);
        fields->addLayout(pair, row, column + 1);
    };
    place(QStringLiteral("借阅编号："), edtJYBH, 0, 0);
    place(QStringLiteral("借阅日期："), dtJYRQ, 0, 2);
    place(QStringLiteral("借 阅 人："), edtXM, 1, 0, Button2);
    place(QStringLiteral("性    别："), cmbXB, 1, 2);
    place(QStringLiteral("证件名称："), cmbZJLX, 2, 0);
    place(QStringLiteral("证件号码："), edtZJHM, 2, 2);
    place(QStringLiteral("联系电话："), edtLXDH, 3, 0);
    place(QStringLiteral("联系地址："), edtLXDZ, 3, 2);
    place(QStringLiteral("单位名称："), cmbDW, 4, 0);
    place(QStringLiteral("接待人员："), cmbJDR, 4, 2);
    place(QStringLiteral("文件件号："), edtWJJH, 5, 0, Button1);
    place(QStringLiteral("文件字号："), edtWJZH, 5, 2);
    place(QStringLiteral("文件题名："), edtWJTM, 6, 0);
    place(QStringLiteral("备    注："), edtBZ, 6, 2);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    // Creating the QVBoxLayout on this sets the dialog's layout, so finishLayout is called only
    // once per dialog.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    finishRowLayout(layout, middle);
}

LendingStore LendingDialogBase::store() const
{
    // A new store on each call, using the session's current user and department at that moment and
    // the edition's own connection.
    return LendingStore(m_edition.connection(), m_edition.kind(), Session().CurrentUserNo, Session().CurrentDeptNo);
}

void LendingDialogBase::load()
{
    // When no lending is found the fields keep their blank state.
    if (const std::optional<StoredLending> stored = store().load(RowId))
        showStored(*stored);
}

void LendingDialogBase::showStored(const StoredLending &stored)
{
    const Lending &l = stored.fields;
    dtJYRQ->setValue(l.JYRQ);
    ShowStoredListValue(cmbDW, l.DWMC);
    ShowStoredListValue(cmbJDR, l.JDR);
    showStoredPick(cmbXB, l.XB);
    // cmbXB and cmbZJLX take only stored text through showStoredPick, so a value missing from the
    // list is kept as an item and saved again unchanged.
    showStoredPick(cmbZJLX, l.ZJMC);
    edtJYBH->setText(stored.JYBH.trimmed());
    edtXM->setText(l.XM.trimmed());
    edtZJHM->setText(l.ZJHM.trimmed());
    edtLXDH->setText(l.LXDH.trimmed());
    edtLXDZ->setText(l.LXDZ.trimmed());
    edtWJJH->setText(l.WJJH.trimmed());
    edtWJZH->setText(l.WJZH.trimmed());
    edtWJTM->setText(l.WJTM.trimmed());
    edtBZ->setText(l.BZ.trimmed());
    // Kept so that saving without a new pick of the document still links the same row.
    m_documentId = l.WJID;
}

bool LendingDialogBase::checkName()
{
    if (!TrimBlanks(edtXM->text()).isEmpty())
        return true;
    // Message 1 with the field name, then focus goes back to the name so the user can type it.
    ShowMsg(1, QStringLiteral("姓名"), 0, this);
    edtXM->setFocus();
    return false;
}

// ----- Lending -----------------------------------------------------------------------------

LendingDialog::LendingDialog(const Edition &edition, QWidget *parent)
    : LendingDialogBase(edition, QStringLiteral("档案借阅"), parent)
{
    setObjectName(QStringLiteral("frmJYDJ_bd"));
    resize(600, 330);
    finishLayout(nullptr);
    connect(btnLogin, &QPushButton::clicked, this, &LendingDialog::btnSaveClick);
    connect(Button1, &QPushButton::clicked, this, &LendingDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &LendingDialog::Button2Click);
}

void LendingDialog::btnSaveClick()
{
    if (!checkName())
        return;
    Lending l;
    l.JYRQ = dtJYRQ->value();
    l.XM = TrimBlanks(edtXM->text());
    l.XB = TrimBlanks(cmbXB->currentText());
    l.ZJMC = TrimBlanks(cmbZJLX->currentText());
    l.ZJHM = TrimBlanks(edtZJHM->text());
    l.LXDH = TrimBlanks(edtLXDH->text());
    l.LXDZ = TrimBlanks(edtLXDZ->text());
    l.DWMC = TrimBlanks(cmbDW->currentText());
    l.WJJH = TrimBlanks(edtWJJH->text());
    l.WJZH = TrimBlanks(edtWJZH->text());
    l.WJTM = TrimBlanks(edtWJTM->text());
    l.JDR = TrimBlanks(cmbJDR->currentText());
    l.BZ = TrimBlanks(edtBZ->text());
    l.WJID = m_documentId;
    try {
        // An empty RowId registers a new lending; otherwise the lending is changed under the
        // number already shown in edtJYBH.
        if (RowId.isEmpty())
            edtJYBH->setText(store().add(l));
        else
            store().change(RowId, TrimBlanks(edtJYBH->text()), l);
    } catch (const Error &e) {
        // The dialog stays open with everything typed, so the user can save again.
        ShowMsg(26, e.message(), 0, this);
        return;
    }
    ShowMsg(24, QStringLiteral("保存成功"), 0, this);
    // The lending is stored: a list file that cannot be written is only reported.
    const bool unit = rememberName(cmbDW, UnitSection);
    if (!(rememberName(cmbJDR, ReceiverSection) && unit))
        ShowMsg(26, QStringLiteral("无法写入文件%1").arg(Edition::standalone().listFile()), 0, this);
    accept();
}

void LendingDialog::setData_WJ(qint64 documentId)
{
    // A null column leaves its field as it was.
    const auto take = [](QLineEdit *field, const std::optional<QString> &value) {
        if (value)
            field->setText(value->trimmed());
    };
    try {
        // Only the officer's archived documents are found; an unknown id returns without touching
        // the fields or m_documentId.
        const std::optional<PickedDocument> document = store().archivedDocument(documentId);
        if (!document)
            return;
        take(edtWJJH, document->GDWJJH);
        take(edtWJZH, document->WJZH);
        take(edtWJTM, document->WJTH);
        // Set only after a document is found, so a failed lookup keeps the previous link.
        m_documentId = documentId;
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, this);
    }
}

void LendingDialog::setData_RY(const QString &number)
{
    const auto take = [](QLineEdit *field, const std::optional<QString> &value) {
        if (value)
            field->setText(value->trimmed());
    };
    // The lists take only their own items: another value leaves them as they were.
    const auto choose = [](QComboBox *list, const std::optional<QString> &value) {
        if (value)
            SelectComboByText(list, *value);
    };
    try {
        // A borrower is looked up by the number of an earlier lending; fields whose value is null
        // keep what the user typed.
        const std::optional<EarlierBorrower> earlier = store().borrower(number);
        if (!earlier)
            return;
        take(edtXM, earlier->XM);
        choose(cmbDW, earlier->DWMC);
        choose(cmbXB, earlier->XB);
        choose(cmbZJLX, earlier->ZJMC);
        take(edtZJHM, earlier->ZJHM);
        take(edtLXDH, earlier->LXDH);
        take(edtLXDZ, earlier->LXDZ);
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, this);
    }
}

void LendingDialog::Button1Click()
{
    ArchivedFilePicker picker(edition(), this);
    picker.pick();
    // An empty SelectedId means the picker closed without a choice.
    if (!picker.SelectedId.isEmpty())
        setData_WJ(picker.SelectedId.toLongLong());
}

void LendingDialog::Button2Click()
{
    BorrowerPicker picker(edition(), this);
    picker.pick();
    // The borrower picker hands back a lending number, not a person's key, and setData_RY reads
    // the borrower from that lending.
    if (!picker.SelectedJYBH.isEmpty())
        setData_RY(picker.SelectedJYBH);
}

// ----- Return ------------------------------------------------------------------------------

ReturnDialog::ReturnDialog(const Edition &edition, QWidget *parent)
    : LendingDialogBase(edition, QStringLiteral("档案归还"), parent)
{
    setObjectName(QStringLiteral("frmJYGHDJ_bd"));
    resize(600, 400);
    // The return dialog changes only the return part, so every lending field is read-only and both
    // pickers are disabled below.
    for (QWidget *field : std::initializer_list<QWidget *>{edtJYBH, dtJYRQ, edtXM, cmbXB, cmbZJLX, edtZJHM, edtLXDH,
                                                           edtLXDZ, cmbDW, cmbJDR, edtWJJH, edtWJZH, edtWJTM, edtBZ})
        DisableEditControl(field);
    Button1->setEnabled(false);
    Button2->setEnabled(false);

    returnGroup = new QGroupBox(QStringLiteral("归还信息"), this);
    auto *row = new QHBoxLayout(returnGroup);
    dtGHRQ = new NullableDateEdit(returnGroup);
    dtGHRQ->setObjectName(QStringLiteral("dtGHRQ"));
    cmbGHDJR = NewDocumentCombo("cmbGHDJR", returnGroup);
    // The return officer is offered from the same receiver section as cmbJDR, and a new name typed
    // there is saved to it.
    fillFromSection(cmbGHDJR, ReceiverSection);
    row->addWidget(new QLabel(QStringLiteral("归还日期："), returnGroup));
    row->addWidget(dtGHRQ, 1);
    row->addWidget(new QLabel(QStringLiteral("接待登记人："), returnGroup));
    row->addWidget(cmbGHDJR, 1);
    // The return group sits between the lending fields and the buttons.
    finishLayout(returnGroup);
    connect(btnLogin, &QPushButton::clicked, this, &ReturnDialog::btnSaveClick);
}

void ReturnDialog::showStored(const StoredLending &stored)
{
    LendingDialogBase::showStored(stored);
    // A lending not yet returned leaves the return date and officer at their initial state.
    if (!stored.GHRQ.isNull())
        dtGHRQ->setValue(stored.GHRQ);
    if (stored.GHDJR)
        ShowStoredListValue(cmbGHDJR, *stored.GHDJR);
}

void ReturnDialog::btnSaveClick()
{
    // The name field is read-only here, so this fails only when no lending with a name was loaded.
    if (!checkName())
        return;
    try {
        // Only the return day and the officer are written; the lending's other fields are not
        // sent.
        store().giveBack(RowId, dtGHRQ->date(), TrimBlanks(cmbGHDJR->currentText()));
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, this);
        return;
    }
    ShowMsg(24, QStringLiteral("保存成功"), 0, this);
    if (!rememberName(cmbGHDJR, ReceiverSection))
        ShowMsg(26, QStringLiteral("无法写入文件%1").arg(Edition::standalone().listFile()), 0, this);
    accept();
}

} // namespace bilu
