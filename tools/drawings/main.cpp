// Paints every drawing of the programs at 1x and 2x into the folder given,
// and writes each program's resource file listing its kinds' drawings.

#include "insulcoatkinds.h"
#include "kinddrawings.h"
#include "pilekinds.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSvgGenerator>
#include <QTextStream>

namespace {

// A program's kinds, whose drawings go to one folder and one resource file.
struct Program
{
    // Both the folder below the root that this program's drawings go to and the first part of each
    // drawing's file name.
    QString folder;
    QString resourceFile;
    // A reference, so the Program holds no copy of the list it was given by the kinds' all().
    const std::vector<const KindDescription *> &kinds;
};

const QString ResourcePrefix = QStringLiteral(":/Resource/");

// ":/Resource/WellPile1Stake" is painted to "pile/wellpile1stake".
QString drawingFile(const Program &program, const KindDescription &kind)
{
    // The prefix is cut by length: ":/Resource/" is 11 characters, so mid(11) of
    // ":/Resource/WellPile1Stake" gives "WellPile1Stake", which is then lowercased and put after
    // "pile/".
    return program.folder + QLatin1Char('/') + kind.drawing.mid(ResourcePrefix.size()).toLower();
}

bool writeResourceFile(const Program &program, const QDir &root)
{
    QString text = QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n"
                                  "<qresource prefix=\"/Resource\">\n");
    // Each kind gets two entries. The alias names the 1x PNG and alias@2x names the 2x one,
    // matching the file names render writes.
    for (const KindDescription *kind : program.kinds) {
        const QString alias = kind->drawing.mid(ResourcePrefix.size());
        const QString file = drawingFile(program, *kind);
        text += QStringLiteral("    <file alias=\"%1\">%2.png</file>\n"
                               "    <file alias=\"%1@2x\">%2@2x.png</file>\n")
                    .arg(alias, file);
    }
    text += QStringLiteral("</qresource>\n</RCC>\n");
    QFile out(root.filePath(program.resourceFile));
    // Truncate lets a shorter listing fully replace an older file. The result is true only if the
    // file opened and the write reported no error.
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(text.toUtf8()) >= 0;
}

} // namespace

static bool render(const Drawing &drawing, const QDir &root, int scale)
{
    // The image is size times scale; for example, a 140 × 140 drawing becomes 280 × 280 at scale
    // 2. The painter is then scaled so the paint function keeps working in 100 % coordinates.
    QImage image(drawing.size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(drawing.ground);
    {
        // The painter lives in its own block so that it ends before the image is saved.
        QPainter painter(&image);
        painter.scale(scale, scale);
        drawing.paint(painter);
    }
    // Scale 1 gives ".png" and scale 2 gives "@2x.png".
    const QString suffix =
        scale == 1 ? QStringLiteral(".png") : QStringLiteral("@%1x.png").arg(scale);
    const QString path = root.filePath(drawing.file + suffix);
    // The file name carries a program folder such as "pile/", which may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Strip the text chunks so that regenerating gives the same bytes.
    image.setText(QString(), QString());
    return image.save(path, "PNG");
}

static bool renderIcon(const AppIcon &icon, const QDir &root)
{
    const QString base = root.filePath(icon.file);
    QDir().mkpath(QFileInfo(base).absolutePath());
    {
        QSvgGenerator svg;
        svg.setFileName(base + QStringLiteral(".svg"));
        svg.setSize(QSize(256, 256));
        svg.setViewBox(QRect(0, 0, 256, 256));
        svg.setTitle(QFileInfo(base).baseName());
        QPainter painter(&svg);
        icon.paint(painter);
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            // This maps the 256-unit grid onto the icon size; for example, a 16-pixel icon is
            // scaled by 0.0625.
            painter.scale(size / 256.0, size / 256.0);
            icon.paint(painter);
        }
        image.setText(QString(), QString());
        if (!image.save(base + QStringLiteral("-%1.png").arg(size), "PNG"))
            return false;
    }
    return true;
}

int main(int argc, char *argv[])
{
    // Fonts need a GUI application; offscreen keeps this runnable anywhere.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable has to be set before this constructor runs.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    // The exit codes are 2 for wrong usage, 1 for any failure, and 0 when everything was written.
    if (argc != 2) {
        err << "usage: drawtool RESOURCE_FOLDER\n";
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    QVector<Drawing> all = shellDrawings();
    const Program programs[] = {
        {QStringLiteral("pile"), QStringLiteral("pileresources.qrc"), PileKinds::all()},
        {QStringLiteral("insulcoat"), QStringLiteral("insulcoatresources.qrc"),
         InsulcoatKinds::all()},
    };
    // One drawing per described kind: a kind without one is a mistake to
    // catch here, not a blank page to find later.
    for (const Program &program : programs) {
        for (const KindDescription *kind : program.kinds) {
            // Every kind is checked before anything is rendered. A program's resource file is
            // written only after all of its kinds have painters, so an earlier program's file may
            // already be written when a later program fails.
            const KindPainter *painter = kindPainter(kind->id);
            if (!painter) {
                err << "no drawing for the kind " << kind->id << "\n";
                return 1;
            }
            all += Drawing{drawingFile(program, *kind), kind->drawingSize, painter->ground,
                           painter->paint};
        }
        if (!writeResourceFile(program, root)) {
            err << "cannot write " << program.resourceFile << "\n";
            return 1;
        }
    }
    // Shell drawings come first, then the kinds' drawings. Each is rendered at 1x and 2x, and the
    // loop stops at the first file that cannot be written.
    for (const Drawing &drawing : all) {
        for (int scale : {1, 2}) {
            if (!render(drawing, root, scale)) {
                err << "cannot write " << drawing.file << "\n";
                return 1;
            }
        }
    }
    for (const AppIcon &icon : appIcons()) {
        if (!renderIcon(icon, root)) {
            err << "cannot write " << icon.file << "\n";
            return 1;
        }
    }
    return 0;
}
