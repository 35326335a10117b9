#pragma once

#include <QLibrary>

// Takes a function of a library loaded at run time; false when it lacks it.
template <class Function>
bool resolveSymbol(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}
