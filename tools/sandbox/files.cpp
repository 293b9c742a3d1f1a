/*
 * Serves the lecture notes of the seed as PDFs built in memory. serveFile takes the note's id out
 * of the path, noteTitle looks it up, and notePdf sets the title and a fixed text on a few pages.
 * The parts of a PDF refer to one another by object number and byte offset, so the order of the
 * object list must agree with the numbers written into it. Nothing is kept between calls.
 */
#include "sandbox/files.h"

#include "sandbox/seed.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace sandbox {
namespace {

// A PDF string literal: Latin-1, with its three special characters escaped.
QByteArray literal(const QString& text) {
    // "Notes (1)" becomes "(Notes \(1\))"; an unescaped bracket or backslash could end the string
    // early or change it. A character outside the basic plane is two QChars and so gives two
    // question marks.
    QByteArray out = "(";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const char byte = u < 0x20 || u > 0xFF ? '?' : char(u);
        if (byte == '(' || byte == ')' || byte == '\\')
            out += '\\';
        out += byte;
    }
    return out + ')';
}

// The font is a resource name of the page, F1 or F2, and x and y are points from the page's lower
// left corner.
QByteArray textAt(const char* font, int size, int x, int y, const QString& text) {
    return QByteArray("BT /") + font + ' ' + QByteArray::number(size) + " Tf " + QByteArray::number(x) + ' ' +
           QByteArray::number(y) + " Td " + literal(text) + " Tj ET\n";
}

// The seed's note `id`: its English name, or none.
std::optional<QString> noteTitle(const Seed& seed, int id) {
    // A course without one of the lists gives an empty array, so the loops pass over it. The first
    // note with the id wins.
    for (const QJsonValue& course : seed.courses)
        for (const char* list : {"terms", "services"})
            for (const QJsonValue& sub : course[QLatin1String(list)].toArray())
                for (const QJsonValue& lecture : sub[QStringLiteral("lectures")].toArray())
                    for (const QJsonValue& note : lecture[QStringLiteral("notes")].toArray())
                        if (note[QStringLiteral("id")].toInt() == id)
                            return note[QStringLiteral("name")][QStringLiteral("en")].toString();
    // The notes only the teacher's lecture page lists.
    const QJsonObject elements = seed.teacherTree[QStringLiteral("elements")].toObject();
    for (const QJsonValue& lecture : elements)
        for (const QJsonValue& note : lecture[QStringLiteral("notes")].toArray())
            if (note[QStringLiteral("id")].toInt() == id)
                return note[QStringLiteral("name")][QStringLiteral("en")].toString();
    return std::nullopt;
}

} // namespace

QByteArray notePdf(const QString& title, const QStringList& lines, int pages) {
    pages = qMax(1, pages);
    // Objects: 1 catalogue, 2 page tree, 3 and 4 the fonts, then a page and its contents per page.
    QList<QByteArray> objects;
    QByteArray kids;
    // Each page takes two object numbers, itself and then its contents, from 5 on: three pages are
    // 5, 7 and 9, with contents in 6, 8 and 10.
    for (int p = 0; p < pages; ++p)
        kids += QByteArray::number(5 + 2 * p) + " 0 R ";
    objects << "<< /Type /Catalog /Pages 2 0 R >>";
    objects << "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " + QByteArray::number(pages) + " >>";
    objects << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    objects << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>";
    for (int p = 1; p <= pages; ++p) {
        QByteArray content = textAt("F2", 22, 72, 710, title);
        content += textAt("F2", 15, 72, 670, QStringLiteral("Part %1").arg(p));
        // The lines go down the page from here: four of them sit at 640, 620, 600 and 580.
        int y = 640;
        for (const QString& line : lines) {
            content += textAt("F1", 12, 72, y, line);
            y -= 20;
        }
        content += textAt("F1", 10, 270, 40, QStringLiteral("Page %1 of %2").arg(p).arg(pages));
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R "
                   "/F2 4 0 R >> >> /Contents " +
                       QByteArray::number(6 + 2 * (p - 1)) + " 0 R >>";
        // The length counts the bytes between the two stream keywords, with the line end that
        // textAt leaves last.
        objects << "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
                       "endstream";
    }

    QByteArray out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so that it points at the object's own number.
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    // Entry 0 is the head of the free list, hence one entry more than there are objects. Every
    // entry must be exactly 20 bytes long, which is why offsets are padded to ten digits.
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

std::optional<ServedFile> serveFile(const Seed& seed, const QString& path) {
    static const QRegularExpression note(QStringLiteral("^/files/notes-(\\d+)\\.pdf$"));
    const QRegularExpressionMatch match = note.match(path);
    if (!match.hasMatch())
        return std::nullopt;
    const int id = match.captured(1).toInt();
    const std::optional<QString> title = noteTitle(seed, id);
    if (!title)
        return std::nullopt;
    const QStringList lines{
        QStringLiteral("These are the lecture notes of the Vask sandbox."),
        QStringLiteral("Read each part before the lecture, and again after it."),
        QStringLiteral("The worked examples follow the order of the videos."),
        QStringLiteral("Bring your questions to the next class."),
    };
    // Between three and five pages, fixed by the id: note 7 gets 3 + 1 = 4.
    return ServedFile{"application/pdf", notePdf(*title, lines, 3 + id % 3)};
}

} // namespace sandbox
