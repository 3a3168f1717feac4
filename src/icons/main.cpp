/*
 * Runs the face drawing at build time and stores the results in one of two forms. Both modes read
 * a target and then a list of sizes; one saves a PNG for each size, the other gathers all the
 * faces into a single C++ source text. That text holds the pixel and colour arrays first, then the
 * functions that look them up by size. The exit status is 0 on success, 1 when a file cannot be
 * written and 2 for too few arguments.
 */
#include "face/trefomatface.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

int fail(const QString &file)
{
    std::fprintf(stderr, "trefomat-icons: cannot write %s\n", qPrintable(file));
    return 1;
}

// One image as C++ data, in the format trefomatFace() draws it in.
QByteArray asSource(const QImage &image)
{
    const int size = image.width();
    // QImage wants its lines on 32-bit boundaries.
    QByteArray source = "alignas(4) const uchar face" + QByteArray::number(size) + "[] = {";
    const auto *bytes = image.constBits();
    // Copies the whole buffer, line padding included, since the QImage built on these bytes
    // expects padded lines too.
    for (qsizetype i = 0; i < image.sizeInBytes(); ++i)
        source += (i % 16 == 0 ? "\n    " : " ") + QByteArray::number(bytes[i]) + ',';
    source += "\n};\n";
    source += "const QRgb colours" + QByteArray::number(size) + "[] = {";
    for (const QRgb colour : image.colorTable())
        source += " 0x" + QByteArray::number(colour, 16) + "u,";
    // The closing 0 keeps the array from being empty for a face without a colour table. It is not
    // counted: the 32-pixel face has 17 colours and an array of 18.
    source += " 0 };\n";
    return source;
}

// The sizes must differ, as each one names its arrays and its case label; a repeated size would
// define them twice and the result would not compile.
QByteArray prerenderedSource(const QList<int> &sizes)
{
    QByteArray source
        = "// Drawn by trefomat-icons at build time.\n#include \"face/prerenderedfaces.h\"\n\n"
          "namespace {\n\n";
    QList<QImage> faces;
    for (const int size : sizes)
        faces.append(trefomatFace(size));
    for (const QImage &face : faces)
        source += asSource(face) + '\n';
    source
        += "QImage image(const uchar *bits, int size, QImage::Format format, const QRgb *colours, "
           "int colourCount)\n{\n"
           "    QImage image(bits, size, size, format);\n"
           "    if (colourCount > 0)\n"
           "        image.setColorTable(QList<QRgb>(colours, colours + colourCount));\n"
           "    return image;\n}\n\n} // namespace\n\n"
           "QImage prerenderedFace(int size)\n{\n    switch (size) {\n";
    // For size 32 this writes a case returning image(face32, 32, QImage::Format(3), colours32,
    // 17), the format being Qt's enum value as a number.
    for (const QImage &face : faces) {
        const QByteArray n = QByteArray::number(face.width());
        source += "    case " + n + ":\n        return image(face" + n + ", " + n
            + ", QImage::Format(" + QByteArray::number(int(face.format())) + "), colours" + n + ", "
            + QByteArray::number(face.colorCount()) + ");\n";
    }
    source += "    default:\n        return {};\n    }\n}\n\nQList<int> "
              "prerenderedFaceSizes()\n{\n    return { ";
    for (const int size : sizes)
        source += QByteArray::number(size) + ", ";
    source += "};\n}\n";
    return source;
}

} // namespace

// Draws the installed icons, one PNG a size, into a folder; or with --source, writes the
// faces the program carries as a C++ source file.
int main(int argc, char *argv[])
{
    // Made before the arguments are read, because Qt takes its own options out of them.
    const QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr,
                     "usage: trefomat-icons FOLDER SIZE...\n"
                     "       trefomat-icons --source FILE SIZE...\n");
        return 2;
    }
    const bool source = arguments.at(1) == QStringLiteral("--source");
    const qsizetype first = source ? 3 : 2;
    QList<int> sizes;
    for (qsizetype i = first; i < arguments.size(); ++i)
        sizes.append(arguments.at(i).toInt());
    if (source) {
        QFile file(arguments.at(2));
        if (!file.open(QIODevice::WriteOnly) || file.write(prerenderedSource(sizes)) < 0)
            return fail(file.fileName());
        return 0;
    }
    const QDir folder(arguments.at(1));
    for (const int size : sizes) {
        const QString file = folder.filePath(QStringLiteral("%1.png").arg(size));
        // Text that is no number became 0 above, so it fails here before anything is drawn; images
        // already saved stay in the folder.
        if (size <= 0 || !trefomatFace(size).save(file))
            return fail(file);
    }
    return 0;
}
