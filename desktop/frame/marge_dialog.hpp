// Marge: the modal "DXF読込設定" dialog before a DXF import, the merge
// tolerance and the dimension scale, each unlocked by its check box.
#pragma once

#include "gui_controls.hpp"

class Marge : public GuiDialogBase {
public:
    explicit Marge(QWidget* parent = nullptr);

    double m_MargeTolerance = 1e-7;    // edit 1005, 0 to 0.1
    double m_MargeScale = 1.0;         // edit 1006, 0.00001 to 100000
    int m_MargeDone = 0;               // 1 after "設定" with both valid

    // Template initialisation: boxes locked, members shown.
    void OnInitDialog();
    void OnCheck1017();
    void OnCheck1018();
    // "設定": closes with OK when both boxes hold valid values.
    void OnOK();

protected:
    void DoDataExchange(GuiDataExchange& dx) override;
};
