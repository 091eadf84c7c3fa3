// The Sync window, from the calendar's Options menu: the CalDAV server's
// address, the user name and password, the calendar collection (listed
// from the server) and how often to sync. The password goes to the
// desktop's secret service only.
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace td {

class Button3D;
class SyncService;
namespace dav {
class Client;
}

class frm_sync : public QWidget {
    Q_OBJECT
public:
    explicit frm_sync(SyncService& service, QWidget* parent = nullptr);
    ~frm_sync() override;

    // The collections the server lists, into the collection box.
    void listCollections();
    // Keeps the account (and the password in the secret store).
    void saveAccount();
    void syncNow();

signals:
    void closed();
    // The collection box was filled, or the listing failed (status tells).
    void collectionsListed(bool ok);
    // The account was saved (error empty) or not.
    void accountSaved(const QString& error);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void showStatus(const QString& text);

    SyncService& service_;
    dav::Client* listing_ = nullptr;

    QLabel* lbl_server = nullptr;
    QLineEdit* txt_server = nullptr;
    QLabel* lbl_user = nullptr;
    QLineEdit* txt_user = nullptr;
    QLabel* lbl_password = nullptr;
    QLineEdit* txt_password = nullptr;
    QLabel* lbl_collection = nullptr;
    QComboBox* cbo_collection = nullptr;
    Button3D* cmd_list = nullptr;
    QLabel* lbl_interval = nullptr;
    QComboBox* cbo_interval = nullptr;
    QLabel* lbl_status = nullptr;
    Button3D* cmd_save = nullptr;
    Button3D* cmd_syncNow = nullptr;
    Button3D* cmd_close = nullptr;
};

} // namespace td
