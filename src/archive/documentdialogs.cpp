/*
 * Builds the registration and archiving dialogs on a shared base that holds the document fields,
 * the edition and the direction. Each dialog's constructor creates its widgets, connects its save
 * to btnLogin and calls finishLayout, which stacks the fields over the dialog's own part and fills
 * the lists. load reads the row named by RowId through a fresh DocumentStore and passes it to
 * showStored, which the archiving dialog extends with its archive place. A save checks the number
 * field and writes through the store. On an Error it shows message 26 and keeps the dialog open;
 * on success it remembers the typed list values and accepts.
 */
#include "archive/documentdialogs.h"

#include "core/error.h"
#include "core/textfile.h"
#include "core/textutils.h"
#include "services/messages.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/filedialogs.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace bilu {
namespace {

// The name part of a stored attachment name: a name that came with a folder (of either
// kind of separator) never proposes that folder.
QString proposedFileName(const QString &stored)
{
    QString name = stored;
    // lastIndexOf gives -1 when a separator is absent, so cut + 1 is 0 and a bare name is kept
    // whole; for a\b/c.doc the later separator is at 3 and the result is c.doc.
    const int cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    name = name.mid(cut + 1);
    // A bare "." or ".." names a folder, not a file, so nothing is proposed; an empty stored name
    // also proposes nothing.
    return name == QLatin1String("..") || name == QLatin1String(".") ? QString() : name;
}

void writeWholeFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("无法写入文件%1：%2").arg(path, file.errorString()));
}

} // namespace

// ----- The shared part ---------------------------------------------------------------------

DocumentDialog::DocumentDialog(DocumentDirection direction, const Edition &edition, const QString &caption,
                               QWidget *parent)
    : RowDialog(caption, parent), m_direction(direction), m_edition(edition)
{

    // Created before the connect below, which needs its Button1; the subclasses connect btnLogin
    // only after this constructor has run.
    fields = new DocumentFields(direction, this);
    addSaveAndExit();
    connect(fields->Button1, &QPushButton::clicked, this, &DocumentDialog::Button1Click);
}

void DocumentDialog::finishLayout(QWidget *middle, const QList<DocumentCombo> &more)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    finishRowLayout(layout, middle);

    // The error is caught here so construction completes and the dialog still opens; the list that
    // failed and those after it are left unfilled.
    try {
        FillDocumentLists(m_edition, fields->lists() + more);
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, this);
    }
}

DocumentStore DocumentDialog::store() const
{
    // A new store on each call, taking the user and department from Session at that moment.
    return DocumentStore(m_edition.connection(), m_edition.kind(), Session().CurrentUserNo, Session().CurrentDeptNo);
}

void DocumentDialog::load()
{
    // When load returns nothing, the fields keep what they were built with, such as the page count
    // and copies at 1.
    if (const std::optional<StoredDocument> stored = store().load(RowId))
        showStored(*stored);
}

void DocumentDialog::showStored(const StoredDocument &stored)
{
    fields->setDocument(stored.fields);
}

void DocumentDialog::Button1Click()
{
    FileDialogRequest request;
    request.caption = QStringLiteral("打开文件");
    request.filter = QStringLiteral("所有文件(*)");
    request.parent = this;
    const QString path = fileDialogs().openFileName(request);
    // Cancelling keeps any earlier pick.
    if (path.isEmpty())
        return;
    // Only the path is kept here; the file itself is read at save time, so its contents then are
    // what gets stored.
    AttachmentPath = path;
    fields->edtFJMC->setText(QFileInfo(path).fileName());
}

// ----- Registration ------------------------------------------------------------------------

DocumentRegistrationDialog::DocumentRegistrationDialog(DocumentDirection direction, const Edition &edition,
                                                       QWidget *parent)
    : DocumentDialog(direction, edition, WordsOf(direction).registerCaption, parent)
{
    setObjectName(direction == DocumentDirection::Incoming ? QStringLiteral("frmSWDJ") : QStringLiteral("frmFWDJ"));
    resize(561, 315 + 30);
    fields->edtFJMC->setToolTip(QStringLiteral("点击下载附件"));
    // A QLineEdit has no click signal, so the event filter turns a left release on the name into
    // edtFJMCClick.
    fields->edtFJMC->installEventFilter(this);
    connect(btnLogin, &QPushButton::clicked, this, &DocumentRegistrationDialog::btnSaveClick);
    finishLayout(nullptr, {});
}

bool DocumentRegistrationDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release counts, so a right click for the context menu starts no download;
    // every event still goes on to the base filter.
    if (watched == fields->edtFJMC && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        edtFJMCClick();
    return DocumentDialog::eventFilter(watched, event);
}

void DocumentRegistrationDialog::btnSaveClick()
{
    const DirectionWords &words = WordsOf(direction());
    const Document document = fields->document();
    // The number is the one field checked; an empty one ends the save with focus on it.
    if (document.SFWBH.isEmpty()) {
        ShowMsg(1, words.numberField, 0, this);
        fields->edtSFWBH->setFocus();
        return;
    }
    try {
        // Stays empty when no file was picked since the last successful save, so only a newly
        // picked file is read.
        std::optional<QByteArray> attachment;
        if (!AttachmentPath.isEmpty())
            attachment = ReadChosenFile(AttachmentPath);
        // An existing row is changed; a new one is added, and add returning false shows the
        // numberInUse notice and keeps the dialog and its input.
        if (!RowId.isEmpty()) {
            store().change(RowId, document, attachment);
        } else if (!store().add(direction(), document, attachment)) {
            ShowNotice(words.numberInUse, MsgIcon::Stop, this);
            return;
        }
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, this);
        return;
    }
    // Cleared only after a successful write, so a failed save reads the same file again on the
    // next try.
    AttachmentPath.clear();
    ShowMsg(24, QStringLiteral("保存成功"), 0, this);
    // The document is stored: a list file that cannot be written is only reported.
    if (!RememberDocumentLists(edition(), fields->lists()))
        ShowMsg(26, QStringLiteral("无法写入文件%1").arg(edition().listFile()), 0, this);
    accept();
}

void DocumentRegistrationDialog::edtFJMCClick()
{
    // Nothing is offered for a document not yet stored or a blank name, as there is no row to read
    // an attachment from.
    const QString name = TrimBlanks(fields->edtFJMC->text());
    if (RowId.isEmpty() || name.isEmpty())
        return;
    FileDialogRequest request;
    request.fileName = proposedFileName(name);
    request.filter = QStringLiteral("所有文件(*)");
    request.parent = this;
    const QString target = fileDialogs().saveFileName(request);
    if (target.isEmpty())
        return;
    try {
        // When the store returns no attachment, nothing is written and no message is shown.
        if (const std::optional<QByteArray> bytes = store().attachment(RowId))
            writeWholeFile(target, *bytes);
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, this);
    }
}

// ----- Archiving ---------------------------------------------------------------------------

DocumentArchiveDialog::DocumentArchiveDialog(DocumentDirection direction, const Edition &edition, QWidget *parent)
    : DocumentDialog(direction, edition, WordsOf(direction).archiveCaption, parent)
{
    setObjectName(direction == DocumentDirection::Incoming ? QStringLiteral("frmSWDJ_GD") : QStringLiteral("frmFWDJ_GD"));
    resize(561, 370 + 30);
    // The registration part can only be read here; only the archive group below is saved.
    fields->setReadOnly();
    // The archiving save stores no attachment, so none can be picked here.
    fields->Button1->setEnabled(false);

    archiveGroup = new QGroupBox(QStringLiteral("归档信息"), this);
    auto *grid = new QGridLayout(archiveGroup);
    const auto list = [this](const char *name) { return NewDocumentCombo(name, archiveGroup); };
    const auto edit = [this](const char *name) {
        // Both archive text fields start at 1 and take at most 50 characters.
        auto *e = new QLineEdit(QStringLiteral("1"), archiveGroup);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(50);
        return e;
    };
    cmbGDBGQX = list("cmbGDBGQX");
    cmbGDNF = list("cmbGDNF");
    edtGDWJJH = edit("edtGDWJJH");
    edtGDHH = edit("edtGDHH");
    const auto place = [&](const QString &label, QWidget *field, int row, int column) {
        grid->addWidget(new QLabel(label, archiveGroup), row, column, Qt::AlignRight);
        grid->addWidget(field, row, column + 1);
    };
    place(QStringLiteral("保管期限："), cmbGDBGQX, 0, 0);
    place(QStringLiteral("归档年份："), cmbGDNF, 0, 2);
    place(QStringLiteral("文件件号："), edtGDWJJH, 1, 0);
    place(QStringLiteral("盒        号："), edtGDHH, 1, 2);
    // Only the field columns 1 and 3 stretch, so the labels keep their width when the dialog is
    // resized.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    connect(btnLogin, &QPushButton::clicked, this, &DocumentArchiveDialog::btnSaveClick);
    finishLayout(archiveGroup, archiveLists());
}

QList<DocumentCombo> DocumentArchiveDialog::archiveLists() const
{
    // The same list codes are used for filling in finishLayout and for remembering in the save, so
    // typed values return to the lists they came from.
    return {{cmbGDBGQX, QStringLiteral("FB BGQX-2020")}, {cmbGDNF, QStringLiteral("FB GDNF-2020")}};
}

void DocumentArchiveDialog::showStored(const StoredDocument &stored)
{
    DocumentDialog::showStored(stored);
    // A place never archived keeps the defaults.
    if (stored.archive.GDBGQX)
        ShowStoredListValue(cmbGDBGQX, *stored.archive.GDBGQX);
    if (stored.archive.GDNF)
        ShowStoredListValue(cmbGDNF, *stored.archive.GDNF);
    if (stored.archive.GDWJJH)
        edtGDWJJH->setText(stored.archive.GDWJJH->trimmed());
    if (stored.archive.GDHH)
        edtGDHH->setText(stored.archive.GDHH->trimmed());
}

void DocumentArchiveDialog::btnSaveClick()
{
    // The number is checked as shown in the read-only field, so a stored row without a number
    // cannot be archived.
    if (TrimBlanks(fields->edtSFWBH->text()).isEmpty()) {
        ShowMsg(1, WordsOf(direction()).numberField, 0, this);
        return;
    }
    try {
        // RowId is passed as set by the opener; the list opens this dialog only on a row chosen in
        // its grid.
        store().archive(RowId, {TrimBlanks(edtGDWJJH->text()), TrimBlanks(edtGDHH->text()),
                                TrimBlanks(cmbGDBGQX->currentText()), TrimBlanks(cmbGDNF->currentText())});
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, this);
        return;
    }
    ShowMsg(24, QStringLiteral("保存成功"), 0, this);
    // Only the two archive lists are remembered; the registration lists cannot be edited here.
    if (!RememberDocumentLists(edition(), archiveLists()))
        ShowMsg(26, QStringLiteral("无法写入文件%1").arg(edition().listFile()), 0, this);
    accept();
}

} // namespace bilu
