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

Q_SIGNALS:
    void serverRequested();
    // 输入密码…: the server wants a password that was not given.
    void passwordRequested();

public Q_SLOTS:
    void refresh();

private:
    SheetStore *m_store;
    QLabel *m_place = nullptr;
    QPushButton *m_button = nullptr;
    QPushButton *m_password = nullptr;
};
