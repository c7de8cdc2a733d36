#include "tools/updatecheck.h"

#include "core/inifile.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QVersionNumber>

namespace bilu {
namespace {

constexpr int TimeoutMs = 15000;

bool validNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\d+(\\.\\d+)*$"));
    return number.match(text).hasMatch();
}

} // namespace

QString ProgramVersionNumber()
{
    return QStringLiteral("11");
}

QString UpdateInfoFileAddress(const QString &updateAddress)
{
    return updateAddress.trimmed() + QStringLiteral("/QWRT.inf");
}

std::optional<UpdateInfo> ParseUpdateInfo(const QByteArray &data)
{
    const IniFile ini = IniFile::fromBytes(data);
    const QString section = QStringLiteral("Update");
    UpdateInfo info;
    info.version = ini.value(section, QStringLiteral("Version"), QString()).trimmed();
    info.download = ini.value(section, QStringLiteral("Download"), QString()).trimmed();
    info.notes = ini.value(section, QStringLiteral("Notes"), QString()).trimmed();
    if (!validNumber(info.version))
        return std::nullopt;
    return info;
}

bool IsNewerVersion(const QString &available, const QString &current)
{
    return validNumber(available)
           && QVersionNumber::compare(QVersionNumber::fromString(available).normalized(),
                                     QVersionNumber::fromString(current).normalized()) > 0;
}

UpdateCheck::UpdateCheck(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

UpdateCheck::~UpdateCheck()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void UpdateCheck::start(const QString &infoFileAddress)
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    m_address = infoFileAddress;
    const QUrl url(infoFileAddress, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || !(scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file"))) {
        // Reported after the caller has connected, like every other outcome.
        QTimer::singleShot(0, this, [this] { fail(QStringLiteral("更新地址无效")); });
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(TimeoutMs);
    m_reply = m_network->get(request);
    m_tooLarge = false;
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > MaxInfoBytes && m_reply) {
            m_tooLarge = true;
            m_reply->abort();
        }
    });
    connect(m_reply, &QNetworkReply::finished, this, &UpdateCheck::onFinished);
}

void UpdateCheck::onFinished()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError && !m_tooLarge) {
        fail(reply->error() == QNetworkReply::OperationCanceledError ? QStringLiteral("读取更新信息文件超时")
                                                                      : reply->errorString());
        return;
    }
    const QByteArray data = reply->read(MaxInfoBytes + 1);
    if (m_tooLarge || data.size() > MaxInfoBytes) {
        fail(QStringLiteral("更新信息文件过大"));
        return;
    }
    const std::optional<UpdateInfo> info = ParseUpdateInfo(data);
    if (!info) {
        fail(QStringLiteral("更新信息文件 %1 中没有有效的版本号").arg(m_address));
        return;
    }
    emit finished(IsNewerVersion(info->version, ProgramVersionNumber()) ? Outcome::Newer : Outcome::Current, *info,
                  QString());
}

void UpdateCheck::fail(const QString &error)
{
    emit finished(Outcome::Failed, UpdateInfo(), error);
}

} // namespace bilu
