/*
 * Adds bookmarks to a finished PDF by appending to its end. The file is first read through qpdf
 * for what the update must repeat or refer to: the first free object number, the catalogue,
 * trailer entries and page references. The outline nodes are then linked into a tree, and the new
 * objects, cross-reference section and trailer are built in one string, with offsets counted from
 * the old end of the file. That string is written last, so a failure before then leaves the file
 * untouched.
 */
#include "PdfOutline.h"
#include "PdfSyntax.h"
#include "PageModel.h"
#include "ReportError.h"
#include "Units.h"

#include <QFile>

// qpdf 11: no PointerHolder, std::shared_ptr throughout.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace rpt::pdf {

namespace {

// What the update needs to know of the written file.
struct Existing
{
    long long size = 0;             // the trailer's /Size: first free object number
    std::string rootRef;            // "n g R"
    int rootNumber = 0, rootGeneration = 0;
    std::string catalogue;          // the catalogue's dictionary without /Outlines
    std::string info, id;           // trailer entries carried over (may be empty)
    std::vector<std::string> pages; // "n g R" per page
};

std::string refOf(const QPDFObjectHandle &h)
{
    return std::to_string(h.getObjectID()) + ' ' + std::to_string(h.getGeneration()) + " R";
}

Existing readExisting(const QString &fileName)
{
    // Mapped rather than read through qpdf's file input, which costs two
    // system calls per cross-reference entry.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    uchar *bytes = file.size() > 0 ? file.map(0, file.size()) : nullptr;
    if (!bytes)
        throw std::runtime_error(file.errorString().toStdString());
    // Declared after the file so that it is destroyed first: qpdf works on the mapped bytes
    // without copying them, and the mapping ends with the QFile.
    QPDF in;
    in.setSuppressWarnings(true);
    in.processMemoryFile(QFile::encodeName(fileName).constData(), reinterpret_cast<const char *>(bytes),
                         size_t(file.size()));
    Existing e;
    QPDFObjectHandle trailer = in.getTrailer();
    e.size = trailer.getKey("/Size").getIntValue();
    QPDFObjectHandle root = in.getRoot();
    e.rootRef = refOf(root);
    e.rootNumber = root.getObjectID();
    e.rootGeneration = root.getGeneration();
    // The copy is a direct object, so unparse() gives the dictionary's text; on the root itself it
    // would give just the reference. An old /Outlines is dropped because appendOutline() inserts
    // its own.
    QPDFObjectHandle copy = root.shallowCopy();
    copy.removeKey("/Outlines");
    e.catalogue = copy.unparse();
    if (trailer.hasKey("/Info"))
        e.info = trailer.getKey("/Info").unparse();
    if (trailer.hasKey("/ID"))
        e.id = trailer.getKey("/ID").unparse();
    // The PDF device writes one flat page tree: its kids are the pages,
    // read as references without parsing each page. Any other tree is
    // walked by qpdf.
    QPDFObjectHandle tree = root.getKey("/Pages");
    QPDFObjectHandle kids = tree.getKey("/Kids");
    const int count = kids.isArray() ? kids.getArrayNItems() : -1;
    // /Count is the number of pages and /Kids lists the direct children, so a difference means
    // there are nodes in between: 2 kids with a /Count of 10 go to getAllPages() below.
    if (count >= 0 && tree.getKey("/Count").isInteger() && tree.getKey("/Count").getIntValue() == count) {
        e.pages.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            QPDFObjectHandle kid = kids.getArrayItem(i);
            if (!kid.isIndirect()) {
                e.pages.clear();
                break;
            }
            e.pages.push_back(refOf(kid));
        }
    }
    if (e.pages.empty()) {
        for (const QPDFObjectHandle &page : in.getAllPages())
            e.pages.push_back(refOf(page));
    }
    return e;
}

// Offset of the last cross-reference section, from the file's tail.
long long lastXref(QFile &file)
{
    const qint64 tail = std::min<qint64>(file.size(), 1024);
    if (!file.seek(file.size() - tail))
        return -1;
    const QByteArray end = file.read(tail);
    const qsizetype at = end.lastIndexOf("startxref");
    if (at < 0)
        return -1;
    bool ok = false;
    // Nine is the length of "startxref". From "startxref\n1234\n%%EOF" the first trim leaves
    // "1234\n%%EOF" and the split "1234"; the second trim drops a carriage return before the line
    // feed.
    const long long offset = end.mid(at + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    return ok ? offset : -1;
}

std::string number(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

[[noreturn]] void fail(const QString &fileName, const QString &why)
{
    throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1 (índice: %2).").arg(fileName, why));
}

} // namespace

void appendOutline(const QString &fileName, const PageModel &model)
{
    const std::vector<OutlineNode> &nodes = model.outline();
    if (nodes.empty())
        return;

    Existing e;
    try {
        e = readExisting(fileName);
    } catch (const std::exception &error) {
        fail(fileName, QString::fromLocal8Bit(error.what()));
    }
    // Nodes name their page by its index in e.pages, so file and model must agree on the number of
    // pages.
    if (int(e.pages.size()) != model.pageCount())
        fail(fileName, QStringLiteral("o arquivo tem %1 páginas e o relatório %2").arg(e.pages.size()).arg(model.pageCount()));

    // Children of each node (and of the outline root, index n), in order.
    const size_t n = nodes.size();
    // Parents -1, 0, 0 give children[3] = {0} and children[0] = {1, 2}; then prev[2] is 1 and
    // next[1] is 2. A -1 left in prev or next means no such sibling.
    std::vector<std::vector<int>> children(n + 1);
    for (size_t i = 0; i < n; ++i) {
        const int p = nodes[i].parent;
        children[p < 0 ? n : size_t(p)].push_back(int(i));
    }
    std::vector<int> prev(n, -1), next(n, -1);
    for (const auto &kids : children) {
        for (size_t k = 1; k < kids.size(); ++k) {
            prev[size_t(kids[k])] = kids[k - 1];
            next[size_t(kids[k - 1])] = kids[k];
        }
    }
    // Numbers from /Size on are free: with a /Size of 50 the outline root becomes object 50 and
    // node i object 51 + i. A negative node stands for the root, so a top node's parent needs no
    // special case.
    const long long rootObject = e.size;
    auto ref = [&](int node) { return std::to_string(node < 0 ? rootObject : rootObject + 1 + node) + " 0 R"; };
    const double pageHeightPt = model.paperSizeMm().height() / kMmPerInch * 72.0;

    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite))
        fail(fileName, file.errorString());
    const qint64 start = file.size();
    const long long previous = lastXref(file);
    if (previous < 0)
        fail(fileName, QStringLiteral("fim do arquivo sem \"startxref\""));

    std::string out = "\n";
    std::vector<long long> offsets;   // of the new objects, root first
    offsets.reserve(n + 1);
    // Has to run before the object's text is added, and in order of object number, since the
    // cross-reference section lists these offsets as one unbroken run.
    auto begin = [&](long long object) {
        offsets.push_back(start + qint64(out.size()));
        out += std::to_string(object) + " 0 obj\n";
    };

    // Group nodes stay closed: a negative count of what opening shows.
    begin(rootObject);
    const std::vector<int> &top = children[n];
    out += "<< /Type /Outlines /First " + ref(top.front()) + " /Last " + ref(top.back()) + " /Count "
           + std::to_string(top.size()) + " >>\nendobj\n";
    for (size_t i = 0; i < n; ++i) {
        const OutlineNode &node = nodes[i];
        begin(rootObject + 1 + static_cast<long long>(i));
        out += "<< /Title " + textString(node.title).toStdString() + " /Parent " + ref(node.parent);
        if (prev[i] >= 0)
            out += " /Prev " + ref(prev[i]);
        if (next[i] >= 0)
            out += " /Next " + ref(next[i]);
        const auto &kids = children[i];
        if (!kids.empty())
            out += " /First " + ref(kids.front()) + " /Last " + ref(kids.back()) + " /Count -"
                   + std::to_string(kids.size());
        // PDF measures up from the bottom edge, node.y down from the top in millimetres. On a 297
        // mm page, y = 100 gives 841.89 - 283.46 = 558.43. The nulls in /XYZ keep the reader's
        // left position and zoom.
        const double height = pageHeightPt - double(node.y) / kMmPerInch * 72.0;
        out += " /Dest [" + e.pages[size_t(node.page)] + " /XYZ null " + number(height) + " null] >>\nendobj\n";
    }
    const long long catalogueOffset = start + qint64(out.size());
    std::string catalogue = e.catalogue;
    const size_t close = catalogue.rfind(">>");
    if (close == std::string::npos)
        fail(fileName, QStringLiteral("catálogo ilegível"));
    // The last ">>" closes the outer dictionary, so the entry does not land in a nested one. The
    // catalogue keeps its number and generation, and its newer cross-reference entry makes this
    // copy replace the old.
    catalogue.insert(close, "/Outlines " + ref(-1) + ' ');
    out += std::to_string(e.rootNumber) + ' ' + std::to_string(e.rootGeneration) + " obj\n" + catalogue
           + "\nendobj\n";

    const long long xref = start + qint64(out.size());
    char entry[32];
    out += "xref\n" + std::to_string(e.rootNumber) + " 1\n";
    // An entry must be exactly 20 bytes: 10 + 1 + 5 + 1 + 1 and the two-byte line end.
    std::snprintf(entry, sizeof entry, "%010lld %05d n\r\n", catalogueOffset, e.rootGeneration);
    out += entry;
    out += std::to_string(rootObject) + ' ' + std::to_string(offsets.size()) + '\n';
    for (long long offset : offsets) {
        std::snprintf(entry, sizeof entry, "%010lld 00000 n\r\n", offset);
        out += entry;
    }
    // /Prev leads to the earlier section for the objects not listed here. With an old /Size of 50
    // and 3 nodes the new one is 54.
    out += "trailer\n<< /Size " + std::to_string(rootObject + static_cast<long long>(offsets.size())) + " /Root " + e.rootRef
           + " /Prev " + std::to_string(previous);
    if (!e.info.empty())
        out += " /Info " + e.info;
    if (!e.id.empty())
        out += " /ID " + e.id;
    out += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";

    if (!file.seek(start) || file.write(out.data(), qint64(out.size())) != qint64(out.size()) || !file.flush()) {
        // Taken first, because resize() can replace the error.
        const QString why = file.errorString();
        file.resize(start);
        fail(fileName, why);
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        fail(fileName, file.errorString());
}

} // namespace rpt::pdf
