#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SheetStore;

// 服务器…: keeps this program's 计算书 in its file on this computer or on a
// PostgreSQL server the team shares (a libpq service name or connection
// string, never a password), tries the connection, and copies the current
// project, whole, from the store in use to the other one.
class SheetServerDialog : public QDialog
{
    Q_OBJECT

public:
    // Asks for the password a server wants; empty when the user gives none.
    using AskPassword = std::function<QString(QWidget *parent, const QString &server)>;

    SheetServerDialog(SheetStore *store, const QString &kept, QWidget *parent);

    // Empty: this computer's file.
    QString chosenServer() const;
    static void setAskPassword(AskPassword function);
    static QString askPassword(QWidget *parent, const QString &server);
    // Asks beside the calculator, not modal; unless the user asked for it
    // (focus), it does not take the keys being typed. done() gets what was
    // typed (empty: nothing) while context lives.
    static void askPasswordBeside(QWidget *parent, const QString &server, QObject *context,
                                  const std::function<void(const QString &)> &done,
                                  bool focus = false);

private:
    void createParts(const QString &kept);
    void layOut();
    void updateState();
    // A store on the server typed, opened, asking for a password if need be;
    // null (and the reason shown) when it cannot be.
    std::unique_ptr<SheetStore> openTyped();
    void tryServer();
    void copyProject();
    void tell(const QString &text);

    SheetStore *m_store;
    QRadioButton *m_local = nullptr;
    QRadioButton *m_remote = nullptr;
    QLineEdit *m_server = nullptr;
    QPushButton *m_tryButton = nullptr;
    QPushButton *m_copyButton = nullptr;
    QPushButton *m_useButton = nullptr;
    QLabel *m_result = nullptr;
};
