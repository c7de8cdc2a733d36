#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace bilu {

struct FetchResult;
class UrlFetch;

// The version number this program compares with the update information file.
QString ProgramVersionNumber();

// The address of the update information file: the trimmed update address + "/QWRT.inf"
// (an address ending with "/" gives "//QWRT.inf").
QString UpdateInfoFileAddress(const QString &updateAddress);

// The update information file is INI text (GBK, as the program's other INI files):
//
//   [Update]
//   Version=12            the newest version's number (digits, optionally dotted)
//   Download=https://...  where to get it
//   Notes=...             what it brings (optional)
struct UpdateInfo
{
    QString version;
    QString download;
    QString notes;
};
// The file's contents; none when it names no version number.
std::optional<UpdateInfo> ParseUpdateInfo(const QByteArray &data);
// Versions compare by number, part by part ("12" > "11", "11.1" > "11", "9" < "11").
bool IsNewerVersion(const QString &available, const QString &current);

// One check: fetches the information file (http, https or file addresses) and tells
// whether it names a newer version. Nothing else is downloaded, and nothing is run. The
// fetch goes through the network module, opened on the first check.
class UpdateCheck : public QObject
{
    Q_OBJECT

public:
    enum class Outcome { Newer, Current, Failed };
    // The information file is small; anything larger is refused.
    static constexpr qint64 MaxInfoBytes = 64 * 1024;

    explicit UpdateCheck(QObject *parent = nullptr);
    ~UpdateCheck() override;

    // Starts a check of the information file at that address (a check under way is
    // dropped); finished() follows, also for an address that cannot be fetched.
    void start(const QString &infoFileAddress);
    bool isRunning() const { return m_fetch != nullptr; }

signals:
    // error: why the file could not be fetched or read (Failed only).
    void finished(bilu::UpdateCheck::Outcome outcome, const bilu::UpdateInfo &info, const QString &error);

private:
    void onFetched(const FetchResult &result);
    void fail(const QString &error);

    std::unique_ptr<UrlFetch> m_fetch;
    QString m_address;
};

} // namespace bilu
