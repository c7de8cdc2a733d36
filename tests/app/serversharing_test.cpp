// What the administrator shares on the server reaches the other officers' stations at their
// next network login, and a law is found on the saving station at once, under its category;
// an officer's private template reaches nobody else.
#include "app/datasetup.h"
#include "laws/lawlibrary.h"
#include "laws/lawsearch.h"
#include "laws/lawtable.h"
#include "shell/login.h"
#include "templates/documenttemplates.h"
#include "templates/templatetable.h"

#include "core/inifile.h"
#include "core/password.h"
#include "core/textfile.h"
#include "platform/db/sql.h"
#include "services/connections.h"
#include "services/edition.h"
#include "services/session.h"

#include "support/clean_state.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace bilu;

namespace {

// One station: a data root of its own, set up as at a first start.
class Station
{
public:
    Station()
    {
        QString error;
        EXPECT_TRUE(PrepareDataRoot(&error)) << error.toStdString();
        Session().LawStamp.clear(); // read from the new root's settings at start
    }
    QString file(const QString &relative) const { return m_root.file(relative); }

private:
    test::TempDataRoot m_root;
};

void logIn(const QString &user, const QString &password)
{
    CloseConnections();
    Session().LoginType = QStringLiteral("1");
    ASSERT_EQ(LoginUser(Edition::network(), user, password), LoginResult::LoggedIn) << user.toStdString();
}

QStringList lawIndex(const Station &station)
{
    QStringList entries;
    for (const auto &[key, value] : IniFile(station.file(QStringLiteral("法律法规/zdxx.ini"))).entries(QStringLiteral("法规类别")))
        entries << key + QLatin1Char('=') + value;
    return entries;
}

} // namespace

TEST(ServerSharing, WhatTheAdministratorSharesReachesEveryOfficerAtHisNextLogin)
{
    test::CleanState state;
    test::TestDatabase server;
    test::UseServer(server);
    auto adminStation = std::make_unique<Station>();
    logIn(QStringLiteral("admin"), QStringLiteral("804317"));
    const QSqlDatabase db = server.connection();
    execSql(db, QStringLiteral("INSERT INTO BMXX (BMBH, DWMC, SJBMBH, WSDW, SFYX) VALUES ('340100', 'XX区应急管理局', '000000', 0, 1)"));
    for (const char *user : {"0101", "0102", "0103"}) {
        execSql(db, QStringLiteral("INSERT INTO YHXX (YHBH, YHMC, YHMM, SFYX, BMBH) VALUES (?, ?, ?, 1, '340100')"),
                {QString::fromLatin1(user), QStringLiteral("执法员%1").arg(QString::fromLatin1(user)),
                 HashPassword(QStringLiteral("pw-%1").arg(QString::fromLatin1(user)))});
        execSql(db, QStringLiteral("INSERT INTO xtyhcs (yhbh) VALUES (?)"), {QString::fromLatin1(user)});
    }
    // The officers have logged in once before, so their stations are up to date.
    std::unique_ptr<Station> officerStation;
    for (const char *user : {"0101", "0102"}) {
        officerStation.reset(); // a root gives the previous one back when it goes
        officerStation = std::make_unique<Station>();
        logIn(QString::fromLatin1(user), QStringLiteral("pw-%1").arg(QString::fromLatin1(user)));
    }

    // The administrator, back on his station, saves a public question template, an export
    // template of his and a law.
    officerStation.reset();
    adminStation.reset();
    adminStation = std::make_unique<Station>();
    logIn(QStringLiteral("admin"), QStringLiteral("804317"));
    QuestionTemplate question;
    question.category = QStringLiteral("01");
    question.name = QStringLiteral("安全生产询问提纲");
    question.text = QStringLiteral("问：你单位的主要负责人是谁？\r\n答：\r\n");
    question.isPublic = true;
    TemplateTable(GetServerConnection(), QStringLiteral("admin")).insert(question);
    DocumentTemplate exportTemplate;
    exportTemplate.name = QStringLiteral("询问笔录导出");
    exportTemplate.fileName = QStringLiteral("调查询问笔录_x.docx");
    const QByteArray document("PK\x03\x04 a document", 15);
    DocumentTemplateTable(DocumentTemplateTable::Kind::Export, GetServerConnection(), QStringLiteral("admin"))
        .insert(exportTemplate, QStringLiteral("340100"), document);
    LawRecord law;
    law.category = QStringLiteral("101");
    law.categoryName = QStringLiteral("法律");
    law.name = QStringLiteral("中华人民共和国安全生产法");
    law.text = QStringLiteral("第一条 为了加强安全生产工作，防止和减少生产安全事故。\n第二条 ……");
    law.isPublic = true;
    law.number = LawTable(GetServerConnection(), QStringLiteral("admin")).insert(law);
    ASSERT_TRUE(KeepSavedLawInFolder(law));

    // The saving station finds the law at once, under its category's heading.
    const QStringList adminIndex = lawIndex(*adminStation);
    const int heading = int(adminIndex.indexOf(QStringLiteral("101=【法律】")));
    ASSERT_GE(heading, 0) << adminIndex.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(adminIndex.value(heading + 1), law.number + QStringLiteral("=中华人民共和国安全生产法"));
    const QList<LawHit> hits = SearchLibrary(LawLibrary::laws(), LawLibrary::laws().index().values(),
                                             QStringLiteral("防止和减少生产安全事故"));
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits.first().item, QStringLiteral("中华人民共和国安全生产法"));

    // The second officer's next login, on his own station, copies all three.
    adminStation.reset();
    auto station = std::make_unique<Station>();
    logIn(QStringLiteral("0101"), QStringLiteral("pw-0101"));
    EXPECT_EQ(ReadGbkTextFile(station->file(QStringLiteral("0101/提问模板/安全生产询问提纲.txt"))),
              QStringLiteral("问：你单位的主要负责人是谁？\n答：\n"));
    QFile copied(station->file(QStringLiteral("0101/导出模板/调查询问笔录_x.docx")));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), document);
    const QStringList officerIndex = lawIndex(*station);
    EXPECT_EQ(officerIndex.value(int(officerIndex.indexOf(QStringLiteral("101=【法律】"))) + 1),
              law.number + QStringLiteral("=中华人民共和国安全生产法"));

    // His private template reaches no third officer; the public one does.
    QuestionTemplate own;
    own.category = QStringLiteral("01");
    own.name = QStringLiteral("我的私人提纲");
    own.text = QStringLiteral("问：私人问题？\r\n");
    TemplateTable(GetServerConnection(), QStringLiteral("0101")).insert(own);
    station.reset();
    station = std::make_unique<Station>();
    logIn(QStringLiteral("0102"), QStringLiteral("pw-0102"));
    EXPECT_TRUE(QFile::exists(station->file(QStringLiteral("0102/提问模板/安全生产询问提纲.txt"))));
    EXPECT_FALSE(QFile::exists(station->file(QStringLiteral("0102/提问模板/我的私人提纲.txt"))));
    station.reset();
    station = std::make_unique<Station>();
    logIn(QStringLiteral("0103"), QStringLiteral("pw-0103"));
    EXPECT_TRUE(QFile::exists(station->file(QStringLiteral("0103/提问模板/安全生产询问提纲.txt"))));
    EXPECT_FALSE(QFile::exists(station->file(QStringLiteral("0103/提问模板/我的私人提纲.txt"))));
    station.reset();
}
