#include "print/ui/blankrecordform.h"

#include "core/inifile.h"
#include "platform/office/docxdocument.h"
#include "platform/office/libreoffice.h"
#include "print/ui/previewwindow.h"
#include "services/connections.h"
#include "services/systeminfo.h"
#include "widgets/printerchooser.h"
#include "widgets/screenregistry.h"

#include "print/previewtest_fixture.h"
#include "support/mariadb.h"
#include "support/recorded_desktop.h"
#include "support/scripted_file_dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// The previews that 打印 opened, kept instead of run modally.
class OpenedPreviews
{
public:
    OpenedPreviews()
    {
        setBlankPreviewShower([this](PreviewWindow *preview) { windows.append(preview); });
    }
    ~OpenedPreviews() { setBlankPreviewShower({}); }
    QList<QPointer<PreviewWindow>> windows;
};

class PageSetUp final : public PrinterChooser
{
public:
    PageSetUp() { setPrinterChooser(this); }
    ~PageSetUp() override { setPrinterChooser(nullptr); }
    bool choose(QPrinter &, int, QWidget *) override { return false; }
    bool setUpPage(QPrinter &, QWidget *) override
    {
        ++asked;
        return true;
    }
    int asked = 0;
};

class BlankRecordTest : public ::testing::Test
{
protected:
    BlankRecordTest()
    {
        Session().UserFolder = QStringLiteral("local");
        Session().PrintLayout.lb.clear();
    }
    void categories(const QStringList &names) const
    {
        for (qsizetype i = 0; i < names.size(); ++i)
            ASSERT_TRUE(WriteIniString(f.state.root.file(QStringLiteral("local/sys/zdxx.ini")), QStringLiteral("笔录类别"),
                                       QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), names[i]));
    }
    // 打印 with a category and a page count; the message it showed, if any.
    QString print(BlankRecordForm &form, const QString &category, const QString &pages)
    {
        const qsizetype before = f.state.messages.texts().size();
        form.cmbBLLB->setEditText(category);
        form.edttk->setText(pages);
        form.FlatButton2->click();
        return f.state.messages.texts().size() > before ? f.state.messages.lastText() : QString();
    }

    test::PreviewFixture f;
    OpenedPreviews previews;
};

} // namespace

// The standalone form: the user's categories with 谈话笔录 chosen, the checks of 打印, and
// a new preview of the chosen category and pages at every 打印 while the form stays.
TEST_F(BlankRecordTest, StandaloneFormChecksAndOpensANewPreviewEachTime)
{
    categories({QStringLiteral("调查询问笔录"), QStringLiteral("谈话笔录")});
    // The form frees itself when it closes.
    QPointer<BlankRecordForm> opened = new BlankRecordForm(EditionKind::Standalone);
    BlankRecordForm &form = *opened;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("空白笔录"));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form.cmbBLLB->count(), 2);
    EXPECT_EQ(form.cmbBLLB->currentText(), QStringLiteral("谈话笔录"));
    EXPECT_EQ(form.edttk->text(), QStringLiteral("1"));
    EXPECT_EQ(form.edttk->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    const struct
    {
        QString category, pages, message;
    } refused[] = {
        {QString(), QStringLiteral("1"), QStringLiteral("请选择笔录类别！")},
        {QStringLiteral("询问笔录"), QString(), QStringLiteral("'' is not a valid integer value")},
        {QStringLiteral("询问笔录"), QStringLiteral("2页"), QStringLiteral("'2页' is not a valid integer value")},
        {QStringLiteral("询问笔录"), QStringLiteral("201"), QStringLiteral("空白笔录页数不能超过200页！")},
        {QStringLiteral("询问笔录"), QStringLiteral("0"), QStringLiteral("空白笔录页数不能少于1页！")},
        {QStringLiteral("询问笔录"), QStringLiteral("-1"), QStringLiteral("空白笔录页数不能少于1页！")},
        {QStringLiteral("询问笔录"), QStringLiteral("-2147483648"), QStringLiteral("空白笔录页数不能少于1页！")},
    };
    for (const auto &row : refused)
        EXPECT_EQ(print(form, row.category, row.pages), row.message) << qPrintable(row.category + u'|' + row.pages);
    EXPECT_TRUE(previews.windows.isEmpty());

    Session().PrintLayout.blmc = QStringLiteral("旧标题");
    EXPECT_EQ(print(form, QStringLiteral(" 询问笔录 "), QStringLiteral("2")), QString());
    EXPECT_EQ(print(form, QStringLiteral("调查询问笔录"), QStringLiteral("200")), QString());
    ASSERT_EQ(previews.windows.size(), 2);
    PreviewWindow *first = previews.windows[0];
    EXPECT_EQ(first->objectName(), QStringLiteral("TfrmDYYL_kb_bd"));
    EXPECT_EQ(first->document().blankSheet()->pages, 2);
    EXPECT_EQ(first->document().pages().size(), 2);
    EXPECT_EQ(previews.windows[1]->document().blankSheet()->pages, 200);
    EXPECT_FALSE(previews.windows[1]->document().pages().isEmpty());
    EXPECT_EQ(Session().PrintLayout.lb, QStringLiteral("调查询问笔录"));
    EXPECT_TRUE(form.isVisible());

    // A category that would name a file elsewhere prints on the uniform layout and writes
    // nothing outside the user's folder.
    EXPECT_EQ(print(form, QStringLiteral("../x"), QStringLiteral("1")), QString());
    ASSERT_EQ(previews.windows.size(), 3);
    EXPECT_EQ(previews.windows[2]->document().pages().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(f.state.root.file(QStringLiteral("local/x.ini"))));
    EXPECT_FALSE(QFileInfo::exists(f.state.root.file(QStringLiteral("local/sys/dysz_.."))));

    // The previews belong to the form: closing it frees them.
    form.btnExitClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opened.isNull());
    EXPECT_TRUE(previews.windows[0].isNull());
}

TEST_F(BlankRecordTest, StandaloneWithoutTheTalkCategoryOrAList)
{
    categories({QStringLiteral("调查询问笔录"), QStringLiteral("勘验笔录")});
    {
        BlankRecordForm form(EditionKind::Standalone);
        EXPECT_EQ(form.cmbBLLB->count(), 2);
        EXPECT_EQ(form.cmbBLLB->currentText(), QString());
    }
    QFile::remove(f.state.root.file(QStringLiteral("local/sys/zdxx.ini")));
    BlankRecordForm form(EditionKind::Standalone);
    EXPECT_EQ(form.cmbBLLB->count(), 0);
    EXPECT_EQ(print(form, QString(), QStringLiteral("1")), QStringLiteral("请选择笔录类别！"));
}

// The blank preview window: its names, its page settings, its export names and folders,
// the folder its browse button opens.
TEST_F(BlankRecordTest, BlankPreviewWindows)
{
    PageSetUp chooser;
    test::ScriptedFileDialogs dialogs;
    test::RecordedDesktop desktop;
    Session().PrintLayout.lb = QStringLiteral("调查询问笔录");
    for (EditionKind edition : {EditionKind::Standalone, EditionKind::Network}) {
        std::unique_ptr<PreviewWindow> window;
        if (edition == EditionKind::Standalone)
            window = std::make_unique<PreviewWindow>(BlankSheet{1, EditionKind::Standalone});
        else
            window = std::make_unique<PreviewWindow>(BlankSheet{1, EditionKind::Network});   // no server: the layout stays as loaded
        window->show();
        const bool network = edition == EditionKind::Network;
        EXPECT_EQ(window->objectName(), network ? QStringLiteral("TfrmDYYL_kb") : QStringLiteral("TfrmDYYL_kb_bd"));
        EXPECT_EQ(window->findChild<QToolButton *>(QStringLiteral("Button2"))->text(), QStringLiteral("关闭(&X)"));
        EXPECT_EQ(window->findChild<QToolButton *>(QStringLiteral("Button1"))->text(), QStringLiteral("样式设置"));
        auto *pageSettings = window->findChild<QToolButton *>(QStringLiteral("ToolButton10"));
        EXPECT_TRUE(pageSettings->isVisible());
        pageSettings->click();
        EXPECT_EQ(chooser.asked, network ? 2 : 1);

        const QString folder = network ? f.state.root.file(QStringLiteral("local/导出文件")) : f.state.root.file(QStringLiteral("导出文件"));
        dialogs.choose(QString());
        window->ToolButton11Click();
        EXPECT_EQ(dialogs.requests().last().folder, folder);
        EXPECT_TRUE(dialogs.requests().last().fileName.contains(QRegularExpression(QStringLiteral("^空白笔录\\d{12}\\.pdf$"))))
            << qPrintable(dialogs.requests().last().fileName);
        window->ToolButton23Click();
        EXPECT_EQ(desktop.opened.last(), folder);
        EXPECT_EQ(window->findChild<QPlainTextEdit *>(QStringLiteral("moSJ"))->toPlainText(), QStringLiteral("2017年1月1日  "));
    }
}

// The blank sheet's Word export: the program's template of the category, filled without a
// record; a missing template keeps the preview open; a failing fill writes nothing and
// closes it.
TEST_F(BlankRecordTest, WordExportOfABlankSheet)
{
    test::ScriptedFileDialogs dialogs;
    test::RecordedDesktop desktop;
    InstallShippedFolder(QStringLiteral("导出模板"), f.state.root.file(QStringLiteral("导出模板")), false);
    f.setUnitInfo(QStringLiteral("UnitName"), QStringLiteral("XX市应急管理局"));
    Session().PrintLayout.lb = QStringLiteral("调查询问笔录");
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("空白.docx"));
    for (const QString &flavour : {QStringLiteral("Word"), QStringLiteral("WPS")}) {
        SystemInfo().OfficeFlavour = flavour;
        PreviewWindow window(BlankSheet{1, EditionKind::Standalone});
        window.show();
        dialogs.choose(target);
        window.ToolButton12Click();
        const FileDialogRequest &request = dialogs.requests().last();
        EXPECT_EQ(request.folder, f.state.root.file(QStringLiteral("导出文件")));
        EXPECT_TRUE(request.fileName.contains(QRegularExpression(QStringLiteral("^空白笔录\\d{14}\\.docx?$")))) << qPrintable(request.fileName);
        EXPECT_TRUE(f.state.messages.texts().isEmpty()) << qPrintable(f.state.messages.texts().join(u'\n'));
        EXPECT_EQ(desktop.opened.last(), target);
        const QString text = office::DocxDocument::open(target).paragraphTexts().join(u'\n');
        EXPECT_TRUE(text.contains(QStringLiteral("XX市应急管理局\n"))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("询问地点：") + QString(12, QChar(0x3000)))) << qPrintable(text);
        EXPECT_FALSE(text.contains(u'#')) << qPrintable(text);
        QFile::remove(target);
    }

    // No program here opens it: the officer is told where the file went.
    desktop.answer = false;
    {
        PreviewWindow window(BlankSheet{1, EditionKind::Standalone});
        window.show();
        dialogs.choose(target);
        window.ToolButton12Click();
        EXPECT_EQ(f.state.messages.texts(),
                  QStringList{QStringLiteral("文件已导出到：%1\n本机没有可以打开此文件的程序。").arg(target)});
        EXPECT_TRUE(QFileInfo::exists(target));
        QFile::remove(target);
    }

    // No template for the category: the message, no file, the preview stays.
    Session().PrintLayout.lb = QStringLiteral("../导出模板/调查询问笔录");
    PreviewWindow window(BlankSheet{1, EditionKind::Standalone});
    window.show();
    dialogs.choose(target);
    window.ToolButton12Click();
    EXPECT_EQ(f.state.messages.lastText(), QStringLiteral("文件不存在，程序退出！"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(QFileInfo::exists(target));

    // A template that cannot be read: message 26, no file, the preview closes.
    Session().PrintLayout.lb = QStringLiteral("调查询问笔录");
    f.state.root.writeBytes(QStringLiteral("导出模板/调查询问笔录_s.docx"), "no document");
    SystemInfo().OfficeFlavour = QStringLiteral("Word");
    dialogs.choose(target);
    window.ToolButton12Click();
    EXPECT_TRUE(f.state.messages.lastText().contains(QStringLiteral(":wst:"))) << qPrintable(f.state.messages.lastText());
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(QFileInfo::exists(target));
}

// The network form lists the user's and the administrator's categories from the server,
// the first chosen; its preview loads the category's layout row.
TEST_F(BlankRecordTest, NetworkFormOnTheServer)
{
    test::TestDatabase server;
    test::UseServer(server);
    Session().LoginType = QStringLiteral("1");
    ASSERT_TRUE(GetServerConnection().isOpen());
    BlankRecordForm form(EditionKind::Network);
    ASSERT_GT(form.cmbBLLB->count(), 0);
    EXPECT_EQ(form.cmbBLLB->currentIndex(), 0);
    EXPECT_EQ(form.cmbBLLB->currentText(), QStringLiteral("调查询问笔录"));
    // An empty category is taken as it is in the network edition.
    EXPECT_EQ(print(form, QString(), QStringLiteral("1")), QString());
    EXPECT_EQ(print(form, QStringLiteral("陈述申辩笔录"), QStringLiteral("3")), QString());
    ASSERT_EQ(previews.windows.size(), 2);
    PreviewWindow *preview = previews.windows[1];
    EXPECT_EQ(preview->objectName(), QStringLiteral("TfrmDYYL_kb"));
    EXPECT_EQ(preview->document().pages().size(), 3);
    // The items of the layout row the server gave, captions in the category's words.
    EXPECT_FALSE(Session().PrintLayout.gdnr.isEmpty());
    QStringList shown;
    for (const report::DisplayItem &item : preview->document().pages().first().items)
        shown << item.lines;
    EXPECT_TRUE(shown.contains(QStringLiteral("陈述申辩人："))) << qPrintable(shown.join(u'\n'));
    EXPECT_FALSE(shown.contains(QStringLiteral("被询问人："))) << qPrintable(shown.join(u'\n'));
    CloseConnections();
}

// The lists open the form through the screen registry: one instance, shown again while it
// is open, a new one (with its categories read again) once it was closed. Without a
// server the network form opens with an empty list.
TEST_F(BlankRecordTest, OneFormAtATime)
{
    RegisterScreenTwins(QStringLiteral("TfrmKBBL"), [](const Edition &edition) -> QWidget * {
        if (edition.isNetwork())
            return new BlankRecordForm(EditionKind::Network);
        return new BlankRecordForm(EditionKind::Standalone);
    });
    categories({QStringLiteral("谈话笔录")});
    QPointer<QWidget> instance;
    QWidget *first = ShowScreenWindow(instance, QStringLiteral("TfrmKBBL_bd"));
    ASSERT_TRUE(first);
    EXPECT_EQ(ShowScreenWindow(instance, QStringLiteral("TfrmKBBL_bd")), first);
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(instance.isNull());
    categories({QStringLiteral("谈话笔录"), QStringLiteral("勘验笔录")});
    auto *second = qobject_cast<BlankRecordForm *>(ShowScreenWindow(instance, QStringLiteral("TfrmKBBL_bd")));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->cmbBLLB->count(), 2);
    second->close();

    QPointer<QWidget> networkInstance;
    auto *network = qobject_cast<BlankRecordForm *>(ShowScreenWindow(networkInstance, QStringLiteral("TfrmKBBL")));
    ASSERT_TRUE(network);
    EXPECT_EQ(network->cmbBLLB->count(), 0);
    print(*network, QString(), QStringLiteral("1"));   // the connection's own message comes first
    EXPECT_EQ(previews.windows.size(), 1);
    network->close();
    UnregisterScreen(QStringLiteral("TfrmKBBL"));
    UnregisterScreen(QStringLiteral("TfrmKBBL_bd"));
}
