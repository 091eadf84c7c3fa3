// The about window: the program's name, its picture, its version and its
// makers, over the calendar's month grid; "OK" closes it.
#pragma once

#include <QWidget>

class QLabel;

namespace td {

class Button3D;
class CaptionShape;

class frm_about : public QWidget {
    Q_OBJECT
public:
    // Loading the window. Over the month grid of calendar (the panel named
    // ssp_daysOfWeekHolder in it) when one is given, else centred.
    explicit frm_about(const QWidget* calendar = nullptr, QWidget* parent = nullptr);

signals:
    // "OK" or the window closed otherwise; whoever owns it may unload it.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void placeOver(const QWidget* calendar);

    CaptionShape* fxs_aboutTitle = nullptr;
    QLabel* img_about = nullptr;
    QLabel* lbl_version = nullptr;
    QLabel* lbl_notice = nullptr;
    QLabel* lbl_company = nullptr;
    QLabel* lbl_webAddress = nullptr;
    Button3D* cmd_OK = nullptr;
};

} // namespace td
