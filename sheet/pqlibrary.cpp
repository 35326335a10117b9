#include "pqlibrary.h"

#include <QLibrary>

namespace {

template <class Function> bool resolve(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

} // namespace

const PqLibrary *PqLibrary::instance()
{
    static PqLibrary library;
    static const bool loaded = library.load();
    return loaded ? &library : nullptr;
}

bool PqLibrary::load()
{
    // The file the build linked against names the version this code was
    // compiled for; the plain name is the fallback where that is not installed.
    QLibrary library(QStringLiteral(PQ_LIBRARY_NAME));
    if (!library.load()) {
        library.setFileName(QStringLiteral("pq"));
        if (!library.load())
            return false;
    }
    // Stays loaded for the rest of the process: QLibrary never unloads by itself.
    return resolve(library, "PQconninfoParse", conninfoParse) &&
           resolve(library, "PQconninfoFree", conninfoFree) &&
           resolve(library, "PQfreemem", freemem) && resolve(library, "PQstatus", status) &&
           resolve(library, "PQerrorMessage", errorMessage) &&
           resolve(library, "PQexecParams", execParams) &&
           resolve(library, "PQresultStatus", resultStatus) &&
           resolve(library, "PQntuples", ntuples) && resolve(library, "PQgetisnull", getisnull) &&
           resolve(library, "PQgetvalue", getvalue) && resolve(library, "PQgetlength", getlength) &&
           resolve(library, "PQclear", clear);
}
