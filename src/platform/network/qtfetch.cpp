// The fetches behind platform/network/network.h, over QNetworkAccessManager.
#include "platform/network/network.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace bilu {
namespace {

class QtFetch : public UrlFetch
{
public:
    QtFetch(const QUrl &url, int timeoutMs, qint64 maxBytes, std::function<void(const FetchResult &)> done)
        : m_manager(new QNetworkAccessManager), m_maxBytes(maxBytes), m_done(std::move(done))
    {
        QNetworkRequest request(url);
        request.setTransferTimeout(timeoutMs);
        m_reply = m_manager->get(request);
        // The reply is the context: the fetch may be destroyed from done, inside a signal.
        QObject::connect(m_reply, &QNetworkReply::downloadProgress, m_reply, [this](qint64 received, qint64) {
            if (received > m_maxBytes) {
                m_tooLarge = true;
                m_reply->abort(); // finishes, and so may destroy this fetch
            }
        });
        QObject::connect(m_reply, &QNetworkReply::finished, m_reply, [this] { finish(); });
    }

    ~QtFetch() override
    {
        m_reply->disconnect();
        if (!m_reply->isFinished())
            m_reply->abort();
        // Later: this may run inside one of the reply's signals. The reply goes with it.
        m_manager->deleteLater();
    }

private:
    void finish()
    {
        FetchResult result;
        if (m_tooLarge) {
            result.status = FetchResult::Status::TooLarge;
        } else if (m_reply->error() != QNetworkReply::NoError) {
            // The transfer timeout aborts the reply; nothing else here cancels it.
            if (m_reply->error() == QNetworkReply::OperationCanceledError) {
                result.status = FetchResult::Status::TimedOut;
            } else {
                result.status = FetchResult::Status::Failed;
                result.error = m_reply->errorString();
            }
        } else {
            result.data = m_reply->read(m_maxBytes + 1);
            result.status = result.data.size() > m_maxBytes ? FetchResult::Status::TooLarge : FetchResult::Status::Done;
            if (result.status == FetchResult::Status::TooLarge)
                result.data.clear();
        }
        m_reply->disconnect();
        // Last: done may destroy this fetch.
        const std::function<void(const FetchResult &)> done = std::move(m_done);
        done(result);
    }

    QNetworkAccessManager *m_manager;
    QNetworkReply *m_reply = nullptr;
    qint64 m_maxBytes;
    bool m_tooLarge = false;
    std::function<void(const FetchResult &)> m_done;
};

std::unique_ptr<UrlFetch> fetch(const QUrl &url, int timeoutMs, qint64 maxBytes, std::function<void(const FetchResult &)> done)
{
    return std::make_unique<QtFetch>(url, timeoutMs, maxBytes, std::move(done));
}

constexpr NetworkFunctions kQtNetwork{fetch};

} // namespace

const NetworkFunctions &QtNetworkFunctions()
{
    return kQtNetwork;
}

} // namespace bilu
