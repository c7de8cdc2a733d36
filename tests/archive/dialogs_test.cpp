// The registration and archiving dialogs, offscreen, in both editions and directions.
#include "archive_fixture.h"

#include "archive/documentdialogs.h"

#include "core/inifile.h"
#include "widgets/nullabledate.h"

#include "support/scripted_file_dialogs.h"
#include "support/text_arrival.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace bilu;
using namespace bilu::test;

namespace {

// Writes the bytes under the temporary folder and returns the full path, which the tests hand to
// the scripted file dialogs.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// An unreadable file gives the marker "<missing>", so a file that was never written fails the
// comparison even where empty content is expected, as at the empty-file check below.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A dialog made as its opener makes it; freed at the end unless it was.
template <class Dialog>
struct Opened
{
    // RowId is set before show(); the default empty id is how these tests open a new registration,
    // and a row id opens that row.
    Opened(DocumentDirection direction, const Edition &edition, const QString &rowId = QString())
        : dialog(new Dialog(direction, edition))
    {
        dialog->RowId = rowId;
        dialog->show();
    }
    // The QPointer is null if the dialog was already deleted, and deleting null does nothing.
    ~Opened() { delete dialog.data(); }
    Dialog *operator->() const { return dialog; }
    bool accepted() const { return dialog->result() == QDialog::Accepted; }
    QPointer<Dialog> dialog;
};
using Registration = Opened<DocumentRegistrationDialog>;
using Archiving = Opened<DocumentArchiveDialog>;

} // namespace

class Dialogs : public ArchiveTest
{
protected:
    DocumentStore store() const { return world.store(); }
    QString listValue(const QString &section, const QString &key) const
    {
        return IniFile(world.edition().listFile()).value(section, key, QStringLiteral("<none>"));
    }
    int officerItems(const QString &code, const QString &text) const
    {
        // Counts the officer's own entries in zdxx for one list code and text; in the network
        // edition typed list values are checked there.
        return world.count(QStringLiteral("SELECT COUNT(*) FROM zdxx WHERE zdbh = ? AND yhbh = ? AND lbmc = ?"),
                           {code, Officer, text});
    }

    ScriptedFileDialogs files;
    QTemporaryDir dir;
};
// Runs every TEST_P of this fixture once per edition, named Network and Standalone.
BILU_BOTH_EDITIONS(Dialogs);

TEST_P(Dialogs, ANewRegistrationStartsWithTheEditionsDefaults)
{
    for (DocumentDirection direction : {DocumentDirection::Incoming, DocumentDirection::Outgoing}) {
        Registration d(direction, world.edition());
        EXPECT_EQ(d->windowTitle(), WordsOf(direction).registerCaption);
        EXPECT_EQ(d->fields->dtSFWRQ->date(), QDate::currentDate());
        EXPECT_EQ(d->fields->dtWJRQ->date(), QDate::currentDate());
        EXPECT_EQ(d->fields->edtWJYS->text(), QStringLiteral("1"));
        EXPECT_EQ(d->fields->edtWJFS->text(), QStringLiteral("1"));
        EXPECT_TRUE(items(d->fields->cmbDW).contains(QStringLiteral("XX市人民政府")));
        EXPECT_TRUE(items(d->fields->cmbJJCD).contains(QStringLiteral("特急")));
        // Network: the first item of each list; standalone: none.
        EXPECT_EQ(d->fields->cmbGWZL->currentText(), world.network() ? QStringLiteral("决议") : QString());
        EXPECT_EQ(d->fields->cmbWJMJ->currentText(), world.network() ? QStringLiteral("公开") : QString());
    }
}

TEST_P(Dialogs, RegistersWithAnAttachmentAndKeepsTypedListValues)
{
    // 5 * 1024 * 1024 = 5,242,880 bytes cycling through every byte value, to check the attachment
    // comes back byte for byte.
    const QByteArray bytes = everyByte(5 * 1024 * 1024);
    // The path is queued before Button1 is clicked, since that click opens the file dialog.
    files.choose(writeFile(dir, QStringLiteral("批复 原件.bin"), bytes));
    Registration d(DocumentDirection::Outgoing, world.edition());
    retype(d->fields->edtSFWBH, QStringLiteral("F-2024-01"));
    // The quote, percent sign and underscore are characters SQL strings and LIKE patterns treat
    // specially; the stored title must keep them as typed.
    enterText(d->fields->edtWJTH, QStringLiteral("关于'50%_的批复"), Arrival::Pasted);
    // With no item selected the typed text is a new unit rather than an existing entry.
    d->fields->cmbDW->setCurrentIndex(-1);
    enterText(d->fields->cmbDW->lineEdit(), QStringLiteral("XX县应急管理局"), Arrival::InputMethod);
    d->fields->cmbJJCD->setCurrentIndex(d->fields->cmbJJCD->findText(QStringLiteral("特急")));
    d->fields->Button1->click();
    // Only the file name shows, not the temporary folder's path.
    EXPECT_EQ(d->fields->edtFJMC->text(), QStringLiteral("批复 原件.bin"));

    d->btnSaveClick();
    EXPECT_TRUE(d.accepted());
    // The chosen path is cleared once the attachment is saved.
    EXPECT_TRUE(d->AttachmentPath.isEmpty());
    EXPECT_EQ(world.state.messages.lastText(), QStringLiteral("保存成功"));

    const QString id = world.value(QStringLiteral("SELECT id FROM SFWGL WHERE SFWBH = 'F-2024-01'")).toString();
    ASSERT_FALSE(id.isEmpty());
    const StoredDocument stored = *store().load(id);
    EXPECT_EQ(stored.LB, QStringLiteral("发文"));
    EXPECT_EQ(stored.fields.WJTH, QStringLiteral("关于'50%_的批复"));
    EXPECT_EQ(stored.fields.SFWDW, QStringLiteral("XX县应急管理局"));
    EXPECT_EQ(stored.fields.FJMC, QStringLiteral("批复 原件.bin"));
    EXPECT_EQ(store().attachment(id), bytes);

    // The typed unit is offered next time; a chosen item is not written again.
    if (world.network()) {
        EXPECT_EQ(officerItems(QStringLiteral("FB CYDW-2020"), QStringLiteral("XX县应急管理局")), 1);
    } else {
        EXPECT_EQ(listValue(QStringLiteral("收发文单位"), QStringLiteral("XX县应急管理局")), QStringLiteral("XX县应急管理局"));
        // 特急 was picked from the list, so no new key is written for it.
        EXPECT_EQ(listValue(QStringLiteral("紧急程度"), QStringLiteral("特急")), QStringLiteral("<none>"));
    }
    // The other direction's dialog offers the unit typed in the outgoing one.
    Registration next(DocumentDirection::Incoming, world.edition());
    EXPECT_TRUE(items(next->fields->cmbDW).contains(QStringLiteral("XX县应急管理局")));
}

TEST_P(Dialogs, RefusesABlankOrUsedNumberAndKeepsTheInput)
{
    // The used number belongs to another officer and the other direction, yet still blocks the
    // incoming registration below.
    world.addRow(DocumentDirection::Outgoing, QStringLiteral("S-7"), OtherOfficer);
    Registration d(DocumentDirection::Incoming, world.edition());
    // A number of blanks only counts as empty.
    retype(d->fields->edtSFWBH, QStringLiteral("   "));
    retype(d->fields->edtBZ, QStringLiteral("留着"));
    d->btnSaveClick();
    EXPECT_EQ(world.state.messages.lastText(), QStringLiteral("收文编号不允许为空，请输入!"));

    // The blanks around S-7 do not make it a new number.
    retype(d->fields->edtSFWBH, QStringLiteral(" S-7 "));
    d->btnSaveClick();
    ASSERT_FALSE(world.state.messages.shown().isEmpty());
    const MessageRequest refusal = world.state.messages.shown().back();
    EXPECT_EQ(refusal.text, QStringLiteral("收文编号已被使用，请重新输入！"));
    EXPECT_EQ(refusal.caption, QStringLiteral("提示"));
    EXPECT_EQ(refusal.icon, MsgIcon::Stop);
    // After a refusal the dialog stays open with its input, and the table still holds only the row
    // added above.
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->fields->edtBZ->text(), QStringLiteral("留着"));
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM SFWGL")), 1);

    // A file that cannot be read stops the save before anything is written.
    files.choose(dir.filePath(QStringLiteral("gone.bin")));
    d->fields->Button1->click();
    retype(d->fields->edtSFWBH, QStringLiteral("S-8"));
    d->btnSaveClick();
    EXPECT_TRUE(world.state.messages.lastText().startsWith(QStringLiteral("连接服务器失败，错误原因：无法读取文件")));
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM SFWGL")), 1);
    EXPECT_FALSE(d.accepted());

    // A file over 64 MiB is refused by its size (a sparse file: nothing to read).
    QFile large(dir.filePath(QStringLiteral("大附件.bin")));
    // 65 * 1024 * 1024 = 68,157,440 bytes, one MiB over the 64 MiB limit; resize gives the file
    // that size without writing data.
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(qint64(65) * 1024 * 1024));
    large.close();
    files.choose(large.fileName());
    d->fields->Button1->click();
    d->btnSaveClick();
    EXPECT_EQ(world.state.messages.lastText(), QStringLiteral("连接服务器失败，错误原因：文件“大附件.bin”大于64MB，不能使用！"));
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM SFWGL")), 1);
    EXPECT_FALSE(d.accepted());
}

TEST_P(Dialogs, AChangeShowsTheStoredValuesAsTheyAreAndKeepsTheAttachment)
{
    Document document = sampleDocument(QStringLiteral("C-1"));
    document.GWZL = QStringLiteral("旧种类");   // no longer an item
    document.WJMJ = QString();                // stored empty
    document.WJRQ = QVariant();               // no date
    // store().add returns an optional id, dereferenced here since the add is expected to succeed.
    const QString id = QString::number(*store().add(DocumentDirection::Incoming, document, QByteArray("bytes")));

    Registration d(DocumentDirection::Incoming, world.edition(), id);
    EXPECT_EQ(d->fields->edtSFWBH->text(), QStringLiteral("C-1"));
    EXPECT_EQ(d->fields->cmbGWZL->currentText(), QStringLiteral("旧种类"));
    EXPECT_EQ(d->fields->cmbWJMJ->currentText(), QString());
    EXPECT_EQ(d->fields->cmbJJCD->currentText(), QStringLiteral("加急"));
    // A null date leaves the date box empty rather than showing a date.
    EXPECT_TRUE(d->fields->dtWJRQ->isEmpty());
    EXPECT_EQ(d->fields->dtSFWRQ->date(), QDate(2024, 5, 6));

    // Only the subject changes; the save must keep the other stored values and, with no new file
    // chosen, the stored bytes.
    retype(d->fields->edtZTC, QStringLiteral("新主题"));
    d->btnSaveClick();
    ASSERT_TRUE(d.accepted());
    const StoredDocument stored = *store().load(id);
    EXPECT_EQ(stored.fields.ZTC, QStringLiteral("新主题"));
    EXPECT_EQ(stored.fields.GWZL, QStringLiteral("旧种类"));
    EXPECT_EQ(stored.fields.WJMJ, QString());
    EXPECT_TRUE(stored.fields.WJRQ.isNull());
    EXPECT_EQ(store().attachment(id), QByteArray("bytes"));

    // A row that is gone (or another officer's) cannot be saved over.
    const QString theirs = world.addRow(DocumentDirection::Incoming, QStringLiteral("C-2"), OtherOfficer);
    Registration crafted(DocumentDirection::Incoming, world.edition(), theirs);
    // The other officer's row is not loaded, so its number field starts empty.
    EXPECT_TRUE(crafted->fields->edtSFWBH->text().isEmpty());
    retype(crafted->fields->edtSFWBH, QStringLiteral("C-3"));
    crafted->btnSaveClick();
    EXPECT_FALSE(crafted.accepted());
    EXPECT_TRUE(world.state.messages.lastText().startsWith(QStringLiteral("连接服务器失败，错误原因：")));
    // The failed save leaves their row's number at C-2.
    EXPECT_EQ(world.value(QStringLiteral("SELECT SFWBH FROM SFWGL WHERE id = ?"), {theirs}).toString(), QStringLiteral("C-2"));
}

TEST_P(Dialogs, ClickingTheAttachmentNameWritesTheStoredBytesToAChosenFile)
{
    const QByteArray bytes = everyByte(5 * 1024 * 1024);
    Document document = sampleDocument(QStringLiteral("D-1"));
    // The stored name carries folder parts with both separators; the save dialog proposes only
    // 通知.pdf.
    document.FJMC = QStringLiteral("../../etc\\通知.pdf");
    const QString id = QString::number(*store().add(DocumentDirection::Incoming, document, bytes));
    const QString bare = world.addRow(DocumentDirection::Incoming, QStringLiteral("D-2"));
    // This row has an attachment name but no stored bytes.
    execSql(world.db(), QStringLiteral("UPDATE SFWGL SET FJMC = '仅名称.doc' WHERE id = ?"), {bare});

    Registration d(DocumentDirection::Incoming, world.edition(), id);
    const QString target = dir.filePath(QStringLiteral("下载.pdf"));
    files.choose(target);
    // A click on the name field opens a save dialog for the stored bytes.
    QTest::mouseClick(d->fields->edtFJMC, Qt::LeftButton);
    ASSERT_EQ(files.requests().size(), 1);
    EXPECT_EQ(files.requests().back().fileName, QStringLiteral("通知.pdf"));
    EXPECT_EQ(readFile(target), bytes);

    // No bytes stored: an empty file; a cancelled dialog writes nothing.
    Registration named(DocumentDirection::Incoming, world.edition(), bare);
    const QString empty = dir.filePath(QStringLiteral("空.doc"));
    files.choose(empty);
    QTest::mouseClick(named->fields->edtFJMC, Qt::LeftButton);
    EXPECT_EQ(readFile(empty), QByteArray());
    QTest::mouseClick(named->fields->edtFJMC, Qt::LeftButton);
    // Three requests: one for the first document and two for the clicks on the bare row.
    EXPECT_EQ(files.requests().size(), 3);

    // A new registration, or an empty name, opens no dialog.
    Registration fresh(DocumentDirection::Incoming, world.edition());
    retype(fresh->fields->edtFJMC, QStringLiteral("a.doc"));
    QTest::mouseClick(fresh->fields->edtFJMC, Qt::LeftButton);
    named->fields->edtFJMC->clear();
    QTest::mouseClick(named->fields->edtFJMC, Qt::LeftButton);
    // The count stays at 3, so neither click opened a dialog.
    EXPECT_EQ(files.requests().size(), 3);
}

TEST_P(Dialogs, ArchivingWritesThePlaceOnlyAndShowsItAgain)
{
    // std::nullopt stores the document without attachment bytes.
    const QString id = QString::number(*store().add(DocumentDirection::Outgoing, sampleDocument(QStringLiteral("G-1")), std::nullopt));
    {
        Archiving d(DocumentDirection::Outgoing, world.edition(), id);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("发文归档-登记"));
        EXPECT_EQ(d->fields->edtSFWBH->text(), QStringLiteral("G-1"));
        // In archiving the registration fields are locked: read-only number, disabled unit list
        // and disabled attachment button.
        EXPECT_TRUE(d->fields->edtSFWBH->isReadOnly());
        EXPECT_FALSE(d->fields->cmbDW->isEnabled());
        EXPECT_FALSE(d->fields->Button1->isEnabled());
        EXPECT_EQ(d->edtGDWJJH->text(), QStringLiteral("1"));
        EXPECT_EQ(d->edtGDHH->text(), QStringLiteral("1"));
        // The retention list starts on its first item in the network edition and empty in the
        // standalone one.
        EXPECT_EQ(d->cmbGDBGQX->currentText(), world.network() ? QStringLiteral("永久") : QString());
        d->cmbGDNF->setCurrentIndex(-1);
        enterText(d->cmbGDNF->lineEdit(), QStringLiteral("2019"));
        // Quote and percent in the place number must be stored unchanged.
        retype(d->edtGDHH, QStringLiteral("B'7%"));
        d->btnSaveClick();
        EXPECT_TRUE(d.accepted());
    }
    StoredDocument stored = *store().load(id);
    EXPECT_EQ(stored.archive.GDNF, QStringLiteral("2019"));
    EXPECT_EQ(stored.archive.GDHH, QStringLiteral("B'7%"));
    EXPECT_EQ(stored.archive.GDWJJH, QStringLiteral("1"));
    EXPECT_EQ(stored.archive.GDBGQX, world.network() ? QStringLiteral("永久") : QString());
    EXPECT_FALSE(stored.GDSJ.isNull());
    // Archiving stamps GDSJ but leaves GXSJ null.
    EXPECT_TRUE(world.value(QStringLiteral("SELECT GXSJ FROM SFWGL")).isNull());
    if (world.network()) {
        EXPECT_EQ(officerItems(QStringLiteral("FB GDNF-2020"), QStringLiteral("2019")), 1);
        // No unit entry is written for the officer, since archiving saves only the place lists.
        EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM zdxx WHERE yhbh = ? AND zdbh = 'FB CYDW-2020'"), {Officer}), 0);
    } else {
        EXPECT_EQ(listValue(QStringLiteral("归档年份"), QStringLiteral("2019")), QStringLiteral("2019"));
        EXPECT_EQ(listValue(QStringLiteral("收发文单位"), QStringLiteral("XX市人民政府")), QStringLiteral("<none>"));
    }

    // Archived again: the stored place is shown.
    Archiving again(DocumentDirection::Outgoing, world.edition(), id);
    EXPECT_EQ(again->cmbGDNF->currentText(), QStringLiteral("2019"));
    EXPECT_EQ(again->edtGDHH->text(), QStringLiteral("B'7%"));

    // A row the officer does not have: message 1, nothing written.
    const QString theirs = world.addRow(DocumentDirection::Outgoing, QStringLiteral("G-2"), OtherOfficer);
    Archiving crafted(DocumentDirection::Outgoing, world.edition(), theirs);
    // The other officer's row is not loaded, so the number is empty and the save stops at the
    // blank-number message.
    crafted->btnSaveClick();
    EXPECT_EQ(world.state.messages.lastText(), QStringLiteral("发文编号不允许为空，请输入!"));
    // GDSJ stays null: nothing was archived on their row.
    EXPECT_TRUE(world.value(QStringLiteral("SELECT GDSJ FROM SFWGL WHERE id = ?"), {theirs}).isNull());
}
