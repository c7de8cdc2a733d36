#include "platform/xml/recordxml.h"

#include "core/gbk.h"
#include "core/librarytext.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <memory>
#include <optional>

namespace bilu {
namespace {

struct DocFree
{
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

const xmlChar *xml(const QByteArray &utf8)
{
    return reinterpret_cast<const xmlChar *>(utf8.constData());
}

QString text(const xmlChar *utf8)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(utf8));
}

// What libxml2 said last, for the log.
QString lastErrorText()
{
    const xmlError *error = xmlGetLastError();
    return error && error->message ? QString::fromUtf8(error->message).trimmed() : QString();
}

// The first problem libxml2 reports through a structured error handler: its words (for the
// log) and the element it concerns.
struct FirstError
{
    QString text;
    QString element;
};

void keepFirstError(void *context, xmlErrorPtr error)
{
    auto *first = static_cast<FirstError *>(context);
    if (!first->text.isEmpty() || !error || !error->message)
        return;
    first->text = QString::fromUtf8(error->message).trimmed();
    const auto *node = static_cast<const xmlNode *>(error->node);
    if (node && node->type == XML_ELEMENT_NODE && node->name)
        first->element = QString::fromUtf8(reinterpret_cast<const char *>(node->name));
}

// The encoding the document names in its declaration; empty without one.
QString declaredEncoding(const QByteArray &bytes)
{
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return {};
    static const QRegularExpression encoding(QStringLiteral("\\sencoding\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"));
    const QRegularExpressionMatch m = encoding.match(QString::fromLatin1(bytes.left(end)));
    if (!m.hasMatch())
        return {};
    return (m.captured(1).isNull() ? m.captured(2) : m.captured(1)).trimmed();
}

// The document's text as UTF-8, decoded by the encoding it declares: the GB2312 that peers
// name holds GBK, so the GB family is read as GB18030; without a declaration (or with a byte
// order mark) a document is Unicode, as XML says. None when the bytes do not decode under
// that encoding; the name is then the encoding's, and unknown says whether it is one this
// program does not read.
std::optional<QByteArray> decodedAsUtf8(const QByteArray &bytes, QString &name, bool &unknown)
{
    name = declaredEncoding(bytes);
    unknown = false;
    std::optional<QStringConverter::Encoding> unicode;
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        unicode = QStringConverter::encodingForData(bytes);
        name = QStringLiteral("Unicode");
    } else if (name.isEmpty()) {
        unicode = QStringConverter::Utf8;
        name = QStringLiteral("UTF-8");
    } else if (!QStringList{QStringLiteral("GB2312"), QStringLiteral("GBK"), QStringLiteral("GB18030"), QStringLiteral("CP936")}
                    .contains(name, Qt::CaseInsensitive)) {
        unicode = QStringConverter::encodingForName(name.toLatin1().constData());
        if (!unicode || *unicode == QStringConverter::System) {
            unknown = true;
            return std::nullopt;
        }
    }
    if (!unicode) {
        const std::optional<QString> text = Gbk::decodeStrict(bytes);
        return text ? std::optional<QByteArray>(text->toUtf8()) : std::nullopt;
    }
    QStringDecoder decoder(*unicode);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? std::nullopt : std::optional<QByteArray>(text.toUtf8());
}

// Raises XmlRefused for bytes that are no well-formed document in that encoding, which
// overrides the declaration's.
Doc parseAs(const QByteArray &bytes, const char *encoding)
{
    xmlResetLastError();
    // No XML_PARSE_NOENT and no XML_PARSE_DTDLOAD: entities stay unexpanded, nothing is
    // loaded from elsewhere.
    Doc doc(xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, encoding,
                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC));
    if (!doc) {
        const xmlError *error = xmlGetLastError();
        const QString message = error && error->line > 0
                                    ? QStringLiteral("文件不是有效的XML文档，第%1行有误").arg(error->line)
                                    : QStringLiteral("文件不是有效的XML文档");
        throw WithLibraryText(XmlRefused(message), lastErrorText());
    }
    return doc;
}

Doc parseUntrusted(const QByteArray &bytes)
{
    QString encoding;
    bool unknown = false;
    const std::optional<QByteArray> utf8 = decodedAsUtf8(bytes, encoding, unknown);
    if (!utf8) {
        // Bytes that are no document at all (another file, a wrong password) are refused
        // as such; a document is refused for its declaration. Every byte is a Latin-1
        // character, so this reading looks at the markup alone.
        parseAs(bytes, "ISO-8859-1");
        if (unknown)
            throw XmlError(QStringLiteral("XML文件声明的编码“%1”无法识别").arg(encoding));
        throw XmlError(QStringLiteral("XML文件的内容不是它声明的%1编码").arg(encoding));
    }
    Doc doc = parseAs(*utf8, "UTF-8");
    if (doc->intSubset || doc->extSubset)
        throw XmlRefused(QStringLiteral("文件含有文档类型声明（DOCTYPE），不能读取"));
    if (!xmlDocGetRootElement(doc.get()))
        throw XmlRefused(QStringLiteral("文件不是有效的XML文档，其中没有任何元素"));
    return doc;
}

XmlElements elementsOf(const xmlDoc *doc)
{
    XmlElements out;
    const xmlNode *root = xmlDocGetRootElement(const_cast<xmlDoc *>(doc));
    for (const xmlNode *child = root->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        xmlChar *content = xmlNodeGetContent(child);
        out.append({text(child->name), content ? text(content) : QString()});
        xmlFree(content);
    }
    return out;
}

// XML 1.0 cannot carry control characters other than tab, line feed and carriage return
// (not even as references), nor U+FFFE, U+FFFF or a lone surrogate.
bool xmlCanCarry(const QString &value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value.at(i).unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(c) && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (QChar::isSurrogate(c))
            return false;
    }
    return true;
}

} // namespace

QByteArray RecordXmlBytes(const XmlElements &elements)
{
    xmlResetLastError();
    Doc doc(xmlNewDoc(BAD_CAST "1.0"));
    if (!doc)
        throw WithLibraryText(XmlError(QStringLiteral("无法生成XML文档")), lastErrorText());
    xmlNode *record = xmlNewDocNode(doc.get(), nullptr, BAD_CAST "Record", nullptr);
    xmlDocSetRootElement(doc.get(), record);
    for (const auto &[name, value] : elements) {
        const QByteArray tag = name.toUtf8();
        if (xmlValidateName(xml(tag), 0) != 0)
            throw XmlError(QStringLiteral("“%1”不能作为XML元素的名称").arg(name));
        xmlNode *child = xmlNewDocNode(doc.get(), nullptr, xml(tag), nullptr);
        xmlAddChild(record, child);
        if (!xmlCanCarry(value))
            throw XmlError(QStringLiteral("%1含有XML文件不能保存的控制字符").arg(name));
        if (!value.isEmpty()) {
            // Added as text: markup characters are escaped when the document is written.
            const QByteArray utf8 = value.toUtf8();
            xmlNodeAddContentLen(child, xml(utf8), int(utf8.size()));
        }
    }
    xmlChar *memory = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc.get(), &memory, &size, "GB2312");
    if (!memory)
        throw WithLibraryText(XmlError(QStringLiteral("无法生成XML文档")), lastErrorText());
    QByteArray bytes(reinterpret_cast<const char *>(memory), size);
    xmlFree(memory);
    return bytes;
}

XmlElements ReadRecordXml(const QByteArray &bytes)
{
    const Doc doc = parseUntrusted(bytes);
    return elementsOf(doc.get());
}

XmlElements ReadCheckedRecordXml(const QByteArray &bytes, const QByteArray &schema)
{
    const Doc doc = parseUntrusted(bytes);

    // The schema is the program's own file; it is read without error output, like the
    // document.
    Doc schemaDoc(xmlReadMemory(schema.constData(), int(schema.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    const QString unusableSchema = QStringLiteral("导入格式说明文件（XML架构）已损坏，无法检查文件");
    if (!schemaDoc)
        throw WithLibraryText(XmlError(unusableSchema), lastErrorText());
    FirstError problem;
    std::unique_ptr<xmlSchemaParserCtxt, void (*)(xmlSchemaParserCtxtPtr)> parser(
        xmlSchemaNewDocParserCtxt(schemaDoc.get()), xmlSchemaFreeParserCtxt);
    if (!parser)
        throw XmlError(unusableSchema);
    xmlSchemaSetParserStructuredErrors(parser.get(), keepFirstError, &problem);
    std::unique_ptr<xmlSchema, void (*)(xmlSchemaPtr)> parsed(xmlSchemaParse(parser.get()), xmlSchemaFree);
    if (!parsed)
        throw WithLibraryText(XmlError(unusableSchema), problem.text);

    std::unique_ptr<xmlSchemaValidCtxt, void (*)(xmlSchemaValidCtxtPtr)> validator(xmlSchemaNewValidCtxt(parsed.get()),
                                                                                   xmlSchemaFreeValidCtxt);
    if (!validator)
        throw XmlError(unusableSchema);
    FirstError reason;
    xmlSchemaSetValidStructuredErrors(validator.get(), keepFirstError, &reason);
    const int result = xmlSchemaValidateDoc(validator.get(), doc.get());
    if (result > 0) {
        // The record element itself stands for the document's layout, any other for its value.
        const xmlNode *root = xmlDocGetRootElement(doc.get());
        const bool field = !reason.element.isEmpty() && reason.element != text(root->name);
        const QString message = field ? QStringLiteral("文件中“%1”的内容不符合要求，不能导入").arg(reason.element)
                                      : QStringLiteral("文件的内容不符合导入格式，不能导入");
        throw WithLibraryText(XmlRefused(message), reason.text);
    }
    if (result < 0)
        throw WithLibraryText(XmlError(QStringLiteral("无法检查文件的格式")), reason.text);
    return elementsOf(doc.get());
}

} // namespace bilu
