#pragma once

class QWidget;
struct KindDescription;

// The input page of a pile kind: the kind's own page class where it has one,
// else a page built from its description alone.
QWidget *createPilePage(const KindDescription &kind, QWidget *parent);
