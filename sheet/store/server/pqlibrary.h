#pragma once

#include <libpq-fe.h>

// libpq, loaded the first time a server is named instead of with the
// program: it brings TLS, Kerberos and LDAP along, which a program on its
// own file never needs at start-up. The QPSQL driver loads the same library
// when it connects. The declarations come from its header, so the calls are
// checked as if it were linked.
class PqLibrary
{
public:
    // The loaded library, or null when it cannot be found or lacks a function.
    static const PqLibrary *instance();

    decltype(&::PQconninfoParse) conninfoParse = nullptr;
    decltype(&::PQconninfoFree) conninfoFree = nullptr;
    decltype(&::PQfreemem) freemem = nullptr;
    decltype(&::PQstatus) status = nullptr;
    decltype(&::PQconnectdbParams) connectdbParams = nullptr;
    decltype(&::PQfinish) finish = nullptr;
    decltype(&::PQexec) exec = nullptr;
    decltype(&::PQerrorMessage) errorMessage = nullptr;
    decltype(&::PQexecParams) execParams = nullptr;
    decltype(&::PQresultStatus) resultStatus = nullptr;
    decltype(&::PQntuples) ntuples = nullptr;
    decltype(&::PQgetisnull) getisnull = nullptr;
    decltype(&::PQgetvalue) getvalue = nullptr;
    decltype(&::PQgetlength) getlength = nullptr;
    decltype(&::PQclear) clear = nullptr;

private:
    PqLibrary() = default;
    bool load();
};
