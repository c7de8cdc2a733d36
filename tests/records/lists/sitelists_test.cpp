// The record lists of the inspection, survey and hearing records in both editions: what
// each shows and finds, its commands through the kind's editor, and its files.
#include "list_fixture.h"

#include "records/editors/contentviewer.h"
#include "records/editors/conversationedit.h"
#include "records/editors/recordform.h"
#include "records/lists/listwordexport.h"
#include "records/lists/recordfiles.h"
#include "records/lists/recordimport.h"

#include "print/documentexport.h"

#include "core/aescipher.h"
#include "core/gbk.h"
#include "core/textfile.h"
#include "platform/xml/recordxml.h"

#include "support/scripted_file_dialogs.h"

#include <QDir>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QtEndian>

#include <openssl/evp.h>

#include <map>
#include <set>

using namespace bilu;
using test::ListSession;
using test::Row;

namespace {

// What each kind's list says and shows.
struct Expected
{
    // Expected window title of the list, compared with windowTitle() once the list opens.
    const char *caption;
    // Object names of the filter line edits that must exist; the first is the one the name
    // searches type into.
    QStringList filters;
    // Text that one of the QLabels inside GroupBox1 must carry, next to the start date picker.
    const char *dateLabel;
    // The only message a search may show when the end date lies before the start date; it is shown
    // with the Stop icon.
    const char *dateOrder;
    // Column headers in display order, compared whole, so an added, dropped or reordered column
    // fails the test.
    QStringList titles;
    // Message each row-needing command gives on an empty list or with no clicked row.
    const char *noRow;
    // Message btnZcwhClick gives on an empty list, called directly so that every kind is checked,
    // hearing or not.
    const char *noRowAskAgain;
    // Message from 删除 while the editor window is open.
    const char *editorOpen;
    // Message from FlatButton5 while the editor window is open; it follows editorOpen in the same
    // message list.
    const char *editorOpenRecordings;
    std::set<QString> shown; // command buttons seen besides 新建, 修改, 删除, the files and the folder
    const char *documentName; // the proposed names before the time stamp
    // Proposed name of the .BL export before the fixed stamp, so 记录甲-张三 yields
    // 记录甲-张三20240506093015.BL.
    const char *exchangeName;
};

// Looks the kind up by its table name in a map built on the first call; map::at throws
// std::out_of_range for any table other than the three listed.
const Expected &expectedOf(const KindDescription &kind)
{
    static const std::map<QString, Expected> all = {
        {QStringLiteral("BLXX_JCBL"),
         {"检查记录-查询", {"edtBLMC", "edtDWMC"}, "检查日期(起)：", "检查日期（止）不能早于检查日期（起），请重新输入!",
          {"记录名称", "被检查单位", "检查时间", "检查场所", "执法人员", "法定代表人（负责人）", "职务", "联系电话", "联系地址", "复查"},
          "请选择现场检查记录！", "请选择检查记录！", "请先关闭笔录制作窗口！", "请先关闭笔录制作窗口！", {},
          "记录甲", "记录甲-张三"}},
        {QStringLiteral("BLXX_KYBL"),
         {"勘验笔录-查询", {"edtBLMC"}, "勘验日期(起)：", "勘验日期（止）不能早于勘验日期（起），请重新输入!",
          {"笔录名称", "勘验时间", "勘验地点", "天气情况", "勘验人", "当事人", "记录人"},
          "请选择勘验笔录！", "请选择勘验笔录！", "请先关闭笔录窗口！", "请先关闭笔录制作窗口！", {},
          "记录甲-", "记录甲"}},
        {QStringLiteral("BLXX_TZBL"),
         {"听证笔录-查询", {"edtAJMC"}, "听证日期(起)：", "问话日期（止）不能早于问话日期（起），请重新输入!",
          {"案件名称", "主持听证机关", "地  点", "听证时间", "主持人", "听证员", "书记员"},
          "请选择笔录！", "请选择笔录！", "请先关闭笔录窗口！", "请先关闭笔录窗口！", {QStringLiteral("btnZcwh")},
          "记录甲-", "记录甲-"}},
    };
    return all.at(kind.table);
}

// Parameterised over a kind and edition, so each TEST_P below runs once for every combination in
// its parameter list.
class SiteList : public ::testing::TestWithParam<test::KindEdition>
{
protected:
    const KindDescription &kind() const { return GetParam().kind(); }
    EditionKind edition() const { return GetParam().edition; }
    const Expected &expected() const { return expectedOf(kind()); }
    // The column the first filter searches (BLMC, or the hearing's AJMC).
    QString nameColumn() const { return kind().list.filters.first().column; }

    // A record of the officer named `name` (also in the first filter's column), with
    // further columns.
    void add(const ListSession &s, const QString &name, QHash<QString, QVariant> more = {}) const
    {
        // The number is the name with an N in front, which is why the newest row reads N日期三.
        more.insert(QStringLiteral("BLBH"), QStringLiteral("N") + name);
        more.insert(QStringLiteral("BLMC"), name);
        // For the hearing kind this also fills AJMC; where the first filter column is BLMC it just
        // writes the same value again.
        more.insert(nameColumn(), name);
        // A caller's YHBH is kept, otherwise admin, so 别人的 belongs to officer 0102 and stays out
        // of the admin list.
        more.insert(QStringLiteral("YHBH"), more.value(QStringLiteral("YHBH"), QStringLiteral("admin")));
        // Always overrides any THNR the caller passed; ExportsAndImportsItsFiles replaces it
        // afterwards with an UPDATE.
        more.insert(QStringLiteral("THNR"), QStringLiteral("问：现场情况？\r\n答：正常。"));
        // QHash order is arbitrary, but columns and values are read in the same order, so each
        // placeholder meets its value.
        const QStringList columns = more.keys();
        QVariantList values;
        for (const QString &c : columns)
            values << more.value(c);
        // One ? per column keeps quotes in names such as 王'五 out of the SQL text.
        execSql(s.db(),
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(kind().table, columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u',')),
                values);
    }
    // Ordered by id, so index 0 is the first insert and imports follow in the order they ran.
    QList<QSqlRecord> rows(const ListSession &s) const
    {
        return selectRows(s.db(), QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(kind().table));
    }
    // The series an import numbers in: the editor's on the network, its own standalone.
    QString importNumber(int serial) const
    {
        // On the network the series is kept whole; standalone drops the edition's number prefix,
        // then the serial is zero-padded to the edition's width, e.g. serial 2 at width 4 gives
        // 0002.
        const QString series = GetParam().series();
        return (edition() == EditionKind::Network ? series : series.mid(kind().numberPrefix[edition()].size()))
               + QString::number(serial).rightJustified(kind().serialWidth[edition()], u'0');
    }
};
BILU_SITE_KINDS(SiteList);

void closeEditor(ListSession &s)
{
    RecordEditorWindow *editor = EditorRegistry::window(s.kind(), s.edition());
    // The OK answer is queued before close, so any question raised while closing is answered
    // without a real dialog.
    s.state.messages.answer(IdOk);
    editor->close();
    // Runs pending deferred deletions, so a deleteLater issued during close takes effect before
    // the registry is asked for a window again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList filesIn(const QString &folder)
{
    // Hidden files count too, so a leftover dot-file still makes the folder non-empty.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The exchange envelope made by hand: the plain length (8 bytes, little-endian), then
// AES-128-ECB of the zero-padded document under the zero-padded password.
QByteArray envelope(const QByteArray &plain, const QByteArray &password)
{
    // Only the first 16 password bytes count; the six-byte tovkal gets ten zero bytes appended.
    QByteArray key = password.left(16);
    key.append(QByteArray(16 - key.size(), '\0'));
    QByteArray padded = plain;
    // Pads to the next multiple of 16: 20 bytes gain 12, while 32 bytes gain none because of the
    // outer % 16.
    padded.append(QByteArray((16 - padded.size() % 16) % 16, '\0'));
    QByteArray out(8, '\0');
    // The header holds the unpadded size, not the padded one.
    qToLittleEndian<qint64>(plain.size(), out.data());
    QByteArray blocks(padded.size(), '\0');
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int written = 0;
    // ECB takes no IV, hence the null last argument.
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()), nullptr);
    // Padding is off because the input is already a whole number of blocks, so output length
    // equals input length and no final call is needed.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(blocks.data()), &written,
                      reinterpret_cast<const unsigned char *>(padded.constData()), int(padded.size()));
    EVP_CIPHER_CTX_free(ctx);
    return out + blocks;
}

} // namespace

TEST_P(SiteList, ShowsTheKindsScreenAndFindsByNameAndDates)
{
    ListSession s(kind(), edition());
    // Each name pairs with a near twin, so a search that treated %, _ or a quote as pattern syntax
    // would return two rows.
    for (const char *name : {"含50%的", "含500的", "a_b", "axb", "王'五", "王五"})
        add(s, QString::fromUtf8(name));
    const QString day = QStringLiteral("2024-03-%1 %2:00:00");
    // 日期一 starts and ends on the 1st, 日期二 starts on the 5th and ends on the 10th, and 日期三 starts
    // on the 10th with no end.
    add(s, QStringLiteral("日期一"), {{QStringLiteral("THKSSJ"), day.arg(QStringLiteral("01"), QStringLiteral("09"))},
                                   {QStringLiteral("THJSSJ"), day.arg(QStringLiteral("01"), QStringLiteral("10"))}});
    add(s, QStringLiteral("日期二"), {{QStringLiteral("THKSSJ"), day.arg(QStringLiteral("05"), QStringLiteral("09"))},
                                   {QStringLiteral("THJSSJ"), day.arg(QStringLiteral("10"), QStringLiteral("10"))}});
    add(s, QStringLiteral("日期三"), {{QStringLiteral("THKSSJ"), day.arg(QStringLiteral("10"), QStringLiteral("23"))}});
    // Ten rows are inserted; the other officer's row is the one missing from the nine shown.
    add(s, QStringLiteral("别人的"), {{QStringLiteral("YHBH"), QStringLiteral("0102")}});
    RecordListWindow *list = s.open();

    EXPECT_EQ(list->windowTitle(), QString::fromUtf8(expected().caption));
    QStringList titles;
    for (int c = 0; c < list->rows()->columnCount(); ++c)
        titles << list->rows()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titles, expected().titles);
    EXPECT_EQ(list->rows()->rowCount(), 9);
    EXPECT_FALSE(list->rows()->text(0, QStringLiteral("id")).isEmpty()); // carried, unseen
    // Row 0 is the last admin row inserted, so the list shows newest first.
    EXPECT_EQ(list->rows()->text(0, QStringLiteral("BLBH")), QStringLiteral("N日期三"));
    for (const QString &name : expected().filters)
        EXPECT_TRUE(list->filter(name)) << name.toStdString();
    EXPECT_FALSE(list->filter(QStringLiteral("edtTHDXXM")));
    if (QLineEdit *unit = list->filter(QStringLiteral("edtDWMC"))) {
        // Only the inspection kind has edtDWMC, so the other kinds skip this check.
        EXPECT_EQ(unit->maxLength(), 8);
    }
    QStringList labels;
    for (const QLabel *label : list->GroupBox1->findChildren<QLabel *>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QString::fromUtf8(expected().dateLabel))) << labels.join(u'|').toStdString();
    std::set<QString> shown;
    // Optional buttons count only when visible in the list, and the set must equal the kind's
    // expected set exactly.
    for (const char *name : {"btnZcwh", "FlatButton8", "btnExpXML", "btnExpJSON"}) {
        if (QPushButton *b = list->button(QLatin1String(name)); b && b->isVisibleTo(list))
            shown.insert(QLatin1String(name));
    }
    EXPECT_EQ(shown, expected().shown);
    for (const char *name : {"btnNew", "btnEdit", "btnDelete", "btnWORD", "btnEXPBL", "btnImpBl", "btntbrowse", "FlatButton5"})
        EXPECT_TRUE(list->button(QLatin1String(name)) && list->button(QLatin1String(name))->isVisibleTo(list)) << name;
    // The expected dates take today as 2024-05-06, the same day the export stamps carry, with the
    // start 60 days earlier.
    EXPECT_EQ(list->dtPk_B->date(), QDate(2024, 5, 6).addDays(-60));
    EXPECT_EQ(list->dtPk_E->date(), QDate(2024, 5, 6));
    EXPECT_FALSE(list->dtPk_b_ck->isChecked() || list->dtPk_E_ck->isChecked());

    // A quote, "%" and "_" are matched as typed.
    QLineEdit *name = list->filter(expected().filters.first());
    // 50% must not find 含500的, a_b must not find axb, and 王' must not find 王五.
    for (const auto &[typed, found] : {std::pair{"50%", "含50%的"}, {"a_b", "a_b"}, {"王'", "王'五"}}) {
        name->setText(QString::fromUtf8(typed));
        s.search();
        EXPECT_EQ(s.names(), QStringList{QString::fromUtf8(found)}) << typed;
    }

    // From a day on and up to a day by the start; one day by the start; two days by the end.
    name->setText(QStringLiteral("日期"));
    const struct
    {
        const char *first, *last;
        QStringList names;
    } cases[] = {{"2024-03-05", nullptr, {"日期三", "日期二"}},
                 {nullptr, "2024-03-05", {"日期二", "日期一"}},
                 {"2024-03-10", "2024-03-10", {"日期三"}},
                 {"2024-03-02", "2024-03-10", {"日期二"}}};
    for (const auto &c : cases) {
        // A null pointer unchecks a bound and a date string checks it, through the pointer-to-bool
        // conversion.
        list->dtPk_b_ck->setChecked(c.first);
        list->dtPk_E_ck->setChecked(c.last);
        // A bound that is not given keeps its picker date from the case before, but is unchecked
        // and so ignored.
        if (c.first)
            list->dtPk_B->setDate(QDate::fromString(QLatin1String(c.first), Qt::ISODate));
        if (c.last)
            list->dtPk_E->setDate(QDate::fromString(QLatin1String(c.last), Qt::ISODate));
        s.search();
        EXPECT_EQ(s.names(), c.names) << (c.first ? c.first : "") << ".." << (c.last ? c.last : "");
    }
    // None of the four date searches showed any message.
    EXPECT_TRUE(s.state.messages.shown().isEmpty());
    // The end before the start: the kind's message, and no search.
    list->dtPk_E->setDate(QDate(2024, 3, 1));
    name->clear();
    s.search();
    EXPECT_EQ(s.state.messages.texts(), QStringList{QString::fromUtf8(expected().dateOrder)});
    EXPECT_EQ(s.state.messages.shown().last().icon, MsgIcon::Stop);
    // The search was refused, so the list still holds the result of the last case.
    EXPECT_EQ(s.names(), QStringList{"日期二"});
}

// 导出WORD文件 waits for the kind's document description as well as for its writer.
TEST_P(SiteList, TheWordButtonNeedsTheKindsDocument)
{
    // A copy, so changing documentExport leaves the shared kind description untouched.
    KindDescription described = kind();
    ListSession s(described, edition());
    RegisterListWordExport();
    // First with no document description, then with one, while the word writer stays registered in
    // both runs.
    for (const DocumentExportDescription *document : {static_cast<const DocumentExportDescription *>(nullptr),
                                                      &StatementListDocumentExport()}) {
        described.list.documentExport = document;
        RecordListWindow list(described, edition());
        EXPECT_EQ(list.button(QStringLiteral("btnWORD"))->isEnabled(), document != nullptr);
    }
    // Unregistering keeps the word writer out of later tests.
    UnregisterRecordWriter(QStringLiteral("word"));
}

TEST_P(SiteList, PagesTwentyFiveRowsByTen)
{
    ListSession s(kind(), edition());
    for (int i = 1; i <= 25; ++i)
        add(s, QStringLiteral("记录%1").arg(i, 2, 10, QLatin1Char('0')));
    RecordListWindow *list = s.open();
    // Reads as page 1 of 3 for 25 rows, since 25 rows at 10 per page need three pages.
    EXPECT_EQ(s.footer(), QStringLiteral("1/3/25"));
    // One digit per paging button: the first two are off on the first page and, at 1100, the last
    // two are off on the last.
    EXPECT_EQ(s.buttons(), QStringLiteral("0011"));
    EXPECT_EQ(s.names().size(), 10);
    list->Panel6->FlatButton3->click();
    // Newest first, page 1 holds 记录25 to 记录16, so page 2 starts at 记录15.
    EXPECT_EQ(s.names().first(), QStringLiteral("记录15"));
    EXPECT_EQ(s.buttons(), QStringLiteral("1111"));
    list->Panel6->FlatButton3->click();
    EXPECT_EQ(s.names(), (QStringList{"记录05", "记录04", "记录03", "记录02", "记录01"}));
    EXPECT_EQ(s.buttons(), QStringLiteral("1100"));
}

TEST_P(SiteList, CommandsThroughTheKindsEditor)
{
    ListSession s(kind(), edition());
    RegisterRecordFileCommands();
    RecordListWindow *list = s.open();
    EditorShared &shared = EditorRegistry::shared(kind(), edition());

    // An empty list: each command that needs a row says so.
    list->button(QStringLiteral("FlatButton5"))->setEnabled(true);
    for (const char *command : {"btnEdit", "btnDelete", "FlatButton5", "btnEXPBL"}) {
        s.state.messages.clear();
        s.click(command);
        EXPECT_EQ(s.state.messages.texts(), QStringList{QString::fromUtf8(expected().noRow)}) << command;
    }
    s.state.messages.clear();
    list->btnZcwhClick();
    EXPECT_EQ(s.state.messages.texts(), QStringList{QString::fromUtf8(expected().noRowAskAgain)});

    // 新建: the record saved in the editor is listed.
    s.click("btnNew");
    RecordEditorWindow *editor = EditorRegistry::window(kind(), edition());
    ASSERT_TRUE(editor);
    // The editor's mode is 0 for 新建, 1 for 修改 and 2 for 再次询问, as the three checks here expect.
    EXPECT_EQ(shared.OpenMode, QStringLiteral("0"));
    // Every required field is filled, so SaveRecord has nothing to reject.
    for (const RequiredField &f : kind().required)
        editor->form()->setText(f.objectName, QStringLiteral("新的记录"));
    editor->conversation()->setPlainText(QStringLiteral("问：有何情况？\n答：正常。"));
    // Saving with argument 1 is expected to return 1.
    ASSERT_EQ(editor->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    closeEditor(s);
    s.search();
    EXPECT_EQ(s.names(), QStringList{"新的记录"});

    // 修改 needs a clicked row since the editor closed; a saved change shows after 查询.
    s.state.messages.clear();
    s.click("btnEdit");
    EXPECT_EQ(s.state.messages.texts(), QStringList{QString::fromUtf8(expected().noRow)});
    s.clickRow(0);
    s.click("btnEdit");
    editor = EditorRegistry::window(kind(), edition());
    ASSERT_TRUE(editor);
    EXPECT_EQ(shared.OpenMode, QStringLiteral("1"));
    EXPECT_EQ(editor->controlText(QStringLiteral("edtBLMC")), QStringLiteral("新的记录"));
    // Only names the kind has are set, so the hearing record is renamed through AJMC as well as
    // BLMC.
    for (const char *name : {"edtBLMC", "edtAJMC"}) {
        if (kind().field(QLatin1String(name)))
            editor->form()->setText(QLatin1String(name), QStringLiteral("改过的记录"));
    }
    ASSERT_EQ(editor->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));

    // While it shows, 删除 and the recordings refuse; the exports do not look at it.
    s.clickRow(0);
    s.state.messages.clear();
    s.click("btnDelete");
    s.click("FlatButton5");
    EXPECT_EQ(s.state.messages.texts(), (QStringList{QString::fromUtf8(expected().editorOpen),
                                                     QString::fromUtf8(expected().editorOpenRecordings)}));
    test::ScriptedFileDialogs dialogs;
    s.click("btnEXPBL"); // cancelled in the dialog
    // The dialog was still requested once, so the export went ahead with the editor open.
    EXPECT_EQ(dialogs.requests().size(), 1);
    closeEditor(s);
    s.search();
    EXPECT_EQ(s.names(), QStringList{"改过的记录"});

    // 再次询问 (hearing): a new record from the chosen one.
    if (expected().shown.count(QStringLiteral("btnZcwh"))) {
        s.clickRow(0);
        s.click("btnZcwh");
        editor = EditorRegistry::window(kind(), edition());
        ASSERT_TRUE(editor);
        EXPECT_EQ(shared.OpenMode, QStringLiteral("2"));
        ASSERT_EQ(editor->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
        closeEditor(s);
        s.search();
        // The new record carries the chosen record's name, so two rows now share it.
        EXPECT_EQ(s.names(), (QStringList{"改过的记录", "改过的记录"}));
        EXPECT_EQ(rows(s).size(), 2);
    }

    // A double click shows the content (of the first record: asking again starts anew).
    const int first = list->rows()->rowCount() - 1;
    s.clickRow(first);
    // The signal is emitted directly rather than through a mouse event, with the index of the
    // chosen row.
    emit list->DBGrid->doubleClicked(list->rows()->index(first, 0));
    RecordContentView *viewer = shared.viewer;
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->myMemo()->toPlainText().contains(QStringLiteral("答：正常。")));
    // The test deletes the viewer itself so that no window is left for the next test.
    delete viewer;

    // 删除 asks; Cancel keeps the row, OK takes it and searches again.
    const qsizetype before = rows(s).size();
    s.state.messages.clear();
    // The Cancel answer applies to the confirmation 删除 asks before taking anything.
    s.state.messages.answer(IdCancel);
    s.click("btnDelete");
    EXPECT_EQ(s.state.messages.texts(), QStringList{"真的要删除吗？"});
    EXPECT_EQ(rows(s).size(), before);
    s.state.messages.answer(IdOk);
    s.click("btnDelete");
    // OK deletes exactly one row and the list is searched again, so both counts drop by one.
    EXPECT_EQ(rows(s).size(), before - 1);
    EXPECT_EQ(s.names().size(), before - 1);
    // The writers and importer that RegisterRecordFileCommands installed are removed, so later
    // tests start without them.
    for (const char *id : {"bl", "xml", "json"})
        UnregisterRecordWriter(QLatin1String(id));
    RegisterRecordImporter({});
}

TEST_P(SiteList, ExportsAndImportsItsFiles)
{
    ListSession s(kind(), edition());
    test::ScriptedFileDialogs dialogs;
    RegisterRecordFileCommands();
    const QString temp = s.state.root.file(QStringLiteral("tmp"));
    QDir().mkpath(temp);
    // Temporary files go under the session root, so the check at the end can prove the exports
    // left none.
    qputenv("TMPDIR", temp.toLocal8Bit());

    // A record with every exported column: names kept, the content with quotes and lines,
    // no end time and (inspection) no birth date.
    QHash<QString, QVariant> values;
    for (const RecordField &f : kind().list.xmlFields[edition()])
        values.insert(f.column, f.column.toLower() + QStringLiteral(" 值"));
    values.insert(QStringLiteral("THKSSJ"), QStringLiteral("2024-03-05 08:07:09"));
    values.insert(QStringLiteral("THJSSJ"), QVariant());
    if (values.contains(QStringLiteral("THDX_CSRQ")))
        values.insert(QStringLiteral("THDX_CSRQ"), QVariant());
    if (values.contains(QStringLiteral("THDX_XM")))
        values.insert(QStringLiteral("THDX_XM"), QStringLiteral(" 张三 "));
    // add then overwrites BLBH, BLMC, the name column, YHBH and THNR over these values.
    add(s, QStringLiteral("记录甲"), values);
    // Curly and straight quotes plus CRLF test the escaping in the XML and JSON exports.
    execSql(s.db(), QStringLiteral("UPDATE %1 SET THNR = ?").arg(kind().table),
            {QStringLiteral("问：“他说'好'”？\r\n答：\"是\"。")});
    RecordListWindow *list = s.open();
    ASSERT_TRUE(list->button(QStringLiteral("btnWORD")));
    // Only the survey kind has an XML export button.
    EXPECT_EQ(bool(list->button(QStringLiteral("btnExpXML"))), &kind() == &SurveyKind());
    s.clickRow(0);
    // The stored row, read back, is the source every export and import is checked against.
    const QSqlRecord record = selectRows(s.db(), QStringLiteral("SELECT * FROM %1").arg(kind().table)).value(0);
    const QString out = s.state.root.file(QStringLiteral("out"));
    QDir().mkpath(out);

    // The exchange file: its name, its bytes, "导出成功".
    const QString bl = out + QStringLiteral("/a.BL");
    dialogs.choose(bl);
    s.click("btnEXPBL");
    EXPECT_EQ(dialogs.requests().last().fileName,
              QString::fromUtf8(expected().exchangeName) + QStringLiteral("20240506093015.BL"));
    // The dialog opens in the user's 导出文件 folder, but the file is written where the dialog chose.
    EXPECT_EQ(dialogs.requests().last().folder, UserFolderPath(QStringLiteral("导出文件")));
    EXPECT_EQ(s.state.messages.texts(), QStringList{"导出成功"});
    const QByteArray exchange = ReadFileBytes(bl).value_or(QByteArray());
    // The whole .BL file must match the bytes RecordExchangeBytes builds from the same row.
    EXPECT_EQ(exchange, RecordExchangeBytes(kind(), edition(), record));

    if (&kind() == &SurveyKind()) {
        // The hidden XML export: its own order, enciphered, no message; the JSON export.
        s.state.messages.clear();
        const QString xml = out + QStringLiteral("/a.xml");
        dialogs.choose(xml);
        s.click("btnExpXML");
        EXPECT_EQ(dialogs.requests().last().fileName, QStringLiteral("记录甲-20240506093015.xml"));
        const QByteArray document = DecryptBytesAES(ReadFileBytes(xml).value_or(QByteArray()), QStringLiteral("tovkal"));
        // The XML export puts LXFS before DWZW, and the exchange document below puts them the
        // other way round.
        EXPECT_LT(document.indexOf("<DSR_LXFS>"), document.indexOf("<DSR_DWZW>"));
        EXPECT_LT(document.indexOf("<DSR1_LXFS>"), document.indexOf("<DSR1_DWZW>"));
        const QByteArray plainExchange = DecryptBytesAES(exchange, QStringLiteral("tovkal"));
        EXPECT_GT(plainExchange.indexOf("<DSR_LXFS>"), plainExchange.indexOf("<DSR_DWZW>"));
        const QString json = out + QStringLiteral("/a.json");
        dialogs.choose(json);
        s.click("btnExpJSON");
        EXPECT_EQ(dialogs.requests().last().fileName, QStringLiteral("记录甲-20240506093015.json"));
        // The JSON is written in GBK, so it is decoded that way before the text checks.
        const QString text = Gbk::decode(ReadFileBytes(json).value_or(QByteArray()));
        EXPECT_TRUE(text.startsWith(QStringLiteral("{\"record\":{\"BLBH\":\"N记录甲\",\"BLMC\":\"记录甲\",")));
        // The content keeps its quotes escaped with backslashes and its CRLF as \r\n, and the file
        // ends with CRLF.
        EXPECT_TRUE(text.endsWith(QStringLiteral("\"THNR\":\"问：“他说'好'”？\\r\\n答：\\\"是\\\"。\"}}\r\n")))
            << text.toStdString();
        // Neither hidden export reports success.
        EXPECT_TRUE(s.state.messages.shown().isEmpty());
    }

    // The import: the file, then one wrapped by hand from a hand-written document, under
    // new numbers of the importing officer.
    dialogs.choose(bl);
    s.state.messages.clear();
    s.click("btnImpBl");
    EXPECT_EQ(s.state.messages.texts(), QStringList{"导入成功"});
    QString handWritten = QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<Record>");
    for (const RecordField &f : kind().list.xmlFields[edition()]) {
        // BLMC holds an escaped ampersand and a character outside plain ASCII, BLLB a fixed
        // category, and every other field an empty element.
        const QString text = f.column == QLatin1String("BLMC") ? QStringLiteral("手写的 &amp; 镕")
                             : f.column == QLatin1String("BLLB") ? QStringLiteral("勘验笔录")
                                                                  : QString();
        handWritten += text.isEmpty() ? QStringLiteral("<%1/>").arg(f.name) : QStringLiteral("<%1>%2</%1>").arg(f.name, text);
    }
    handWritten += QStringLiteral("</Record>\r\n");
    const QString wrapped = s.state.root.file(QStringLiteral("in/hand.BL"));
    // The document is GBK-encoded before it is wrapped, matching the GB2312 declaration in its
    // header.
    WriteWholeFile(wrapped, envelope(Gbk::encode(handWritten), "tovkal"));
    dialogs.choose(wrapped);
    s.state.messages.clear();
    s.click("btnImpBl");
    EXPECT_EQ(s.state.messages.texts(), QStringList{"导入成功"});

    const QList<QSqlRecord> all = rows(s);
    // The original row plus one row for each import.
    ASSERT_EQ(all.size(), 3);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        // Both imports get new numbers from the import series in turn, whatever the file said.
        EXPECT_EQ(fieldText(all[i], QStringLiteral("BLBH")), importNumber(i));
        EXPECT_EQ(fieldText(all[i], QStringLiteral("YHBH")), QStringLiteral("admin"));
        EXPECT_EQ(fieldText(all[i], QStringLiteral("SFJM")), QStringLiteral("0"));
        // An empty end time comes back as NULL, not as an empty string.
        EXPECT_TRUE(all[i].isNull(all[i].indexOf(QStringLiteral("THJSSJ"))));
    }
    for (const RecordField &f : kind().list.xmlFields[edition()]) {
        // BLBH is renumbered and BLLB depends on the kind, so neither is compared.
        if (f.column != QLatin1String("BLBH") && f.column != QLatin1String("BLLB")) {
            EXPECT_EQ(RecordFieldText(all[1], f), RecordFieldText(record, f)) << f.name.toStdString();
        }
    }
    // The hearing list stores every import as a hearing record.
    const QString category = &kind() == &HearingKind() ? QStringLiteral("听证笔录") : QString();
    EXPECT_EQ(fieldText(all[1], QStringLiteral("BLLB")), category.isEmpty() ? QStringLiteral("bllb 值") : category);
    EXPECT_EQ(fieldText(all[2], QStringLiteral("BLLB")), category.isEmpty() ? QStringLiteral("勘验笔录") : category);
    // The entity in the hand-written name is decoded to a plain ampersand.
    EXPECT_EQ(fieldText(all[2], QStringLiteral("BLMC")), QStringLiteral("手写的 & 镕"));
    // The empty THKSSJ element is stored as NULL.
    EXPECT_TRUE(all[2].isNull(all[2].indexOf(QStringLiteral("THKSSJ"))));
    EXPECT_EQ(s.names().size(), 3);

    // The exports went to the chosen folder, so nothing may appear in the proposed one.
    EXPECT_TRUE(filesIn(UserFolderPath(QStringLiteral("导出文件"))).isEmpty());
    EXPECT_TRUE(filesIn(temp).isEmpty());
    // TMPDIR is restored after the temp-folder check, before the writers are removed.
    qunsetenv("TMPDIR");
    for (const char *id : {"bl", "xml", "json"})
        UnregisterRecordWriter(QLatin1String(id));
    RegisterRecordImporter({});
}
