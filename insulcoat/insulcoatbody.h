#pragma once

#include <QWidget>

// The painting calculator's client area: pipe and air-duct entries over the
// page of the selected object, and the standard's note under the pipe page.
class InsulcoatBody : public QWidget
{
    Q_OBJECT

public:
    explicit InsulcoatBody(QWidget *parent);
};
