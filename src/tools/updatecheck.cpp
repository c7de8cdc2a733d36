/*
 * Checks for a newer program version by fetching a small INI information file and comparing its
 * Version value with ProgramVersionNumber. start validates the address, opens the network module
 * and hands the fetch to it. onFetched turns the fetch result into an outcome. Every path ends in
 * the finished signal, and failures go through fail. Failures found inside start are posted with a
 * zero timer, so they arrive after start has returned. m_fetch holds the fetch under way and
 * decides isRunning.
 */
#include "tools/updatecheck.h"

#include "core/inifile.h"
#include "platform/network/network.h"

#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QVersionNumber>

namespace bilu {
namespace {

// Time limit given to the fetch, in milliseconds (15 seconds).
constexpr int TimeoutMs = 15000;

bool validNumber(const QString &text)
{
    // Accepts digits with optional dotted parts: "12" and "11.1" pass, while "", "v12" and "11."
    // fail.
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
    // Only the available number is validated. normalized drops trailing zero parts, so "11.0"
    // against "11" compares equal and is not newer, while "11.1" is newer.
    return validNumber(available)
           && QVersionNumber::compare(QVersionNumber::fromString(available).normalized(),
                                     QVersionNumber::fromString(current).normalized()) > 0;
}

UpdateCheck::UpdateCheck(QObject *parent) : QObject(parent) {}

// Destroying a fetch under way drops it.
UpdateCheck::~UpdateCheck() = default;

void UpdateCheck::start(const QString &infoFileAddress)
{
    // Dropping any fetch under way first keeps one check at a time.
    m_fetch.reset();
    m_address = infoFileAddress;
    // StrictMode refuses malformed text instead of repairing it. The scheme is lowercased, so
    // "HTTP" passes too.
    const QUrl url(infoFileAddress, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || !(scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file"))) {
        // Reported after the caller has connected, like every other outcome.
        QTimer::singleShot(0, this, [this] { fail(QStringLiteral("更新地址无效")); });
        return;
    }
    const NetworkFunctions *network = nullptr;
    try {
        network = &Network();
    } catch (const NetworkError &e) {
        // The message is copied into the lambda because e is gone when the timer fires. With this
        // as the context, the call is skipped if the check is destroyed first.
        QTimer::singleShot(0, this, [this, message = e.message()] { fail(message); });
        return;
    }
    m_fetch = network->fetch(url, TimeoutMs, MaxInfoBytes, [this](const FetchResult &result) { onFetched(result); });
}

void UpdateCheck::onFetched(const FetchResult &result)
{
    // Cleared before finished is emitted, so listeners already see isRunning() as false.
    m_fetch.reset();
    switch (result.status) {
    case FetchResult::Status::TimedOut:
        fail(QStringLiteral("读取更新信息文件超时"));
        return;
    case FetchResult::Status::TooLarge:
        fail(QStringLiteral("更新信息文件过大"));
        return;
    case FetchResult::Status::Failed:
        fail(result.error);
        return;
    case FetchResult::Status::Done:
        break;
    }
    const std::optional<UpdateInfo> info = ParseUpdateInfo(result.data);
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
