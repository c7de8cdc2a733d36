#pragma once

#include "platform/office/libreoffice.h"
#include "support/docx_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace bilu::test {

// A stand-in for soffice whose conversion lasts until the test lets it go and then fails
// without output: a conversion in progress for as long as the test needs. Installed as the
// program's LibreOffice for the stand-in's lifetime.
class HeldOffice
{
public:
    HeldOffice()
    {
        const QString program = m_dir.filePath(QStringLiteral("soffice"));
        WriteFileBytes(program, QStringLiteral("#!/bin/sh\ntouch '%1'\ni=0\nwhile [ ! -e '%2' ] && [ $i -lt 600 ]; do "
                                               "sleep 0.05; i=$((i+1)); done\nexit 1\n")
                                    .arg(started(), gate())
                                    .toUtf8());
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_before = office::libreOfficeSettings().program;
        office::libreOfficeSettings().program = program;
    }
    ~HeldOffice()
    {
        release();
        office::libreOfficeSettings().program = m_before;
    }
    bool running() const { return QFileInfo::exists(started()) && !QFileInfo::exists(gate()); }
    void release() { WriteFileBytes(gate(), {}); }

private:
    QString started() const { return m_dir.filePath(QStringLiteral("started")); }
    QString gate() const { return m_dir.filePath(QStringLiteral("gate")); }

    QTemporaryDir m_dir;
    QString m_before;
};

// What an officer was told after trying a second export while a held conversion ran: the
// refusal, then the held export's failure (message 26).
inline void ExpectRefusalThenFailure(const QStringList &shown)
{
    ASSERT_EQ(shown.size(), 2) << qPrintable(shown.join(u'\n'));
    EXPECT_EQ(shown.first(), QStringLiteral("正在导出，请稍后..."));
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("连接服务器失败，错误原因："))) << qPrintable(shown.last());
}

} // namespace bilu::test
