/*
 * Loads a Word package's main part into a pugixml tree, changes it in place and writes the package
 * back. Data holds the package, the parsed tree, the element names under the part's own prefixes,
 * the style sizes read on first need, and appended paragraphs that are still raw XML. load finds
 * the main part through the package relationships, checks its content type and parses it. Every
 * reader goes through paragraphs() or lastBodyElement(), which first settle the pending XML by
 * serializing and reparsing the part. replace maps each paragraph's text back to its w:t nodes;
 * indentParagraph sizes the indent from the paragraph's resolved font size; toBytes splices any
 * pending XML in at its marker.
 */
#include "platform/office/docxdocument.h"

#include "core/librarytext.h"
#include "platform/office/officeerror.h"

#include <QHash>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace bilu::office {
namespace {

// A root that binds either URI to a prefix makes that prefix the WordprocessingML one; both
// spellings name the same vocabulary.
const char *const WordNamespaces[] = {"http://schemas.openxmlformats.org/wordprocessingml/2006/main",
                                      "http://purl.oclc.org/ooxml/wordprocessingml/main"};
const char *const CompatibilityNamespace = "http://schemas.openxmlformats.org/markup-compatibility/2006";
// Matched as a suffix of a relationship's Type, so any type URI ending in this counts.
const char *const OfficeDocumentRelation = "/officeDocument";
// toBytes swaps this for DocumentType, so a filled .dotx comes out as an ordinary document.
const char *const TemplateType = "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
const char *const DocumentType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";

// Both the main part and the styles part parse this way: comments and processing
// instructions survive the round trip, and a w:t holding only blanks keeps them. No DTD
// is read and no entity expanded.
constexpr unsigned ParseFlags = (pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration
                                 | pugi::parse_ws_pcdata_single);

// pugixml hands out UTF-8 character data; every name and value read from the tree goes through
// here.
QString qs(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The qualified names of one part: WordprocessingML elements under whatever prefix the
// part binds to its namespace.
struct Names
{
    std::string w;    // "w:" or ""
    std::string mc;   // "mc:"

    // Defaults stay "w:" and "mc:" when no declaration matches. A default namespace
    // (xmlns="…main") gives the empty prefix, so p becomes "p". With xmlns:x="…main" every name
    // gets "x:", e.g. p = "x:p". When two declarations name the same namespace, the later
    // attribute wins.
    explicit Names(pugi::xml_node root)
    {
        w = "w:";
        mc = "mc:";
        for (pugi::xml_attribute a : root.attributes()) {
            const char *name = a.name();
            // Only "xmlns" itself or "xmlns:" followed by a prefix counts; an attribute such as
            // "xmlnsx" is skipped.
            if (std::strncmp(name, "xmlns", 5) != 0 || (name[5] != ':' && name[5] != '\0'))
                continue;
            const std::string prefix = name[5] == ':' ? std::string(name + 6) + ':' : std::string();
            for (const char *ns : WordNamespaces) {
                if (std::strcmp(a.value(), ns) == 0)
                    w = prefix;
            }
            if (std::strcmp(a.value(), CompatibilityNamespace) == 0)
                mc = prefix;
        }
        // Built once per parse so that each test below is a plain string compare against
        // node.name(). Attribute names like val carry the same prefix, as WordprocessingML
        // attributes do.
        p = w + "p";
        r = w + "r";
        t = w + "t";
        tab = w + "tab";
        br = w + "br";
        cr = w + "cr";
        pPr = w + "pPr";
        rPr = w + "rPr";
        body = w + "body";
        sectPr = w + "sectPr";
        ind = w + "ind";
        sz = w + "sz";
        val = w + "val";
        rStyle = w + "rStyle";
        pStyle = w + "pStyle";
        txbxContent = w + "txbxContent";
        del = w + "del";
        moveFrom = w + "moveFrom";
        fallback = mc + "Fallback";
    }

    std::string p, r, t, tab, br, cr, pPr, rPr, body, sectPr, ind, sz, val, rStyle, pStyle, txbxContent, del, moveFrom,
        fallback;

    // The compare is on the qualified name, so an element of the same local name under another
    // prefix does not match.
    bool is(pugi::xml_node node, const std::string &name) const { return name == node.name(); }
    // Subtrees that belong to another story or to text that is gone.
    bool skipped(pugi::xml_node node) const
    {
        return is(node, txbxContent) || is(node, del) || is(node, moveFrom) || is(node, fallback);
    }
    // Qualified name for the local names not built above; serves for elements and attributes
    // alike.
    std::string a(const char *local) const { return w + local; }
};

// Collects pugixml output in memory: the whole part in mainXml, single property nodes in append.
class ByteWriter : public pugi::xml_writer
{
public:
    QByteArray bytes;
    void write(const void *data, size_t size) override { bytes.append(static_cast<const char *>(data), qsizetype(size)); }
};

// Depth first in document order. It never descends into a found paragraph and never into a skipped
// subtree, so text-box paragraphs and deleted text are not counted.
void collectParagraphs(pugi::xml_node node, const Names &n, std::vector<pugi::xml_node> &out)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (n.is(child, n.p))
            out.push_back(child);
        else if (!n.skipped(child))
            collectParagraphs(child, n, out);
    }
}

// One w:t node and its span [start, start + length) in the paragraph text, in UTF-16 units.
struct Piece
{
    pugi::xml_node node;
    qsizetype start = 0;
    qsizetype length = 0;
};

// A paragraph's text with the w:t nodes it comes from. Tabs and breaks count as one
// character without a node, so no placeholder matches across them.
void collectText(pugi::xml_node node, const Names &n, QString &text, std::vector<Piece> &pieces)
{
    // pPr and rPr hold properties, not text, so they are passed over; any other wrapping element
    // is descended into so text inside it still counts.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (n.is(child, n.t)) {
            const QString s = qs(child.child_value());
            pieces.push_back({child, text.size(), s.size()});
            text += s;
        } else if (n.is(child, n.tab)) {
            text += u'\t';
        } else if (n.is(child, n.br) || n.is(child, n.cr)) {
            text += u'\n';
        } else if (!n.skipped(child) && !n.is(child, n.pPr) && !n.is(child, n.rPr)) {
            collectText(child, n, text, pieces);
        }
    }
}

// Same walk as collectParagraphs but for runs; it stops at each run, so a run nested in a run is
// not listed.
void collectRuns(pugi::xml_node node, const Names &n, std::vector<pugi::xml_node> &out)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (n.is(child, n.r))
            out.push_back(child);
        else if (!n.skipped(child) && !n.is(child, n.pPr))
            collectRuns(child, n, out);
    }
}

// Text as a run can hold it: CR LF and CR become LF, other control characters and the
// two non-characters XML forbids are dropped.
QString cleanText(const QString &text)
{
    // Example: "a\r\nb\rc" becomes "a\nb\nc"; the CR of a CR LF pair is dropped and the LF kept.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                continue;
            out += u'\n';
        } else if (c == u'\n' || c == u'\t' || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF)) {
            out += QChar(c);
        }
    }
    return out;
}

// Text as XML character data, UTF-8.
void appendEscaped(QByteArray &out, QStringView text)
{
    // Works on UTF-8 bytes: multibyte sequences never contain these three ASCII bytes, so they
    // pass through whole. Quotes stay as they are because the result is element content, not an
    // attribute value.
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
}

// xml:space="preserve" keeps leading and trailing blanks of the text; an existing attribute is
// reused so none is duplicated.
void setText(pugi::xml_node t, const QString &text)
{
    t.text().set(text.toUtf8().constData());
    pugi::xml_attribute space = t.attribute("xml:space");
    if (!space)
        space = t.append_attribute("xml:space");
    space.set_value("preserve");
}

// Puts the text into the w:t node; tabs and line breaks become w:tab and w:br elements
// beside it in the run, each further piece of text a w:t of its own.
void writeRunText(pugi::xml_node t, const QString &value, const Names &n)
{
    // Example: "a\tb\n\nc" leaves "a" in t, then inserts w:tab, w:t "b", w:br, w:br, w:t "c" after
    // it in the run. Two breaks in a row give no empty w:t between them, but t itself is always
    // kept, even empty. Siblings that stood after t in the run stay after the inserted nodes.
    const QString text = cleanText(value);
    qsizetype from = 0;
    qsizetype at = 0;
    while (at < text.size() && text[at] != u'\t' && text[at] != u'\n')
        ++at;
    setText(t, text.left(at));
    pugi::xml_node last = t;
    pugi::xml_node parent = t.parent();
    while (at < text.size()) {
        last = parent.insert_child_after((text[at] == u'\t' ? n.tab : n.br).c_str(), last);
        from = at + 1;
        at = from;
        while (at < text.size() && text[at] != u'\t' && text[at] != u'\n')
            ++at;
        if (at > from) {
            last = parent.insert_child_after(n.t.c_str(), last);
            setText(last, text.mid(from, at - from));
        }
    }
}

// The child of `parent` named `name`, made where the schema's order puts it when missing:
// before the first existing child named in `later`, else at the end.
pugi::xml_node ensureChild(pugi::xml_node parent, const std::string &name, const Names &n,
                           std::initializer_list<const char *> later)
{
    // An existing child, found by exact qualified name, is returned as it is and not moved.
    if (pugi::xml_node found = parent.child(name.c_str()))
        return found;
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        for (const char *local : later) {
            // Children are visited in document order, so the new element goes before the earliest
            // child whose name is any one in `later`, whatever its place in the list.
            if (n.a(local) == child.name())
                return parent.insert_child_before(name.c_str(), child);
        }
    }
    return parent.append_child(name.c_str());
}

// Removes what a copied property element must not carry into another place: revision
// marks and a section break.
void stripCopied(pugi::xml_node props, const Names &n)
{
    // The inner loop removes repeated occurrences too, not just the first.
    for (const char *local : {"sectPr", "pPrChange", "rPrChange", "ins", "del", "moveFrom", "moveTo"}) {
        while (pugi::xml_node child = props.child(n.a(local).c_str()))
            props.remove_child(child);
    }
}

// A null node gives a null attribute, so callers can chain child() lookups without checks and get
// the fallback.
int intAttribute(pugi::xml_node node, const std::string &name, int fallback)
{
    pugi::xml_attribute a = node.attribute(name.c_str());
    return a ? a.as_int(fallback) : fallback;
}

// A missing attribute is appended after the existing ones.
void setInt(pugi::xml_node node, const std::string &name, int value)
{
    pugi::xml_attribute a = node.attribute(name.c_str());
    if (!a)
        a = node.append_attribute(name.c_str());
    a.set_value(value);
}

void removeAttribute(pugi::xml_node node, const std::string &name)
{
    node.remove_attribute(name.c_str());
}

} // namespace

// Everything a DocxDocument owns. Node handles such as body point into xml and become invalid
// whenever parse reloads it.
struct DocxDocument::Data
{
    DocxPackage package;
    QString source;
    QString mainPart;
    bool fromTemplate = false;   // a .dotx: written back as a document
    pugi::xml_document xml;
    // Rebuilt by every parse, from the root element's declarations.
    std::unique_ptr<Names> names;
    pugi::xml_node body;

    // Styles: id -> (based on, font size in half-points or 0), read when first needed.
    bool stylesRead = false;
    struct Style
    {
        QString basedOn;
        int size = 0;
    };
    QHash<QString, Style> styles;
    QString defaultParagraphStyle;
    int defaultSize = 0;

    // Paragraphs appended and not yet in the tree: each marker, a processing instruction
    // after the paragraph they follow, stands for their XML until the part is written. A
    // long body so costs a string, not thousands of nodes.
    struct Pending
    {
        QByteArray marker;   // the instruction as written, "<?name?>"
        QByteArray xml;
    };
    // Filled only by append and emptied by settle; toBytes splices it in without emptying it.
    std::vector<Pending> pending;

    // The main part's XML, appended paragraphs in place.
    QByteArray mainXml() const;
    // Parses the main part's XML; raises OfficeError.
    void parse(const QByteArray &main);
    // Puts appended paragraphs into the tree before anything reads or changes it.
    void settle();

    // The last element directly in the body but its section properties.
    pugi::xml_node lastBodyElement();

    std::vector<pugi::xml_node> paragraphs()
    {
        settle();
        std::vector<pugi::xml_node> out;
        collectParagraphs(body, *names, out);
        return out;
    }

    void readStyles();
    int styleSize(QString id);
    int halfPoints(pugi::xml_node paragraph);
};

QByteArray DocxDocument::Data::mainXml() const
{
    // format_raw adds no indentation, which would otherwise become part of text content.
    ByteWriter writer;
    xml.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    for (const Pending &p : pending) {
        // Only the first occurrence is replaced; each marker name is meant to occur once.
        const qsizetype at = writer.bytes.indexOf(p.marker);
        if (at >= 0)
            writer.bytes.replace(at, p.marker.size(), p.xml);
    }
    return writer.bytes;
}

void DocxDocument::Data::parse(const QByteArray &main)
{
    // Loading replaces whatever tree xml held before.
    const pugi::xml_parse_result parsed = xml.load_buffer(main.constData(), size_t(main.size()), ParseFlags);
    if (!parsed)
        throw WithLibraryText(OfficeError(QStringLiteral("%1：不是有效的Word文档（.docx），或已损坏").arg(source)),
                              QStringLiteral("%1 at byte %2").arg(qs(parsed.description())).arg(parsed.offset));
    names = std::make_unique<Names>(xml.document_element());
    // The body is looked up under the part's own prefix; a root with no such child is rejected
    // below.
    body = xml.document_element().child(names->body.c_str());
    if (!body)
        throw OfficeError(QStringLiteral("%1：不是Word文档").arg(source));
}

void DocxDocument::Data::settle()
{
    if (pending.empty())
        return;
    // Order matters: the part is written with the pending XML in place, pending is emptied, and
    // the result is parsed, so the appended paragraphs become real nodes that later reads and
    // changes see.
    const QByteArray main = mainXml();
    pending.clear();
    parse(main);
}

void DocxDocument::Data::readStyles()
{
    // Marked first, so a missing or unreadable styles part is not tried again on the next lookup.
    stylesRead = true;
    const QByteArray bytes = package.entry(QStringLiteral("word/styles.xml"));
    if (bytes.isEmpty())
        return;
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()), ParseFlags))
        return;   // sizes then fall back to the usual body size
    pugi::xml_node root = doc.document_element();
    const Names n(root);
    // A null rPr, a missing w:sz or an unparsable value all give 0, meaning "not set here".
    auto sizeIn = [&n](pugi::xml_node rPr) { return rPr ? intAttribute(rPr.child(n.sz.c_str()), n.val, 0) : 0; };
    // Each child() on a missing element yields a null node, so a styles part without docDefaults
    // leaves defaultSize at 0.
    defaultSize = sizeIn(root.child(n.a("docDefaults").c_str()).child(n.a("rPrDefault").c_str()).child(n.rPr.c_str()));
    const std::string styleName = n.a("style");   // the range keeps a pointer to the name
    for (pugi::xml_node style : root.children(styleName.c_str())) {
        const QString id = qs(style.attribute(n.a("styleId").c_str()).value());
        Style s;
        s.basedOn = qs(style.child(n.a("basedOn").c_str()).attribute(n.val.c_str()).value());
        s.size = sizeIn(style.child(n.rPr.c_str()));
        // A duplicate styleId keeps the later style's entry.
        styles.insert(id, s);
        // When several paragraph styles are marked default, the last one in the part wins.
        const char *isDefault = style.attribute(n.a("default").c_str()).value();
        if (std::strcmp(style.attribute(n.a("type").c_str()).value(), "paragraph") == 0
            && (std::strcmp(isDefault, "1") == 0 || std::strcmp(isDefault, "true") == 0))
            defaultParagraphStyle = id;
    }
}

int DocxDocument::Data::styleSize(QString id)
{
    if (!stylesRead)
        readStyles();
    // Example: style A without a size and based on B with w:sz 24 returns 24 on the second step.
    // An unknown or empty id ends the walk with 0.
    for (int depth = 0; depth < 32 && !id.isEmpty(); ++depth) {   // a cycle of basedOn ends here
        const auto it = styles.constFind(id);
        if (it == styles.cend())
            return 0;
        if (it->size > 0)
            return it->size;
        id = it->basedOn;
    }
    return 0;
}

// The font size a character of the paragraph has: its first run's, else the paragraph
// mark's, else its style's, else the document's default; 10.5 pt when nothing says.
int DocxDocument::Data::halfPoints(pugi::xml_node paragraph)
{
    const Names &n = *names;
    std::vector<pugi::xml_node> runs;
    collectRuns(paragraph, n, runs);
    pugi::xml_node rPr = runs.empty() ? paragraph.child(n.pPr.c_str()).child(n.rPr.c_str())
                                      : runs.front().child(n.rPr.c_str());
    // Run-level size first; a run style's size is taken before the paragraph style is consulted.
    int size = intAttribute(rPr.child(n.sz.c_str()), n.val, 0);
    if (size <= 0)
        size = styleSize(qs(rPr.child(n.rStyle.c_str()).attribute(n.val.c_str()).value()));
    if (size <= 0) {
        const QString style = qs(paragraph.child(n.pPr.c_str()).child(n.pStyle.c_str()).attribute(n.val.c_str()).value());
        size = styleSize(style.isEmpty() ? defaultParagraphStyle : style);
    }
    if (size <= 0) {
        if (!stylesRead)
            readStyles();
        size = defaultSize;
    }
    // 21 half-points is the 10.5 pt named above.
    return size > 0 ? size : 21;
}

DocxDocument::DocxDocument(std::unique_ptr<Data> data) : d(std::move(data)) {}
// Defined here, where Data is complete, because std::unique_ptr needs the complete type to destroy
// it.
DocxDocument::DocxDocument(DocxDocument &&) noexcept = default;
DocxDocument &DocxDocument::operator=(DocxDocument &&) noexcept = default;
DocxDocument::~DocxDocument() = default;

// The whole package is read before load checks it; load's OfficeError reaches the caller.
DocxDocument DocxDocument::open(const QString &path)
{
    auto data = std::make_unique<Data>();
    data->package = DocxPackage::readFile(path);
    data->source = path;
    DocxDocument document(std::move(data));
    document.load();
    return document;
}

DocxDocument DocxDocument::fromBytes(const QByteArray &bytes, const QString &source)
{
    auto data = std::make_unique<Data>();
    data->package = DocxPackage::fromBytes(bytes, source);
    data->source = source;
    DocxDocument document(std::move(data));
    document.load();
    return document;
}

void DocxDocument::load()
{
    // Every failure message is prefixed with the source name.
    auto fail = [this](const QString &why) { return OfficeError(QStringLiteral("%1：%2").arg(d->source, why)); };

    // The main part is the package's office-document relationship target.
    d->mainPart = QStringLiteral("word/document.xml");
    // word/document.xml stays the main part when the relationships part is missing, unparsable or
    // has no office-document entry.
    const QByteArray rels = d->package.entry(QStringLiteral("_rels/.rels"));
    pugi::xml_document relsXml;
    if (!rels.isEmpty() && relsXml.load_buffer(rels.constData(), size_t(rels.size()), ParseFlags)) {
        for (pugi::xml_node rel : relsXml.document_element().children()) {
            const char *type = rel.attribute("Type").value();
            const size_t length = std::strlen(type);
            const size_t suffix = std::strlen(OfficeDocumentRelation);
            // Example: a Type ending in "/relationships/officeDocument" matches on its last 15
            // characters.
            if (length >= suffix && std::strcmp(type + length - suffix, OfficeDocumentRelation) == 0) {
                QString target = qs(rel.attribute("Target").value());
                // Leading slashes are stripped so the name has the form of the default and of
                // package entries; a target without one is kept as it stands.
                while (target.startsWith(u'/'))
                    target.remove(0, 1);
                if (!target.isEmpty())
                    d->mainPart = target;
                // The first matching relationship decides, even when its Target is empty.
                break;
            }
        }
    }
    // Checked before the content types, so a package without its main part fails here.
    if (!d->package.contains(d->mainPart))
        throw fail(QStringLiteral("不是Word文档"));

    const QByteArray types = d->package.entry(QStringLiteral("[Content_Types].xml"));
    pugi::xml_document typesXml;
    if (types.isEmpty() || !typesXml.load_buffer(types.constData(), size_t(types.size()), ParseFlags))
        throw fail(QStringLiteral("不是Word文档"));
    // Overrides name parts with a leading slash and are compared case-insensitively. A part
    // without a matching Override skips the type checks and is treated as a document.
    const QByteArray partName = '/' + d->mainPart.toUtf8();
    for (pugi::xml_node o : typesXml.document_element().children()) {
        if (partName.compare(o.attribute("PartName").value(), Qt::CaseInsensitive) != 0)
            continue;
        const QString type = qs(o.attribute("ContentType").value());
        // Tested before the type compare, so a macro-enabled part gets its own message.
        if (type.contains(QLatin1String("macroEnabled"), Qt::CaseInsensitive))
            throw fail(QStringLiteral("文档含有宏，不能打开"));
        d->fromTemplate = type == QLatin1String(TemplateType);
        if (!d->fromTemplate && type != QLatin1String(DocumentType))
            throw fail(QStringLiteral("不是Word文档"));
    }

    d->parse(d->package.entry(d->mainPart));
}

int DocxDocument::paragraphCount() const
{
    // Goes through paragraphs(), which settles pending appended text first, so the count includes
    // it.
    return int(d->paragraphs().size());
}

QStringList DocxDocument::paragraphTexts() const
{
    QStringList out;
    for (pugi::xml_node p : d->paragraphs()) {
        QString text;
        std::vector<Piece> pieces;
        // Only the text is needed here; the pieces are collected and dropped.
        collectText(p, *d->names, text, pieces);
        out.append(text);
    }
    return out;
}

int DocxDocument::replace(const Replacements &replacements)
{
    // Returns before paragraphs() is called, so no settle happens for an empty set.
    if (replacements.isEmpty())
        return 0;
    const Names &n = *d->names;
    int count = 0;
    for (pugi::xml_node p : d->paragraphs()) {
        QString text;
        std::vector<Piece> pieces;
        collectText(p, n, text, pieces);
        // The walk below steps through the matches once, in order, so it relies on them being
        // sorted by start and not overlapping.
        QList<Replacements::Match> matches = replacements.matches(text);
        // A null value marks a placeholder to keep: it is neither counted nor rewritten.
        matches.removeIf([](const Replacements::Match &m) { return m.value == nullptr; });
        if (matches.isEmpty())
            continue;
        count += int(matches.size());
        // Each piece keeps its characters outside the matches; a match's value goes where
        // its first character was.
        qsizetype m = 0;
        for (const Piece &piece : pieces) {
            const qsizetype end = piece.start + piece.length;
            // Matches that end at or before this piece's start cannot touch it or any later piece,
            // so m never moves back.
            while (m < matches.size() && matches[m].start + matches[m].length <= piece.start)
                ++m;
            // A piece no match touches is not rewritten and keeps its text exactly.
            if (m == matches.size() || matches[m].start >= end)
                continue;
            QString out;
            qsizetype k = m;
            // Example: "{n}x" held as pieces "{" [0,1) and "n}x" [1,4), one match at 0 of length 3
            // with value "Li". The first piece becomes "Li"; in the second, "n}" falls inside the
            // match and is dropped, leaving "x".
            for (qsizetype at = piece.start; at < end; ++at) {
                while (k < matches.size() && matches[k].start + matches[k].length <= at)
                    ++k;
                if (k < matches.size() && matches[k].start <= at) {
                    if (matches[k].start == at)
                        out += *matches[k].value;
                } else {
                    out += text[at];
                }
            }
            // A piece whose characters all fell inside a match that began earlier ends as an empty
            // w:t. Tabs and breaks enter only through values, since the template's own have no
            // piece.
            writeRunText(piece.node, out, n);
        }
    }
    return count;
}

void DocxDocument::indentParagraph(int number, LineIndent indent, int characters)
{
    const std::vector<pugi::xml_node> paragraphs = d->paragraphs();
    // Checked before the None return, so a missing paragraph raises even when nothing would
    // change.
    if (number < 1 || size_t(number) > paragraphs.size())
        throw OfficeError(QStringLiteral("%1：文档没有第%2段").arg(d->source).arg(number));
    if (indent == LineIndent::None)
        return;
    const Names &n = *d->names;
    pugi::xml_node p = paragraphs[size_t(number) - 1];
    // Half-points times 10 gives twips (20 per point). Example: 2 characters at 21 half-points
    // give 420 twips.
    const int twips = characters * d->halfPoints(p) * 10;
    // Character units are counted in hundredths, so 2 characters become 200.
    const int chars = characters * 100;

    // A new pPr goes first, where the schema puts it in a paragraph.
    pugi::xml_node pPr = p.child(n.pPr.c_str());
    if (!pPr)
        pPr = p.prepend_child(n.pPr.c_str());
    pugi::xml_node ind = ensureChild(pPr, n.ind, n,
                                     {"contextualSpacing", "mirrorIndents", "suppressOverlap", "jc", "textDirection",
                                      "textAlignment", "textboxTightWrap", "outlineLvl", "divId", "cnfStyle", "rPr",
                                      "sectPr", "pPrChange"});

    // The left indent as the paragraph dialog shows it: where the first line starts
    // under a hanging indent.
    const std::string left = ind.attribute(n.a("start").c_str()) ? n.a("start") : n.a("left");
    const std::string leftChars = ind.attribute(n.a("startChars").c_str()) ? n.a("startChars") : n.a("leftChars");
    // Example: left 720 with hanging 360 gives baseLeft 360. FirstLine then writes firstLine 420
    // and left 360; Hanging writes hanging 420 and left 780, so the first line stays at 360.
    const int baseLeft = intAttribute(ind, left, 0) - intAttribute(ind, n.a("hanging"), 0);
    const bool hasLeftChars = bool(ind.attribute(leftChars.c_str()));
    const int baseLeftChars = intAttribute(ind, leftChars, 0) - intAttribute(ind, n.a("hangingChars"), 0);
    // The new indent replaces any earlier first-line or hanging value, in twips and in characters.
    for (const char *name : {"firstLine", "firstLineChars", "hanging", "hangingChars"})
        removeAttribute(ind, n.a(name));

    if (indent == LineIndent::FirstLine) {
        setInt(ind, n.a("firstLineChars"), chars);
        setInt(ind, n.a("firstLine"), twips);
        // left is written only when it is nonzero or already present, so no left="0" is added to a
        // paragraph that had none.
        if (baseLeft != 0 || ind.attribute(left.c_str()))
            setInt(ind, left, baseLeft);
        if (hasLeftChars)
            setInt(ind, leftChars, baseLeftChars);
    } else {
        // Word moves the other lines in and keeps the first where it was.
        setInt(ind, n.a("hangingChars"), chars);
        setInt(ind, n.a("hanging"), twips);
        setInt(ind, left, baseLeft + twips);
        if (hasLeftChars)
            setInt(ind, leftChars, baseLeftChars + chars);
    }
}

pugi::xml_node DocxDocument::Data::lastBodyElement()
{
    settle();
    // Walks back from the end past non-elements and the trailing sectPr.
    for (pugi::xml_node child = body.last_child(); child; child = child.previous_sibling()) {
        if (child.type() == pugi::node_element && !names->is(child, names->sectPr))
            return child;
    }
    return {};
}

QString DocxDocument::appendedText() const
{
    // lastBodyElement settles first, so text from an earlier append is part of what is returned.
    const pugi::xml_node last = d->lastBodyElement();
    if (!last || !d->names->is(last, d->names->p))
        return {};
    QString text;
    std::vector<Piece> pieces;
    collectText(last, *d->names, text, pieces);
    return text;
}

void DocxDocument::append(const QStringList &paragraphs)
{
    if (paragraphs.isEmpty())
        return;
    const Names &n = *d->names;
    // The last paragraph directly in the body; after a closing table a new one.
    const pugi::xml_node last = d->lastBodyElement();
    pugi::xml_node target;
    // A body ending in a paragraph is continued; one ending in a table or other element gets a new
    // paragraph after it; an empty body gets one before its sectPr, so the section properties stay
    // last.
    if (last && n.is(last, n.p))
        target = last;
    else if (last)
        target = d->body.insert_child_after(n.p.c_str(), last);
    else if (pugi::xml_node sect = d->body.child(n.sectPr.c_str()))
        target = d->body.insert_child_before(n.p.c_str(), sect);
    else
        target = d->body.append_child(n.p.c_str());

    std::vector<pugi::xml_node> runs;
    collectRuns(target, n, runs);
    // The last run's formatting, else the paragraph mark's; the new text looks like the text it
    // follows.
    pugi::xml_node runProps = runs.empty() ? target.child(n.pPr.c_str()).child(n.rPr.c_str())
                                           : runs.back().child(n.rPr.c_str());
    pugi::xml_node paraProps = target.child(n.pPr.c_str());

    // The formatting every new run and paragraph copies, cleaned once.
    pugi::xml_document scratch;
    // The scratch document holds the cleaned prototypes; only copies of them enter the main tree,
    // so nothing there refers to scratch once this returns.
    pugi::xml_node runPrototype = scratch.append_child(n.r.c_str());
    if (runProps) {
        pugi::xml_node props = runPrototype.append_copy(runProps);
        props.set_name(n.rPr.c_str());
        stripCopied(props, n);
    }
    // An empty first entry adds no run, but the further entries still become new paragraphs.
    if (!paragraphs.front().isEmpty())
        writeRunText(target.append_copy(runPrototype).append_child(n.t.c_str()), paragraphs.front(), n);
    if (paragraphs.size() == 1)
        return;

    // Paragraph properties are printed once as raw XML and reused in every new paragraph. They
    // keep the part's prefixes, which resolve once spliced inside the root that declares them.
    ByteWriter props;
    if (paraProps) {
        pugi::xml_node cleaned = scratch.append_copy(paraProps);
        stripCopied(cleaned, n);
        cleaned.print(props, "", pugi::format_raw, pugi::encoding_utf8);
    }
    const QByteArray paragraphOpen = '<' + QByteArray::fromStdString(n.p) + '>' + props.bytes;
    const QByteArray paragraphClose = "</" + QByteArray::fromStdString(n.p) + '>';
    ByteWriter runFormat;
    if (pugi::xml_node format = runPrototype.child(n.rPr.c_str()))
        format.print(runFormat, "", pugi::format_raw, pugi::encoding_utf8);
    const QByteArray runOpen = '<' + QByteArray::fromStdString(n.r) + '>' + runFormat.bytes;
    const QByteArray runClose = "</" + QByteArray::fromStdString(n.r) + '>';
    const QByteArray textOpen = '<' + QByteArray::fromStdString(n.t) + " xml:space=\"preserve\">";
    const QByteArray textClose = "</" + QByteArray::fromStdString(n.t) + '>';
    const QByteArray tab = '<' + QByteArray::fromStdString(n.tab) + "/>";
    const QByteArray lineBreak = '<' + QByteArray::fromStdString(n.br) + "/>";

    Data::Pending pending;
    qsizetype estimate = 0;
    // Room for up to three UTF-8 bytes per UTF-16 unit of text plus the fixed tags; the reserve is
    // a size hint only.
    for (qsizetype i = 1; i < paragraphs.size(); ++i)
        estimate += paragraphOpen.size() + paragraphClose.size() + runOpen.size() + runClose.size() + textOpen.size()
                    + textClose.size() + 3 * paragraphs[i].size();
    pending.xml.reserve(estimate);
    for (qsizetype i = 1; i < paragraphs.size(); ++i) {
        pending.xml += paragraphOpen;
        const QString text = cleanText(paragraphs[i]);
        if (!text.isEmpty()) {
            pending.xml += runOpen;
            qsizetype from = 0;
            // Runs while from <= size, so text after the last tab or break is written. Example:
            // "a\tb" gives w:t "a", w:tab, w:t "b"; "a\n" gives w:t "a", w:br and nothing more.
            while (from <= text.size()) {
                qsizetype at = from;
                while (at < text.size() && text[at] != u'\t' && text[at] != u'\n')
                    ++at;
                if (at > from) {
                    pending.xml += textOpen;
                    appendEscaped(pending.xml, QStringView(text).mid(from, at - from));
                    pending.xml += textClose;
                }
                if (at < text.size())
                    pending.xml += text[at] == u'\t' ? tab : lineBreak;
                from = at + 1;
            }
            pending.xml += runClose;
        }
        pending.xml += paragraphClose;
    }
    // The index keeps markers from one document apart; the Data address in hex makes a clash with
    // an instruction already in the template unlikely.
    const QByteArray name = "bilu-appended-" + QByteArray::number(qulonglong(d->pending.size())) + '-'
                            + QByteArray::number(quintptr(d.get()), 16);
    // The marker sits right after the continued paragraph, so the new paragraphs follow it when
    // mainXml replaces the marker.
    pugi::xml_node marker = d->body.insert_child_after(pugi::node_pi, target);
    marker.set_name(name.constData());
    pending.marker = "<?" + name + "?>";
    d->pending.push_back(std::move(pending));
}

QByteArray DocxDocument::toBytes() const
{
    // A copy, so toBytes leaves the open document and its package as they were; mainXml splices
    // pending XML without settling.
    DocxPackage package = d->package;
    package.setEntry(d->mainPart, d->mainXml());
    if (d->fromTemplate) {
        QByteArray types = package.entry(QStringLiteral("[Content_Types].xml"));
        // Every occurrence of the template type in the content types becomes the document type.
        types.replace(QByteArray(TemplateType), QByteArray(DocumentType));
        package.setEntry(QStringLiteral("[Content_Types].xml"), types);
    }
    return package.toBytes();
}

} // namespace bilu::office
