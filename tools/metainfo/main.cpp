// Fills a program's AppStream metadata with the titles of its kinds, so that
// the description a software centre shows names every kind the program has
// without anyone keeping a second list.
//
//   kindmetainfo pilecalc|insulcoat <configured template> <output>
//
// The template's placeholders (CMake has already filled its @…@ ones):
//   %KIND_TITLES%     every kind of the program
//   %FITTING_TITLES%  Insulcoat's fittings, in the selector's order

#include "insulcoatkinds.h"
#include "pilekinds.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

// "甲、乙和丙", as a Chinese sentence lists things.
QString listed(const std::vector<const KindDescription *> &kinds)
{
    QStringList titles;
    for (const KindDescription *kind : kinds)
        titles << kind->title.trimmed().toHtmlEscaped();
    if (titles.size() < 2)
        return titles.join(QString());
    const QString last = titles.takeLast();
    return titles.join(QStringLiteral("、")) + QStringLiteral("和") + last;
}

int fail(const QString &message)
{
    QTextStream(stderr) << "kindmetainfo: " << message << '\n';
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return fail(QStringLiteral("usage: kindmetainfo pilecalc|insulcoat <template> <output>"));

    const QString program = args.at(1);
    if (program != QLatin1String("pilecalc") && program != QLatin1String("insulcoat"))
        return fail(QStringLiteral("unknown program ") + program);
    const bool pilecalc = program == QLatin1String("pilecalc");

    QFile in(args.at(2));
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.fileName() + QStringLiteral(": ") + in.errorString());
    QString text = QString::fromUtf8(in.readAll());
    text.replace(QStringLiteral("%KIND_TITLES%"),
                 listed(pilecalc ? PileKinds::all() : InsulcoatKinds::all()));
    if (!pilecalc)
        text.replace(QStringLiteral("%FITTING_TITLES%"), listed(InsulcoatKinds::fittings()));

    QSaveFile out(args.at(3));
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
        return fail(out.fileName() + QStringLiteral(": ") + out.errorString());
    return 0;
}
