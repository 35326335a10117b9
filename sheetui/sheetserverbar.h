#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class SheetStore;

// Where the 计算书 is kept, beside the 工程 selector: this computer's file or
// a server (and whether this user may only look, or the server cannot be
// reached and items wait), with 服务器… to choose.
class SheetServerBar : public QWidget
{
    Q_OBJECT

public:
    SheetServerBar(SheetStore *store, QWidget *parent);

    QString placeText() const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void serverRequested();
    // 输入密码…: the server wants a password that was not given.
    void passwordRequested();

public Q_SLOTS:
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitPlace();

    SheetStore *m_store;
    QString m_text; // the place in full; the label shows what fits
    QLabel *m_place = nullptr;
    QPushButton *m_button = nullptr;
    QPushButton *m_password = nullptr;
};
