#pragma once

// An officer at work on the document registers in either edition: a set-up data root
// (the administrator's folder "local" with the shipped lists serves as his folder), the
// edition's database (the suite's MariaDB, or data/local.db), scripted message boxes.

#include "archive/documents.h"

#include "app/datasetup.h"
#include "platform/db/connection.h"
#include "platform/db/sql.h"
#include "services/connections.h"
#include "services/edition.h"
#include "services/session.h"

#include "support/clean_state.h"
#include "support/text_arrival.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace bilu::test {

inline const QString Officer = QStringLiteral("0101");
inline const QString OtherOfficer = QStringLiteral("0102");

class ArchiveWorld
{
public:
    explicit ArchiveWorld(EditionKind kind) : kind(kind)
    {
        QString error;
        if (!PrepareDataRoot(&error))
            throw std::runtime_error(error.toStdString());
        SessionState &s = Session();
        s.CurrentUserNo = Officer;
        s.CurrentDeptNo = QStringLiteral("010101");
        s.UserFolder = QStringLiteral("local");
        s.LoginType = network() ? QStringLiteral("1") : QStringLiteral("0");
        if (network()) {
            server.emplace();
            UseServer(*server);
            if (!GetServerConnection().isOpen())
                throw std::runtime_error("no server connection");
        } else if (!GetLocalConnection().isOpen()) {
            throw std::runtime_error("no local database");
        }
    }
    ~ArchiveWorld() { CloseConnections(); }

    Edition edition() const { return Edition(kind); }
    bool network() const { return kind == EditionKind::Network; }

    // The test's own view of the edition's database.
    QSqlDatabase db() const { return network() ? server->connection() : GetLocalConnection(); }
    void exec(const QString &sql, const QVariantList &values = {}) const { execSql(db(), sql, values); }
    QVariant value(const QString &sql, const QVariantList &values = {}) const { return selectValue(db(), sql, values); }
    int count(const QString &sql, const QVariantList &values = {}) const { return value(sql, values).toInt(); }

    // The suite's server, for stations of their own.
    ServerAddress serverAddress() const
    {
        return {server->socket(), server->name(), TestDatabase::user(), QString()};
    }

    DocumentStore store(const QString &owner = Officer) const
    {
        return DocumentStore(edition().connection(), kind, owner, QStringLiteral("010101"));
    }

    // A document of the officer written straight into the table; returns its id.
    QString addRow(DocumentDirection direction, const QString &number, const QString &owner = Officer,
                   const QString &unit = QStringLiteral("XX市人民政府"), const QString &day = QStringLiteral("2024-05-06")) const
    {
        const QVariant id = execSql(db(),
                                    QStringLiteral("INSERT INTO SFWGL (LB, SFWRQ, SFWDW, SFWBH, WJZH, YHBH) "
                                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                                    {WordsOf(direction).lb, day, unit, number, QStringLiteral("字") + number, owner})
                                .lastInsertId();
        return id.toString();
    }

    const EditionKind kind;
    CleanState state;
    std::optional<TestDatabase> server;
};

// A document with a value in every field.
inline Document sampleDocument(const QString &number)
{
    Document d;
    d.SFWRQ = QDate(2024, 5, 6);
    d.SFWDW = QStringLiteral("XX市人民政府");
    d.SFWBH = number;
    d.WJZH = QStringLiteral("X政发〔2024〕12号");
    d.WJTH = QStringLiteral("关于加强安全生产工作的通知");
    d.WJRQ = QDate(2024, 5, 1);
    d.GWZL = QStringLiteral("通知");
    d.WJYS = QStringLiteral("3");
    d.WJFS = QStringLiteral("2");
    d.WJMJ = QStringLiteral("内部");
    d.JJCD = QStringLiteral("加急");
    d.ZTC = QStringLiteral("安全生产");
    d.FJMC = QStringLiteral("通知.pdf");
    d.BZ = QStringLiteral("备注");
    return d;
}

// Every byte value, repeated to the size asked.
inline QByteArray everyByte(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 % 256 ^ i / 256 % 256);
    return bytes;
}

// The texts of a list's entries.
inline QStringList items(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Acts on the modal dialog the next command opens, and closes it if the act did not.
template <class Dialog>
void onDialog(std::function<void(Dialog *)> act)
{
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no dialog open";
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        act(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

inline std::string editionName(const ::testing::TestParamInfo<EditionKind> &info)
{
    return info.param == EditionKind::Network ? "Network" : "Standalone";
}

#define BILU_BOTH_EDITIONS(Suite)                                                                          \
    INSTANTIATE_TEST_SUITE_P(Editions, Suite, ::testing::Values(EditionKind::Network, EditionKind::Standalone), \
                             editionName)

// A test on one edition's world.
class ArchiveTest : public ::testing::TestWithParam<EditionKind>
{
protected:
    ArchiveWorld world{GetParam()};
};

} // namespace bilu::test
