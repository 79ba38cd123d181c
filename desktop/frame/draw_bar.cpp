/*
 * Builds the control bar as one column of group boxes, top to bottom. Builder::add is the path for
 * controls with an id: it enters the widget in the GuiControls table and hands it back to be
 * placed in a layout. Group boxes and labels carry no id and stay out of the table. Widgets are
 * children of the page or of a box on it, so Qt deletes them with the page. Controls are disabled
 * by id, which is done after their registration.
 */
#include "draw_bar.hpp"

#include <vector>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "colour_scale.hpp"
#include "gui_controls.hpp"

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

struct Builder {
    GuiControls& controls;
    template <class W>
    W* add(int id, W* w)
    {
        controls.RegisterControl(id, w);
        return w;
    }
    // A group box of radio buttons, the first starting the group.
    QGroupBox* radios(QWidget* parent, const char* title,
                      std::initializer_list<std::pair<int, const char*>> items)
    {
        auto* box = new QGroupBox(u8(title), parent);
        auto* layout = new QVBoxLayout(box);
        // The group uses the control ids as its button ids, so checkedId() gives 1007 rather than
        // an index. It is exclusive by Qt's default, and no button is checked here.
        auto* group = new QButtonGroup(box);
        for (auto [id, caption] : items) {
            auto* r = add(id, new QRadioButton(u8(caption), box));
            group->addButton(r, id);
            layout->addWidget(r);
        }
        return box;
    }
    QComboBox* combo(int id, QWidget* parent, const std::vector<const char*>& entries)
    {
        auto* c = add(id, new QComboBox(parent));
        for (const char* e : entries)
            c->addItem(u8(e));
        return c;
    }
    // Edit box with its arrows: the spin button only steps, the box holds
    // the text that the scale handler reads.
    void scale(QGridLayout* grid, int row, QWidget* parent, const char* axis, int edit, int spin)
    {
        grid->addWidget(new QLabel(u8(axis), parent), row, 0);
        auto* e = add(edit, new QLineEdit(QStringLiteral("1"), parent));
        auto* s = add(spin, new QSpinBox(parent));
        s->setRange(1, 999);
        s->setValue(1);
        s->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        // A width equal to the height hint leaves little more than the arrows visible; the number
        // is read in the edit box beside it.
        s->setFixedWidth(s->sizeHint().height());
        // One way only: typed text does not move the spin box. With 2.5 typed and the spin still
        // at 1, an up step writes 2 over it.
        QObject::connect(s, &QSpinBox::valueChanged, e,
                         [e](int v) { e->setText(QString::number(v)); });
        grid->addWidget(e, row, 1);
        grid->addWidget(s, row, 2);
    }
};

}  // namespace

QWidget* DrawBarBuild(QWidget* parent, GuiControls& controls)
{
    Builder b{controls};
    auto* page = new QWidget(parent);
    page->setFont(QFont(u8("MS UI Gothic")));
    auto* column = new QVBoxLayout(page);
    column->addWidget(b.radios(page, "描画方式",
                               {{1007, "フリーエッジ(プロパティ毎)"},
                                {1008, "フリーフェイス(プロパティ毎)"},
                                {1009, "全メッシュ表示"},
                                {1010, "ポリゴン表示"}}));
    column->addWidget(b.radios(page, "表示図法", {{1011, "透視投影"}, {1012, "平行投影"}}));
    column->addWidget(b.radios(page, "背景色", {{1013, "黒色"}, {1014, "白色"}}));

    auto* control = new QGroupBox(u8("描画コントロール"), page);
    auto* grid = new QGridLayout(control);
    grid->addWidget(new QLabel(u8("表示プロパティ選択"), control), 0, 0, 1, 3);
    grid->addWidget(b.combo(1015, control, {}), 1, 0, 1, 3);
    grid->addWidget(new QLabel(u8("モデルの移動"), control), 2, 0, 1, 3);
    // The arrows form a cross over rows 3 to 5, so the rows do not follow the ids: 1002 is down
    // and 1003 is right.
    grid->addWidget(b.add(1000, new QPushButton(u8("←"), control)), 4, 0);
    grid->addWidget(b.add(1001, new QPushButton(u8("↑"), control)), 3, 1);
    grid->addWidget(b.add(1003, new QPushButton(u8("→"), control)), 4, 2);
    grid->addWidget(b.add(1002, new QPushButton(u8("↓"), control)), 5, 1);
    grid->addWidget(new QLabel(u8("モデルの拡大縮小"), control), 6, 0, 1, 3);
    auto* zoom = b.add(1016, new QSlider(Qt::Horizontal, control));
    zoom->setTickPosition(QSlider::NoTicks);
    // Plus at the low end matches SliderZoom, which enlarges towards position 0: 0 gives 1.4979,
    // 1000 gives -2.98.
    grid->addWidget(new QLabel(u8("+"), control), 7, 0);
    grid->addWidget(zoom, 7, 1);
    grid->addWidget(new QLabel(u8("-"), control), 7, 2);
    grid->addWidget(new QLabel(u8("領域の縦横倍率"), control), 8, 0, 1, 3);
    b.scale(grid, 9, control, "X", 1005, 1019);
    b.scale(grid, 10, control, "Y", 1006, 1020);
    column->addWidget(control);

    auto* check = new QGroupBox(u8("確認"), page);
    auto* checks = new QVBoxLayout(check);
    // The first element spells out std::pair so that the braced ones after it take the same type.
    for (auto [id, caption] : {std::pair{1017, "ライン"}, {1018, "サーフェイス"}, {1021, "ポイント"}})
        checks->addWidget(b.add(id, new QCheckBox(u8(caption), check)));
    column->addWidget(check);

    auto* plane = new QGroupBox(u8("面選択"), page);
    auto* planes = new QGridLayout(plane);
    planes->addWidget(b.add(1022, new QPushButton(QStringLiteral("XY"), plane)), 0, 0);
    // No command behind these two: shown disabled.
    planes->addWidget(b.add(1023, new QPushButton(QStringLiteral("YZ"), plane)), 0, 1);
    planes->addWidget(b.add(1024, new QPushButton(QStringLiteral("ZX"), plane)), 0, 2);
    controls.EnableControl(1023, false);
    controls.EnableControl(1024, false);
    // Entries keep the order of the ViewPlaneQuaternion indexes 0 to 3, so －/＋ at index 1 is x
    // mirrored. Reordering them would break that match.
    planes->addWidget(b.combo(1025, plane, {"＋/＋", "－/＋", "＋/－", "－/－"}), 1, 0, 1, 2);
    planes->addWidget(b.add(1026, new QPushButton(u8("リセット"), plane)), 1, 2);
    b.scale(planes, 2, plane, "Z", 1027, 1028);
    column->addWidget(plane);

    auto* result = new QGroupBox(u8("結果表示"), page);
    auto* results = new QVBoxLayout(result);
    results->addWidget(b.combo(1036, result, {kResultQuantities.begin(), kResultQuantities.end()}));
    controls.EnableControl(1036, false);
    for (auto [id, caption] : {std::pair{1037, "ノード"}, {1038, "エレメント"}})
        results->addWidget(b.add(id, new QCheckBox(u8(caption), result)));
    column->addWidget(result);
    // The stretch takes spare height, so the groups stay packed at the top.
    column->addStretch(1);
    return page;
}
