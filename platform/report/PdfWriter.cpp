/*
 * Turns page contents, images and fonts into numbered PDF objects and writes them front to back,
 * without ever seeking. A number comes from reserve(), often long before the object is written;
 * beginObject() then notes the byte where the object starts. That lets each page point at the page
 * tree, the resources and the fonts while these still wait for finish(), which writes them and
 * turns the noted offsets into the cross-reference table. Call finish() once, after the last page:
 * what is added later would be in none of those tables.
 */
#include "PdfWriter.h"
#include "PdfSyntax.h"

#include <QDateTime>
#include <QIODevice>
#include <cstdio>

namespace rpt::pdf {

namespace {

// Page content is small and written once: the fastest level keeps most of
// the gain (about a third of the size) for a fraction of the time.
constexpr int kDeflateLevel = 1;

QByteArray deflated(const QByteArray &data, int level)
{
    // qCompress puts the length in front of a zlib stream, which is what
    // /FlateDecode reads.
    return qCompress(data, level).mid(4);
}

QByteArray ref(int id)
{
    return QByteArray::number(id) + " 0 R";
}

// Fixed notation, since PDF numbers have no exponent form. Two decimals are kept: 595.276 becomes
// "595.28".
QByteArray number(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

} // namespace

Writer::Writer(QIODevice &out) : m_out(out)
{
    m_offsets.push_back(0);   // object 0 is the free list's head
    // The second line's bytes above 127 tell tools that the file is binary.
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    // These become objects 1 and 2. Every page names both, so their numbers must exist before the
    // first page, though finish() writes them last.
    m_pagesId = reserve();
    m_resourcesId = reserve();
}

Writer::~Writer() = default;

// An object's number is its index in m_offsets, so the slot pushed here is the one beginObject()
// fills in. With object 0 already in place, the first call gives 1.
int Writer::reserve()
{
    m_offsets.push_back(0);
    return int(m_offsets.size() - 1);
}

void Writer::write(const QByteArray &bytes)
{
    // A failed write shows in the device's state, which the caller checks.
    const qint64 n = m_out.write(bytes);
    // A failed write returns -1, which must not move the position back.
    if (n > 0)
        m_position += n;
}

void Writer::beginObject(int id)
{
    // The offset has to point at the object's number, so it is taken before the header is written.
    m_offsets[size_t(id)] = m_position;
    write(QByteArray::number(id) + " 0 obj\n");
}

// `entries` is glued to the filter's name, so it must be empty or begin with a space. /Length is
// the packed size, which is why the data is compressed before the object is begun. Objects cannot
// nest: anything this stream refers to is written before or after it, not during.
void Writer::writeStream(int id, const QByteArray &entries, const QByteArray &data)
{
    const QByteArray packed = deflated(data, kDeflateLevel);
    beginObject(id);
    write("<< /Length " + QByteArray::number(packed.size()) + " /Filter /FlateDecode" + entries + " >>\nstream\n");
    write(packed);
    write("\nendstream\nendobj\n");
}

int Writer::faceOf(const QRawFont &raw)
{
    const QString key = EmbeddedFont::keyOf(raw);
    const auto found = m_faceIndex.constFind(key);
    if (found != m_faceIndex.constEnd())
        return found.value();
    // m_faces and m_faceObjects grow together and share this index, which is also the n of /F<n>.
    const int index = int(m_faces.size());
    m_faces.push_back(std::make_unique<EmbeddedFont>(raw, index));
    // A face that cannot be embedded still gets an index, but object 0, which finish() takes as
    // "leave it out".
    m_faceObjects.push_back(m_faces.back()->isEmbeddable() ? reserve() : 0);
    m_faceIndex.insert(key, index);
    return index;
}

// The caller's index alone identifies the image: asking again with the same index returns at once,
// without looking at `source`.
int Writer::imageOf(quint32 index, const QImage &source)
{
    const auto found = m_images.find(index);
    if (found != m_images.end())
        return int(index);
    // One known layout, with colours not premultiplied by alpha, so that each scan line can be
    // read as QRgb values.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    // PDF keeps colour and opacity in separate images, so the pixels are split: a 2 x 1 image
    // gives 6 bytes of rgb and 2 of alpha.
    QByteArray rgb, alpha;
    rgb.reserve(qsizetype(w) * h * 3);
    alpha.reserve(qsizetype(w) * h);
    bool translucent = false;
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            rgb += char(qRed(line[x]));
            rgb += char(qGreen(line[x]));
            rgb += char(qBlue(line[x]));
            alpha += char(qAlpha(line[x]));
            translucent |= qAlpha(line[x]) != 255;
        }
    }
    const QByteArray size = " /Width " + QByteArray::number(w) + " /Height " + QByteArray::number(h);
    QByteArray entries = " /Type /XObject /Subtype /Image" + size + " /ColorSpace /DeviceRGB /BitsPerComponent 8";
    // One pixel that is not fully opaque is enough to need the mask. It is written whole before
    // the image's own object begins; an opaque image goes without one.
    if (translucent) {
        const int mask = reserve();
        writeStream(mask, " /Type /XObject /Subtype /Image" + size + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                    alpha);
        entries += " /SMask " + ref(mask);
    }
    const int id = reserve();
    writeStream(id, entries, rgb);
    m_images.emplace(index, id);
    return int(index);
}

// The order of calls is the order of the pages, as finish() lists m_pages as it stands. Only the
// page's object number is kept; its content is already on the device.
void Writer::addPage(const QSizeF &sizePt, const QByteArray &content)
{
    const int contents = reserve();
    writeStream(contents, QByteArray(), content);
    const int page = reserve();
    beginObject(page);
    write("<< /Type /Page /Parent " + ref(m_pagesId) + " /MediaBox [0 0 " + number(sizePt.width()) + ' '
          + number(sizePt.height()) + "] /Resources " + ref(m_resourcesId) + " /Contents " + ref(contents)
          + " >>\nendobj\n");
    m_pages.push_back(page);
}

// Writes the five objects of one embedded font; the first has the number faceOf() reserved, the
// other four get theirs here. Must wait until no more text is painted, because widths, subset and
// Unicode map are taken from the face as it is now.
void Writer::writeFont(int index)
{
    const EmbeddedFont &f = *m_faces[size_t(index)];
    const int type0 = m_faceObjects[size_t(index)];
    const int cid = reserve(), descriptor = reserve(), file = reserve(), cmap = reserve();
    const QByteArray name = f.baseFontName();
    beginObject(type0);
    // Identity-H here and the identity /CIDToGIDMap below make each two-byte code in a page's text
    // the glyph's number in the font file, with no table between. /ToUnicode is what lets a reader
    // search and copy such text.
    write("<< /Type /Font /Subtype /Type0 /BaseFont " + name + " /Encoding /Identity-H /DescendantFonts ["
          + ref(cid) + "] /ToUnicode " + ref(cmap) + " >>\nendobj\n");
    beginObject(cid);
    write("<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name
          + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
          + ref(descriptor) + " /CIDToGIDMap /Identity /W " + f.widthsArray() + " >>\nendobj\n");
    beginObject(descriptor);
    write("<< /Type /FontDescriptor /FontName " + name + ' ' + f.descriptorMetrics() + " /FontFile2 " + ref(file)
          + " >>\nendobj\n");
    // /Length1 is the size of the font before compression, which /Length does not tell.
    const QByteArray subset = f.subsetFile();
    writeStream(file, " /Length1 " + QByteArray::number(subset.size()), subset);
    writeStream(cmap, QByteArray(), f.toUnicodeCMap());
}

void Writer::finish(const QString &title)
{
    QByteArray fonts, images;
    for (size_t i = 0; i < m_faces.size(); ++i) {
        // Skipped faces leave gaps in the names: with face 1 not embeddable, the resources hold
        // /F0 and /F2, matching the indices faceOf() gave out.
        if (!m_faceObjects[i])
            continue;
        writeFont(int(i));
        fonts += " /F" + QByteArray::number(qulonglong(i)) + ' ' + ref(m_faceObjects[i]);
    }
    for (const auto &[index, id] : m_images)
        images += " /Im" + QByteArray::number(index) + ' ' + ref(id);
    beginObject(m_resourcesId);
    write("<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font <<" + fonts + " >> /XObject <<" + images
          + " >> >>\nendobj\n");

    beginObject(m_pagesId);
    QByteArray kids;
    kids.reserve(qsizetype(m_pages.size()) * 10);
    for (size_t i = 0; i < m_pages.size(); ++i) {
        kids += ref(m_pages[i]);
        // A line break after every eighth reference keeps the lines short in a long report.
        kids += (i % 8 == 7) ? '\n' : ' ';
    }
    write("<< /Type /Pages /Count " + QByteArray::number(qulonglong(m_pages.size())) + " /Kids [" + kids
          + "] >>\nendobj\n");

    const int catalog = reserve();
    beginObject(catalog);
    write("<< /Type /Catalog /Pages " + ref(m_pagesId) + " >>\nendobj\n");
    const int info = reserve();
    beginObject(info);
    // In UTC, to agree with the Z that closes the date below.
    const QByteArray now = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    write("<< /Creator " + textString(QStringLiteral("Vorta")) + " /Producer " + textString(QStringLiteral("Vorta"))
          + (title.isEmpty() ? QByteArray() : " /Title " + textString(title)) + " /CreationDate (D:" + now
          + "Z) >>\nendobj\n");

    // Taken before the table is written: startxref has to give the byte where "xref" begins.
    const qint64 xref = m_position;
    QByteArray table = "xref\n0 " + QByteArray::number(qulonglong(m_offsets.size())) + "\n0000000000 65535 f \n";
    table.reserve(table.size() + qsizetype(m_offsets.size()) * 20);
    char entry[24];
    for (size_t i = 1; i < m_offsets.size(); ++i) {
        // The format demands exactly 20 bytes an entry: ten digits, five digits, the letter, the
        // blanks and the line end. The first object written follows the 15 bytes of the file
        // header, so its entry reads "0000000015 00000 n ".
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(m_offsets[i]));
        table += entry;
    }
    write(table);
    write("trailer\n<< /Size " + QByteArray::number(qulonglong(m_offsets.size())) + " /Root " + ref(catalog)
          + " /Info " + ref(info) + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
}

} // namespace rpt::pdf
