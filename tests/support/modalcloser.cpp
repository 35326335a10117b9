/*
 * Every 20 ms, a timer owned by the closer looks for an active modal message box. When it finds
 * one, it records the title, text, button texts and whether a default button exists, then clicks
 * the first button, or rejects the box when it has no buttons.
 */
#include "modalcloser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

ModalCloser::ModalCloser(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(20);
    connect(m_timer, &QTimer::timeout, this, &ModalCloser::closeModal);
    m_timer->start();
}

void ModalCloser::closeModal()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
        return;
    Seen seen;
    seen.title = box->windowTitle();
    seen.text = box->text();
    for (QAbstractButton *button : box->buttons())
        seen.buttons << button->text();
    seen.hasDefaultButton = box->defaultButton() != nullptr;
    m_seen << seen;
    QAbstractButton *first = box->buttons().value(0);
    if (first)
        first->click();
    else
        box->reject();
}
