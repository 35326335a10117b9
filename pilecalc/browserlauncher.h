#pragma once

#include <QString>

// The feedback link's second attempt, for when the desktop services cannot
// open an address: the platform's own browser launch, without a shell.

// Launches the browser with the address; reports nothing, whatever happens.
void launchFallbackBrowser(const QString &url);

// Test seam: replaces what launchFallbackBrowser runs and returns the
// launcher in place before, so a test can restore it.
using BrowserLauncher = void (*)(const QString &url);
BrowserLauncher setBrowserLauncher(BrowserLauncher launcher);
