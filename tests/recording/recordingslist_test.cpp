// The recordings list of every kind in both editions: the record's rows by every user from
// the edition's database only, the titles alone for a record without rows, a failed read,
// the folder, and one-click burning with its settings.
#include "recording_fixture.h"

#include "recording/recordingslist.h"

#include "core/inifile.h"
#include "core/paths.h"
#include "services/showmsg.h"
#include "support/recorded_desktop.h"
#include "tools/unitwindows.h"
#include "widgets/recordtable.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QTableView>
#include <QThread>

using namespace bilu;
using test::RecordingSession;

namespace {

const QString Quoted = QStringLiteral("3201'00202405060001");

void addRow(const QSqlDatabase &db, const RecordingKind &kind, const QString &record, const QString &start,
            const QString &file, const QString &user)
{
    execSql(db, QStringLiteral("INSERT INTO %1 (blbh, blmc, KSSJ, jssj, lxwj, yhbh) VALUES (?, ?, ?, ?, ?, ?)").arg(kind.table),
            {record, QStringLiteral("笔录"), start, start.left(17) + QStringLiteral("59"), file, user});
}

// The grid as shown: start, end and file of each row.
QList<QStringList> shownRows(RecordingsList *list)
{
    QList<QStringList> rows;
    QAbstractItemModel *model = list->DBGrid->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 3; ++c)
            cells << model->index(r, c).data().toString();
        rows << cells;
    }
    return rows;
}

template <class W>
QList<W *> shownWindows()
{
    QList<W *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<W *>(w); window && window->isVisible())
            found << window;
    }
    return found;
}

void closeAll()
{
    for (RecordingsList *list : shownWindows<RecordingsList>())
        list->close();
    for (DiscBurnerSettingsForm *settings : shownWindows<DiscBurnerSettingsForm>())
        settings->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class RecordingsLists : public ::testing::TestWithParam<EditionKind>
{
protected:
    void TearDown() override { closeAll(); }
};

} // namespace

// Each kind's list shows the record's rows of every user, in the order they were written,
// from its own table of its edition's database; a record number with a quote is a value
// like any other.
TEST_P(RecordingsLists, ShowTheRecordsRowsOfEveryUserFromTheEditionsDatabaseOnly)
{
    RecordingSession s(GetParam(), RecordingSession::Server::Always);
    for (const RecordingKind *kind : RecordingKinds()) {
        addRow(s.db(), *kind, Quoted, QStringLiteral("2024-05-06 09:30:15"), QStringLiteral("/v/视频1_甲.asf"), QStringLiteral("0107"));
        addRow(s.db(), *kind, QStringLiteral("320100202405060002"), QStringLiteral("2024-05-06 10:00:00"),
               QStringLiteral("/v/other.asf"), QStringLiteral("0107"));
        addRow(s.db(), *kind, Quoted, QStringLiteral("2024-05-06 09:40:00"), QStringLiteral("/v/视频2_甲.asf"), QStringLiteral("0201"));
        addRow(s.otherDb(), *kind, Quoted, QStringLiteral("2024-05-07 08:00:00"), QStringLiteral("/v/elsewhere.asf"),
               QStringLiteral("0107"));

        RecordingsList *list = ShowRecordingsList(*kind, GetParam(), Quoted);
        ASSERT_TRUE(list) << kind->table.toStdString();
        const QString name = kind->windowScreen + QStringLiteral("_CX") +
                             (GetParam() == EditionKind::Network ? QString() : QStringLiteral("_bd"));
        EXPECT_EQ(list->screenName(), name);
        EXPECT_EQ(list->objectName(), name.mid(1));
        EXPECT_EQ(shownRows(list),
                  (QList<QStringList>{{QStringLiteral("2024-05-06 09:30:15"), QStringLiteral("2024-05-06 09:30:59"),
                                       QStringLiteral("/v/视频1_甲.asf")},
                                      {QStringLiteral("2024-05-06 09:40:00"), QStringLiteral("2024-05-06 09:40:59"),
                                       QStringLiteral("/v/视频2_甲.asf")}}))
            << kind->table.toStdString();
        list->FlatButton2->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(s.state.messages.texts().isEmpty());
}

// The form, the titles alone for a record without rows, the one list of a kind and
// edition asked again (its own record, its rows read anew), and a failed read.
TEST_P(RecordingsLists, OneListPerKindAndEditionThatClosesWhenItCannotRead)
{
    RecordingSession s(GetParam());
    const RecordingKind &kind = StatementRecording();
    QPointer<RecordingsList> list = ShowRecordingsList(kind, GetParam(), QStringLiteral("320100202405060001"));
    ASSERT_TRUE(list);
    QApplication::processEvents();
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(list->isModal());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("录音录像文件"));
    EXPECT_EQ(list->size(), QSize(600, 234));
    const QList<TSkinControl> &controls = list->SkinControlArray();
    ASSERT_EQ(controls.size(), 1);
    EXPECT_EQ(controls.front().id, TSkinControl::Close);
    QAbstractItemModel *model = list->DBGrid->model();
    EXPECT_EQ(model->rowCount(), 0);
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("开始时间"), QStringLiteral("结束时间"), QStringLiteral("文件"), QString()}));
    EXPECT_EQ(list->DBGrid->horizontalHeader()->sectionSize(3), 0);
    EXPECT_TRUE(list->DBGrid->isColumnHidden(3));
    // The three shown columns share the width 120 : 120 : 200.
    const QHeaderView *header = list->DBGrid->horizontalHeader();
    EXPECT_NEAR(double(header->sectionSize(2)) / header->sectionSize(0), 200.0 / 120.0, 0.05);
    EXPECT_EQ(list->DBGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(list->DBGrid->selectionBehavior(), QAbstractItemView::SelectRows);

    addRow(s.db(), kind, QStringLiteral("320100202405060001"), QStringLiteral("2024-05-06 09:30:15"),
           QStringLiteral("/v/a.asf"), QStringLiteral("0107"));
    list->showMinimized();
    EXPECT_EQ(ShowRecordingsList(kind, GetParam(), QStringLiteral("320100202405060002")), list.data());
    EXPECT_EQ(list->recordNumber(), QStringLiteral("320100202405060001"));
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_FALSE(list->isMinimized());
    // Each kind and edition has its own.
    RecordingsList *other = ShowRecordingsList(HearingRecording(), GetParam(), QStringLiteral("320100202405060002"));
    EXPECT_NE(other, list.data());

    // A failed read says why and closes the list; the next one reads the record then asked.
    execSql(s.db(), QStringLiteral("DROP TABLE %1").arg(kind.table));
    EXPECT_EQ(ShowRecordingsList(kind, GetParam(), QStringLiteral("320100202405060002")), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull());
    ASSERT_EQ(s.state.messages.shown().size(), 1);
    EXPECT_TRUE(s.state.messages.lastText().startsWith(MessageText(26, QString()))) << s.state.messages.lastText().toStdString();
    EXPECT_EQ(ShowRecordingsList(kind, GetParam(), QStringLiteral("320100202405060002")), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shownWindows<RecordingsList>(), QList<RecordingsList *>{other});
}

INSTANTIATE_TEST_SUITE_P(Editions, RecordingsLists, ::testing::Values(EditionKind::Network, EditionKind::Standalone),
                         [](const auto &info) { return test::editionName(info.param).toStdString(); });

// 浏览文件 opens the user's folder of videos and snapshots, the recording windows' folder.
TEST(RecordingsList, BrowseOpensTheUsersVideoFolder)
{
    RecordingSession s(EditionKind::Standalone);
    RecordingsList *list = ShowRecordingsList(InquiryRecording(), EditionKind::Standalone, QStringLiteral("1"));
    ASSERT_TRUE(list);
    test::RecordedDesktop opener;
    list->btnllwj->click();
    EXPECT_EQ(opener.opened, QStringList{s.folder()});
    closeAll();
}

// 一键刻盘 asks for the program in every new run, even when the settings file holds a path;
// once the settings saved an executable it starts it without a dialog; with the program
// gone it asks again. 刻盘程序设置 keeps one settings window.
TEST(RecordingsList, OneClickBurnAsksForTheProgramUntilItIsSavedThenStartsIt)
{
    RecordingSession s(EditionKind::Network);
    const QString marker = ProgramFolder() + QStringLiteral("burnt");
    const QString program = ProgramFolder() + QStringLiteral("刻盘 程序.sh");
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The marker appears whole: a file being written is never read.
        script.write(QStringLiteral("#!/bin/sh\necho \"$#\" > '%1.part'\nmv '%1.part' '%1'\n").arg(marker).toUtf8());
    }
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteIniString(ProgramFolder() + QStringLiteral("sys/dwsz.ini"), QStringLiteral("UnitInfo"), QStringLiteral("KPWZ"),
                   program);

    RecordingsList *list = ShowRecordingsList(SurveyRecording(), EditionKind::Network, QStringLiteral("1"));
    ASSERT_TRUE(list);
    list->btnKP->click();
    QList<DiscBurnerSettingsForm *> settings = shownWindows<DiscBurnerSettingsForm>();
    ASSERT_EQ(settings.size(), 1);
    EXPECT_EQ(settings.front()->edtWJWZ->text(), program);
    EXPECT_FALSE(QFile::exists(marker));
    list->FlatButton1->click();
    EXPECT_EQ(shownWindows<DiscBurnerSettingsForm>(), settings);

    settings.front()->btnKP->click(); // 保存(&S)
    settings.front()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    list->btnKP->click();
    EXPECT_TRUE(shownWindows<DiscBurnerSettingsForm>().isEmpty());
    const QDeadlineTimer deadline(20000);
    while (!QFile::exists(marker) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile started(marker);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(started.readAll().trimmed(), QByteArray("0")); // no arguments

    QFile::remove(program);
    list->btnKP->click();
    EXPECT_EQ(shownWindows<DiscBurnerSettingsForm>().size(), 1);
    EXPECT_TRUE(s.state.messages.texts().isEmpty());
    closeAll();
}
