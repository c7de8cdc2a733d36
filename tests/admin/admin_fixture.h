#pragma once

// The administrator at work in either edition: a set-up data root (the folder "local"
// with its settings and lists), the edition's database with its installation rows (the
// suite's MariaDB, or data/local.db), scripted message boxes and scripted pickers.

#include "admin/departmentpicker.h"
#include "admin/searchbar.h"
#include "admin/userpicker.h"

#include "app/datasetup.h"
#include "core/password.h"
#include "platform/db/sql.h"
#include "services/connections.h"
#include "services/edition.h"
#include "services/installation.h"
#include "services/session.h"
#include "widgets/gbklimit.h"

#include "support/clean_state.h"
#include "support/text_arrival.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace bilu::test {

class AdminWorld
{
public:
    explicit AdminWorld(EditionKind kind) : kind(kind)
    {
        QString error;
        if (!PrepareDataRoot(&error))
            throw std::runtime_error(error.toStdString());
        SessionState &s = Session();
        s.CurrentUserNo = QStringLiteral("admin");
        s.UserFolder = QStringLiteral("local");
        s.LoginType = network() ? QStringLiteral("1") : QStringLiteral("0");
        if (network()) {
            server.emplace();
            UseServer(*server);
            if (!GetServerConnection().isOpen())
                throw std::runtime_error("no server connection");
        }
    }
    ~AdminWorld() { CloseConnections(); }

    Edition edition() const { return Edition(kind); }
    bool network() const { return kind == EditionKind::Network; }

    // The test's own view of the edition's database.
    QSqlDatabase db() const { return network() ? server->connection() : GetLocalConnection(); }
    void exec(const QString &sql, const QVariantList &values = {}) const { execSql(db(), sql, values); }
    QString text(const QString &sql, const QVariantList &values = {}) const
    {
        return selectValue(db(), sql, values).toString();
    }
    int count(const QString &sql, const QVariantList &values = {}) const { return selectValue(db(), sql, values).toInt(); }

    // The top department of the installation (network).
    QString topDepartment() const { return text(QStringLiteral("SELECT BMBH FROM BMXX WHERE SJBMBH = '000000'")); }
    void addDepartment(const QString &number, const QString &name, const QString &superior, int valid = 1) const
    {
        exec(QStringLiteral("INSERT INTO BMXX (BMBH, DWMC, DWMC1, SJBMBH, SFYX) VALUES (?, ?, ?, ?, ?)"),
             {number, name, name + QStringLiteral("1"), superior, valid});
    }
    void addUser(const QString &number, const QString &name, const QString &dept = QString(), int valid = 1) const
    {
        exec(QStringLiteral("INSERT INTO YHXX (YHBH, YHMC, YHMM, SFYX, BMBH) VALUES (?, ?, ?, ?, ?)"),
             {number, name, HashPassword(QStringLiteral("abc123")), valid, network() ? dept : StandaloneDepartmentNo()});
    }

    const EditionKind kind;
    CleanState state;
    std::optional<TestDatabase> server;
};

// The department picker answers with a department (or none), the user picker with a text.
struct ScriptedPickers
{
    ScriptedPickers()
    {
        setDepartmentPickerRunner([this](QWidget *) {
            ++departmentCalls;
            return department;
        });
        setUserPickerRunner([this](QWidget *, const QString &preselected) {
            userPreselected << preselected;
            return users;
        });
    }
    ~ScriptedPickers()
    {
        setDepartmentPickerRunner({});
        setUserPickerRunner({});
    }
    std::optional<PickedDepartment> department;
    int departmentCalls = 0;
    QString users;
    QStringList userPreselected;
};

// A form that frees itself when it closes, as the screens do: made on the heap, freed
// at the end unless it closed itself.
template <class Form>
class OpenForm
{
public:
    template <class... Args>
    explicit OpenForm(Args &&...args) : m_form(new Form(std::forward<Args>(args)...))
    {
    }
    ~OpenForm() { delete m_form.data(); }
    OpenForm(const OpenForm &) = delete;
    OpenForm &operator=(const OpenForm &) = delete;

    Form *operator->() const { return m_form; }
    Form *get() const { return m_form; }
    // Runs what the event loop holds, deferred deletes included; false once the form is gone.
    bool stillOpen()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !m_form.isNull();
    }

private:
    QPointer<Form> m_form;
};

// Makes the grid's row whose first column shows the key the current one.
inline bool selectRow(QTableView *grid, const QString &key)
{
    const QAbstractItemModel *model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->index(r, 0).data().toString() == key) {
            grid->setCurrentIndex(model->index(r, 0));
            return true;
        }
    }
    return false;
}

inline QStringList gridColumn(const QTableView *grid, int column = 0)
{
    QStringList values;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        values << grid->model()->index(r, column).data().toString();
    return values;
}

inline std::string editionName(const ::testing::TestParamInfo<EditionKind> &info)
{
    return info.param == EditionKind::Network ? "Network" : "Standalone";
}

} // namespace bilu::test
