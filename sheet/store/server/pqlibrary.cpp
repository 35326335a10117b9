#include "sheet/store/server/pqlibrary.h"

#include "sheet/output/librarysymbols.h"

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
    return resolveSymbol(library, "PQconninfoParse", conninfoParse) &&
           resolveSymbol(library, "PQconninfoFree", conninfoFree) &&
           resolveSymbol(library, "PQfreemem", freemem) &&
           resolveSymbol(library, "PQconnectdbParams", connectdbParams) &&
           resolveSymbol(library, "PQfinish", finish) && resolveSymbol(library, "PQexec", exec) &&
           resolveSymbol(library, "PQstatus", status) &&
           resolveSymbol(library, "PQerrorMessage", errorMessage) &&
           resolveSymbol(library, "PQexecParams", execParams) &&
           resolveSymbol(library, "PQresultStatus", resultStatus) &&
           resolveSymbol(library, "PQntuples", ntuples) &&
           resolveSymbol(library, "PQgetisnull", getisnull) &&
           resolveSymbol(library, "PQgetvalue", getvalue) &&
           resolveSymbol(library, "PQgetlength", getlength) &&
           resolveSymbol(library, "PQclear", clear);
}
