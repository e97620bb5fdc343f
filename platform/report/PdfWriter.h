#pragma once
#include "PdfFont.h"

#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <map>
#include <memory>
#include <vector>

class QIODevice;

namespace rpt::pdf {

// Writes a PDF as its pages come: each page's objects go out at once and
// only the fonts (subsets of what the pages used), the page tree and the
// cross-reference table wait for finish(). Pages share one resource
// dictionary. The device's errors are the caller's to check.
class Writer
{
public:
    explicit Writer(QIODevice &out);
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;
    ~Writer();

    // The face's number in the resources (/F<n>), added on first use.
    int faceOf(const QRawFont &raw);
    EmbeddedFont &face(int index) { return *m_faces[size_t(index)]; }
    // The image's number in the resources (/Im<n>), written on first use.
    int imageOf(quint32 index, const QImage &image);

    void addPage(const QSizeF &sizePt, const QByteArray &content);
    int pageCount() const { return int(m_pages.size()); }
    void finish(const QString &title);

private:
    int reserve();
    void beginObject(int id);
    void writeStream(int id, const QByteArray &entries, const QByteArray &data);
    void write(const QByteArray &bytes);
    void writeFont(int index);

    QIODevice &m_out;
    qint64 m_position = 0;
    std::vector<qint64> m_offsets;   // per object number; 0 = not written
    int m_pagesId = 0;
    int m_resourcesId = 0;
    std::vector<int> m_pages;
    std::vector<std::unique_ptr<EmbeddedFont>> m_faces;
    std::vector<int> m_faceObjects;
    QHash<QString, int> m_faceIndex;
    std::map<quint32, int> m_images;   // image index -> object
};

} // namespace rpt::pdf
