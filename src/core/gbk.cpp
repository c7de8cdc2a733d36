#include "core/gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace bilu::Gbk {
namespace {

// iconv descriptors keep conversion state, so each conversion takes its own lock.
class Converter {
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts the input; on an invalid or incomplete sequence calls onInvalid with the
    // output so far, skips `skip` input bytes and goes on. Returns false if iconv is missing.
    template <typename OnInvalid>
    bool run(const char *in, size_t inLen, QByteArray &out, size_t skip, OnInvalid onInvalid)
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            return false;
        std::lock_guard lock(m_mutex);
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        out.resize(qsizetype(inLen * 2 + 16));
        char *inPtr = const_cast<char *>(in);
        size_t inLeft = inLen;
        size_t used = 0;
        while (inLeft > 0) {
            char *outPtr = out.data() + used;
            size_t outLeft = size_t(out.size()) - used;
            size_t rc = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            used = size_t(outPtr - out.data());
            if (rc != size_t(-1))
                break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
            } else {
                out.resize(qsizetype(used));
                onInvalid(out);
                used = size_t(out.size());
                out.resize(qsizetype(used + inLeft * 2 + 16));
                size_t n = std::min(skip, inLeft);
                inPtr += n;
                inLeft -= n;
            }
        }
        out.resize(qsizetype(used));
        return true;
    }

private:
    iconv_t m_cd;
    std::mutex m_mutex;
};

Converter &toGb18030()
{
    static Converter c("GB18030", "UTF-8");
    return c;
}

Converter &fromGb18030()
{
    static Converter c("UTF-8", "GB18030");
    return c;
}

Converter &toStrictGbk()
{
    static Converter c("GBK", "UTF-8");
    return c;
}

} // namespace

QByteArray encode(QStringView text)
{
    if (text.isEmpty())
        return {};
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    // Lone surrogates become U+FFFD in toUtf8(), so invalid input does not occur here;
    // the handler only guards against an iconv without the character.
    toGb18030().run(utf8.constData(), size_t(utf8.size()), out, 1,
                    [](QByteArray &o) { o.append('?'); });
    return out;
}

QString decode(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    QByteArray utf8;
    fromGb18030().run(bytes.data(), size_t(bytes.size()), utf8, 1,
                      [](QByteArray &o) { o.append("\xEF\xBF\xBD"); });
    return QString::fromUtf8(utf8);
}

std::optional<QString> decodeStrict(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
    QByteArray utf8;
    bool ok = true;
    fromGb18030().run(bytes.data(), size_t(bytes.size()), utf8, 1, [&ok](QByteArray &) { ok = false; });
    if (!ok)
        return std::nullopt;
    return QString::fromUtf8(utf8);
}

bool canEncode(QStringView text)
{
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return true;
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    bool ok = true;
    toStrictGbk().run(utf8.constData(), size_t(utf8.size()), out, 1,
                      [&ok](QByteArray &) { ok = false; });
    // The euro sign has a GBK byte (0x80) but encode() writes its GB18030 pair, which GBK
    // readers do not know.
    return ok && out == encode(text);
}

int byteLength(QStringView text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            n += 1;
        } else {
            n += 2;
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
        }
    }
    return n;
}

QStringView truncateToBytes(QStringView text, int maxBytes)
{
    int n = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        qsizetype step = 1;
        int len = 1;
        if (c.unicode() >= 0x80) {
            len = 2;
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                step = 2;
        }
        if (n + len > maxBytes)
            break;
        n += len;
        i += step;
    }
    return text.first(i);
}

} // namespace bilu::Gbk
