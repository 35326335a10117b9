#pragma once

#include <QWidget>

// The pile calculator's client area: five navigation entries over the page
// of the selected pile kind.
class PcxBody : public QWidget
{
    Q_OBJECT

public:
    explicit PcxBody(QWidget *parent);

Q_SIGNALS:
    // The fixed window size that the selected page needs, width first.
    void signleResizeWidget(int, int);
};
