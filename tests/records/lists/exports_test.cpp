// The shape every file export and the import of the record lists share: refusals, the
// record read again, the proposed name, the dialog, the busy label and the messages. The
// writers here only record what they were given.
#include "list_fixture.h"

#include "support/scripted_file_dialogs.h"

using namespace bilu;
using test::ListSession;
using test::Row;

namespace {

class ListExports : public ::testing::TestWithParam<test::KindEdition>
{
protected:
    const KindDescription &kind() const { return GetParam().kind(); }
    bool networkInquiry() const { return test::isNetworkInquiry(GetParam()); }
};
BILU_EDITOR_KINDS(ListExports);

// Writers for the list's exports that keep what they were handed.
struct RecordingWriters
{
    struct Call
    {
        QString exportId;
        QString name;    // BLMC of the record handed over
        QString content; // its THNR: the whole record is read again
        QString path;
        bool busyShown = false;
    };
    QList<Call> calls;
    QString failWith; // raise this Error instead of writing

    RecordingWriters()
    {
        for (const char *id : {"word", "bl", "xml", "json"}) {
            const QString exportId = QLatin1String(id);
            RegisterRecordWriter(exportId, [this, exportId](const ExportJob &job) {
                const auto *busy = job.list->findChild<QLabel *>(QStringLiteral("lblts"));
                calls.append({exportId, job.record.value(QStringLiteral("BLMC")).toString(),
                              job.record.value(QStringLiteral("THNR")).toString(), job.path, busy && busy->isVisible()});
                if (!failWith.isEmpty())
                    throw Error(failWith);
                return WriteResult::Written;
            });
        }
    }
    ~RecordingWriters()
    {
        for (const char *id : {"word", "bl", "xml", "json"})
            UnregisterRecordWriter(QLatin1String(id));
    }
};

void closeEditor(ListSession &s)
{
    s.state.messages.answer(IdOk);
    EditorRegistry::window(s.kind(), s.edition())->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST_P(ListExports, RefusalsRecordReadAgainProposedNameAndMessages)
{
    ListSession s(kind(), GetParam().edition);
    s.add(Row{QStringLiteral(" 询问笔录 "), QStringLiteral("王某\t")});
    RecordListWindow *list = s.open();
    test::ScriptedFileDialogs dialogs;
    QPushButton *exchange = list->button(QStringLiteral("btnEXPBL"));
    QPushButton *word = list->button(QStringLiteral("btnWORD"));
    EXPECT_FALSE(list->button(QStringLiteral("btnExpXML"))->isVisibleTo(list));
    EXPECT_FALSE(list->button(QStringLiteral("btnExpJSON"))->isVisibleTo(list));
    // No writer yet (whatever an earlier test registered): the buttons wait for one.
    for (const char *id : {"word", "bl", "xml", "json"})
        UnregisterRecordWriter(QLatin1String(id));
    RegisterRecordImporter({});
    list->refreshButtons();
    EXPECT_TRUE(exchange->isVisibleTo(list));
    EXPECT_FALSE(exchange->isEnabled());
    EXPECT_FALSE(list->button(QStringLiteral("btnImpBl"))->isEnabled());

    RecordingWriters writers;
    list->refreshButtons();
    ASSERT_TRUE(exchange->isEnabled());

    // With the kind's editor showing the newer lists refuse first; the network inquiry list
    // goes on to its own check, a clicked row (新建 cleared it).
    s.click("btnNew");
    s.state.messages.clear();
    exchange->click();
    EXPECT_EQ(s.state.messages.lastText(),
              networkInquiry() ? QStringLiteral("请选择笔录！") : QStringLiteral("请先关闭笔录制作窗口！"));
    closeEditor(s);
    if (networkInquiry()) {
        word->click();
        EXPECT_EQ(s.state.messages.lastText(), QStringLiteral("请选择谈话记录！"));
        s.clickRow(0);
    }
    EXPECT_TRUE(dialogs.requests().isEmpty());

    // The dialog: the export folder, the trimmed name with the moment, Qt's filter with
    // the lower-case variants. A cancel writes nothing.
    s.state.messages.clear();
    exchange->click();
    ASSERT_EQ(dialogs.requests().size(), 1);
    FileDialogRequest request = dialogs.requests().last();
    EXPECT_EQ(request.folder, UserFolderPath(QStringLiteral("导出文件")));
    EXPECT_EQ(request.fileName, QStringLiteral("询问笔录-王某20240506093015.BL"));
    EXPECT_EQ(request.filter, QStringLiteral("文件(*.BL *.bl)"));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("BL"));
    EXPECT_TRUE(writers.calls.isEmpty());

    const QString target = s.state.root.file(QStringLiteral("out/a.BL"));
    dialogs.choose(target);
    exchange->click();
    ASSERT_EQ(writers.calls.size(), 1);
    EXPECT_EQ(writers.calls[0].exportId, QStringLiteral("bl"));
    EXPECT_EQ(writers.calls[0].name, QStringLiteral(" 询问笔录 "));
    EXPECT_EQ(writers.calls[0].content, QStringLiteral("问：你好？\r\n答：好。"));
    EXPECT_EQ(writers.calls[0].path, target);
    EXPECT_TRUE(writers.calls[0].busyShown);
    EXPECT_FALSE(list->lblts->isVisible());
    // Only the network inquiry list says nothing after an exchange file.
    EXPECT_EQ(s.state.messages.texts(), networkInquiry() ? QStringList() : QStringList{QStringLiteral("导出成功")});

    s.state.messages.clear();
    dialogs.choose(s.state.root.file(QStringLiteral("out/a.doc")));
    word->click();
    EXPECT_EQ(dialogs.requests().last().filter, QStringLiteral("文件(*.doc *.docx *.wps)"));
    EXPECT_TRUE(dialogs.requests().last().fileName.endsWith(QStringLiteral(".doc")));
    EXPECT_EQ(writers.calls.size(), 2);
    EXPECT_TRUE(s.state.messages.shown().isEmpty());

    // A writer's error is message 26, and no success follows.
    writers.failWith = QStringLiteral("磁盘已满");
    dialogs.choose(target);
    exchange->click();
    EXPECT_EQ(s.state.messages.texts(), QStringList{QStringLiteral("连接服务器失败，错误原因：磁盘已满")});
    EXPECT_FALSE(list->lblts->isVisible());

    // A name that would make a path is not proposed.
    execSql(s.db(), QStringLiteral("UPDATE %1 SET BLMC = '../a/b'").arg(kind().table));
    exchange->click();
    EXPECT_EQ(dialogs.requests().last().fileName, QString());

    // The record went since the list was filled: the result label says so, no dialog.
    execSql(s.db(), QStringLiteral("DELETE FROM %1").arg(kind().table));
    const qsizetype asked = dialogs.requests().size();
    exchange->click();
    EXPECT_EQ(list->lblResult->text(), QStringLiteral(" 0 条匹配记录"));
    EXPECT_EQ(dialogs.requests().size(), asked);
    s.search();
    EXPECT_TRUE(list->lblResult->text().isEmpty());
}

TEST_P(ListExports, TheBusyLabelStaysForThePauseWithoutHoldingTheWindow)
{
    ListSession s(kind(), GetParam().edition);
    s.add(Row{QStringLiteral("询问笔录")});
    RecordListWindow *list = s.open();
    RecordingWriters writers;
    list->refreshButtons();
    s.clickRow(0);
    test::ScriptedFileDialogs dialogs;
    SetExportPauses(true);
    dialogs.choose(s.state.root.file(QStringLiteral("a.BL")));
    dialogs.choose(s.state.root.file(QStringLiteral("b.BL")));
    list->button(QStringLiteral("btnEXPBL"))->click();
    EXPECT_TRUE(list->lblts->isVisible());
    EXPECT_TRUE(s.state.messages.shown().isEmpty()); // the success message follows the pause
    list->button(QStringLiteral("btnEXPBL"))->click(); // busy: nothing starts
    EXPECT_EQ(writers.calls.size(), 1);
}

TEST_P(ListExports, ImportRefusesOpensTheExportFolderAndSearchesAgain)
{
    ListSession s(kind(), GetParam().edition);
    RecordListWindow *list = s.open();
    test::ScriptedFileDialogs dialogs;
    QStringList imported;
    RegisterRecordImporter([&](const ImportJob &job) {
        imported << job.path;
        s.add(Row{QStringLiteral("导入的")});
        return true;
    });
    list->refreshButtons();
    QPushButton *import = list->button(QStringLiteral("btnImpBl"));
    ASSERT_TRUE(import->isEnabled());
    EXPECT_EQ(import->toolTip(), QStringLiteral("用于导入从软件导出的笔录文件。"));

    s.click("btnNew");
    s.state.messages.clear();
    import->click();
    if (networkInquiry()) {
        EXPECT_TRUE(s.state.messages.shown().isEmpty());
        EXPECT_EQ(dialogs.requests().size(), 1);
    } else {
        EXPECT_EQ(s.state.messages.lastText(), QStringLiteral("请先关闭笔录制作窗口！"));
        EXPECT_TRUE(dialogs.requests().isEmpty());
    }
    closeEditor(s);

    dialogs.choose(s.state.root.file(QStringLiteral("a.BL")));
    import->click();
    const FileDialogRequest &request = dialogs.requests().last();
    EXPECT_EQ(request.caption, QStringLiteral("打开文件"));
    EXPECT_EQ(request.filter, QStringLiteral("笔录文件(*.BL *.bl)"));
    EXPECT_EQ(request.folder, UserFolderPath(QStringLiteral("导出文件")));
    EXPECT_EQ(imported, QStringList{s.state.root.file(QStringLiteral("a.BL"))});
    EXPECT_EQ(s.names(), QStringList{"导入的"});
    RegisterRecordImporter({});
}
