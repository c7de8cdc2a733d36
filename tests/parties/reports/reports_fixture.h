#pragma once

#include "../parties_fixture.h"

#include "parties/reports/reporteditor.h"

#include "platform/office/docxdocument.h"
#include "platform/office/officewindow.h"
#include "services/session.h"

#include "support/docx_fixture.h"
#include "support/scripted_file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace bilu::test {

// The office window of the tests: it records what it was asked to show and to close; the
// test edits the working copy as an officer saving in the office program would.
struct FakeOfficeWindow : office::OfficeWindow
{
    struct Log
    {
        QStringList opened;
        int closed = 0;
    };
    static Log &log()
    {
        static Log l;
        return l;
    }
    void open(const QString &path) override { log().opened << path; }
    void close() override
    {
        if (!m_closed)
            ++log().closed;
        m_closed = true;
    }
    bool m_closed = false;
};

// An officer of either edition with a unit, the fake office window, and the template
// folder of his user folder.
class ReportSession : public PartySession
{
public:
    explicit ReportSession(EditionKind edition) : PartySession(edition)
    {
        FakeOfficeWindow::log() = {};
        office::officeWindowFactory() = [] { return std::make_unique<FakeOfficeWindow>(); };
        SessionState &s = Session();
        s.UnitInfo.UnitName = QStringLiteral("XX市应急管理局");
        s.UnitInfo.UnitShortName = QStringLiteral("XX应急局");
        s.PrintLayout.dwmc1 = QStringLiteral("  安全生产执法支队 ");
        QDir().mkpath(templateFolder());
    }
    ~ReportSession()
    {
        office::officeWindowFactory() = {};
        ReportEditorOpener() = {};
    }

    QString templateFolder() const { return UserFolderPath(QStringLiteral("呈报模板")); }

    // Writes a template into the user's template folder; returns its path.
    QString addTemplate(const QString &name, const QByteArray &bytes) const
    {
        const QString path = templateFolder() + u'/' + name;
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }

    // An enterprise row with these column values (text, QDate or null).
    void addEnterprise(const QString &qybh, const QList<std::pair<QString, QVariant>> &values) const
    {
        QStringList columns{QStringLiteral("QYBH"), QStringLiteral("YHBH")};
        QVariantList bound{qybh, Session().CurrentUserNo};
        for (const auto &[column, value] : values) {
            columns << column;
            bound << value;
        }
        execSql(db(), QStringLiteral("INSERT INTO QYXX (%1) VALUES (?%2)")
                          .arg(columns.join(u','), QStringLiteral(",?").repeated(columns.size() - 1)),
                bound);
    }

    // The main story's paragraphs of a working copy or any .docx file.
    static QStringList paragraphsOf(const QString &docxPath)
    {
        return office::DocxDocument::open(docxPath).paragraphTexts();
    }
};

// The editor made as its openers make it, with the request's fields set.
inline ReportEditor *makeEditor(EditionKind edition, const ReportRequest &r)
{
    auto *editor = edition == EditionKind::Network ? new ReportEditor(Edition::network()) : new ReportEditor(Edition::standalone());
    editor->ReportFile = r.ReportFile;
    editor->ReportQYBH = r.ReportQYBH;
    editor->ReportMode = r.ReportMode;
    editor->ReportNo = r.ReportNo;
    return editor;
}

// Answers the next name prompt: the three texts typed over its edits, then 确定.
inline void answerPrompt(const QString &name, const QString &wh = QString(), const QString &bz = QString())
{
    WhenModal<ReportNamePrompt>([=](ReportNamePrompt *prompt) {
        prompt->edtWJMC->setText(name);
        prompt->edtWH->setText(wh);
        prompt->edtBZ->setText(bz);
        prompt->FlatButton3->click();
    });
}

} // namespace bilu::test
