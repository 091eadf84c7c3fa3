// The archive clean-up window: counts the day files older than 1 to 10 years
// and deletes them on request.
#pragma once

#include <QWidget>

class QLabel;
class QScrollBar;

namespace td {

struct AppState;
class Button3D;
class Panel3D;

class frm_archives : public QWidget {
    Q_OBJECT
public:
    // Loading the window: centred, one year, the folder listed and counted.
    explicit frm_archives(AppState& state, QWidget* parent = nullptr);

    // Counts the older files for years and shows the result; while a delete
    // was requested, the same pass deletes every file of every older day.
    void getArchiveNumber(int years);
    int filesFound() const { return filesFound_; }

signals:
    // "Exit" closed the window; whoever owns it may unload it.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void onYearsChanged(int years);
    void onDeleteFiles();

    AppState& state_;
    int filesFound_ = 0;
    bool deleteRequest_ = false;

    Panel3D* ssp_archiveOptions = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QLabel* Label3 = nullptr;
    Button3D* cmd_delete = nullptr;
    Button3D* cmd_exit = nullptr;
    QLabel* Label4 = nullptr;
};

} // namespace td
