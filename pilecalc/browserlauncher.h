#pragma once

#include <QString>

class QWidget;

// The feedback link's second attempt, for when the desktop services cannot
// open an address: the platform's own browser launch, without a shell.

// Launches the browser with the address; returns whether it started.
bool launchFallbackBrowser(const QString &url);

// The last resort when no browser could be started: a box that shows the
// address with selectable text, so the user can copy it into a browser.
void showAddressToVisit(QWidget *parent, const QString &url);

// Test seam: replaces what launchFallbackBrowser runs and returns the
// launcher in place before, so a test can restore it.
using BrowserLauncher = bool (*)(const QString &url);
BrowserLauncher setBrowserLauncher(BrowserLauncher launcher);
