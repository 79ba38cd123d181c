/*
 * Builds a small modal form in which each of two numbers can be edited only after its check box is
 * ticked. The constructor registers the widgets under numeric ids, and the check handlers and the
 * data exchange then reach them by id alone. Pressing OK runs the exchange towards the members
 * first, and the dialog is accepted only when that succeeds.
 */
#include "marge_dialog.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "gui_ddx_real.hpp"

Marge::Marge(QWidget* parent) : GuiDialogBase(parent)
{
    setWindowTitle(QStringLiteral("DXF読込設定"));
    setModal(true);
    setFont(QFont(QStringLiteral("MS Shell Dlg")));
    auto* grid = new QGridLayout(this);
    auto* tolerance_box = new QCheckBox(QStringLiteral("マージ値変更"), this);
    auto* tolerance = new QLineEdit(this);
    auto* scale_box = new QCheckBox(QStringLiteral("寸法倍率変更"), this);
    auto* scale = new QLineEdit(this);
    auto* ok = new QPushButton(QStringLiteral("設定"), this);
    ok->setDefault(true);
    grid->addWidget(tolerance_box, 0, 0);
    grid->addWidget(tolerance, 0, 1);
    grid->addWidget(scale_box, 1, 0);
    grid->addWidget(scale, 1, 1);
    grid->addWidget(ok, 2, 1, Qt::AlignRight);
    RegisterControl(1017, tolerance_box);
    RegisterControl(1005, tolerance);
    RegisterControl(1018, scale_box);
    RegisterControl(1006, scale);
    RegisterControl(1, ok);
    connect(tolerance_box, &QCheckBox::clicked, this, [this] { OnCheck1017(); });
    connect(scale_box, &QCheckBox::clicked, this, [this] { OnCheck1018(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    // Must follow the registrations, because it disables edits 1005 and 1006 by id.
    OnInitDialog();
}

void Marge::OnInitDialog()
{
    EnableControl(1005, false);
    EnableControl(1006, false);
    m_MargeDone = 0;
    UpdateData(false);
}

void Marge::OnCheck1017()
{
    bool on = IsControlChecked(1017);
    EnableControl(1005, on);
    // Unticking discards a typed value and puts the default text back, equal to the member's
    // initial 1e-7.
    if (!on)
        SetControlText(1005, "1e-007");
}

void Marge::OnCheck1018()
{
    bool on = IsControlChecked(1018);
    EnableControl(1006, on);
    if (!on)
        SetControlText(1006, "1.0");
}

void Marge::OnOK()
{
    if (!UpdateData(true))
        return;
    m_MargeDone = 1;
    accept();
}

void Marge::DoDataExchange(GuiDataExchange& dx)
{
    gui_ddx_double(dx, 1005, m_MargeTolerance);
    // Checked whether or not the box is ticked, so the text restored by OnCheck1017 has to lie
    // within this range too.
    gui_ddv_double_range(dx, 1005, m_MargeTolerance, 0.0, 0.1);
    gui_ddx_double(dx, 1006, m_MargeScale);
    gui_ddv_double_range(dx, 1006, m_MargeScale, 0.00001, 100000.0);
}
