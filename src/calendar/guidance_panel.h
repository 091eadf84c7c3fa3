// The "Now What?" panel ssp_nowWhat over the calendar picture: what a new
// user does next, the sample schedule of 31 January 1990, and the check box
// that keeps the panel away (the setting nowWhat).
#pragma once

#include <QString>
#include <array>

#include "platform/widgets/panel3d.h"

class QCheckBox;

namespace td {

class Button3D;
class CaptionShape;
struct SettingsBlock;

class GuidancePanel : public Panel3D {
    Q_OBJECT
public:
    GuidancePanel(QWidget* client, SettingsBlock& settings);

    // The three texts of message 1.
    static QString designMessage();  // at design
    static QString generalMessage(); // once message 2 has been drawn
    static QString sampleMessage();  // after the sample schedule came up

    // The check box as the setting says; the panel shown unless it is ticked.
    void showForSetting();
    // Message 2 is drawn again: message 1 gets the general text and the pointers show.
    void redrawMessage2();
    // The sample schedule came up: message 1 asks for a double click on day 31.
    void showSampleMessage();
    // The sample file is missing: the button says so.
    void showSampleMissing();
    QString message1() const;

    std::array<CaptionShape*, 2> fxs_nowWhatTitle{};
    Button3D* Command4 = nullptr;
    QCheckBox* ssc_nowWhat = nullptr;
    std::array<CaptionShape*, 3> fxs_message{};
    std::array<CaptionShape*, 2> fxs_pointer{};
    Button3D* Command6 = nullptr;

signals:
    // "See a sample Schedule for Jan 31, 1990".
    void sampleWanted();
    // The close box "x" or "Hide".
    void closeWanted();

private:
    void message2Drawn();

    SettingsBlock& settings_;
    bool message2SeenOnce_ = false;
};

} // namespace td
